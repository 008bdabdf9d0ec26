#include "services/device/voice_chat.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include "services/json.h"

namespace services {
namespace {

std::string Base64Url(std::string_view bytes) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    uint32_t v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out += kAlphabet[(v >> s) & 63];
  }
  if (size_t rest = bytes.size() - i; rest > 0) {
    uint32_t v = uint8_t(bytes[i]) << 16;
    if (rest == 2) v |= uint8_t(bytes[i + 1]) << 8;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    if (rest == 2) out += kAlphabet[(v >> 6) & 63];
  }
  return out;
}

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
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += char((acc >> bits) & 0xFF);
    }
  }
  return out;
}

std::string Sign(std::string_view message, std::string_view key) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), int(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &len);
  return Base64Url(std::string_view(reinterpret_cast<const char*>(mac), len));
}

std::string ParticipantKey(const std::string& issuer, const std::string& name,
                           const std::string& domain) {
  return "sip:." + issuer + "." + name + ".@" + domain;
}

}  // namespace

std::string VoiceAccountId::uri() const {
  return ParticipantKey(issuer, name, domain);
}

std::string VoiceChannelId::uri() const {
  return "sip:channel." + issuer + "." + name + (positional ? ".3d" : "") + "@" + domain;
}

std::string GenerateVoiceAccessToken(const VoiceTokenClaims& c, std::string_view key) {
  Json claims = {{"iss", c.issuer},
                 {"exp", c.expiresAt},
                 {"act", c.action},
                 {"ser", c.serial},
                 {"from", c.from}};
  if (!c.to.empty()) claims["to"] = c.to;
  std::string head = Base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + Base64Url(claims.dump());
  return head + "." + Sign(head, key);
}

