#pragma once

#include "services/braincloud/request_signing.h"

#include <functional>
#include <memory>
#include <string>

namespace services {
class IWebSocket;
}

namespace GS {

struct Endpoint {
  std::string serverUrl;  // no trailing slash
  std::string secretKey;
};

// One request as the client hands it over: its JSON body, already complete.
struct Packet {
  std::string requestId;
  std::string type;
  std::string body;
  std::string session;  // empty before authentication
  double timeoutSeconds = 15;
};

using Reply = services::BackendReply;

// Carries the older back end's requests and opens its message socket: HTTP and a web
// socket to a server, or the tests' in-process fake. Main thread only.
class ITransport {
 public:
  virtual ~ITransport() = default;
  virtual void Configure(const Endpoint& endpoint) = 0;
  // `done` runs at most once, on the main thread in a later frame, never after the
  // returned canceller was called.
  virtual std::function<void()> Send(const Packet& packet,
                                     std::function<void(const Reply&)> done) = 0;
  // The message socket of a session, not yet connected; null when none can be opened.
  virtual std::shared_ptr<services::IWebSocket> OpenMessages(const std::string& session) = 0;
};

}  // namespace GS
