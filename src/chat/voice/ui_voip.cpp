/*
 * Keeps one person's mute toggle and speaking signs in step with VoipManager. UpdateUI stores the
 * person and sorts them into local, remote or fake; InitMuteButton then sets up the toggle from
 * that sorting, at once when a channel is connected or later through OnConnectToChannel.
 * Participant notices flow in and change the visuals, while the user's taps flow out as mute calls
 * on VoipManager.
 */
#include "chat/voice/ui_voip.h"

#include <algorithm>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "chat/voice/voip_manager.h"
#include "engine/log.h"
#include "foundation/game_helper.h"
#include "ui/controls.h"
#include "ui/tween.h"
#include "ui/widget.h"

void UI_Voip::Start() {
  if (!inited) Init();
}

void UI_Voip::OnEnable() {
  if (auto* toggle = tog_mute.get()) toggle->Set(false, false);
  if (auto* off = goDisabled.get()) off->SetActive(true);
  if (auto* on = goEnabled.get()) on->SetActive(false);
}

void UI_Voip::Init() {
  if (auto* voip = VoipManager::Instance()) {
    voip->OnParticapantUpdated.AddListener(this, &UI_Voip::OnParticapantUpdated,
                                           "OnParticapantUpdated");
    // A seat drawn before the match's channel was joined gets its toggle when it is.
    voip->OnConnectToChannel.AddListener(this, &UI_Voip::OnConnectToChannel, "OnConnectToChannel");
  }
  if (auto* toggle = tog_mute.get()) {
    toggle->gameObject().SetActive(false);
    _onMuteValueChangedDel = toggle->onChange->Add(
        this, [this] { OnMuteValueChanged(); }, "OnMuteValueChanged");
  }
  inited = true;
}

void UI_Voip::UpdateUI(std::shared_ptr<User> user) {
  // UpdateUI may come before Start, so whichever runs first does the setup, and the flag keeps the
  // listeners from being added twice.
  if (!inited) Init();
  _user = std::move(user);
  if (!_user) return;
  const auto& local = LocalUserLoader::User;
  isLocalUser = local && local->ID == _user->ID;
  if (_user->IsAI()) {
    isFakeUser = !_user->IsAIBot();
    isRemoteUser = _user->IsAIBot() && !isLocalUser;
  } else {
    isFakeUser = false;
    isRemoteUser = !isLocalUser;
  }
  auto* voip = VoipManager::Instance();
  if (voip && voip->ConnectedToChannel() && !_user->IsAIBot()) InitMuteButton();
}

void UI_Voip::OnConnectToChannel() {
  if (_user && !_user->IsAIBot()) InitMuteButton();
}

void UI_Voip::InitMuteButton() {
  ui::Toggle* toggle = tog_mute.get();
  if (toggle) toggle->gameObject().SetActive(true);
  if (isFakeUser && toggle && _onMuteValueChangedDel) {
    toggle->onChange->Remove(_onMuteValueChangedDel);
    _onMuteValueChangedDel = 0;
  }
  ShowSpeaking(false);
  // The local user starts off, matching the muted entry into a channel; anyone else starts on.
  if (toggle) toggle->Set(!isLocalUser, isRemoteUser);
}

void UI_Voip::ShowSpeaking(bool speaking) {
  if (auto* mic = s_greenMic.get()) mic->gameObject().SetActive(speaking);
  if (auto* circle = s_enrgyCircle.get()) circle->gameObject().SetActive(speaking);
}

void UI_Voip::OnParticapantUpdated(const services::VoiceParticipant& participant,
                                   const std::string& property) {
  // Notices arrive for other people in the channel too; the short code, used as display name,
  // picks out the shown person.
  if (!_user || participant.displayName != _user->ShortCode) return;
  if (property == "LocalMute") {
    if (isRemoteUser)
      if (auto* toggle = tog_mute.get()) toggle->Set(!participant.localMute, false);
  } else if (property == "SpeechDetected") {
    ShowSpeaking(participant.speechDetected);
    if (!participant.speechDetected)
      if (auto* circle = s_enrgyCircle.get()) circle->transform().SetLocalScale(circleMinScale);
  } else if (property == "AudioEnergy") {
    auto* circle = s_enrgyCircle.get();
    if (!circle) return;
    // Energy is doubled and capped: with the default scales, 0.3 gives t = 0.6 and a scale of
    // 0.94, and 0.5 or more gives the full size.
    const float t = engine::Mathf::Clamp01(static_cast<float>(participant.audioEnergy) * 2);
    const engine::Vector3 scale = circleMinScale + (circleMaxScale - circleMinScale) * t;
    ui::tweens::Scale(circle->transform(), scale, tweenDuration).SetEase(tweenEaseType);
  }
}

void UI_Voip::OnMuteValueChanged() {
  ui::Toggle* toggle = tog_mute.get();
  if (!toggle || !_user) return;
  auto* voip = VoipManager::Instance();
  if (isLocalUser) {
    // Muting needs no permission, so it is done first; only unmuting depends on the microphone
    // being allowed.
    if (!toggle->value()) {
      if (voip) voip->MuteLocalUser(true);
    } else if (voip && voip->HasUserPermitedMic()) {
      voip->MuteLocalUser(false);
    } else {
      engine::Debug::LogWarning("The microphone may not be used; the voice stays muted");
      GameHelper::ShowMessagePopup(std::string(kMicPermissionMessage), -1, 0);
    }
    return;
  }
  if (voip) voip->MuteRemoteUser(_user->ShortCode, !toggle->value());
}
