/*
 * Builds a card's sprite name; a value without a short text gives just "Heart-".
 */
#include "match/card_ref.h"

#include "table/cards_helper.h"

std::string CardRef::GetSpriteName() const {
  std::string text;
  if (auto it = CardsHelper::CARDS_VALS_TXT.find(Value); it != CardsHelper::CARDS_VALS_TXT.end())
    text = it->second;
  return std::string(EnumToString(Color)) + "-" + text;
}
