#pragma once

#include <memory>

#include "services/gs/transport.h"

namespace services {
class IHttpClient;
class IWebSocketFactory;
}  // namespace services

namespace GS {

// The older back end over HTTP (each request a signed POST to {server}/gs/request) and a
// web socket for its messages ({server}/gs/socket, the session in the handshake).
class HttpTransport final : public ITransport {
 public:
  HttpTransport(std::shared_ptr<services::IHttpClient> http,
                std::shared_ptr<services::IWebSocketFactory> sockets);

  void Configure(const Endpoint& endpoint) override;
  std::function<void()> Send(const Packet& packet, std::function<void(const Reply&)> done) override;
  std::shared_ptr<services::IWebSocket> OpenMessages(const std::string& session) override;

  // ws:// or wss:// for the server's http:// or https:// address; empty for anything else.
  static std::string MessagesUrl(const std::string& serverUrl);

 private:
  std::shared_ptr<services::IHttpClient> http_;
  std::shared_ptr<services::IWebSocketFactory> sockets_;
  Endpoint endpoint_;
};

}  // namespace GS
