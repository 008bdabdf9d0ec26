/*
 * Runs voice chat from sign-in to leaving a room. A login fetches a token from the back end and
 * opens loginSession; a ready room then opens channelSession with a second token, and the
 * channel's notices are passed on as this manager's own events. _heldRoomId remembers the room
 * across a lost connection, so that a successful retry can join it again. Answers arrive late, so
 * callbacks check that the manager still exists and, where it matters, that their session is still
 * the current one. Start must have found a client before a login can begin.
 */
#include "chat/voice/voip_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/log.h"
#include "match/challenge_manager.h"
#include "services/braincloud/client.h"
#include "services/device/permissions.h"
#include "services/locator.h"

namespace {
using VJson = nlohmann::json;

// A missing key and a value that is not a string both give an empty text, so callers need only
// test for emptiness.
std::string Text(const VJson& m, const char* key) {
  const auto it = m.find(key);
  return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

void VoipManager::Start() {
  if (!isVoipEnabled) return;
  if (!client) client = services::Locator::Find<services::VoiceClient>();
  if (!client) {
    engine::Debug::LogWarning("No voice client: voice chat stays off");
    return;
  }
  if (!enableDebug) client->SetDebugLocation(2);
  client->Uninitialize();
  client->Initialize();
  // Set only once a client exists and is initialized; VivoxLogin refuses to run without it.
  _started = true;
  LocalUserLoader::OnAuthenticated.AddListener(this, &VoipManager::VivoxLogin, "VivoxLogin");
  LocalUserLoader::OnLogOut.AddListener(this, &VoipManager::OnLogOut, "VivoxLogout");
  if (auto* challenges = ChallengeManager::Instance()) {
    challenges->OnRoomReady.AddListener(this, &VoipManager::OnRoomReady, "JoinInGameChannel");
    // Both ways out of a game lead to the same method; if both are raised, the second call finds
    // no channel session and returns.
    challenges->OnLeaveFinishedGame.AddListener(this, &VoipManager::LeaveInGameChannel,
                                                "LeaveInGameChannel");
    challenges->OnGameLeft.AddListener(this, &VoipManager::LeaveInGameChannel,
                                       "LeaveInGameChannel");
    challenges->OnMatchSearchStarted.AddListener(this, &VoipManager::OnMatchSearchStarted,
                                                 "OnMatchSearchStarted");
  }
}

void VoipManager::OnApplicationQuit() {
  if (!client) return;
  client->GlobalCleanup();
  engine::Debug::Log("Uninitializing client.");
  client->Uninitialize();
}

void VoipManager::OnDestroy() {
  *_alive = false;
  // These events are static and outlive the manager, so its listeners have to be taken off here.
  LocalUserLoader::OnAuthenticated.RemoveListenersOf(this);
  LocalUserLoader::OnLogOut.RemoveListenersOf(this);
  if (channelSession) {
    BindUserCallback(false, *channelSession);
    BindGroupMessageCallback(false, *channelSession);
  }
  if (loginSession) loginSession->connectionLost.RemoveListener(_lostToken);
}

std::string VoipManager::LocalShortCode() const {
  const auto& user = LocalUserLoader::User;
  return user ? user->ShortCode : std::string();
}

// Asks the back end's script for a login or join token. `done` gets the token, or nullopt on
// failure, and is not called once the manager is gone. With no back end it runs before this method
// returns, so callers must have their state ready first.
void VoipManager::RequestToken(const std::string& action, const std::string& roomId,
                               TokenDone done) {
  auto bc = services::Locator::Find<BrainCloud::Client>();
  if (!bc) {
    engine::Debug::LogError("Voice token not requested: no back end");
    done(std::nullopt);
    return;
  }
  VJson args = {{"action", action}};
  if (!roomId.empty()) args["roomId"] = roomId;
  // The answer may come after the manager's end; the weak pointer lets the callbacks stop before
  // they touch `this`.
  std::weak_ptr<bool> alive = _alive;
  bc->scripts().Run(
      kTokenScript, BrainCloud::JsonText(args.dump()),
      [this, alive, done](const std::string& text) {
        if (alive.expired()) return;
        // With exceptions turned off, malformed text gives a discarded value, which is no object
        // and so ends in the missing-token branch.
        const VJson answer = VJson::parse(text, nullptr, false);
        const VJson* response = nullptr;
        if (answer.is_object() && answer.contains("data") && answer["data"].is_object() &&
            answer["data"].contains("response") && answer["data"]["response"].is_object())
          response = &answer["data"]["response"];
        if (!response || Text(*response, "token").empty()) {
          engine::Debug::LogError("Voice token answer without a token");
          done(std::nullopt);
          return;
        }
        // A field the answer leaves out keeps its former value: an answer with only "token" and
        // "issuer" changes the issuer and leaves domain and server alone. They are stored before
        // `done` runs, because Login's callback builds the account and the server address from
        // them.
        if (!Text(*response, "issuer").empty()) issuer = Text(*response, "issuer");
        if (!Text(*response, "domain").empty()) domain = Text(*response, "domain");
        if (!Text(*response, "server").empty()) server = Text(*response, "server");
        done(Text(*response, "token"));
      },
      [alive, done, action](int status, int reasonCode, const std::string& error) {
        if (alive.expired()) return;
        engine::Debug::LogError("Voice " + action + " token refused (" + std::to_string(status) +
                                "/" + std::to_string(reasonCode) + "): " + error);
        done(std::nullopt);
      });
}

// A repeated sign-in event is ignored while a session exists or a login is under way.
void VoipManager::VivoxLogin() {
  if (!isVoipEnabled || !_started || loginSession || _loggingIn) return;
  Login(false);
}

// Serves both the first login and the retries. Only a retry schedules another attempt when it
// fails, and only a retry joins the held room again when it succeeds.
void VoipManager::Login(bool retry) {
  const std::string shortCode = LocalShortCode();
  if (shortCode.empty()) {
    engine::Debug::LogWarning("Voice sign-in without a signed-in user");
    return;
  }
  // Set before the token request, since the callback that clears it may run within that call.
  _loggingIn = true;
  std::weak_ptr<bool> alive = _alive;
  RequestToken("login", {}, [this, alive, shortCode, retry](std::optional<std::string> token) {
    if (alive.expired()) return;
    if (!token) {
      _loggingIn = false;
      if (retry) ScheduleRetry();
      return;
    }
    // A retry reuses the session, so the connection-lost listener is added once per session and
    // not once per attempt.
    if (!loginSession) {
      loginSession =
          client->GetLoginSession(services::VoiceAccountId{issuer, shortCode, domain, {}});
      _lostToken = loginSession->connectionLost.AddListener(
          this, [this](std::string reason) { Lost(reason); }, "VoiceConnectionLost");
    }
    // The copy keeps the session alive during the login and lets the answer be compared with
    // loginSession, which a logout may have emptied or a later sign-in replaced.
    auto session = loginSession;
    session->Login(server, *token, [this, alive, session, retry](std::optional<std::string> error) {
      if (alive.expired()) return;
      _loggingIn = false;
      if (error) {
        engine::Debug::LogError("Voice login: " + *error);
        if (retry && session == loginSession) ScheduleRetry();
        return;
      }
      // The next loss starts again from the shortest wait.
      _retryDelay = kFirstRetrySeconds;
      _retries = 0;
      if (retry && !_heldRoomId.empty() && session == loginSession) {
        // Lost has already taken the callbacks off this channel session, so it is simply dropped
        // and the join opens the room anew.
        channelSession.reset();
        JoinInGameChannel(_heldRoomId);
      }
    });
  });
}

// Stops listening to the channel but keeps _heldRoomId, which the login retry needs to return to
// the room.
void VoipManager::Lost(const std::string& reason) {
  engine::Debug::LogWarning("Voice connection lost: " + reason);
  if (channelSession) {
    BindUserCallback(false, *channelSession);
    BindGroupMessageCallback(false, *channelSession);
  }
  ScheduleRetry();
}

void VoipManager::ScheduleRetry() {
  // At most one retry waits at a time; a new request replaces the waiting one.
  CancelInvoke("RetryVoiceLogin");
  Invoke("RetryVoiceLogin", _retryDelay, [this] {
    // The wait doubles up to the limit: with a first wait of d, the attempts come after d, 2d, 4d
    // and so on until kMaxRetrySeconds.
    _retryDelay = std::min(kMaxRetrySeconds, _retryDelay * 2);
    if (!loginSession || _loggingIn) return;
    // A session in any other state is not logged in again, and the chain of retries ends here.
    if (loginSession->state() != services::VoiceLoginState::LoggedOut) return;
    ++_retries;
    Login(true);
  });
}

void VoipManager::VivoxLogout() {
  if (!isVoipEnabled || !loginSession) return;
  CancelInvoke("RetryVoiceLogin");
  if (channelSession) {
    BindUserCallback(false, *channelSession);
    BindGroupMessageCallback(false, *channelSession);
    channelSession.reset();
  }
  _heldRoomId.clear();
  // Taken off before Logout, so that nothing raised by a wanted logout can reach Lost and schedule
  // a retry.
  loginSession->connectionLost.RemoveListener(_lostToken);
  loginSession->Logout();
  // The session is dropped too, so that a later sign-in in the same run signs in again.
  loginSession.reset();
  engine::Debug::Log("<color=red>Vivox Logged Out</color>");
}

bool VoipManager::IsloggedIn() const {
  return isVoipEnabled && loginSession &&
         loginSession->state() == services::VoiceLoginState::LoggedIn;
}

// Opens the voice channel of a room, replacing any held one. Does nothing unless the login is
// complete. The session is held and announced first, then the token is fetched, then the
// connection is made.
void VoipManager::JoinInGameChannel(const std::string& roomId) {
  if (!IsloggedIn()) return;
  std::string name = roomId;
  // The channel name is the room id without colons, so "a:b:12" becomes "ab12"; the token request
  // and a later rejoin still use the full id.
  name.erase(std::remove(name.begin(), name.end(), ':'), name.end());
  if (name.empty()) return;
  loginSession->SetParticipantUpdateFrequency(10, [](std::optional<std::string> error, int now) {
    if (error) {
      engine::Debug::LogError("Voice update frequency: " + *error);
      return;
    }
    engine::Debug::Log("EndAccountSetLoginProperties");
    engine::Debug::Log("post current freq:" + std::to_string(now));
  });
  if (channelSession) {
    // A new join replaces the held channel; its notices are no longer ours.
    BindUserCallback(false, *channelSession);
    BindGroupMessageCallback(false, *channelSession);
  }
  auto session =
      loginSession->GetChannelSession(services::VoiceChannelId{issuer, name, domain, false});
  channelSession = session;
  // Kept unchanged so that a retry can pass it back to this method.
  _heldRoomId = roomId;
  BindUserCallback(true, *session);
  BindGroupMessageCallback(true, *session);
  // Raised when joining starts, before the token is requested, so listeners must not take it as a
  // finished connection.
  OnConnectToChannel.Invoke();
  std::weak_ptr<bool> alive = _alive;
  auto failed = [this, session](const std::string& why) {
    engine::Debug::LogError("Voice channel: " + why);
    BindUserCallback(false, *session);
    BindGroupMessageCallback(false, *session);
    if (channelSession == session) {
      channelSession.reset();
      _heldRoomId.clear();
    }
  };
  RequestToken("join", roomId, [this, alive, session, failed](std::optional<std::string> token) {
    // A leave or a newer join while the token was on its way changes channelSession; the answer is
    // then dropped without connecting.
    if (alive.expired() || channelSession != session) return;
    if (!token) return failed("no join token");
    session->Connect(true, true, true, *token,
                     [this, alive, session, failed](std::optional<std::string> error) {
                       if (alive.expired()) return;
                       if (error) return failed(*error);
                       // Everyone enters every channel muted.
                       MuteLocalUser(true);
                     });
  });
}

void VoipManager::LeaveInGameChannel(GameType, RoomTier) {
  // Cleared ahead of the early return, so that a leave also cancels a pending rejoin when there is
  // no channel session.
  _heldRoomId.clear();
  if (!isVoipEnabled || !channelSession) return;
  // The copy keeps the session usable after the member is emptied below.
  auto session = channelSession;
  // The callbacks go before Disconnect, so that closing the channel sends no participant notices
  // through this manager.
  BindUserCallback(false, *session);
  BindGroupMessageCallback(false, *session);
  // Left at once, also while still connecting; a lost connection does not join it again.
  channelSession.reset();
  if (session->state() == services::VoiceConnectionState::Disconnected) return;
  session->Disconnect();
  if (loginSession) loginSession->DeleteChannelSession(session->channel());
  engine::Debug::Log("vivox channel session deleted: " + session->channel().name);
}

// Acts on the client's input and not on a channel, so it also works with no channel joined.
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
  // The key must be built from the same issuer and domain as the person's account, or the
  // participant is not found.
  const std::string key = services::VoiceAccountId{issuer, username, domain, {}}.uri();
  auto participant = channelSession->FindParticipant(key);
  // A request for someone absent or not yet in audio is dropped, not kept for later.
  if (!participant || !participant->inAudio) {
    engine::Debug::Log("Failed to Mute " + (participant ? participant->displayName : username));
    return;
  }
  channelSession->SetLocalMute(key, mute);
  engine::Debug::Log("USername(" + username +
                     ") Audio Mute State = " + (IsMuted() ? "True" : "False"));
}

void VoipManager::SendChannelChatMessage(const std::string& message) {
  if (!channelSession) return;
  services::VoiceTextMessage m;
  m.text = message;
  // The callback captures nothing, so it needs no check that the manager still exists.
  channelSession->SendMessage(m, [](std::optional<std::string> error) {
    if (error) engine::Debug::LogError("Voice message: " + *error);
  });
}

// Tells the channel that the local user was promoted. Receivers recognize it by the stanza
// namespace and read the person's short code from the stanza body; see OnVivoxMessageRecived.
void VoipManager::SendPromotionStanzaMessage() {
  if (!channelSession) return;
  services::VoiceTextMessage m;
  m.language = "en";
  m.text = "promotion";
  m.stanzaNamespace = std::string(kPromotionNamespace);
  m.stanzaBody = LocalShortCode();
  channelSession->SendMessage(m, [](std::optional<std::string> error) {
    if (error) engine::Debug::LogError("Voice message: " + *error);
  });
}

void VoipManager::AskForVoipPermission() {
  auto permissions = services::Locator::Find<services::Permissions>();
  if (permissions && !permissions->HasUserAuthorizedPermission(services::kMicrophonePermission))
    permissions->RequestUserPermission(services::kMicrophonePermission);
}

// False as well when there is no permission service, in which case UI_Voip does not unmute the
// local user.
bool VoipManager::HasUserPermitedMic() const {
  auto permissions = services::Locator::Find<services::Permissions>();
  return permissions && permissions->HasUserAuthorizedPermission(services::kMicrophonePermission);
}

// Asking at the start of the search puts the question before the room is ready.
void VoipManager::OnMatchSearchStarted(GameType) {
  AskForVoipPermission();
}

// Adds or removes the participant listeners of a session. There is one set of tokens, so the bound
// session must be unbound before another is bound; otherwise its tokens would be overwritten and
// its listeners could no longer be removed.
void VoipManager::BindUserCallback(bool bind, services::VoiceChannelSession& session) {
  if (!bind) {
    session.participantAdded.RemoveListener(_userTokens.added);
    session.participantUpdated.RemoveListener(_userTokens.updated);
    session.participantRemoving.RemoveListener(_userTokens.removing);
    _userTokens = {};
    return;
  }
  _userTokens.added = session.participantAdded.AddListener(
      this, [this](std::string key) { ParticapantAdded(key); }, "ParticapantAdded");
  _userTokens.updated = session.participantUpdated.AddListener(
      this, [this](std::string key, std::string p) { ParticapantUpdated(key, p); },
      "ParticapantUpdated");
  _userTokens.removing = session.participantRemoving.AddListener(
      this, [this](std::string key) { ParticapantRemoved(key); }, "ParticapantRemoved");
}

// Follows the same rule as BindUserCallback, with its own token: unbind the old session first.
void VoipManager::BindGroupMessageCallback(bool bind, services::VoiceChannelSession& session) {
  if (!bind) {
    session.messageAdded.RemoveListener(_messageTokens.message);
    _messageTokens = {};
    return;
  }
  _messageTokens.message = session.messageAdded.AddListener(
      this, [this](services::VoiceTextMessage m) { OnVivoxMessageRecived(m); },
      "OnVivoxMessageRecived");
}

void VoipManager::ParticapantAdded(const std::string& key) {
  if (!channelSession) return;
  const auto p = channelSession->FindParticipant(key);
  // A participant who cannot be found is named by the raw key.
  const std::string name = p ? p->accountName : key;
  engine::Debug::Log(name + " has joined the channel.");
  // The local user's own arrival is logged but not announced as a change.
  if (name != LocalShortCode()) OnParticpantsChanged.Invoke();
}

void VoipManager::ParticapantUpdated(const std::string& key, const std::string& property) {
  // Only the properties that UI_Voip handles are passed on; others stop here before the lookup.
  if (property != "SpeechDetected" && property != "AudioEnergy" && property != "LocalMute") return;
  if (!channelSession) return;
  if (const auto p = channelSession->FindParticipant(key))
    OnParticapantUpdated.Invoke(*p, property);
}

void VoipManager::ParticapantRemoved(const std::string& key) {
  const auto p = channelSession ? channelSession->FindParticipant(key) : std::nullopt;
  engine::Debug::Log((p ? p->accountName : key) + " has left the channel.");
  // Raised for each departure, even if the participant is no longer found and also for the local
  // user, unlike in ParticapantAdded.
  OnParticpantsChanged.Invoke();
}

void VoipManager::OnVivoxMessageRecived(const services::VoiceTextMessage& message) {
  // Without the promotion namespace it is ordinary chat and goes on with its sender and text.
  if (message.stanzaNamespace != kPromotionNamespace) {
    OnMessageRecived.Invoke(message.senderAccountName, message.text);
    return;
  }
  // The sender puts their own short code in the body, so a promotion naming the local user is
  // their own message coming back and is ignored.
  if (message.stanzaBody != LocalShortCode()) OnParticipantPromoted.Invoke(message.stanzaBody);
}
