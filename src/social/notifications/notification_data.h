#pragma once

#include <cstdint>
#include <string>

#include "data/time_span.h"
#include "services/json.h"

// One reminder the server configures for the phone's scheduled notifications.
struct NotificationData {
  NotificationData() = default;
  // A record of "schedNotifsData": all thirteen keys are required, "hour", "minute",
  // "repeatMins" and "maxRepeats" whole numbers and "isUTC" a boolean; throws DataError
  // otherwise, and for an id without a number after its first "_".
  explicit NotificationData(const Json& json);
  NotificationData(std::string id, std::string title, std::string body, int hour, int minute,
                   int repeatMins, int maxRepeats, std::string smallIconName,
                   std::string largeIconName, std::string channelId, std::string channelName,
                   std::string channelDescription, bool isUTC);

  std::string ID;
  std::string Title;
  std::string Body;
  // Time of day of the first firing; negative: no fixed time.
  int Hour = -1;
  int Minute = -1;
  int RepeatMins = 0;
  int MaxRepeats = 0;
  std::string SmallIconName;
  std::string LargeIconName;
  std::string ChannelId;
  std::string ChannelName;
  std::string ChannelDescription;
  bool IsUTC = false;

  // The number after the id's first "_" (daily_3 and daily_3_x give 3): the notification's
  // id in the phone's service; -1 when there is none.
  int GetIdNumber() const;
  TimeSpan GetRepeatInterval() const;
};
