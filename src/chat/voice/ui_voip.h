#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "services/device/voice_chat.h"
#include "ui/curve.h"

class User;
namespace ui {
class Sprite;
class Toggle;
}  // namespace ui

// The voice widget next to a person: a mute toggle (on = voice on), a green microphone
// while the person speaks and an energy circle that grows with the voice's loudness. For
// the local user the toggle mutes the microphone; for another person it mutes that person
// for this listener only; a computer player dressed as a person gets a toggle that does
// nothing, and a declared bot none at all.
class UI_Voip : public engine::Component {
 public:
  static constexpr std::string_view kMicPermissionMessage = "MSG_GO_TO_MIC_PERMISSION";

  engine::Ref<ui::Toggle> tog_mute;
  engine::Ref<engine::GameObject> goDisabled;
  engine::Ref<engine::GameObject> goEnabled;
  engine::Ref<ui::Sprite> s_greenMic;
  engine::Ref<ui::Sprite> s_enrgyCircle;
  engine::Vector3 circleMinScale{0.85f, 0.85f, 0.85f};
  engine::Vector3 circleMaxScale{1, 1, 1};
  float tweenDuration = 0.1f;
  ui::Ease tweenEaseType = ui::Ease::InQuad;

  std::shared_ptr<User> _user;
  bool isLocalUser = false;
  bool isFakeUser = false;
  bool isRemoteUser = false;
  bool inited = false;

  void Init();
  void UpdateUI(std::shared_ptr<User> user);
  void InitMuteButton();
  void OnParticapantUpdated(const services::VoiceParticipant& participant,
                            const std::string& property);
  void OnMuteValueChanged();
  // A channel is being joined: the shown person's toggle is primed as UpdateUI would.
  void OnConnectToChannel();

  void Start() override;
  void OnEnable() override;

 private:
  void ShowSpeaking(bool speaking);
  uint64_t _onMuteValueChangedDel = 0;
};
