/*
 * Keeps delayed and repeating calls in two structures: a map from id to timer, which owns the
 * callable, and a heap of keys ordered by due time and then by sequence number. Each owner also
 * holds the ids of its timers, and lookups by name walk that list. Cancelling edits the map and
 * the owner's list but leaves the key in the heap; Run drops such a key when it comes to the top.
 * The Component methods at the end forward to the current engine's instance.
 */
#include "engine/timed_calls.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

void TimedCalls::Add(Component* owner, std::string name, double delay, double period,
                     std::function<void()> fn) {
  Timer t;
  t.id = _nextId++;
  t.owner = owner;
  t.name = std::move(name);
  t.due = _time.time + std::max(0.0, delay);
  t.period = period;
  t.frame = _time.frameCount;
  t.fn = std::move(fn);
  // Calls due at the same time run in the order of their sequence numbers, so the one added first
  // runs first.
  _heap.push({t.due, _nextSeq++, t.id});
  if (owner) owner->_timerIds.push_back(t.id);
  _timers.emplace(t.id, std::move(t));
}

void TimedCalls::Cancel(Component* owner, std::string_view name, bool all) {
  if (!owner || owner->_timerIds.empty()) return;
  auto& ids = owner->_timerIds;
  // The index stays put after an erase, because the next id has moved into that slot.
  for (size_t i = 0; i < ids.size();) {
    auto it = _timers.find(ids[i]);
    if (it == _timers.end()) {
      ids.erase(ids.begin() + static_cast<long>(i));
      continue;
    }
    if (all || it->second.name == name) {
      _timers.erase(it);
      ids.erase(ids.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}

bool TimedCalls::Has(const Component* owner, std::string_view name, bool any) const {
  if (!owner) return false;
  for (uint64_t id : owner->_timerIds) {
    auto it = _timers.find(id);
    if (it != _timers.end() && (any || it->second.name == name)) return true;
  }
  return false;
}

void TimedCalls::Run() {
  // Keys for later are collected here and pushed back after the loop. Pushed at once, a key that
  // is still due would come to the top again and the loop would not end.
  std::vector<TimerKey> deferred;
  const int64_t frame = _time.frameCount;
  while (!_heap.empty()) {
    TimerKey key = _heap.top();
    if (key.due > _time.time + detail::kTimeEpsilon) break;
    _heap.pop();
    auto it = _timers.find(key.id);
    if (it == _timers.end()) continue;  // cancelled
    Timer& t = it->second;
    if (t.frame >= frame) {  // scheduled in this frame: never runs in the same frame
      deferred.push_back(key);
      continue;
    }
    // The callable is moved out while it runs: it may cancel its own timer.
    auto fn = std::move(t.fn);
    Component* owner = t.owner;
    uint64_t id = t.id;
    // A one-off timer leaves the map and the owner's list before its call, so Has no longer
    // reports it while it runs and the call may add the same name again.
    if (t.period < 0) {
      _timers.erase(it);
      if (owner) std::erase(owner->_timerIds, id);
      fn();
    } else {
      // The next due time counts from the last one, not from now, so lateness does not add up: due
      // at 1.0 with period 0.5 and run at 1.1, it is next due at 1.5.
      t.due += t.period;
      if (t.due <= _time.time) t.due = _time.time;  // a period shorter than a frame: once a frame
      t.frame = frame;
      deferred.push_back({t.due, _nextSeq++, id});
      fn();
      // The call may have cancelled this timer, which leaves `t` dangling, so the timer is looked
      // up again by id before its callable is put back.
      auto again = _timers.find(id);
      if (again != _timers.end() && !again->second.fn) again->second.fn = std::move(fn);
    }
  }
  for (auto& k : deferred) _heap.push(k);
}

// ---------------------------------------------------------------------------------
// Component faces

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  Engine::Current().timedCalls().Add(this, std::move(name), delay, -1, std::move(fn));
}
void Component::InvokeRepeating(std::string name, float delay, float period,
                                std::function<void()> fn) {
  // A negative period would mean a single run, so it is raised to 0, which repeats once a frame.
  Engine::Current().timedCalls().Add(this, std::move(name), delay, std::max(0.0f, period),
                                     std::move(fn));
}
void Component::CancelInvoke(std::string_view name) {
  Engine::Current().timedCalls().Cancel(this, name, false);
}
void Component::CancelInvoke() {
  Engine::Current().timedCalls().Cancel(this, {}, true);
}
bool Component::IsInvoking(std::string_view name) const {
  return Engine::Current().timedCalls().Has(this, name, false);
}
bool Component::IsInvoking() const {
  return Engine::Current().timedCalls().Has(this, {}, true);
}

}  // namespace engine
