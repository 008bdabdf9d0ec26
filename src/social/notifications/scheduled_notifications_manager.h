#pragma once

#include <string>
#include <vector>

#include "data/ordered_map.h"
#include "engine/event.h"
#include "foundation/singleton.h"
#include "services/json.h"
#include "social/notifications/notification_data.h"

// The reminders the phone shows when the user stays away. The server configures them in
// every authentication answer ("schedNotifsData"); features ask for one by id with a shift
// in minutes, and log-out cancels every pending one.
class ScheduledNotificationsManager : public Singleton<ScheduledNotificationsManager> {
 public:
  static constexpr int kChannelImportance = 3;

  OrderedMap<std::string, NotificationData> dict_notificationsRef;
  engine::Event<> OnScheduledNotificationsReady;
  bool IsReady = false;

  void Awake() override;
  void OnDestroy() override;

  // Replaces the reminders with those of an authentication answer, then announces them.
  // A record that cannot be read, or repeats an id, is logged and left out.
  void FetchNotificationsRefs(const Json& response);
  void ScheduleNotification(const std::string& notificationId, int shiftMins);
  // Cancels the reminder's first firing; its repetitions stay scheduled.
  void CancelNotification(const std::string& notificationId);
  void CancelNotifications(const std::vector<std::string>& notificationsIds);
  void CancelAllSchedules();
  void CancelDisplayedNotifications();

  void SchduleForAndroid(const NotificationData& data, int shiftMins);
  // There is no other platform's path: it does nothing.
  void SchduleForIOS(const NotificationData&, int) {}
};
