#pragma once

#include <cstdint>
#include <string>

#include "data/match_enums.h"

// One card of the 32-card deck. Index = 8 x suit + position in the suit (Ace, Seven, Eight,
// Nine, Ten, Jack, Queen, King), so 0 is the ace of hearts and 31 the king of clubs. The
// table's deck (CardsHelper::CARDS_BY_INDEX) holds one shared object per card; hands hold
// those same objects, and some lists compare them by identity.
class CardRef {
 public:
  CardRef(int32_t index, CardValue value, CardColor color)
      : Index(index), Value(value), Color(color) {}

  int32_t Index = 0;
  CardValue Value = CardValue::Seven;
  CardColor Color = CardColor::None;

  // "Heart-A", "Club-10": the suit's member name, "-", and the value's short text.
  std::string GetSpriteName() const;
};
