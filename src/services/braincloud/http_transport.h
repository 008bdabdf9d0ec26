#pragma once

#include <memory>

#include "services/braincloud/transport.h"

namespace services {
class IHttpClient;
}

namespace BrainCloud {

// The client's transport to a real server: each packet is one signed POST to
// {server}/bc/dispatch (docs/backend-protocol.md 1.1).
class HttpTransport final : public ITransport {
 public:
  explicit HttpTransport(std::shared_ptr<services::IHttpClient> http);

  void Configure(const Endpoint& endpoint) override;
  std::function<void()> Send(const Packet& packet, std::function<void(const Reply&)> done) override;
  std::shared_ptr<services::IWebSocket> OpenRealTime(const std::string& url) override;

  // The body of a packet exactly as it is sent and signed.
  static std::string BuildBody(const Packet& packet);

 private:
  std::shared_ptr<services::IHttpClient> http_;
  Endpoint endpoint_;
};

}  // namespace BrainCloud
