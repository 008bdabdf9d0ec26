#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace devserver::room {

// A small web-socket client for scripted players and tests: it connects, sends text frames
// and hands received frames over with bounded waits. A thread of its own reads the socket.
class WsClient {
 public:
  WsClient();
  ~WsClient();
  WsClient(const WsClient&) = delete;
  WsClient& operator=(const WsClient&) = delete;

  // Opens ws://host:port/path. Throws std::runtime_error when that fails within the time.
  void Connect(const std::string& host, uint16_t port, const std::string& path = "/",
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Queues one text frame; false once the socket has closed.
  bool Send(const std::string& text);
  // The next received frame; nothing when none came within the time or the socket closed.
  std::optional<std::string> Receive(std::chrono::milliseconds timeout);
  // The frames already received, without waiting.
  std::optional<std::string> Poll() { return Receive(std::chrono::milliseconds(0)); }
  bool IsOpen() const;
  // Whether the server closed the socket (after the frames it sent before).
  bool Closed() const { return !IsOpen(); }
  void Close();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace devserver::room
