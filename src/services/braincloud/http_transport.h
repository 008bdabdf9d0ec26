#pragma once

#include <memory>

#include "services/braincloud/transport.h"

namespace BrainCloud {

// The client's transport to a real server: each packet is one signed POST to
// {server}/bc/dispatch (docs/backend-protocol.md 1.1); the real-time channel is a web
// socket to the address the server gives, none without a socket factory.
class HttpTransport final : public services::BackendHttpTransport<ITransport> {
 public:
  using BackendHttpTransport::BackendHttpTransport;

  std::function<void()> Send(const Packet& packet, std::function<void(const Reply&)> done) override;
  std::shared_ptr<services::IWebSocket> OpenRealTime(const std::string& url) override;

  // The body of a packet exactly as it is sent and signed.
  static std::string BuildBody(const Packet& packet);
};

}  // namespace BrainCloud
