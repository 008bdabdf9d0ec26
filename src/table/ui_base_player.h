#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/match_enums.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"
#include "services/hook.h"

class Player;
class ChatBubble;
class UI_AnimatedAvatar;
class UI_fEmojie;
class UI_ProfileHolder;
class UI_Voip;
namespace ui {
class Button;
class Sprite;
}  // namespace ui

// A seat widget: shows the seated player (avatar or animated avatar, frame, profile, voice
// state), their speech bubble and face emojis. The table's seats derive from it.
class UI_BasePlayer : public engine::Component {
 public:
  // Makes the animated avatar of an index under a parent (the avatars loader installs
  // it); without it an animated seat shows no avatar.
  static services::Hook<engine::Task<UI_AnimatedAvatar*>(engine::Ref<engine::Transform> parent,
                                                         int32_t avatarIndex)>
      CreateAnimatedAvatar;
  // A seat's thrown-emoji button was pressed: the thrown-emoji menu opens for that seat.
  static inline engine::Event<UI_BasePlayer*> OnTEmojiSendRequested;

  static constexpr std::string_view kTeamFrameA = "IngameRoom_02";
  static constexpr std::string_view kTeamFrameB = "IngameRoom_03";

  bool _animated = false;
  engine::Ref<engine::Transform> tAnimAvatarParent;
  engine::Ref<UI_ProfileHolder> cmp_profileHolder;
  engine::Ref<ui::Sprite> s_avatar;
  engine::Ref<ui::Sprite> s_frame;
  engine::Ref<ChatBubble> cmpBubble;
  engine::Ref<engine::Transform> tTEmojieLocation;
  engine::Ref<UI_fEmojie> cmp_fEmojie;
  engine::Ref<ui::Button> b_tEmojiSend;
  engine::Ref<UI_Voip> ui_Voip;
  bool showAvatarOnlyOnAction = false;
  engine::Ref<UI_ProfileHolder> staticAvatarProfile;
  engine::Ref<ui::Sprite> s_frameStaticAvatar;
  // Made on demand.
  engine::Ref<UI_AnimatedAvatar> cmp_animatedAvatar;

  void Start() override;

  // Seats the player: avatar, profile (its photo fetched 0 s later for seats 0 and 1, 1 s
  // for seats 2 and 3), the team's frame and the voice state.
  virtual void SetPlayerInfo(std::shared_ptr<::Player> player);
  void SetAvatarInfo(int32_t avatarIndex);
  // With enableDelay, a computer player dressed as a person speaks 2 to 5 s later, for 2 s,
  // translated; otherwise the bubble shows at once. Either way in the player's equipped
  // bubble background.
  void ShowChatBubble(const std::string& text, bool ignoreTrans, float duration, bool enableDelay);
  void HideChatBubble();
  engine::Vector3 GetTEmojiePosition() const;
  const std::shared_ptr<::Player>& Player() const { return _player; }
  // The seated player's table index, or -1 without a player.
  int32_t GetTableIndex() const;
  PlayerPos GetHandPosition() const;
  int32_t GetPlayerAvatarIndex() const;
  void StartTEmojieSendLoading();
  void OnSendEmojieFinished();
  void DisplayFaceEmojie(const std::string& id, bool disableAudio, engine::Event<>* onEnd);
  // The scripted form: the emoji shows until the caller raises `onEnd`.
  void DisplayFaceEmojie(const std::string& id, engine::Event<>& onEnd);
  void DisplayAvatarSprite(const std::string& spriteName, float delay);
  void DisplayAnimatedAvatarEffect(const std::string& effectName);
  // "fEmojie_" + the seat's avatar index in two digits + "_" + the id's second segment.
  std::string FEmojiIdWithAvatarIndex(const std::string& id) const;
  void ResetAvatar();

 protected:
  std::shared_ptr<::Player> _player;

 private:
  engine::Routine AvatarRoutine(int32_t avatarIndex);
  bool AnimatedAvatarVisible() const;
  int32_t BubbleBackground() const;
};
