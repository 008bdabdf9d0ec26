#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/enum_names.h"

namespace Leagues {

// League ranks; the numbers travel in server messages and index the rank list.
enum class LeagueRankType : int32_t {
  none = 0,
  bronze = 1,
  silver = 2,
  gold = 3,
  diamond = 4,
  champions = 5,
};

inline constexpr std::array<EnumEntry<LeagueRankType>, 6> kLeagueRankTypeEntries{{
    ENUM_ENTRY(LeagueRankType, none),
    ENUM_ENTRY(LeagueRankType, bronze),
    ENUM_ENTRY(LeagueRankType, silver),
    ENUM_ENTRY(LeagueRankType, gold),
    ENUM_ENTRY(LeagueRankType, diamond),
    ENUM_ENTRY(LeagueRankType, champions),
}};

constexpr std::span<const EnumEntry<LeagueRankType>> EnumEntries(LeagueRankType) {
  return kLeagueRankTypeEntries;
}

}  // namespace Leagues
