#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// In-match interactions; the name is the "type" of a submitted interaction.
enum class InteractionType : int32_t {
  tEmojie = 0,
  fEmojie = 1,
  fChat = 2,
};
inline constexpr EnumEntry<InteractionType> kInteractionTypeNames[] = {
    ENUM_ENTRY(InteractionType, tEmojie),
    ENUM_ENTRY(InteractionType, fEmojie),
    ENUM_ENTRY(InteractionType, fChat),
};
constexpr std::span<const EnumEntry<InteractionType>> EnumEntries(InteractionType) {
  return kInteractionTypeNames;
}
