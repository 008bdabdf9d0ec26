#include "engine/timed_calls.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"

namespace engine {

void TimedCalls::Add(Component* owner, std::string name, double delay, double period,
                     std::function<void()> fn) {
  Timer t;
  t.id = nextId_++;
  t.owner = owner;
  t.name = std::move(name);
  t.due = time_.time + std::max(0.0, delay);
  t.period = period;
  t.frame = time_.frameCount;
  t.fn = std::move(fn);
  heap_.push({t.due, nextSeq_++, t.id});
  if (owner) owner->timerIds_.push_back(t.id);
  timers_.emplace(t.id, std::move(t));
}

void TimedCalls::Cancel(Component* owner, std::string_view name, bool all) {
  if (!owner || owner->timerIds_.empty()) return;
  auto& ids = owner->timerIds_;
  for (size_t i = 0; i < ids.size();) {
    auto it = timers_.find(ids[i]);
    if (it == timers_.end()) {
      ids.erase(ids.begin() + static_cast<long>(i));
      continue;
    }
    if (all || it->second.name == name) {
      timers_.erase(it);
      ids.erase(ids.begin() + static_cast<long>(i));
      continue;
    }
    ++i;
  }
}

bool TimedCalls::Has(const Component* owner, std::string_view name, bool any) const {
  if (!owner) return false;
  for (uint64_t id : owner->timerIds_) {
    auto it = timers_.find(id);
    if (it != timers_.end() && (any || it->second.name == name)) return true;
  }
  return false;
}

void TimedCalls::Run() {
  std::vector<TimerKey> deferred;
  const int64_t frame = time_.frameCount;
  while (!heap_.empty()) {
    TimerKey key = heap_.top();
    if (key.due > time_.time + detail::kTimeEpsilon) break;
    heap_.pop();
    auto it = timers_.find(key.id);
    if (it == timers_.end()) continue;  // cancelled
    Timer& t = it->second;
    if (t.frame >= frame) {  // scheduled in this frame: never runs in the same frame
      deferred.push_back(key);
      continue;
    }
    // The callable is moved out while it runs: it may cancel its own timer.
    auto fn = std::move(t.fn);
    Component* owner = t.owner;
    uint64_t id = t.id;
    if (t.period < 0) {
      timers_.erase(it);
      if (owner) std::erase(owner->timerIds_, id);
      fn();
    } else {
      t.due += t.period;
      if (t.due <= time_.time) t.due = time_.time;  // a period shorter than a frame: once a frame
      t.frame = frame;
      deferred.push_back({t.due, nextSeq_++, id});
      fn();
      auto again = timers_.find(id);
      if (again != timers_.end() && !again->second.fn) again->second.fn = std::move(fn);
    }
  }
  for (auto& k : deferred) heap_.push(k);
}

// ---------------------------------------------------------------------------------
// Component faces

void Component::Invoke(std::string name, float delay, std::function<void()> fn) {
  Engine::Current().timedCalls().Add(this, std::move(name), delay, -1, std::move(fn));
}
void Component::InvokeRepeating(std::string name, float delay, float period,
                                std::function<void()> fn) {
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
