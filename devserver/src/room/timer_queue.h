#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>
#include <utility>

namespace devserver::room {

// The rooms' time: UTC milliseconds and the timers set against it. The queue never reads a
// clock of its own; its owner moves it forward (the socket server from the system clock,
// tests by hand), so a test plays hours of turn timers in a moment and every run of a seeded
// match sees the same times.
class TimerQueue {
 public:
  using Id = uint64_t;
  using Fn = std::function<void()>;

  explicit TimerQueue(int64_t now_ms = 0) : now_(now_ms) {}
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  int64_t Now() const { return now_; }

  // Runs fn once the time reaches when_ms (at once on the next advance when it already has).
  // Timers due at the same time run in the order they were set.
  Id At(int64_t when_ms, Fn fn);
  Id After(int64_t delay_ms, Fn fn) {
    return At(now_ + (delay_ms > 0 ? delay_ms : 0), std::move(fn));
  }
  // Cancelling an unknown, fired or cancelled timer does nothing.
  void Cancel(Id id);

  // Moves the time to to_ms (never backwards) and runs every timer due by then, each with
  // the time set to its own due time. Timers set by running timers run too when they fall due
  // within the advance.
  void AdvanceTo(int64_t to_ms);
  void AdvanceBy(int64_t ms) { AdvanceTo(now_ + ms); }
  // Runs the timers already due without moving the time.
  void RunDue() { AdvanceTo(now_); }

  std::optional<int64_t> NextDue() const;
  size_t Pending() const { return timers_.size(); }

 private:
  int64_t now_;
  Id next_ = 1;
  std::map<std::pair<int64_t, Id>, Fn> timers_;
  std::unordered_map<Id, int64_t> due_;
};

}  // namespace devserver::room
