#pragma once

#include <string>

#include "foundation/time_span.h"

// Shared helpers of the game. Days, hours, minutes and seconds below are the span's
// components, not its totals.
class GameHelper {
 public:
  // "2d 3h 5m" when the span has days, else "4h 0m 9s"; no padding.
  static std::string GetTimeSpanInFormat_D_H_M(const TimeSpan& span);
  // "01:02:03" (days:hours:minutes) when the span has days, else "00:05:07"
  // (hours:minutes:seconds); each part at least two digits.
  static std::string GetTimeSpanInFormat_DotsSeparated(const TimeSpan& span);
  // The whole seconds of the span, at least two digits ("05", "125").
  static std::string GetTimeSpanInFormat_OnlySeconds(const TimeSpan& span);
};
