/*
 * Builds date-times from server millisecond counts and finds the UTC day boundaries around the
 * engine's current time.
 */
#include "data/dates_helper.h"

#include "engine/time.h"

namespace Utilities::Dates {

DateTime DatesHelper::CalcUTCDateOutOfTicks(int64_t ticks) {
  return DateTime(ticks, DateTimeKind::Utc);
}

DateTime DatesHelper::CalcLocalDateOutOfTicks(int64_t ticks, DateTimeKind dateTimeKind) {
  if (dateTimeKind == DateTimeKind::Local)
    return DateTime(engine::Clock::ToLocalMs(ticks), DateTimeKind::Local);
  return DateTime(ticks, dateTimeKind);
}

TimeSpan DatesHelper::CalcSpanTillMidNight() {
  DateTime now = DateTime::UtcNow();
  // Using one clock reading keeps the span above zero; exactly at midnight it is a full day.
  return now.Date().AddDays(1) - now;
}

DateTime DatesHelper::CalcLast00AmUTCDate() {
  return DateTime::UtcNow().Date();
}

}  // namespace Utilities::Dates
