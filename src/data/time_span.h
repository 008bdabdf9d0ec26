/*
 * Holds a duration as one signed 64-bit tick count, from which every component and total is worked
 * out on demand. Integer factories and constructors scale exactly and can run at compile time,
 * while the factories taking doubles go through FromUnits, which rounds and saturates.
 */
#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>

// A signed duration in 100-nanosecond ticks. Components (Days, Hours, ...) are the parts of
// the duration, truncated toward zero; totals (TotalHours, ...) are the whole duration in
// that unit.
class TimeSpan {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
  static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
  static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(int64_t ticks) : _ticks(ticks) {}
  // The meaning of the first argument depends on how many are given: TimeSpan(1, 2, 3) is 1 hour,
  // 2 minutes, 3 seconds, but TimeSpan(1, 2, 3, 4) starts with 1 day.
  constexpr TimeSpan(int64_t hours, int64_t minutes, int64_t seconds)
      : TimeSpan(0, hours, minutes, seconds) {}
  // Parts may exceed their usual range and carry over: 90 minutes is stored as 54,000,000,000
  // ticks and reads back as Hours() 1 and Minutes() 30.
  constexpr TimeSpan(int64_t days, int64_t hours, int64_t minutes, int64_t seconds,
                     int64_t milliseconds = 0)
      : _ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
               seconds * TicksPerSecond + milliseconds * TicksPerMillisecond) {}

  static constexpr TimeSpan Zero() { return TimeSpan(); }
  static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
  static constexpr TimeSpan FromMilliseconds(int64_t ms) {
    return TimeSpan(ms * TicksPerMillisecond);
  }
  static TimeSpan FromSeconds(double s) { return FromUnits(s, TicksPerSecond); }
  static TimeSpan FromMinutes(double m) { return FromUnits(m, TicksPerMinute); }
  static TimeSpan FromHours(double h) { return FromUnits(h, TicksPerHour); }
  static TimeSpan FromDays(double d) { return FromUnits(d, TicksPerDay); }

  constexpr int64_t Ticks() const { return _ticks; }
  constexpr int32_t Days() const { return static_cast<int32_t>(_ticks / TicksPerDay); }
  // Dividing first drops the smaller units, and the remainder then drops whole days: 30 hours
  // gives Days() 1 and Hours() 6. Both steps keep the sign, so minus 90 minutes gives Hours() -1
  // and Minutes() -30.
  constexpr int32_t Hours() const { return static_cast<int32_t>(_ticks / TicksPerHour % 24); }
  constexpr int32_t Minutes() const { return static_cast<int32_t>(_ticks / TicksPerMinute % 60); }
  constexpr int32_t Seconds() const { return static_cast<int32_t>(_ticks / TicksPerSecond % 60); }
  constexpr int32_t Milliseconds() const {
    return static_cast<int32_t>(_ticks / TicksPerMillisecond % 1000);
  }

  constexpr double TotalDays() const { return double(_ticks) / TicksPerDay; }
  // The fraction survives because the ticks become a double before the division: minus 90 minutes
  // is -1.5.
  constexpr double TotalHours() const { return double(_ticks) / TicksPerHour; }
  constexpr double TotalMinutes() const { return double(_ticks) / TicksPerMinute; }
  constexpr double TotalSeconds() const { return double(_ticks) / TicksPerSecond; }
  constexpr double TotalMilliseconds() const { return double(_ticks) / TicksPerMillisecond; }
  // Whole milliseconds, truncated toward zero.
  constexpr int64_t WholeMilliseconds() const { return _ticks / TicksPerMillisecond; }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(_ticks + o._ticks); }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(_ticks - o._ticks); }
  constexpr TimeSpan operator-() const { return TimeSpan(-_ticks); }
  constexpr TimeSpan& operator+=(TimeSpan o) {
    _ticks += o._ticks;
    return *this;
  }
  constexpr TimeSpan& operator-=(TimeSpan o) {
    _ticks -= o._ticks;
    return *this;
  }
  // Compares the tick counts, and the defaulted form also supplies ==.
  constexpr auto operator<=>(const TimeSpan&) const = default;

 private:
  // Rounds to the nearest tick, halves away from zero; NaN becomes a zero duration.
  static TimeSpan FromUnits(double value, int64_t scale) {
    double ticks = std::round(value * double(scale));
    // Out-of-range and NaN inputs saturate rather than overflow.
    if (!(ticks == ticks)) return TimeSpan();
    // Converting a double beyond int64's range is undefined, so the limit sits just below the
    // maximum of about 9.223e18.
    if (ticks >= 9.2e18) return TimeSpan(std::numeric_limits<int64_t>::max());
    if (ticks <= -9.2e18) return TimeSpan(std::numeric_limits<int64_t>::min());
    return TimeSpan(static_cast<int64_t>(ticks));
  }

  int64_t _ticks = 0;
};
