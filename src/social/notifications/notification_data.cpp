/*
 * Builds reminder records from JSON or from separate values and derives a numeric id from the text
 * id. Parsing goes through small helpers that find a key, check its type and throw DataError, so
 * the JSON constructor yields either a record with all its fields read or no object at all. The
 * constructor that takes separate values makes no such checks.
 */
#include "social/notifications/notification_data.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "data/data_error.h"

namespace {

// The returned reference points into `json` and must not outlive it. A key whose value is null
// passes here and fails at the caller's type check.
const Json& Required(const Json& json, const char* key) {
  auto it = json.find(key);
  if (it == json.end()) throw DataError(std::string("a notification has no \"") + key + "\"");
  return *it;
}

std::string Text(const Json& json, const char* key) {
  const Json& v = Required(json, key);
  if (!v.is_string()) throw DataError(std::string("notification \"") + key + "\" is not a text");
  return v.get<std::string>();
}

int Whole(const Json& json, const char* key) {
  const Json& v = Required(json, key);
  // 5 passes; 5.0 and "5" are refused, since the stored JSON type decides and not the value.
  if (!v.is_number_integer())
    throw DataError(std::string("notification \"") + key + "\" is not a whole number");
  return v.get<int>();
}

int IdNumberOf(const std::string& id) {
  const size_t first = id.find('_');
  if (first == std::string::npos) return -1;
  // For "daily_3_x" the underscores are at 5 and 7, so the piece is the one character at 6, "3".
  // Without a second underscore the piece runs to the end of the id.
  const size_t end = id.find('_', first + 1);
  const std::string piece =
      id.substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
  int value = 0;
  auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
  // "daily_", "daily_3x" and a number too large for an int all end here.
  if (ec != std::errc() || p != piece.data() + piece.size() || piece.empty()) return -1;
  return value;
}

}  // namespace

NotificationData::NotificationData(const Json& json) {
  if (!json.is_object()) throw DataError("a notification is not an object");
  ID = Text(json, "id");
  Title = Text(json, "title");
  Body = Text(json, "body");
  Hour = Whole(json, "hour");
  Minute = Whole(json, "minute");
  RepeatMins = Whole(json, "repeatMins");
  MaxRepeats = Whole(json, "maxRepeats");
  SmallIconName = Text(json, "smallIcon");
  LargeIconName = Text(json, "largeIcon");
  ChannelId = Text(json, "channelId");
  ChannelName = Text(json, "channelName");
  ChannelDescription = Text(json, "channelDescription");
  const Json& utc = Required(json, "isUTC");
  if (!utc.is_boolean()) throw DataError("notification \"isUTC\" is not a boolean");
  IsUTC = utc.get<bool>();
  // Must follow the reading of ID, which the number is taken from. It also refuses "daily_-4",
  // whose number parses as -4.
  if (GetIdNumber() < 0) throw DataError("notification id \"" + ID + "\" has no number");
}

NotificationData::NotificationData(std::string id, std::string title, std::string body, int hour,
                                   int minute, int repeatMins, int maxRepeats,
                                   std::string smallIconName, std::string largeIconName,
                                   std::string channelId, std::string channelName,
                                   std::string channelDescription, bool isUTC)
    : ID(std::move(id)),
      Title(std::move(title)),
      Body(std::move(body)),
      Hour(hour),
      Minute(minute),
      RepeatMins(repeatMins),
      MaxRepeats(maxRepeats),
      SmallIconName(std::move(smallIconName)),
      LargeIconName(std::move(largeIconName)),
      ChannelId(std::move(channelId)),
      ChannelName(std::move(channelName)),
      ChannelDescription(std::move(channelDescription)),
      IsUTC(isUTC) {}

int NotificationData::GetIdNumber() const {
  return IdNumberOf(ID);
}

TimeSpan NotificationData::GetRepeatInterval() const {
  return RepeatMins == 0 ? TimeSpan() : TimeSpan::FromMinutes(RepeatMins);
}
