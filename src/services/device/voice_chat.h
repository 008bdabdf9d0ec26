#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "services/device/deferred.h"

namespace services {

struct VoiceAccountId {
  std::string issuer;
  std::string name;  // the user's short code
  std::string domain;
  std::string displayName;
  // "sip:." issuer "." name ".@" domain: also the key of the account in a channel.
  std::string uri() const;
};

struct VoiceChannelId {
  std::string issuer;
  std::string name;
  std::string domain;
  bool positional = false;
  std::string uri() const;
  bool operator==(const VoiceChannelId&) const = default;
};

enum class VoiceLoginState { LoggedOut, LoggingIn, LoggedIn, LoggingOut };
enum class VoiceConnectionState { Disconnected, Connecting, Connected, Disconnecting };

struct VoiceParticipant {
  std::string key;
  std::string accountName;
  std::string displayName;
  bool isSelf = false;
  bool speechDetected = false;
  double audioEnergy = 0;
  bool localMute = false;  // this listener has muted it
  bool inAudio = false;    // connected to the channel's audio
};

struct VoiceTextMessage {
  std::string senderAccountName;
  std::string text;
  std::string language;
  std::string stanzaNamespace;  // an application stanza, empty for a plain message
  std::string stanzaBody;
};

// Completion of an asynchronous voice call: an error text, or none.
using VoiceDone = std::function<void(std::optional<std::string> error)>;

class VoiceChannelSession {
 public:
  virtual ~VoiceChannelSession() = default;
  virtual const VoiceChannelId& channel() const = 0;
  virtual VoiceConnectionState state() const = 0;
  virtual void Connect(bool audio, bool text, bool switchTransmission, const std::string& token,
                       VoiceDone done) = 0;
  virtual void Disconnect() = 0;
  virtual std::vector<VoiceParticipant> participants() const = 0;
  virtual std::optional<VoiceParticipant> FindParticipant(const std::string& key) const = 0;
  // False when the participant is not in the channel.
  virtual bool SetLocalMute(const std::string& key, bool mute) = 0;
  virtual void SendMessage(const VoiceTextMessage& message, VoiceDone done) = 0;

  engine::Event<std::string> participantAdded;                 // key, once it joined
  engine::Event<std::string, std::string> participantUpdated;  // key, property name
  engine::Event<std::string> participantRemoving;              // key, before it goes
  engine::Event<VoiceTextMessage> messageAdded;                // the channel's message log
};

class VoiceLoginSession {
 public:
  virtual ~VoiceLoginSession() = default;
  virtual const VoiceAccountId& account() const = 0;
  virtual VoiceLoginState state() const = 0;
  virtual void Login(const std::string& server, const std::string& token, VoiceDone done) = 0;
  virtual void Logout() = 0;
  // How often participant properties are reported; `done` gets the frequency in force.
  virtual void SetParticipantUpdateFrequency(
      int perSecond, std::function<void(std::optional<std::string>, int)> done) = 0;
  // The session of that channel, made on first use and kept until deleted.
  virtual std::shared_ptr<VoiceChannelSession> GetChannelSession(const VoiceChannelId& id) = 0;
  virtual void DeleteChannelSession(const VoiceChannelId& id) = 0;

