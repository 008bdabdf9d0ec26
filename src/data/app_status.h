#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// Deploy status of this app version, as the remote configuration gives it.
enum class AppStatus : int32_t {
  Old = -1,
  Dev = 0,
  Preview = 1,
  Live = 2,
};
inline constexpr EnumEntry<AppStatus> kAppStatusNames[] = {
    ENUM_ENTRY(AppStatus, Old),
    ENUM_ENTRY(AppStatus, Dev),
    ENUM_ENTRY(AppStatus, Preview),
    ENUM_ENTRY(AppStatus, Live),
};
constexpr std::span<const EnumEntry<AppStatus>> EnumEntries(AppStatus) {
  return kAppStatusNames;
}
