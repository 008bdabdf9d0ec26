/*
 * Splits a signed millisecond count into calendar fields and builds it from them, taking the
 * current time and zone offsets from the engine's clock. The getters divide the count into a day
 * number, which std::chrono turns into a date, and a remainder within that day. The kind leaves
 * the fields alone and steers only the clock conversions and the zone mark.
 */
#include "data/date_time.h"

#include <chrono>
#include <cstdio>

#include "engine/time.h"

namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Rounds toward negative infinity, where plain division rounds toward zero. For -1 ms it gives day
// -1, so the remainder is 86,399,999 and the value reads 1969-12-31 23:59:59.999.
int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

std::chrono::year_month_day CivilOf(int64_t ms) {
  return std::chrono::year_month_day(
      std::chrono::sys_days(std::chrono::days(FloorDiv(ms, kMsPerDay))));
}

int64_t MsOfDay(int64_t ms) {
  return ms - FloorDiv(ms, kMsPerDay) * kMsPerDay;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : _kind(kind) {
  using namespace std::chrono;
  auto days = sys_days(std::chrono::year(year) / std::chrono::month(unsigned(month)) /
                       std::chrono::day(unsigned(day)))
                  .time_since_epoch()
                  .count();
  // The time parts are added without a range check, so hour 24 lands on the next day's midnight.
  _ms = int64_t(days) * kMsPerDay + int64_t(hour) * 3'600'000 + int64_t(minute) * 60'000 +
        int64_t(second) * 1000 + millisecond;
}

DateTime DateTime::UtcNow() {
  return DateTime(engine::Clock::UtcNowMs(), DateTimeKind::Utc);
}
DateTime DateTime::Now() {
  return DateTime(engine::Clock::LocalNowMs(), DateTimeKind::Local);
}

int DateTime::Year() const {
  return int(CivilOf(_ms).year());
}
int DateTime::Month() const {
  return int(unsigned(CivilOf(_ms).month()));
}
int DateTime::Day() const {
  return int(unsigned(CivilOf(_ms).day()));
}
int DateTime::Hour() const {
  return int(MsOfDay(_ms) / 3'600'000);
}
int DateTime::Minute() const {
  return int(MsOfDay(_ms) / 60'000 % 60);
}
int DateTime::Second() const {
  return int(MsOfDay(_ms) / 1000 % 60);
}
int DateTime::Millisecond() const {
  return int(MsOfDay(_ms) % 1000);
}
// Adding 7 keeps the remainder non-negative before 1970: day -1 gives (-1 + 7 + 4) % 7 = 3, a
// Wednesday.
int DateTime::DayOfWeek() const {
  // 1970-01-01 was a Thursday.
  return int((FloorDiv(_ms, kMsPerDay) % 7 + 7 + 4) % 7);
}

DateTime DateTime::Date() const {
  return DateTime(_ms - MsOfDay(_ms), _kind);
}
TimeSpan DateTime::TimeOfDay() const {
  return TimeSpan::FromMilliseconds(MsOfDay(_ms));
}

// An Unspecified value is converted as if it were a local reading.
DateTime DateTime::ToUniversalTime() const {
  if (_kind == DateTimeKind::Utc) return *this;
  // The offset is that of the instant itself; a first guess at it is close enough to pick
  // the right side of a daylight-saving change everywhere but inside the change's hour.
  int64_t guess = _ms - int64_t(engine::Clock::LocalOffsetMinutes(_ms)) * 60'000;
  int64_t utc = _ms - int64_t(engine::Clock::LocalOffsetMinutes(guess)) * 60'000;
  return DateTime(utc, DateTimeKind::Utc);
}

// Here an Unspecified count is taken as UTC, unlike in ToUniversalTime.
DateTime DateTime::ToLocalTime() const {
  if (_kind == DateTimeKind::Local) return *this;
  return DateTime(engine::Clock::ToLocalMs(_ms), DateTimeKind::Local);
}

std::string DateTime::ToIsoString() const {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%s", Year(), Month(), Day(),
                Hour(), Minute(), Second(), Millisecond(), _kind == DateTimeKind::Utc ? "Z" : "");
  return buf;
}
