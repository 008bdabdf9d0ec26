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
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    added_.notify_all();
  }
  std::optional<std::function<void()>> Take() {
    std::lock_guard lock(mutex_);
    if (jobs_.empty()) return std::nullopt;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    return job;
  }
  size_t Count() const {
    std::lock_guard lock(mutex_);
    return jobs_.size();
  }
  // Blocks until a job waits or `seconds` passed; for callers that must wait for network
  // work to arrive (a headless loop, tests on real sockets).
  bool WaitForJob(double seconds) const {
    std::unique_lock lock(mutex_);
    return added_.wait_for(lock, std::chrono::duration<double>(seconds),
                           [&] { return !jobs_.empty(); });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable added_;
  std::deque<std::function<void()>> jobs_;
};
