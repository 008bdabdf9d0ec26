#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work handed to the main thread from other threads; the frame loop drains it once per
// frame, in the order posted. Posting to a queue whose engine has gone is harmless.
class MainThreadQueue {
 public:
  void Post(std::function<void()> job);
  // Runs everything posted so far; jobs posted while draining wait for the next drain.
  int Drain();
  size_t Pending() const;

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _jobs;
};

namespace MainThread {
// The current engine's queue, for services to keep and post to from their threads.
std::shared_ptr<MainThreadQueue> Queue();
void Post(std::function<void()> job);
bool IsMainThread();
}  // namespace MainThread

namespace detail {
// The queue MainThread hands out: an engine installs its own and takes it back when it goes.
void InstallMainThreadQueue(const std::shared_ptr<MainThreadQueue>& queue);
void RemoveMainThreadQueue(const MainThreadQueue* queue);
}  // namespace detail

}  // namespace engine
