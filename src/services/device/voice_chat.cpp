/*
 * Plays a voice service in memory and also mints and checks the signed tokens such a service would
 * use. A client hands out login sessions by account name, and each login hands out channel
 * sessions by channel name. Asynchronous calls are written to the client's call list at once,
 * while their outcome is queued on the client's deferred answers and settled from the scripted
 * errors found there when the answer runs. Queued answers hold their session weakly, so one
 * released in the meantime gets no state change and its completion is not called. Events fire
 * synchronously, and handlers can look at the session from inside them.
 */
#include "services/device/voice_chat.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include "services/json.h"

namespace services {
namespace {

// Encodes without '=' padding: each three bytes give four characters, a last single byte gives two
// and a last pair gives three. For example "M" (0x4D) becomes "TQ" and "Ma" becomes "TWE".
std::string Base64Url(std::string_view bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap round for inputs shorter than two bytes.
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  // The leftover bytes sit at the top of the 24-bit group with zeros below, so the same shifts as
  // above pick the right six bits.
  if (size_t rest = bytes.size() - i; rest > 0) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (rest == 2) v |= uint8_t(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    if (rest == 2) out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

// The reverse of Base64Url. Any character outside the alphabet, '=' included, makes the whole text
// unreadable, while an empty text decodes to an empty string, not to none.
std::optional<std::string> FromBase64Url(std::string_view text) {
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    int v;
    if (c >= 'A' && c <= 'Z')
      v = c - 'A';
    else if (c >= 'a' && c <= 'z')
      v = c - 'a' + 26;
    else if (c >= '0' && c <= '9')
      v = c - '0' + 52;
    else if (c == '-')
      v = 62;
    else if (c == '_')
      v = 63;
    else
      return std::nullopt;
    // Only the low `bits` bits still matter; older ones run off the top of the unsigned value
    // without harm. For "TQ" the two values 19 and 16 give 1232 in 12 bits, and shifting by the 4
    // bits left over yields 77, which is 'M'.
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((acc >> bits) & 0xFF);
    }
  }
  // Up to six bits that do not fill a byte are dropped here without a check that they are zero.
  return out;
}

// HMAC-SHA256 of the message as base64url text. The MAC is 32 bytes, so the result is 43
// characters.
std::string Sign(std::string_view message, std::string_view key) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), int(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &len);
  // The length is passed along because the MAC is binary and may hold zero bytes, which would cut
  // a C string short.
  return Base64Url(std::string_view(reinterpret_cast<const char*>(mac), len));
}

// Shared by the account's own address and by AddRemote, so local and remote users have keys of one
// form. Issuer "iss", name "ann" and domain "voice" give "sip:.iss.ann.@voice".
std::string ParticipantKey(const std::string& issuer, const std::string& name,
                           const std::string& domain) {
  return "sip:." + issuer + "." + name + ".@" + domain;
}

}  // namespace

std::string VoiceAccountId::uri() const {
  return ParticipantKey(issuer, name, domain);
}

// A positional channel is marked only by ".3d" before the '@': "sip:channel.iss.lobby.3d@voice"
// against "sip:channel.iss.lobby@voice".
std::string VoiceChannelId::uri() const {
  return "sip:channel." + issuer + "." + name + (positional ? ".3d" : "") + "@" + domain;
}

std::string GenerateVoiceAccessToken(const VoiceTokenClaims& c, std::string_view key) {
  Json claims = {{"iss", c.issuer},
                 {"exp", c.expiresAt},
                 {"act", c.action},
                 {"ser", c.serial},
                 {"from", c.from}};
  // A claim without a target leaves "to" out entirely; reading such a token back gives an empty
  // string.
  if (!c.to.empty()) claims["to"] = c.to;
  std::string head = Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64Url(claims.dump());
  // The signature covers the encoded header and claims with the dot between them, so a checker can
  // compare before decoding anything.
  return head + "." + Sign(head, key);
}

