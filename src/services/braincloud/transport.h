#pragma once

#include "services/braincloud/request_signing.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace services {
class IWebSocket;
}

namespace BrainCloud {

// Where requests go and how they are signed.
struct Endpoint {
  std::string serverUrl;  // "http://host:port" or "https://…", no trailing slash
  std::string secretKey;
};

// One request as the client hands it to its transport (docs/backend-protocol.md 1.1).
struct Packet {
  int64_t packetId = 0;
  std::string appId;
  std::string appVersion;
  std::string sessionId;  // empty: sent without one
  std::string service;
  std::string operation;
  std::string data = "{}";  // a JSON object as text
  double timeoutSeconds = 15;
};

using Reply = services::BackendReply;

// Carries the client's requests and opens its real-time socket. The real one speaks HTTP
// and web sockets to a server; the tests' one answers in process. Used on the main thread.
class ITransport {
 public:
  virtual ~ITransport() = default;
  virtual void Configure(const Endpoint& endpoint) = 0;
  // Sends a packet. `done` runs at most once, on the main thread in a later frame, and
  // never after the returned canceller has been called.
  virtual std::function<void()> Send(const Packet& packet,
                                     std::function<void(const Reply&)> done) = 0;
  // A text socket to the real-time address the server gave, not yet connected; null when
  // this transport cannot open one.
  virtual std::shared_ptr<services::IWebSocket> OpenRealTime(const std::string& url) = 0;
};

}  // namespace BrainCloud
