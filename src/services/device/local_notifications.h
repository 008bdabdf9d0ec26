#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // 3 default, 4 high
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  int lockScreenVisibility = 0;
};

struct LocalNotification {
  int id = -1;  // -1: the service picks one
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::string channelId;
  // When it fires: a plain local date and time, as milliseconds since 1970-01-01 on the
  // local wall clock (no zone).
  int64_t fireTimeLocalMs = 0;
};

// The phone's scheduled notifications, by channel.
class LocalNotifications {
 public:
  virtual ~LocalNotifications() = default;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  virtual void DeleteChannel(const std::string& channelId) = 0;
  // Schedules, replacing a pending one of the same id; returns the id used.
  virtual int Schedule(const LocalNotification& notification) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  virtual void CancelAllDisplayed() = 0;
};

// Keeps channels and pending notifications and moves the due ones to the shown list as
// the engine's local clock passes their time; records every call in order.
class RecordingLocalNotifications final : public LocalNotifications {
 public:
  void RegisterChannel(const NotificationChannel& channel) override;
  void DeleteChannel(const std::string& channelId) override;
  int Schedule(const LocalNotification& notification) override;
  void Cancel(int id) override;
  void CancelAll() override;
  void CancelAllDisplayed() override;

  // Pending notifications by fire time (then id); settles the due ones first.
  std::vector<LocalNotification> Pending() const;
  std::vector<LocalNotification> Displayed() const;
  std::optional<LocalNotification> PendingById(int id) const;
  std::optional<NotificationChannel> Channel(const std::string& id) const;

  std::vector<std::string> calls;  // "RegisterChannel loginChannel", "Schedule 3", ...

 private:
  void Settle() const;
  std::map<std::string, NotificationChannel> _channels;
  mutable std::map<int, LocalNotification> _pending;
  mutable std::vector<LocalNotification> _displayed;
  int _nextId = 1;
};

}  // namespace services
