#include "cloud/realtime.h"

#include <nlohmann/json.hpp>

#include "cloud/crypto.h"
#include "cloud/failure.h"

namespace devserver::cloud {

class RttChannel : public http::WebSocketHandler, public std::enable_shared_from_this<RttChannel> {
 public:
  RttChannel(RealTime& owner, std::weak_ptr<bool> alive)
      : owner_(owner), alive_(std::move(alive)) {}

  ~RttChannel() override { CancelTimer(); }

  void OnOpen(std::shared_ptr<http::WebSocketConnection> connection) override {
    connection_ = connection;
    ArmSilenceTimer();  // also bounds the wait for CONNECT
  }

  void OnMessage(const std::string& text) override {
    if (alive_.expired()) return;
    auto message = ParseJson(text);
    const std::string op =
        message && message->is_object() ? message->value("op", std::string()) : std::string();
    if (op == "CONNECT") return Connect(*message);
    if (profile_id_.empty()) return Refuse(reason::kNoSession, "send CONNECT first");
    ArmSilenceTimer();
    if (op == "HEARTBEAT") {
      Send({{"op", "HEARTBEAT_ACK"}});
    } else {
      Send(
          {{"op", "ERROR"}, {"reason_code", reason::kMalformed}, {"status_message", "unknown op"}});
    }
  }

  void OnClose() override {
    CancelTimer();
    if (alive_.expired()) return;
    if (attached_) {
      attached_ = false;
      owner_.Detach(this);
      owner_.Tell(profile_id_, connection_id_, false);
    }
  }

  void Send(const Json& message) {
    if (auto c = connection_.lock()) c->Send(Dump(message));
  }

  void Close() {
    if (auto c = connection_.lock()) c->Close();
  }

  const std::string& profileId() const { return profile_id_; }
  const std::string& sessionKey() const { return session_key_; }
  const std::string& connectionId() const { return connection_id_; }
  // Counted among its profile's channels (from CONNECTED until it closes or is replaced).
  bool attached_ = false;

 private:
  void Connect(const Json& message) {
    if (!profile_id_.empty()) return Refuse(reason::kMalformed, "already connected");
    const std::string token = message.value("token", std::string());
    auto it = owner_.tokens_.find(token);
    if (token.empty() || it == owner_.tokens_.end() || it->second.expires_at < owner_.clock_()) {
      if (it != owner_.tokens_.end()) owner_.tokens_.erase(it);
      return Refuse(reason::kNoSession, "unknown or expired token");
    }
    profile_id_ = it->second.profile_id;
    session_key_ = it->second.session_key;
    owner_.tokens_.erase(it);
    connection_id_ = profile_id_ + ":" + RandomHex(8);
    owner_.Attach(shared_from_this());
    Send({{"op", "CONNECTED"},
          {"connectionId", connection_id_},
          {"heartbeatSeconds", owner_.heartbeat_seconds_}});
    ArmSilenceTimer();
    owner_.Tell(profile_id_, connection_id_, true);
  }

  void Refuse(int reasonCode, const char* message) {
    Send({{"op", "REFUSED"},
          {"status", reasonCode == reason::kNoSession ? 403 : 400},
          {"reason_code", reasonCode},
          {"status_message", message}});
    Close();
  }

  void ArmSilenceTimer() {
    CancelTimer();
    std::weak_ptr<RttChannel> weak = weak_from_this();
    timer_ = owner_.loop_.Schedule(owner_.heartbeat_seconds_ * 3, [weak] {
      if (auto self = weak.lock()) {
        self->timer_ = 0;
        self->Close();
      }
    });
  }

  void CancelTimer() {
    if (timer_ && !alive_.expired()) owner_.loop_.Cancel(timer_);
    timer_ = 0;
  }

