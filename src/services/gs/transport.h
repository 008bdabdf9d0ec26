#pragma once

#include <memory>
#include <string>

#include "services/cloud/backend_transport.h"

namespace services {
class IWebSocket;
}

namespace GS {

using Endpoint = services::BackendEndpoint;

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
// socket to a server, or the tests' in-process fake.
class ITransport : public services::IBackendTransport<Packet> {
 public:
  // The message socket of a session, not yet connected; null when none can be opened.
  virtual std::shared_ptr<services::IWebSocket> OpenMessages(const std::string& session) = 0;
};

}  // namespace GS
