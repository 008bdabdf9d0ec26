#include "chat/voice/voip_manager.h"

#include "engine/log.h"
#include "services/device/permissions.h"
#include "services/locator.h"

void VoipManager::MuteLocalUser(bool mute) {
  if (!client) return;
  client->SetAudioInputMuted(mute);
  engine::Debug::Log(std::string("Local Audio Mute State = ") +
                     (client->audioInputMuted() ? "True" : "False"));
}

bool VoipManager::IsMuted() const {
  return client && client->audioInputMuted();
}

void VoipManager::MuteRemoteUser(const std::string& username, bool mute) {
  if (!channelSession) return;
  const std::string key = services::VoiceAccountId{issuer, username, domain, {}}.uri();
  auto participant = channelSession->FindParticipant(key);
  if (!participant || !participant->inAudio) {
    engine::Debug::Log("Failed to Mute " + (participant ? participant->displayName : username));
    return;
  }
  channelSession->SetLocalMute(key, mute);
  engine::Debug::Log("USername(" + username +
                     ") Audio Mute State = " + (IsMuted() ? "True" : "False"));
}

bool VoipManager::HasUserPermitedMic() const {
  auto permissions = services::Locator::Find<services::Permissions>();
  return permissions && permissions->HasUserAuthorizedPermission(services::kMicrophonePermission);
}
