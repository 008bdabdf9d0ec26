#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

namespace Leaderboards {

// Leaderboard row kinds (which row template shows a user).
enum class UserRankType : int32_t {
  gold = 0,
  silver = 1,
  bronze = 2,
  normal = 3,
};
inline constexpr EnumEntry<UserRankType> kUserRankTypeNames[] = {
    ENUM_ENTRY(UserRankType, gold),
    ENUM_ENTRY(UserRankType, silver),
    ENUM_ENTRY(UserRankType, bronze),
    ENUM_ENTRY(UserRankType, normal),
};
constexpr std::span<const EnumEntry<UserRankType>> EnumEntries(UserRankType) {
  return kUserRankTypeNames;
}

}  // namespace Leaderboards