  // The connection to the service broke while logged in (the reason): the session is
  // logged out and its channels disconnected.
  engine::Event<std::string> connectionLost;
};

// Access tokens are minted and checked by the voice service; the program never signs one
// (the key stays with the service). These two are the recording client's stand-in for the
// service's side: three base64url parts, header.claims.signature, signed with HMAC-SHA256;
// the claims carry the issuer, expiry (seconds since 1970 UTC), action ("login", "join"),
// serial, the account's address and, for a join, the channel's.
struct VoiceTokenClaims {
  std::string issuer;
  int64_t expiresAt = 0;
  std::string action;
  uint64_t serial = 0;
  std::string from;
  std::string to;
};
std::string GenerateVoiceAccessToken(const VoiceTokenClaims& claims, std::string_view key);
// The claims of a token whose signature matches `key`; none otherwise.
std::optional<VoiceTokenClaims> VerifyVoiceAccessToken(std::string_view token,
                                                       std::string_view key);

// The voice-chat client: one login session per account, the microphone's mute.
class VoiceClient {
 public:
  virtual ~VoiceClient() = default;
  virtual void Initialize() = 0;
  virtual void Uninitialize() = 0;
  virtual bool initialized() const = 0;
  virtual void SetDebugLocation(int value) = 0;
  virtual std::shared_ptr<VoiceLoginSession> GetLoginSession(const VoiceAccountId& account) = 0;
  virtual bool audioInputMuted() const = 0;
  virtual void SetAudioInputMuted(bool muted) = 0;
  virtual void GlobalCleanup() = 0;
};

// ---- the recording client: there is no voice service here

class RecordingVoiceClient;

// Sessions belong to their client and must not outlive it.
class RecordingVoiceChannelSession final
    : public VoiceChannelSession,
      public std::enable_shared_from_this<RecordingVoiceChannelSession> {
 public:
  RecordingVoiceChannelSession(RecordingVoiceClient& client, VoiceChannelId id,
                               VoiceAccountId self);
  const VoiceChannelId& channel() const override { return _id; }
  VoiceConnectionState state() const override { return _state; }
  void Connect(bool audio, bool text, bool switchTransmission, const std::string& token,
               VoiceDone done) override;
  void Disconnect() override;
  std::vector<VoiceParticipant> participants() const override;
  std::optional<VoiceParticipant> FindParticipant(const std::string& key) const override;
  bool SetLocalMute(const std::string& key, bool mute) override;
  void SendMessage(const VoiceTextMessage& message, VoiceDone done) override;

  // Other users, as the service would report them.
  std::string AddRemote(const std::string& accountName, bool inAudio = true);
  void UpdateRemote(const std::string& key, const std::string& property, bool speech,
                    double energy);
  void RemoveRemote(const std::string& key);
  void DeliverMessage(const VoiceTextMessage& message) { messageAdded.Invoke(message); }

  std::string token;  // of the last connect
  std::vector<VoiceTextMessage> sent;

 private:
  void Connected(const VoiceDone& done);
  void Sent(const VoiceTextMessage& message, const VoiceDone& done);
  RecordingVoiceClient& _client;
  VoiceChannelId _id;
  VoiceAccountId _self;
  VoiceConnectionState _state = VoiceConnectionState::Disconnected;
  std::vector<VoiceParticipant> _participants;
};

class RecordingVoiceLoginSession final
    : public VoiceLoginSession,
      public std::enable_shared_from_this<RecordingVoiceLoginSession> {
 public:
  RecordingVoiceLoginSession(RecordingVoiceClient& client, VoiceAccountId account);
  const VoiceAccountId& account() const override { return _account; }
  VoiceLoginState state() const override { return _state; }
  void Login(const std::string& server, const std::string& token, VoiceDone done) override;
  void Logout() override;
  void SetParticipantUpdateFrequency(
      int perSecond, std::function<void(std::optional<std::string>, int)> done) override;
  std::shared_ptr<VoiceChannelSession> GetChannelSession(const VoiceChannelId& id) override;
  void DeleteChannelSession(const VoiceChannelId& id) override;

  std::shared_ptr<RecordingVoiceChannelSession> Channel(const std::string& name) const;
  // The service's connection breaks: logged out, channels disconnected, connectionLost.
  void LoseConnection();

  std::string server;
  std::string token;
  int updateFrequency = 0;

 private:
  RecordingVoiceClient& _client;
  VoiceAccountId _account;
  VoiceLoginState _state = VoiceLoginState::LoggedOut;
  std::map<std::string, std::shared_ptr<RecordingVoiceChannelSession>> _channels;
};

// Scripted failures apply to every later call of their kind; answers come on the next
// frame (or at release). Every call is written to `calls` in order.
class RecordingVoiceClient final : public VoiceClient {
 public:
  void Initialize() override;
  void Uninitialize() override;
  bool initialized() const override { return _initialized; }
  void SetDebugLocation(int value) override { debugLocation = value; }
  std::shared_ptr<VoiceLoginSession> GetLoginSession(const VoiceAccountId& account) override;
  bool audioInputMuted() const override { return _inputMuted; }
  void SetAudioInputMuted(bool muted) override;
  void GlobalCleanup() override { calls.push_back("GlobalCleanup"); }
  // A token for these claims signed with `key`, as a service would mint it; the serial
  // is raised by one for each (the claims' own serial is replaced).
  std::string GenerateToken(VoiceTokenClaims claims, std::string_view key);

  std::shared_ptr<RecordingVoiceLoginSession> Login(const std::string& name) const;

  std::optional<std::string> loginError, connectError, sendError, frequencyError;
  bool echoOwnMessages = true;  // the message log also delivers the user's own lines
  std::optional<int> debugLocation;
  std::vector<std::string> calls;
  Deferred answers;

 private:
  bool _initialized = false;
  bool _inputMuted = false;
  uint64_t _serial = 0;
  std::map<std::string, std::shared_ptr<RecordingVoiceLoginSession>> _logins;
};

}  // namespace services
