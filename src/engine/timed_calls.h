#pragma once

#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/time.h"

namespace engine {

class Component;

// Calls due at a scaled time, once or repeating, keyed by their component and a name.
// One scheduled in a frame never runs in that same frame; a repeating call whose period
// is shorter than a frame runs once a frame.
class TimedCalls {
 public:
  explicit TimedCalls(const FrameTime& time) : _time(time) {}
  TimedCalls(const TimedCalls&) = delete;
  TimedCalls& operator=(const TimedCalls&) = delete;

  // A period < 0 runs once.
  void Add(Component* owner, std::string name, double delay, double period,
           std::function<void()> fn);
  // The owner's calls of that name, or all of them.
  void Cancel(Component* owner, std::string_view name, bool all);
  bool Has(const Component* owner, std::string_view name, bool any) const;
  size_t PendingCount() const { return _timers.size(); }

  // Runs the calls that are due, earliest first.
  void Run();
  void Clear() { _timers.clear(); }

 private:
  struct Timer {
    uint64_t id;
    Component* owner;
    std::string name;
    double due;
    double period;  // < 0: once
    int64_t frame;  // frame in which it was scheduled
    std::function<void()> fn;
  };
  struct TimerKey {
    double due;
    uint64_t seq;
    uint64_t id;
    bool operator>(const TimerKey& o) const { return due != o.due ? due > o.due : seq > o.seq; }
  };

  const FrameTime& _time;
  std::unordered_map<uint64_t, Timer> _timers;
  std::priority_queue<TimerKey, std::vector<TimerKey>, std::greater<TimerKey>> _heap;
  uint64_t _nextId = 1, _nextSeq = 1;
};

}  // namespace engine
