#pragma once

#include <memory>

#include "services/gs/transport.h"

namespace GS {

// The older back end over HTTP (each request a signed POST to {server}/gs/request) and a
// web socket for its messages ({server}/gs/socket, the session in the handshake).
class HttpTransport final : public services::BackendHttpTransport<ITransport> {
 public:
  using BackendHttpTransport::BackendHttpTransport;

  std::function<void()> Send(const Packet& packet, std::function<void(const Reply&)> done) override;
  std::shared_ptr<services::IWebSocket> OpenMessages(const std::string& session) override;

  // ws:// or wss:// for the server's http:// or https:// address; empty for anything else.
  static std::string MessagesUrl(const std::string& serverUrl);
};

}  // namespace GS
