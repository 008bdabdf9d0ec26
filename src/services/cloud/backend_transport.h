#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/braincloud/request_signing.h"

namespace services {

class IHttpClient;
class IWebSocketFactory;

// Where a back end's requests go and the key they are signed with.
struct BackendEndpoint {
  std::string serverUrl;  // "http://host:port" or "https://…", no trailing slash
  std::string secretKey;
};

// Carries one back end's requests, each a `Packet` of that back end. The real one speaks
// HTTP to a server; the tests' one answers in process. Used on the main thread.
template <class Packet>
class IBackendTransport {
 public:
  virtual ~IBackendTransport() = default;
  virtual void Configure(const BackendEndpoint& endpoint) = 0;
  // Sends a packet. `done` runs at most once, on the main thread in a later frame, and
  // never after the returned canceller has been called.
  virtual std::function<void()> Send(const Packet& packet,
                                     std::function<void(const BackendReply&)> done) = 0;
};

// The state of a back end's transport to a real server: the HTTP client its requests go
// through, the factory of its sockets (none: it opens no socket) and its endpoint.
template <class Interface>
class BackendHttpTransport : public Interface {
 public:
  BackendHttpTransport(std::shared_ptr<IHttpClient> http,
                       std::shared_ptr<IWebSocketFactory> sockets)
      : _http(std::move(http)), _sockets(std::move(sockets)) {}

  void Configure(const BackendEndpoint& endpoint) override { _endpoint = endpoint; }

 protected:
  std::shared_ptr<IHttpClient> _http;
  std::shared_ptr<IWebSocketFactory> _sockets;
  BackendEndpoint _endpoint;
};

}  // namespace services
