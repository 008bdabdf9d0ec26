/*
 * Keeps scheduled notifications in a map by id and moves them to the displayed list once the local
 * clock reaches their fire time. No timer does this: Settle runs when the pending or displayed
 * ones are queried or the displayed ones are cleared. Cancel, CancelAll and DeleteChannel work on
 * the pending map alone and do not settle first.
 */
#include "services/device/local_notifications.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/time.h"

namespace services {

void RecordingLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  calls.push_back("RegisterChannel " + channel.id);
  _channels[channel.id] = channel;
}

void RecordingLocalNotifications::DeleteChannel(const std::string& channelId) {
  calls.push_back("DeleteChannel " + channelId);
  _channels.erase(channelId);
  // Deleting a channel takes its notifications with it, as the phone does.
  std::erase_if(_pending, [&](const auto& p) { return p.second.channelId == channelId; });
}

int RecordingLocalNotifications::Schedule(const LocalNotification& notification) {
  LocalNotification n = notification;
  // Any negative id asks for a free one. With 1 and 2 pending and `_nextId` at 1, this picks 3 and
  // leaves `_nextId` at 4.
  if (n.id < 0) {
    while (_pending.contains(_nextId)) ++_nextId;
    n.id = _nextId++;
  }
  calls.push_back("Schedule " + std::to_string(n.id));
  // The channel is not checked here, so an unregistered one is accepted.
  _pending[n.id] = n;
  return n.id;
}

void RecordingLocalNotifications::Cancel(int id) {
  calls.push_back("Cancel " + std::to_string(id));
  _pending.erase(id);
}

void RecordingLocalNotifications::CancelAll() {
  calls.push_back("CancelAll");
  _pending.clear();
}

void RecordingLocalNotifications::CancelAllDisplayed() {
  calls.push_back("CancelAllDisplayed");
  // Due notifications are moved over first so that they are cleared too; otherwise the next query
  // would show them.
  Settle();
  _displayed.clear();
}

void RecordingLocalNotifications::Settle() const {
  // Without an engine nothing falls due and the notifications stay pending.
  if (!engine::Engine::HasCurrent()) return;
  int64_t now = engine::Clock::LocalNowMs();
  std::vector<LocalNotification> due;
  for (auto it = _pending.begin(); it != _pending.end();) {
    if (it->second.fireTimeLocalMs <= now) {
      due.push_back(it->second);
      // erase returns the next element, so only the other branch advances the iterator.
      it = _pending.erase(it);
    } else {
      ++it;
    }
  }
  // `due` was filled in id order and a stable sort keeps that for equal times: ids 2 and 5, both
  // due at 1000, stay 2, 5.
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.fireTimeLocalMs < b.fireTimeLocalMs;
  });
  _displayed.insert(_displayed.end(), due.begin(), due.end());
}

std::vector<LocalNotification> RecordingLocalNotifications::Pending() const {
  Settle();
  std::vector<LocalNotification> out;
  for (const auto& [id, n] : _pending) out.push_back(n);
  // The map yields id order, which again survives as the tie-break.
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.fireTimeLocalMs < b.fireTimeLocalMs;
  });
  return out;
}

std::vector<LocalNotification> RecordingLocalNotifications::Displayed() const {
  Settle();
  return _displayed;
}

std::optional<LocalNotification> RecordingLocalNotifications::PendingById(int id) const {
  Settle();
  auto it = _pending.find(id);
  if (it == _pending.end()) return std::nullopt;
  return it->second;
}

std::optional<NotificationChannel> RecordingLocalNotifications::Channel(
    const std::string& id) const {
  auto it = _channels.find(id);
  if (it == _channels.end()) return std::nullopt;
  return it->second;
}

}  // namespace services
