#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "data/time_span.h"

enum class DateTimeKind : int32_t { Unspecified = 0, Utc = 1, Local = 2 };

// An instant on a calendar clock, to the millisecond: the milliseconds since 1970-01-01
// 00:00 of that clock, and which clock it is. A Utc value reads as UTC; a Local value
// reads as the device's wall clock (already shifted by its time zone).
class DateTime {
 public:
  constexpr DateTime() = default;
  constexpr DateTime(int64_t msSinceEpoch, DateTimeKind kind) : _ms(msSinceEpoch), _kind(kind) {}
  DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
           int millisecond = 0, DateTimeKind kind = DateTimeKind::Utc);

  // Now on the engine's clock.
  static DateTime UtcNow();
  static DateTime Now();

  constexpr int64_t MillisecondsSinceEpoch() const { return _ms; }
  constexpr DateTimeKind Kind() const { return _kind; }

  int Year() const;
  int Month() const;  // 1-12
  int Day() const;    // 1-31
  int Hour() const;
  int Minute() const;
  int Second() const;
  int Millisecond() const;
  int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
  // Midnight of the same calendar day, same kind.
  DateTime Date() const;
  TimeSpan TimeOfDay() const;

  // The same instant on the other clock, using the engine's local offset at that instant.
  DateTime ToUniversalTime() const;
  DateTime ToLocalTime() const;

  DateTime Add(TimeSpan span) const { return DateTime(_ms + span.WholeMilliseconds(), _kind); }
  DateTime AddDays(double days) const { return Add(TimeSpan::FromDays(days)); }
  DateTime operator+(TimeSpan span) const { return Add(span); }
  DateTime operator-(TimeSpan span) const { return Add(-span); }
  // The clock difference; both sides are taken as read, whatever their kinds.
  TimeSpan operator-(const DateTime& other) const {
    return TimeSpan::FromMilliseconds(_ms - other._ms);
  }
  bool operator==(const DateTime& o) const { return _ms == o._ms; }
  auto operator<=>(const DateTime& o) const { return _ms <=> o._ms; }

  // "2026-01-02T03:04:05.006Z" for UTC; without the zone mark otherwise.
  std::string ToIsoString() const;

 private:
  int64_t _ms = 0;
  DateTimeKind _kind = DateTimeKind::Unspecified;
};
