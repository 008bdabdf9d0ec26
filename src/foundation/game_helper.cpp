#include "foundation/game_helper.h"

#include <cstdio>
#include <cstdlib>

namespace {
// At least two digits, the sign before them: 5 gives 05, -1 gives -01.
std::string TwoDigits(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%s%02lld", v < 0 ? "-" : "", std::llabs(v));
  return buf;
}
}  // namespace

std::string GameHelper::GetTimeSpanInFormat_D_H_M(const TimeSpan& span) {
  if (span.Days() > 0)
    return std::to_string(span.Days()) + "d " + std::to_string(span.Hours()) + "h " +
           std::to_string(span.Minutes()) + "m";
  return std::to_string(span.Hours()) + "h " + std::to_string(span.Minutes()) + "m " +
         std::to_string(span.Seconds()) + "s";
}

std::string GameHelper::GetTimeSpanInFormat_DotsSeparated(const TimeSpan& span) {
  if (span.Days() > 0)
    return TwoDigits(span.Days()) + ":" + TwoDigits(span.Hours()) + ":" + TwoDigits(span.Minutes());
  return TwoDigits(span.Hours()) + ":" + TwoDigits(span.Minutes()) + ":" +
         TwoDigits(span.Seconds());
}

std::string GameHelper::GetTimeSpanInFormat_OnlySeconds(const TimeSpan& span) {
  return TwoDigits(static_cast<long long>(span.Ticks() / TimeSpan::TicksPerSecond));
}
