#pragma once

#include <atomic>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "cloud/backend.h"
#include "http/event_loop.h"
#include "http/http_server.h"
#include "lobby/lobby_service.h"
#include "lobby/older_games.h"
#include "room/room_service.h"
#include "voice/voice_service.h"

namespace devserver::server {

struct DevServerOptions {
  std::string address = "127.0.0.1";
  uint16_t port = 0;  // 0 picks a free port
  cloud::BackendOptions backend;
  room::RoomServiceOptions rooms;  // the room server's own listener, seed and clock
  lobby::LobbyOptions lobbies;
  voice::VoiceOptions voice;
};

// The whole local server: the event loop, the HTTP listener and the back ends with their
// standard services and scripts. Features added later register themselves in the
// constructor (see dev_server.cpp).
class DevServer {
 public:
  // Opens the database and reads the seed folder; throws std::runtime_error (or a database
  // error) when they are unusable.
  explicit DevServer(DevServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Listens and runs the loop on a thread of its own; returns the bound port.
  uint16_t Start();
  // Listens, prints "devserver listening on ADDRESS:PORT" and runs the loop on the calling
  // thread until SIGINT or SIGTERM.
  void RunUntilSignal();
  // Closes every connection and stops the loop; the data is all stored already.
  void Stop();

  uint16_t port() const { return port_; }
  cloud::Backend& backend() { return *backend_; }
  // The listener of both back ends, for routes added before Start (a service on another
  // port makes its own http::HttpServer on loop()).
  http::HttpServer& http() { return server_; }
  room::RoomService& rooms() { return *rooms_; }
  lobby::LobbyService& lobbies() { return *lobbies_; }
  lobby::OlderGames& olderGames() { return *olderGames_; }
  voice::VoiceService& voice() { return *voice_; }
  http::EventLoop& loop() { return loop_; }

  // Runs fn on the loop and waits for its result: how other threads touch the back end.
  template <class F>
  auto Call(F&& fn) -> std::invoke_result_t<F> {
    using R = std::invoke_result_t<F>;
    if (!running_ || loop_.InLoopThread()) return fn();
    std::packaged_task<R()> task(std::forward<F>(fn));
    auto result = task.get_future();
    loop_.Post([&task] { task(); });
    return result.get();
  }

 private:
  uint16_t Listen();

  DevServerOptions options_;
  http::EventLoop loop_;
  http::HttpServer server_;
  std::unique_ptr<cloud::Backend> backend_;
  std::unique_ptr<room::RoomService> rooms_;
  std::unique_ptr<lobby::LobbyService> lobbies_;
  std::unique_ptr<lobby::OlderGames> olderGames_;
  std::unique_ptr<voice::VoiceService> voice_;
  uint16_t port_ = 0;
  std::atomic<bool> running_{false};  // read by other threads (Call)
};

}  // namespace devserver::server