std::optional<VoiceTokenClaims> VerifyVoiceAccessToken(std::string_view token,
                                                       std::string_view key) {
  auto last = token.rfind('.');
  if (last == std::string_view::npos) return std::nullopt;
  std::string_view head = token.substr(0, last);
  std::string expected = Sign(head, key);
  std::string_view given = token.substr(last + 1);
  if (given.size() != expected.size() ||
      CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
    return std::nullopt;
  auto dot = head.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  auto json = FromBase64Url(head.substr(dot + 1));
  if (!json) return std::nullopt;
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
    : client_(client), id_(std::move(id)), self_(std::move(self)) {}

void RecordingVoiceChannelSession::Connect(bool audio, bool text, bool switchTransmission,
                                           const std::string& tok, VoiceDone done) {
  client_.calls.push_back("Connect " + id_.name + (audio ? " audio" : "") + (text ? " text" : "") +
                          (switchTransmission ? " transmit" : ""));
  token = tok;
  state_ = VoiceConnectionState::Connecting;
  client_.answers.Run([weak = weak_from_this(), done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    self->Connected(done);
  });
}

void RecordingVoiceChannelSession::Connected(const VoiceDone& done) {
  {
    if (client_.connectError) {
      state_ = VoiceConnectionState::Disconnected;
      if (done) done(client_.connectError);
      return;
    }
    state_ = VoiceConnectionState::Connected;
    VoiceParticipant me{self_.uri(), self_.name, self_.name, true, false, 0, false, true};
    participants_.push_back(me);
    participantAdded.Invoke(me.key);
    if (done) done(std::nullopt);
  }
}

void RecordingVoiceChannelSession::Disconnect() {
  client_.calls.push_back("Disconnect " + id_.name);
  if (state_ == VoiceConnectionState::Disconnected) return;
  // Everyone leaves, the local user last, each announced before it goes.
  while (!participants_.empty()) {
    auto it =
        std::find_if(participants_.begin(), participants_.end(), [](auto& p) { return !p.isSelf; });
    if (it == participants_.end()) it = participants_.begin();
    std::string key = it->key;
    participantRemoving.Invoke(key);
    std::erase_if(participants_, [&](auto& p) { return p.key == key; });
  }
  state_ = VoiceConnectionState::Disconnected;
}

std::vector<VoiceParticipant> RecordingVoiceChannelSession::participants() const {
  return participants_;
}

std::optional<VoiceParticipant> RecordingVoiceChannelSession::FindParticipant(
    const std::string& key) const {
  for (const auto& p : participants_)
    if (p.key == key) return p;
  return std::nullopt;
}

bool RecordingVoiceChannelSession::SetLocalMute(const std::string& key, bool mute) {
  for (auto& p : participants_) {
    if (p.key != key) continue;
    client_.calls.push_back(std::string(mute ? "Mute " : "Unmute ") + p.accountName);
    if (p.localMute != mute) {
      p.localMute = mute;
      participantUpdated.Invoke(key, "LocalMute");
    }
    return true;
  }
  return false;
}

void RecordingVoiceChannelSession::SendMessage(const VoiceTextMessage& message, VoiceDone done) {
  client_.calls.push_back("Send " + id_.name);
  VoiceTextMessage m = message;
  m.senderAccountName = self_.name;
  client_.answers.Run([weak = weak_from_this(), m, done = std::move(done)] {
    auto self = weak.lock();
    if (self) self->Sent(m, done);
  });
}

void RecordingVoiceChannelSession::Sent(const VoiceTextMessage& m, const VoiceDone& done) {
  {
    if (client_.sendError || state_ != VoiceConnectionState::Connected) {
      if (done)
        done(client_.sendError ? client_.sendError : std::optional<std::string>("not connected"));
      return;
    }
    sent.push_back(m);
    if (client_.echoOwnMessages) messageAdded.Invoke(m);
    if (done) done(std::nullopt);
  }
}

std::string RecordingVoiceChannelSession::AddRemote(const std::string& accountName, bool inAudio) {
  std::string key = ParticipantKey(id_.issuer, accountName, id_.domain);
  participants_.push_back({key, accountName, accountName, false, false, 0, false, inAudio});
  participantAdded.Invoke(key);
  return key;
}

void RecordingVoiceChannelSession::UpdateRemote(const std::string& key, const std::string& property,
                                                bool speech, double energy) {
  for (auto& p : participants_) {
    if (p.key != key) continue;
    p.speechDetected = speech;
    p.audioEnergy = energy;
    participantUpdated.Invoke(key, property);
  }
}

void RecordingVoiceChannelSession::RemoveRemote(const std::string& key) {
  if (!FindParticipant(key)) return;
  participantRemoving.Invoke(key);
  std::erase_if(participants_, [&](auto& p) { return p.key == key; });
}

// ---- login

RecordingVoiceLoginSession::RecordingVoiceLoginSession(RecordingVoiceClient& client,
                                                       VoiceAccountId account)
    : client_(client), account_(std::move(account)) {}

void RecordingVoiceLoginSession::Login(const std::string& srv, const std::string& tok,
                                       VoiceDone done) {
  client_.calls.push_back("Login " + account_.name);
  server = srv;
  token = tok;
  state_ = VoiceLoginState::LoggingIn;
  client_.answers.Run([weak = weak_from_this(), done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    self->state_ =
        self->client_.loginError ? VoiceLoginState::LoggedOut : VoiceLoginState::LoggedIn;
    if (done) done(self->client_.loginError);
  });
}

void RecordingVoiceLoginSession::Logout() {
  client_.calls.push_back("Logout " + account_.name);
  for (auto& [name, channel] : channels_) channel->Disconnect();
  state_ = VoiceLoginState::LoggedOut;
}

void RecordingVoiceLoginSession::SetParticipantUpdateFrequency(
    int perSecond, std::function<void(std::optional<std::string>, int)> done) {
  client_.calls.push_back("UpdateFrequency " + std::to_string(perSecond));
  client_.answers.Run([weak = weak_from_this(), perSecond, done = std::move(done)] {
    auto self = weak.lock();
    if (!self) return;
    if (!self->client_.frequencyError) self->updateFrequency = perSecond;
    if (done) done(self->client_.frequencyError, self->updateFrequency);
  });
}

std::shared_ptr<VoiceChannelSession> RecordingVoiceLoginSession::GetChannelSession(
    const VoiceChannelId& id) {
  auto& slot = channels_[id.name];
  if (!slot) slot = std::make_shared<RecordingVoiceChannelSession>(client_, id, account_);
  return slot;
}

void RecordingVoiceLoginSession::DeleteChannelSession(const VoiceChannelId& id) {
  client_.calls.push_back("DeleteChannel " + id.name);
  channels_.erase(id.name);
}

std::shared_ptr<RecordingVoiceChannelSession> RecordingVoiceLoginSession::Channel(
    const std::string& name) const {
  auto it = channels_.find(name);
  return it == channels_.end() ? nullptr : it->second;
}

// ---- client

void RecordingVoiceClient::Initialize() {
  calls.push_back("Initialize");
  initialized_ = true;
}

void RecordingVoiceClient::Uninitialize() {
  calls.push_back("Uninitialize");
  initialized_ = false;
}

std::shared_ptr<VoiceLoginSession> RecordingVoiceClient::GetLoginSession(
    const VoiceAccountId& account) {
  auto& slot = logins_[account.name];
  if (!slot) slot = std::make_shared<RecordingVoiceLoginSession>(*this, account);
  return slot;
}

void RecordingVoiceClient::SetAudioInputMuted(bool muted) {
  calls.push_back(muted ? "MuteInput" : "UnmuteInput");
  inputMuted_ = muted;
}

std::string RecordingVoiceClient::GenerateToken(VoiceTokenClaims claims, std::string_view key) {
  claims.serial = ++serial_;
  calls.push_back("Token " + claims.action);  // never the key
  return GenerateVoiceAccessToken(claims, key);
}

std::shared_ptr<RecordingVoiceLoginSession> RecordingVoiceClient::Login(
    const std::string& name) const {
  auto it = logins_.find(name);
  return it == logins_.end() ? nullptr : it->second;
}

}  // namespace services
