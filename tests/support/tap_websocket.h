#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/websocket.h"

namespace testing_support {

// Web sockets that hand everything on to real ones, keep a copy of every text they receive
// and can break a connection under their user as a lost network does: the user hears the
// close of a broken read, the peer sees the connection go, and that socket never opens
// again. For end-to-end tests that compare what the client made of the messages with what
// arrived.
class TapSockets : public services::IWebSocketFactory {
 public:
  explicit TapSockets(std::shared_ptr<services::IWebSocketFactory> inner);

  std::shared_ptr<services::IWebSocket> Create(std::string url,
                                               services::WebSocketOptions options = {}) override;

  // Sockets made so far, in order.
  size_t Count() const;
  // The texts socket `index` has received so far, in order.
  std::vector<std::string> Received(size_t index) const;
  // Every text received by any of the sockets, in order of arrival.
  std::vector<std::string> AllReceived() const;
  // Breaks the connection of socket `index` (see above); false for an unknown index.
  bool Break(size_t index);

  class Tapped;

 private:
  struct Log {
    mutable std::mutex mutex;
    std::vector<std::vector<std::string>> perSocket;
    std::vector<std::string> all;
  };
  std::shared_ptr<services::IWebSocketFactory> _inner;
  std::shared_ptr<Log> _log;
  mutable std::mutex _mutex;
  std::vector<std::shared_ptr<Tapped>> _sockets;
};

}  // namespace testing_support
