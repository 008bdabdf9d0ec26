#pragma once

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
  void Clear() {
    std::lock_guard lock(mutex_);
    jobs_.clear();
  }

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> jobs_;
};
