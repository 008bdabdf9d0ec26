#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// Currencies of the wallet; written in JSON as the member name. dollars is real money.
enum class Currency : int32_t {
  none = 0,
  dollars = 1,
  coins = 2,
  gems = 3,
  energy = 4,
  ducks = 5,
  dates = 6,
  sheeps = 7,
  cupCoins = 8,
};
inline constexpr EnumEntry<Currency> kCurrencyNames[] = {
    ENUM_ENTRY(Currency, none),  ENUM_ENTRY(Currency, dollars), ENUM_ENTRY(Currency, coins),
    ENUM_ENTRY(Currency, gems),  ENUM_ENTRY(Currency, energy),  ENUM_ENTRY(Currency, ducks),
    ENUM_ENTRY(Currency, dates), ENUM_ENTRY(Currency, sheeps),  ENUM_ENTRY(Currency, cupCoins),
};
constexpr std::span<const EnumEntry<Currency>> EnumEntries(Currency) {
  return kCurrencyNames;
}
