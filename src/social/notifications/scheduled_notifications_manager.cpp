/*
 * Keeps the reminders that arrive with the login answer and hands them to the device's
 * notification service on request. Authentication refills the dictionary and raises the ready
 * event; scheduling and cancelling by id then look records up there, so an id is unknown until
 * that has happened. Logging out cancels all schedules. The service is looked up anew for each
 * operation, and when it is absent an error is logged and the operation does nothing.
 */
#include "social/notifications/scheduled_notifications_manager.h"

#include <nlohmann/json.hpp>

#include "account/local_user_loader.h"
#include "data/data_error.h"
#include "data/date_time.h"
#include "engine/log.h"
#include "services/device/local_notifications.h"
#include "services/locator.h"

namespace {

// May return null after logging, so callers test the result before using it.
std::shared_ptr<services::LocalNotifications> Service() {
  auto service = services::Locator::Find<services::LocalNotifications>();
  if (!service) engine::Debug::LogError("ScheduledNotificationsManager: no local notifications");
  return service;
}

}  // namespace

void ScheduledNotificationsManager::Awake() {
  Singleton<ScheduledNotificationsManager>::Awake();
  // An object that is not the singleton's instance stops here, so it adds no listeners and a login
  // is not handled twice.
  if (!IsInstance()) return;
  LocalUserLoader::OnAuthenticatedWithJson.AddListener(
      this, &ScheduledNotificationsManager::FetchNotificationsRefs, "FetchNotificationsRefs");
  LocalUserLoader::OnLogOut.AddListener(this, &ScheduledNotificationsManager::CancelAllSchedules,
                                        "CancelAllSchedules");
  CancelDisplayedNotifications();
}

// The events are reached without an object and can outlive this one; a listener left behind would
// be called on a destroyed manager.
void ScheduledNotificationsManager::OnDestroy() {
  LocalUserLoader::OnAuthenticatedWithJson.RemoveListenersOf(this);
  LocalUserLoader::OnLogOut.RemoveListenersOf(this);
}

void ScheduledNotificationsManager::FetchNotificationsRefs(const Json& response) {
  // Cleared before the answer is examined, so an answer without a usable list leaves no reminders
  // from an earlier login.
  dict_notificationsRef.clear();
  const Json* records = nullptr;
  if (auto data = response.find("data"); data != response.end() && data->is_object()) {
    if (auto list = data->find("schedNotifsData"); list != data->end() && list->is_array())
      records = &*list;
  }
  if (records) {
    for (const Json& record : *records) {
      // The try block sits inside the loop so that one unreadable record is dropped and the rest
      // are still kept.
      try {
        NotificationData data(record);
        // The first record with an id wins; later ones are skipped with a warning.
        if (dict_notificationsRef.contains(data.ID)) {
          engine::Debug::LogWarning("Skipped a repeated notification id " + data.ID);
          continue;
        }
        // Copied beforehand so that the key does not depend on a record being moved from in the
        // same call.
        std::string id = data.ID;
        dict_notificationsRef.insert_or_assign(id, std::move(data));
      } catch (const DataError& e) {
        engine::Debug::LogWarning(std::string("Skipped an unreadable notification: ") + e.what());
      }
    }
  }
  // Set before the event so that listeners already see it as true. Both happen even when no
  // reminder was read.
  IsReady = true;
  OnScheduledNotificationsReady.Invoke();
}

void ScheduledNotificationsManager::ScheduleNotification(const std::string& notificationId,
                                                         int shiftMins) {
  auto it = dict_notificationsRef.find(notificationId);
  if (it == dict_notificationsRef.end()) {
    engine::Debug::LogError("There is no notification with id " + notificationId +
                            " in the dictionary from Braincloud");
    return;
  }
  SchduleForAndroid(it->second, shiftMins);
}

void ScheduledNotificationsManager::SchduleForAndroid(const NotificationData& data, int shiftMins) {
  auto service = Service();
  if (!service) return;
  const DateTime present = data.IsUTC ? DateTime::UtcNow() : DateTime::Now();
  DateTime firing = present;
  // With hour 20, minute 30 and a shift of 15 the first firing is 20:45 on the present date. If
  // either value is negative, it is the present moment plus the shift.
  if (data.Hour >= 0 && data.Minute >= 0)
    firing = present.Date() + TimeSpan::FromHours(data.Hour) + TimeSpan::FromMinutes(data.Minute);
  firing = firing + TimeSpan::FromMinutes(shiftMins);

  services::NotificationChannel channel;
  channel.id = data.ChannelId;
  channel.name = data.ChannelName;
  channel.description = data.ChannelDescription;
  channel.importance = kChannelImportance;
  // Comes before the first Schedule call because the notifications refer to this channel by its
  // id.
  service->RegisterChannel(channel);

  // The service takes a plain date and time without a zone, compared with the phone's
  // own wall clock.
  const int64_t localNow = DateTime::Now().MillisecondsSinceEpoch();
  services::LocalNotification notification;
  notification.title = data.Title;
  notification.text = data.Body;
  notification.smallIcon = data.SmallIconName;
  notification.largeIcon = data.LargeIconName;
  notification.channelId = data.ChannelId;
  const int number = data.GetIdNumber();
  // One notification object serves for all firings; only its id and time change between calls.
  auto scheduleAt = [&](const DateTime& when, int id) {
    // A time already past is dropped, not moved to the next day. Later repeats are still tried:
    // with a first firing at 20:45 local time, a call at 21:00 and repeats every 30 minutes, the
    // one at 21:15 is scheduled.
    if (when.MillisecondsSinceEpoch() < localNow) return;
    notification.id = id;
    notification.fireTimeLocalMs = when.MillisecondsSinceEpoch();
    service->Schedule(notification);
  };
  scheduleAt(firing, number);
  // Repeats are separate notifications with ids of their own: number 3 with two repeats uses 3,
  // 301 and 302. With MaxRepeats at 0 only the first firing remains.
  for (int i = 0; i < data.MaxRepeats; ++i) {
    firing = firing + TimeSpan::FromMinutes(data.RepeatMins);
    scheduleAt(firing, number * 100 + i + 1);
  }
}

void ScheduledNotificationsManager::CancelNotification(const std::string& notificationId) {
  auto it = dict_notificationsRef.find(notificationId);
  // Unlike scheduling, cancelling an unknown id is silently ignored.
  if (it == dict_notificationsRef.end()) return;
  if (auto service = Service()) service->Cancel(it->second.GetIdNumber());
}

void ScheduledNotificationsManager::CancelNotifications(
    const std::vector<std::string>& notificationsIds) {
  for (const std::string& id : notificationsIds) CancelNotification(id);
}

void ScheduledNotificationsManager::CancelAllSchedules() {
  if (auto service = Service()) service->CancelAll();
}

void ScheduledNotificationsManager::CancelDisplayedNotifications() {
  if (auto service = Service()) service->CancelAllDisplayed();
}
