#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "data/enum_names.h"

// How the local player plays a card: drag it above a line, or tap it twice.
enum class CardPlayController : int32_t {
  Dragging = 0,
  Tabbing = 1,
};
inline constexpr EnumEntry<CardPlayController> kCardPlayControllerNames[] = {
    ENUM_ENTRY(CardPlayController, Dragging),
    ENUM_ENTRY(CardPlayController, Tabbing),
};
constexpr std::span<const EnumEntry<CardPlayController>> EnumEntries(CardPlayController) {
  return kCardPlayControllerNames;
}

// The card-play setting as the table reads it: the stored preference "cardController",
// tapping when nothing (or no known style) is stored.
namespace CardPlaySetting {
inline constexpr std::string_view kPrefKey = "cardController";
CardPlayController Get();
void UpdateCardPlaySetting(CardPlayController controller);
}  // namespace CardPlaySetting
