#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "http/event_loop.h"
#include "http/http_server.h"
#include "room/room_server.h"
#include "room/timer_queue.h"

namespace devserver::room {

struct RoomServiceOptions {
  std::string address = "127.0.0.1";
  uint16_t port = 0;  // 0 picks a free port
  RoomServerOptions rooms;
  // The rooms' time follows the system clock unless the owner moves it (tests: Advance).
  bool manual_clock = false;
  int64_t start_ms = 0;  // where a manual clock starts; 0: the system clock's now
  // Open sockets one address may hold; more are refused at the handshake (403).
  int max_sockets_per_address = 32;
};

// The room server on the network: its own web-socket listener (ws://ADDRESS:PORT/, the
// address and port a lobby's ROOM_READY names), on the server's event loop. Everything but
// the constructor, Listen and Close runs on the loop's thread.
class RoomService {
 public:
  RoomService(http::EventLoop& loop, RoomServiceOptions options);
  ~RoomService();
  RoomService(const RoomService&) = delete;
  RoomService& operator=(const RoomService&) = delete;

  // Binds and starts accepting; returns the bound port. Throws std::runtime_error when the
  // address cannot be bound.
  uint16_t Listen();
  // Stops accepting and closes every socket; runs on the loop.
  void Close();

  const std::string& address() const { return options_.address; }
  uint16_t port() const { return port_; }
  RoomServer& rooms() { return *rooms_; }
  TimerQueue& clock() { return clock_; }
  // Moves a manual clock forward, running every timer due by then.
  void Advance(int64_t ms);

 private:
  class Socket;
  void Tick();
  void Release(const std::string& address);

  http::EventLoop& loop_;
  RoomServiceOptions options_;
  TimerQueue clock_;
  std::unique_ptr<RoomServer> rooms_;
  http::HttpServer server_;
  uint16_t port_ = 0;
  http::EventLoop::TimerId tick_ = 0;
  std::atomic<bool> ticking_{false};
  std::shared_ptr<bool> alive_;
  std::map<std::string, int> sockets_by_address_;
};

// UTC milliseconds of the system clock.
int64_t SystemNowMs();

}  // namespace devserver::room
