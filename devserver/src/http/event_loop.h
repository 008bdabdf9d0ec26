#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace devserver::http {

// The server's one network thread: sockets, timers and every handler run on it, so the
// server's state needs no locks. Post and Schedule may be called from any thread.
class EventLoop {
 public:
  using TimerId = uint64_t;

  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;

  void Post(std::function<void()> fn);
  // Runs fn on the loop after the delay (in seconds); the id cancels it.
  TimerId Schedule(double seconds, std::function<void()> fn);
  void Cancel(TimerId id);

  // Runs the loop on a thread of its own until Stop.
  void Start();
  // Runs the loop on the calling thread until Stop.
  void Run();
  // Stops the loop and, when Start made a thread, joins it. Pending work is dropped.
  void Stop();
  bool InLoopThread() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  std::atomic<TimerId> next_timer_{1};
};

}  // namespace devserver::http
