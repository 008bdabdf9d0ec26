#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cloud/accounts.h"
#include "cloud/json.h"
#include "http/http_server.h"

namespace devserver::cloud {

class RttChannel;

// The real-time channel of the newer back end, at /bc/rtt:
//  1. a signed-in client asks for a connect token (the dispatcher's rtt / REQUEST_CONNECTION);
//  2. it opens the web socket and sends {"op": "CONNECT", "token": "..."}; the server answers
//     {"op": "CONNECTED", "connectionId": "<profileId>:<random>", "heartbeatSeconds": n};
//  3. the client sends {"op": "HEARTBEAT"} every interval and gets {"op": "HEARTBEAT_ACK"};
//     a channel silent for three intervals is closed;
//  4. the server pushes {"service", "operation", "data"} messages.
// A refused CONNECT gets {"op": "REFUSED", "status", "reason_code", "status_message"} and the
// socket closes. A token serves once and only within its time; a channel that has not
// connected within three intervals is closed too. A new channel of a profile replaces its
// old one.
class RealTime {
 public:
  RealTime(http::EventLoop& loop, double heartbeatSeconds, double tokenSeconds, Clock clock);
  ~RealTime();

  // A one-time token for the session's profile.
  std::string IssueToken(const std::string& profileId, const std::string& sessionKey);
  http::WebSocketFactory Factory();

  // Sends to every connected channel of the profile; returns how many.
  int Push(const std::string& profileId, const Json& message);
  // Revokes the session's unused tokens and closes the channels opened with it (logout).
  void CloseSession(const std::string& sessionKey);
  // The same for every session of the profile.
  void CloseProfile(const std::string& profileId);
  std::vector<std::string> ConnectionIds(const std::string& profileId) const;

  // Told of every channel that connects (connected true) and of every connected channel that
  // closes, with its profile and connection id; for the services whose members are
  // connections (lobbies follow a player's new connection, drop a closed one).
  using ChannelListener = std::function<void(const std::string& profileId,
                                             const std::string& connectionId, bool connected)>;
  void AddChannelListener(ChannelListener listener);

  double heartbeatSeconds() const { return heartbeat_seconds_; }

 private:
  friend class RttChannel;
  struct Token {
    std::string profile_id, session_key;
    int64_t expires_at;
  };
  void Attach(const std::shared_ptr<RttChannel>& channel);
  void Detach(RttChannel* channel);
  void Drop(const std::shared_ptr<RttChannel>& channel);

  http::EventLoop& loop_;
  double heartbeat_seconds_;
  double token_seconds_;
  Clock clock_;
  void Tell(const std::string& profileId, const std::string& connectionId, bool connected);

  std::vector<ChannelListener> listeners_;
  std::map<std::string, Token> tokens_;
  std::map<std::string, std::set<std::shared_ptr<RttChannel>>> by_profile_;
  std::shared_ptr<bool> alive_;
};

}  // namespace devserver::cloud