  RealTime& owner_;
  std::weak_ptr<bool> alive_;
  // Weak: the connection owns this handler, not the other way round.
  std::weak_ptr<http::WebSocketConnection> connection_;
  std::string profile_id_, session_key_, connection_id_;
  http::EventLoop::TimerId timer_ = 0;
};

RealTime::RealTime(http::EventLoop& loop, double heartbeatSeconds, double tokenSeconds, Clock clock)
    : loop_(loop),
      heartbeat_seconds_(heartbeatSeconds),
      token_seconds_(tokenSeconds),
      clock_(std::move(clock)),
      alive_(std::make_shared<bool>(true)) {}

RealTime::~RealTime() {
  alive_.reset();
  for (auto& [profile, channels] : by_profile_) {
    for (const auto& c : channels) c->Close();
  }
}

std::string RealTime::IssueToken(const std::string& profileId, const std::string& sessionKey) {
  const int64_t now = clock_();
  for (auto it = tokens_.begin(); it != tokens_.end();) {
    it = it->second.expires_at < now ? tokens_.erase(it) : std::next(it);
  }
  std::string token = RandomHex(24);
  tokens_[token] = {profileId, sessionKey, now + static_cast<int64_t>(token_seconds_ * 1000)};
  return token;
}

http::WebSocketFactory RealTime::Factory() {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive](const http::Request&) -> std::shared_ptr<http::WebSocketHandler> {
    if (alive.expired()) return nullptr;
    return std::make_shared<RttChannel>(*this, alive);
  };
}

void RealTime::Attach(const std::shared_ptr<RttChannel>& channel) {
  // One channel per profile: a new connection replaces the old one, which is gone for the
  // services at once and closed (its socket may take a while to finish).
  auto& channels = by_profile_[channel->profileId()];
  auto replaced = std::move(channels);
  channels.clear();
  channels.insert(channel);
  channel->attached_ = true;
  for (const auto& old : replaced) {
    old->attached_ = false;
    Tell(old->profileId(), old->connectionId(), false);
    old->Close();
  }
}

void RealTime::Detach(RttChannel* channel) {
  auto it = by_profile_.find(channel->profileId());
  if (it == by_profile_.end()) return;
  for (auto c = it->second.begin(); c != it->second.end(); ++c) {
    if (c->get() == channel) {
      it->second.erase(c);
      break;
    }
  }
  if (it->second.empty()) by_profile_.erase(it);
}

void RealTime::AddChannelListener(ChannelListener listener) {
  listeners_.push_back(std::move(listener));
}

void RealTime::Tell(const std::string& profileId, const std::string& connectionId, bool connected) {
  for (const auto& l : listeners_) l(profileId, connectionId, connected);
}

int RealTime::Push(const std::string& profileId, const Json& message) {
  auto it = by_profile_.find(profileId);
  if (it == by_profile_.end()) return 0;
  for (const auto& c : it->second) c->Send(message);
  return static_cast<int>(it->second.size());
}

void RealTime::CloseSession(const std::string& sessionKey) {
  std::erase_if(tokens_, [&](const auto& t) { return t.second.session_key == sessionKey; });
  std::vector<std::shared_ptr<RttChannel>> closing;
  for (auto& [profile, channels] : by_profile_) {
    for (const auto& c : channels) {
      if (c->sessionKey() == sessionKey) closing.push_back(c);
    }
  }
  for (const auto& c : closing) Drop(c);
}

void RealTime::CloseProfile(const std::string& profileId) {
  std::erase_if(tokens_, [&](const auto& t) { return t.second.profile_id == profileId; });
  auto it = by_profile_.find(profileId);
  if (it == by_profile_.end()) return;
  const std::vector<std::shared_ptr<RttChannel>> closing(it->second.begin(), it->second.end());
  for (const auto& c : closing) Drop(c);
}

void RealTime::Drop(const std::shared_ptr<RttChannel>& channel) {
  // Gone for the services at once; its socket may take a while to finish closing.
  if (channel->attached_) {
    channel->attached_ = false;
    Detach(channel.get());
    Tell(channel->profileId(), channel->connectionId(), false);
  }
  channel->Close();
}

std::vector<std::string> RealTime::ConnectionIds(const std::string& profileId) const {
  std::vector<std::string> out;
  auto it = by_profile_.find(profileId);
  if (it == by_profile_.end()) return out;
  for (const auto& c : it->second) out.push_back(c->connectionId());
  return out;
}

}  // namespace devserver::cloud
