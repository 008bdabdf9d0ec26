#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/cloud/backend_transport.h"

namespace services {
class IWebSocket;
}

namespace BrainCloud {

using Endpoint = services::BackendEndpoint;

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

// Carries the client's requests and opens its real-time socket: web sockets to a server,
// or the tests' in-process fake.
class ITransport : public services::IBackendTransport<Packet> {
 public:
  // A text socket to the real-time address the server gave, not yet connected; null when
  // this transport cannot open one.
  virtual std::shared_ptr<services::IWebSocket> OpenRealTime(const std::string& url) = 0;
};

}  // namespace BrainCloud
