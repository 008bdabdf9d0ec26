#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/websocket.h"

namespace testing_support {

// A web-socket proxy on a loopback port between a client and a real server, for tests of
// a bad network. Each connection it takes opens one of its own to the server and passes
// the text frames on both ways; from its seed it delays every frame (up to a bound, in
// order), duplicates and reorders some of the server's frames, and drops connections at
// random frames, as a lost network does: both sockets close without a closing handshake
// and what was still on its way is lost. It keeps every frame each side sent, before any
// of that, and counts what it did. Its work runs on its own thread.
class ChaosProxy {
 public:
  struct Options {
    uint64_t seed = 1;
    // Each frame waits a random time up to this bound; frames keep their order.
    int maxDelayMs = 40;
    // The chance that a server frame arrives twice, and that it arrives before the one
    // sent just ahead of it (when that one is still on its way).
    double duplicateChance = 0.05;
    double reorderChance = 0.05;
    // The chance, at each frame either way, that the connection is dropped there, and
    // the most connections dropped in all.
    double dropChance = 0.004;
    int maxDrops = 2;
  };
  struct Figures {
    int connections = 0;
    int drops = 0;
    int delayed = 0;
    int duplicated = 0;
    int reordered = 0;
  };

  explicit ChaosProxy(Options options);
  ~ChaosProxy();
  ChaosProxy(const ChaosProxy&) = delete;
  ChaosProxy& operator=(const ChaosProxy&) = delete;

  uint16_t port() const;
  // Where the next connections go (a plain ws:// server).
  void SetUpstream(std::string host, uint16_t port);

  Figures figures() const;
  // The frames the server sent on each connection (in the order of the connections), as
  // they left the server.
  std::vector<std::vector<std::string>> FromServer() const;
  // Every frame the server sent, all connections, in order of arrival.
  std::vector<std::string> AllFromServer() const;

  // Sockets of `inner` that connect to this proxy instead of their URL's host and port,
  // the proxy going on to that host and port.
  std::shared_ptr<services::IWebSocketFactory> Sockets(
      std::shared_ptr<services::IWebSocketFactory> inner);

  struct Impl;

 private:
  std::shared_ptr<Impl> _impl;
};

}  // namespace testing_support
