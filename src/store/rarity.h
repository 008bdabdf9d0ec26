/*
 * Names the tiers of a good in a table that EnumEntries returns as a span.
 */
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/enum_names.h"

// Tier of a good; sent as its number.
enum class Rarity : int32_t {
  none = 0,
  common = 1,
  rare = 2,
  epic = 3,
};

inline constexpr std::array<EnumEntry<Rarity>, 4> kRarityEntries{{
    ENUM_ENTRY(Rarity, none),
    ENUM_ENTRY(Rarity, common),
    ENUM_ENTRY(Rarity, rare),
    ENUM_ENTRY(Rarity, epic),
}};

// The argument only selects this overload; its value is ignored.
constexpr std::span<const EnumEntry<Rarity>> EnumEntries(Rarity) {
  return kRarityEntries;
}
