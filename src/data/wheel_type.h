/*
 * Numbers and names the wheels; the EnumEntries overload shares the enum's namespace, so
 * argument-dependent lookup finds it without qualification.
 */
#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

namespace LiveEvents {

// The live events' wheels.
enum class WheelType : int32_t {
  onboarding = 0,
  ramadan = 1,
  eidAladha = 2,
};
inline constexpr EnumEntry<WheelType> kWheelTypeNames[] = {
    ENUM_ENTRY(WheelType, onboarding),
    ENUM_ENTRY(WheelType, ramadan),
    ENUM_ENTRY(WheelType, eidAladha),
};
constexpr std::span<const EnumEntry<WheelType>> EnumEntries(WheelType) {
  return kWheelTypeNames;
}

}  // namespace LiveEvents
