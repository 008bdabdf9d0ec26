#include "services/device/local_notifications.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/time.h"

namespace services {

void RecordingLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  calls.push_back("RegisterChannel " + channel.id);
  channels_[channel.id] = channel;
}

void RecordingLocalNotifications::DeleteChannel(const std::string& channelId) {
  calls.push_back("DeleteChannel " + channelId);
  channels_.erase(channelId);
  // Deleting a channel takes its notifications with it, as the phone does.
  std::erase_if(pending_, [&](const auto& p) { return p.second.channelId == channelId; });
}

int RecordingLocalNotifications::Schedule(const LocalNotification& notification) {
  LocalNotification n = notification;
  if (n.id < 0) {
    while (pending_.contains(nextId_)) ++nextId_;
    n.id = nextId_++;
  }
  calls.push_back("Schedule " + std::to_string(n.id));
  pending_[n.id] = n;
  return n.id;
}

void RecordingLocalNotifications::Cancel(int id) {
  calls.push_back("Cancel " + std::to_string(id));
  pending_.erase(id);
}

void RecordingLocalNotifications::CancelAll() {
  calls.push_back("CancelAll");
  pending_.clear();
}

void RecordingLocalNotifications::CancelAllDisplayed() {
  calls.push_back("CancelAllDisplayed");
  Settle();
  displayed_.clear();
}

void RecordingLocalNotifications::Settle() const {
  if (!engine::Engine::HasCurrent()) return;
  int64_t now = engine::Clock::LocalNowMs();
  std::vector<LocalNotification> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->second.fireTimeLocalMs <= now) {
      due.push_back(it->second);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) {
    return a.fireTimeLocalMs < b.fireTimeLocalMs;
  });
  displayed_.insert(displayed_.end(), due.begin(), due.end());
}

std::vector<LocalNotification> RecordingLocalNotifications::Pending() const {
  Settle();
  std::vector<LocalNotification> out;
  for (const auto& [id, n] : pending_) out.push_back(n);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return a.fireTimeLocalMs < b.fireTimeLocalMs;
  });
  return out;
}

std::vector<LocalNotification> RecordingLocalNotifications::Displayed() const {
  Settle();
  return displayed_;
}

std::optional<LocalNotification> RecordingLocalNotifications::PendingById(int id) const {
  Settle();
  auto it = pending_.find(id);
  if (it == pending_.end()) return std::nullopt;
  return it->second;
}

std::optional<NotificationChannel> RecordingLocalNotifications::Channel(
    const std::string& id) const {
  auto it = channels_.find(id);
  if (it == channels_.end()) return std::nullopt;
  return it->second;
}

}  // namespace services
