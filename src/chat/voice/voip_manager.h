#pragma once

#include <memory>
#include <string>

#include "engine/event.h"
#include "foundation/singleton.h"
#include "services/device/voice_chat.h"

// A participant's property changed: the participant and the property name
// ("SpeechDetected", "AudioEnergy", "LocalMute").
class VoipParticipantStringUE
    : public engine::Event<const services::VoiceParticipant&, const std::string&> {};

// The app's live voice: the voice client, the one channel held at a time and the typed
// events the voice widgets listen to. Here are the parts the per-player voice widget uses;
// sign-in, joining and leaving channels and the channel messages join them with the voice
// chat feature.
class VoipManager : public Singleton<VoipManager> {
 public:
  // The voice-service account issuer and domain of the app's accounts and channels.
  std::string issuer;
  std::string domain;
  std::shared_ptr<services::VoiceClient> client;
  // The current channel's session, or none.
  std::shared_ptr<services::VoiceChannelSession> channelSession;

  VoipParticipantStringUE OnParticapantUpdated;

  // True while a channel session is held.
  bool ConnectedToChannel() const { return channelSession != nullptr; }
  // Mutes or unmutes the phone's microphone.
  void MuteLocalUser(bool mute);
  bool IsMuted() const;
  // Mutes or unmutes, for this listener only, the participant with that short code; a
  // participant not in the channel's audio is logged and left as it is.
  void MuteRemoteUser(const std::string& username, bool mute);
  // The microphone permission is granted.
  bool HasUserPermitedMic() const;
};
