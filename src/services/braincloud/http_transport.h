#pragma once

#include <memory>

#include "services/braincloud/transport.h"

namespace services {
class IHttpClient;
class IWebSocketFactory;
}  // namespace services

namespace BrainCloud {

// The client's transport to a real server: each packet is one signed POST to
// {server}/bc/dispatch (docs/backend-protocol.md 1.1); the real-time channel is a web
// socket to the address the server gives.
class HttpTransport final : public ITransport {
 public:
  // Without a socket factory the transport opens no real-time channel.
  HttpTransport(std::shared_ptr<services::IHttpClient> http,
                std::shared_ptr<services::IWebSocketFactory> sockets);

  void Configure(const Endpoint& endpoint) override;
  std::function<void()> Send(const Packet& packet, std::function<void(const Reply&)> done) override;
  std::shared_ptr<services::IWebSocket> OpenRealTime(const std::string& url) override;

  // The body of a packet exactly as it is sent and signed.
  static std::string BuildBody(const Packet& packet);

 private:
  std::shared_ptr<services::IHttpClient> http_;
  std::shared_ptr<services::IWebSocketFactory> sockets_;
  Endpoint endpoint_;
};

}  // namespace BrainCloud
