#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

// Work handed to the match code from network callbacks. Any thread may add; the challenge
// manager takes and runs the jobs on the main thread. One lock serialises both.
class ChallengeJobsQueue {
 public:
  void Add(std::function<void()> job) {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
    _added.notify_all();
  }
  std::optional<std::function<void()>> Take() {
    std::lock_guard lock(_mutex);
    if (_jobs.empty()) return std::nullopt;
    auto job = std::move(_jobs.front());
    _jobs.pop_front();
    return job;
  }
  size_t Count() const {
    std::lock_guard lock(_mutex);
    return _jobs.size();
  }
  // Blocks until a job waits or `seconds` passed; for callers that must wait for network
  // work to arrive (a headless loop, tests on real sockets).
  bool WaitForJob(double seconds) const {
    std::unique_lock lock(_mutex);
    return _added.wait_for(lock, std::chrono::duration<double>(seconds),
                           [&] { return !_jobs.empty(); });
  }
  void Clear() {
    std::lock_guard lock(_mutex);
    _jobs.clear();
  }

 private:
  mutable std::mutex _mutex;
  mutable std::condition_variable _added;
  std::deque<std::function<void()>> _jobs;
};
