#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A web-socket server on an ephemeral loopback port, for tests. It records what each
// client sends, runs a scripted handler per message (on its own thread), and can send to
// a client, close it with a code and reason, or break its connection. Clients are
// numbered from 1 in the order they connected.
class WsTestServer {
 public:
  struct Options {
    bool tls = false;   // wss, with the test certificates
    bool echo = false;  // sends every message back
    // Takes TCP connections but never answers the opening handshake.
    bool neverHandshake = false;
  };
  using MessageHandler = std::function<void(WsTestServer&, int client, const std::string&)>;

  WsTestServer();
  explicit WsTestServer(Options options);
  ~WsTestServer();
  WsTestServer(const WsTestServer&) = delete;
  WsTestServer& operator=(const WsTestServer&) = delete;

  uint16_t port() const;
  std::string Url(std::string_view path = "/", std::string_view host = "127.0.0.1") const;

  void OnMessage(MessageHandler handler);
  void Send(int client, std::string text);
  void Close(int client, uint16_t code, std::string reason);
  void Drop(int client);

  // Clients whose opening handshake completed, in order.
  std::vector<int> Clients() const;
  size_t TcpConnections() const;
  std::vector<std::string> Received(int client) const;
  std::string RequestTarget(int client) const;
  std::string RequestHeader(int client, std::string_view name) const;
  struct CloseInfo {
    uint16_t code = 0;
    std::string reason;
  };
  // How the client's connection ended, once it has: the close frame it sent, or code
  // 1006 when it went without one.
  std::optional<CloseInfo> ClosedWith(int client) const;

  // Blocks until `done` holds, re-checking whenever the server sees something happen;
  // false after `seconds`.
  bool WaitFor(const std::function<bool()>& done, double seconds = 10);

  struct Impl;  // the server's insides, shared with its connections

 private:
  std::unique_ptr<Impl> _impl;
};

}  // namespace testing_support
