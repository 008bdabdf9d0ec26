#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/match_enums.h"
#include "engine/event.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "services/device/voice_chat.h"

// A participant's property changed: the participant and the property name
// ("SpeechDetected", "AudioEnergy", "LocalMute").
class VoipParticipantStringUE
    : public engine::Event<const services::VoiceParticipant&, const std::string&> {};

// The app's live voice: signs the user in to the voice service after the app's own
// sign-in, joins one channel at a time (a match's, named after its lobby id without the
// colons), enters it muted, mutes the microphone and, for this listener only, other
// participants, carries the channel's text lines and turns the voice client's participant
// notices into the typed events the voice widgets listen to. The access tokens come from
// the back end's voice script for the signed-in user; nothing is signed here. A broken
// connection to the voice service is retried with a growing, bounded pause, and the held
// channel is joined again; nothing of it waits or reaches the user.
class VoipManager : public Singleton<VoipManager> {
 public:
  static constexpr std::string_view kTokenScript = "root/events/voice/voice_getToken";
  static constexpr std::string_view kPromotionNamespace = "promoted";
  // The pause before the first retry of a lost connection, doubled for each failed one,
  // never above the last.
  static constexpr float kFirstRetrySeconds = 1;
  static constexpr float kMaxRetrySeconds = 30;

  bool isVoipEnabled = true;
  bool enableDebug = false;
  // The voice service's address, issuer and domain: given by the back end with the login
  // token.
  std::string server;
  std::string issuer;
  std::string domain;
  std::shared_ptr<services::VoiceClient> client;
  std::shared_ptr<services::VoiceLoginSession> loginSession;
  // The current channel's session, or none.
  std::shared_ptr<services::VoiceChannelSession> channelSession;

  VoipParticipantStringUE OnParticapantUpdated;
  engine::Event<> OnConnectToChannel;
  engine::Event<> OnParticpantsChanged;
  StringUE OnParticipantPromoted;
  TwoStringsUE OnMessageRecived;

  // True while a channel session is held.
  bool ConnectedToChannel() const { return channelSession != nullptr; }
  void VivoxLogin();
  void VivoxLogout();
  bool IsloggedIn() const;
  void JoinInGameChannel(const std::string& roomId);
  void LeaveInGameChannel(GameType gameType, RoomTier roomTier);
  // Mutes or unmutes the phone's microphone.
  void MuteLocalUser(bool mute);
  bool IsMuted() const;
  // Mutes or unmutes, for this listener only, the participant with that short code; a
  // participant not in the channel's audio is logged and left as it is.
  void MuteRemoteUser(const std::string& username, bool mute);
  void SendChannelChatMessage(const std::string& message);
  void SendPromotionStanzaMessage();
  void AskForVoipPermission();
  // The microphone permission is granted.
  bool HasUserPermitedMic() const;
  void OnMatchSearchStarted(GameType gameType);

  // The pause before the pending (or next) retry of a lost connection, in seconds, and
  // how many retries have been made.
  float retryDelay() const { return _retryDelay; }
  int retries() const { return _retries; }

  void Start() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  using TokenDone = std::function<void(std::optional<std::string> token)>;
  void RequestToken(const std::string& action, const std::string& roomId, TokenDone done);
  void Login(bool retry);
  void Lost(const std::string& reason);
  void ScheduleRetry();
  void BindUserCallback(bool bind, services::VoiceChannelSession& session);
  void BindGroupMessageCallback(bool bind, services::VoiceChannelSession& session);
  void ParticapantAdded(const std::string& key);
  void ParticapantUpdated(const std::string& key, const std::string& property);
  void ParticapantRemoved(const std::string& key);
  void OnVivoxMessageRecived(const services::VoiceTextMessage& message);
  void OnLogOut() { VivoxLogout(); }
  void OnRoomReady(const std::string& roomId) { JoinInGameChannel(roomId); }
  std::string LocalShortCode() const;

  bool _loggingIn = false;
  bool _started = false;
  // The room whose channel the user is in (or joining), joined again after a lost
  // connection comes back.
  std::string _heldRoomId;
  float _retryDelay = kFirstRetrySeconds;
  int _retries = 0;
  engine::ListenerToken _lostToken;
  struct ChannelTokens {
    engine::ListenerToken added, updated, removing, message;
  };
  ChannelTokens _userTokens, _messageTokens;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
