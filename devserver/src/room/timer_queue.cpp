/*
 * Keeps timers ordered by due time and then id, with a second map from id to due time that lets
 * Cancel find an entry.
 */
#include "room/timer_queue.h"

namespace devserver::room {

TimerQueue::Id TimerQueue::At(int64_t when_ms, Fn fn) {
  const Id id = next_++;
  timers_.emplace(std::make_pair(when_ms, id), std::move(fn));
  due_.emplace(id, when_ms);
  return id;
}

void TimerQueue::Cancel(Id id) {
  const auto it = due_.find(id);
  if (it == due_.end()) return;
  timers_.erase({it->second, id});
  due_.erase(it);
}

void TimerQueue::AdvanceTo(int64_t to_ms) {
  while (!timers_.empty() && timers_.begin()->first.first <= to_ms) {
    // Both entries are removed before the callback runs, so it can set or cancel timers, even
    // itself, without upsetting the loop.
    auto node = timers_.extract(timers_.begin());
    due_.erase(node.key().second);
    if (node.key().first > now_) now_ = node.key().first;
    node.mapped()();
  }
  if (to_ms > now_) now_ = to_ms;
}

std::optional<int64_t> TimerQueue::NextDue() const {
  if (timers_.empty()) return std::nullopt;
  return timers_.begin()->first.first;
}

}  // namespace devserver::room
