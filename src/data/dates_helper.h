#pragma once

#include <cstdint>

#include "data/date_time.h"
#include "data/time_span.h"

namespace Utilities::Dates {

// Server times are milliseconds since 1970-01-01 00:00 UTC; "now" is the engine's clock.
class DatesHelper {
 public:
  // That instant as a UTC date-time.
  static DateTime CalcUTCDateOutOfTicks(int64_t ticks);
  // That instant on the clock of the given kind: Local is shifted by the device's offset
  // at that instant, Utc and Unspecified keep the UTC clock value.
  static DateTime CalcLocalDateOutOfTicks(int64_t ticks, DateTimeKind dateTimeKind);
  // From UTC now to the next UTC midnight.
  static TimeSpan CalcSpanTillMidNight();
  // Today's UTC date at 00:00.
  static DateTime CalcLast00AmUTCDate();
};

}  // namespace Utilities::Dates