// Checks the signature over the encoded text first and decodes the claims only when it matches.
// The header is not read, since the algorithm is fixed. Expiry has no part in the result:
// `expiresAt` is returned for the caller to compare with its clock.
std::optional<VoiceTokenClaims> VerifyVoiceAccessToken(std::string_view token,
                                                       std::string_view key) {
  // The signature follows the last dot, and everything before that dot is what was signed.
  auto last = token.rfind('.');
  if (last == std::string_view::npos) return std::nullopt;
  std::string_view head = token.substr(0, last);
  std::string expected = Sign(head, key);
  std::string_view given = token.substr(last + 1);
  // Sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both sides.
  // Its running time does not depend on where the bytes differ.
  if (given.size() != expected.size() ||
      CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
    return std::nullopt;
  auto dot = head.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  // Extra parts end up in this text: with "a.b.c" as the signed head, "b.c" is decoded and refused
  // for its dot.
  auto json = FromBase64Url(head.substr(dot + 1));
  if (!json) return std::nullopt;
  // With exceptions switched off, bad JSON comes back as a discarded value, which the object test
  // below turns into none.
  auto doc = Json::parse(*json, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  VoiceTokenClaims c;
  c.issuer = doc.value("iss", "");
  c.expiresAt = doc.value("exp", int64_t(0));
  c.action = doc.value("act", "");
  c.serial = doc.value("ser", uint64_t(0));
  c.from = doc.value("from", "");
  c.to = doc.value("to", "");
  return c;
}

// ---- channel

RecordingVoiceChannelSession::RecordingVoiceChannelSession(RecordingVoiceClient& client,
                                                           VoiceChannelId id, VoiceAccountId self)
    : _client(client), _id(std::move(id)), _self(std::move(self)) {}

// Records the call and enters Connecting at once; Connected finishes the job when the deferred
// answer runs.
void RecordingVoiceChannelSession::Connect(bool audio, bool text, bool switchTransmission,
                                           const std::string& tok, VoiceDone done) {
  _client.calls.push_back("Connect " + _id.name + (audio ? " audio" : "") + (text ? " text" : "") +
                          (switchTransmission ? " transmit" : ""));
  token = tok;
  _state = VoiceConnectionState::Connecting;
  _client.answers.Run([weak = weak_from_this(), done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    self->Connected(done);
  });
}

// Settles a connect. The scripted error is read now, so setting or clearing it between Connect and
// the answer still counts.
void RecordingVoiceChannelSession::Connected(const VoiceDone& done) {
  {
    if (_client.connectError) {
      _state = VoiceConnectionState::Disconnected;
      if (done) done(_client.connectError);
      return;
    }
    _state = VoiceConnectionState::Connected;
    VoiceParticipant me{_self.uri(), _self.name, _self.name, true, false, 0, false, true};
    // The local user is in the list and the state is Connected before the event, so a handler can
    // find the participant; `done` comes last.
    _participants.push_back(me);
    participantAdded.Invoke(me.key);
    if (done) done(std::nullopt);
  }
}

// The call is recorded even when the channel is already disconnected, but then no events follow.
void RecordingVoiceChannelSession::Disconnect() {
  _client.calls.push_back("Disconnect " + _id.name);
  if (_state == VoiceConnectionState::Disconnected) return;
  // Everyone leaves, the local user last, each announced before it goes.
  while (!_participants.empty()) {
    auto it =
        std::find_if(_participants.begin(), _participants.end(), [](auto& p) { return !p.isSelf; });
    if (it == _participants.end()) it = _participants.begin();
    // The key is copied because a handler may change the list and leave `it` dangling; the erase
    // below searches by key again.
    std::string key = it->key;
    participantRemoving.Invoke(key);
    std::erase_if(_participants, [&](auto& p) { return p.key == key; });
  }
  // Set after the loop, so handlers of the removals still see the earlier state.
  _state = VoiceConnectionState::Disconnected;
}

std::vector<VoiceParticipant> RecordingVoiceChannelSession::participants() const {
  return _participants;
}

std::optional<VoiceParticipant> RecordingVoiceChannelSession::FindParticipant(
    const std::string& key) const {
  for (const auto& p : _participants)
    if (p.key == key) return p;
  return std::nullopt;
}

// An unknown key records nothing. A known one is recorded by account name even if the mute does
// not change, but the update event fires only on a change.
bool RecordingVoiceChannelSession::SetLocalMute(const std::string& key, bool mute) {
  for (auto& p : _participants) {
    if (p.key != key) continue;
    _client.calls.push_back(std::string(mute ? "Mute " : "Unmute ") + p.accountName);
    if (p.localMute != mute) {
      p.localMute = mute;
      participantUpdated.Invoke(key, "LocalMute");
    }
    return true;
  }
  return false;
}

void RecordingVoiceChannelSession::SendMessage(const VoiceTextMessage& message, VoiceDone done) {
  _client.calls.push_back("Send " + _id.name);
  VoiceTextMessage m = message;
  // The sender is always the local account, whatever the caller filled in.
  m.senderAccountName = _self.name;
  _client.answers.Run([weak = weak_from_this(), m, done = std::move(done)] {
    auto self = weak.lock();
    if (self) self->Sent(m, done);
  });
}

// The connection is judged when the answer runs, not when the message was sent. A scripted error
// wins over "not connected", and a failed message reaches neither `sent` nor the message log.
void RecordingVoiceChannelSession::Sent(const VoiceTextMessage& m, const VoiceDone& done) {
  {
    if (_client.sendError || _state != VoiceConnectionState::Connected) {
      if (done)
        done(_client.sendError ? _client.sendError : std::optional<std::string>("not connected"));
      return;
    }
    sent.push_back(m);
    if (_client.echoOwnMessages) messageAdded.Invoke(m);
    if (done) done(std::nullopt);
  }
}

// Does not look at the connection state, so users can be placed in the channel before the local
// user joins. The returned key is what UpdateRemote and RemoveRemote expect.
std::string RecordingVoiceChannelSession::AddRemote(const std::string& accountName, bool inAudio) {
  std::string key = ParticipantKey(_id.issuer, accountName, _id.domain);
  _participants.push_back({key, accountName, accountName, false, false, 0, false, inAudio});
  participantAdded.Invoke(key);
  return key;
}

// Stores both values whichever property is named; `property` only goes into the event. An unknown
// key does nothing.
void RecordingVoiceChannelSession::UpdateRemote(const std::string& key, const std::string& property,
                                                bool speech, double energy) {
  for (auto& p : _participants) {
    if (p.key != key) continue;
    p.speechDetected = speech;
    p.audioEnergy = energy;
    participantUpdated.Invoke(key, property);
  }
}

// An unknown key raises no event. Handlers run before the erase and can still look the participant
// up.
void RecordingVoiceChannelSession::RemoveRemote(const std::string& key) {
  if (!FindParticipant(key)) return;
  participantRemoving.Invoke(key);
  std::erase_if(_participants, [&](auto& p) { return p.key == key; });
}

// ---- login

RecordingVoiceLoginSession::RecordingVoiceLoginSession(RecordingVoiceClient& client,
                                                       VoiceAccountId account)
    : _client(client), _account(std::move(account)) {}

void RecordingVoiceLoginSession::Login(const std::string& srv, const std::string& tok,
                                       VoiceDone done) {
  _client.calls.push_back("Login " + _account.name);
  server = srv;
  token = tok;
  _state = VoiceLoginState::LoggingIn;
  _client.answers.Run([weak = weak_from_this(), done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    // The state changes before `done`, so the completion already sees the outcome through state().
    self->_state =
        self->_client.loginError ? VoiceLoginState::LoggedOut : VoiceLoginState::LoggedIn;
    if (done) done(self->_client.loginError);
  });
}

// Channels are disconnected but stay in the map, so their sessions can be connected again after a
// new login. With one channel "lobby" the record reads "Logout ann", "Disconnect lobby".
void RecordingVoiceLoginSession::Logout() {
  _client.calls.push_back("Logout " + _account.name);
  for (auto& [name, channel] : _channels) channel->Disconnect();
  _state = VoiceLoginState::LoggedOut;
}

void RecordingVoiceLoginSession::LoseConnection() {
  _client.calls.push_back("Lost " + _account.name);
  for (auto& [name, channel] : _channels) channel->Disconnect();
  _state = VoiceLoginState::LoggedOut;
  // Raised last, when the login is logged out and its channels are already empty.
  connectionLost.Invoke("connection lost");
}

void RecordingVoiceLoginSession::SetParticipantUpdateFrequency(
    int perSecond, std::function<void(std::optional<std::string>, int)> done) {
  _client.calls.push_back("UpdateFrequency " + std::to_string(perSecond));
  _client.answers.Run([weak = weak_from_this(), perSecond, done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    // A failure keeps the old frequency and reports it: with 5 in force, asking for 10 under a
    // scripted error calls `done` with that error and 5.
    if (!self->_client.frequencyError) self->updateFrequency = perSecond;
    if (done) done(self->_client.frequencyError, self->updateFrequency);
  });
}

// Sessions are found by name alone; the id given on the first request stays with the session.
std::shared_ptr<VoiceChannelSession> RecordingVoiceLoginSession::GetChannelSession(
    const VoiceChannelId& id) {
  auto& slot = _channels[id.name];
  if (!slot) slot = std::make_shared<RecordingVoiceChannelSession>(_client, id, _account);
  return slot;
}

// Only drops the login's own reference: no disconnect and no events. Whoever still holds the
// session keeps it, and the next request for the name makes a new one.
void RecordingVoiceLoginSession::DeleteChannelSession(const VoiceChannelId& id) {
  _client.calls.push_back("DeleteChannel " + id.name);
  _channels.erase(id.name);
}

// Looks up without creating: null for a name never requested or already deleted.
std::shared_ptr<RecordingVoiceChannelSession> RecordingVoiceLoginSession::Channel(
    const std::string& name) const {
  auto it = _channels.find(name);
  return it == _channels.end() ? nullptr : it->second;
}

// ---- client

void RecordingVoiceClient::Initialize() {
  calls.push_back("Initialize");
  _initialized = true;
}

// Only the flag changes; the login sessions and their states stay as they are.
void RecordingVoiceClient::Uninitialize() {
  calls.push_back("Uninitialize");
  _initialized = false;
}

std::shared_ptr<VoiceLoginSession> RecordingVoiceClient::GetLoginSession(
    const VoiceAccountId& account) {
  auto& slot = _logins[account.name];
  if (!slot) slot = std::make_shared<RecordingVoiceLoginSession>(*this, account);
  return slot;
}

void RecordingVoiceClient::SetAudioInputMuted(bool muted) {
  calls.push_back(muted ? "MuteInput" : "UnmuteInput");
  _inputMuted = muted;
}

// Takes the claims by value, so the caller's serial is untouched. The first token gets serial 1,
// and equal claims still give different tokens.
std::string RecordingVoiceClient::GenerateToken(VoiceTokenClaims claims, std::string_view key) {
  claims.serial = ++_serial;
  calls.push_back("Token " + claims.action);  // never the key
  return GenerateVoiceAccessToken(claims, key);
}

// Null for an account not yet requested; unlike GetLoginSession it creates nothing.
std::shared_ptr<RecordingVoiceLoginSession> RecordingVoiceClient::Login(
    const std::string& name) const {
  auto it = _logins.find(name);
  return it == _logins.end() ? nullptr : it->second;
}

}  // namespace services
