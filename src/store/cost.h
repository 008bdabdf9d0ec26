#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "data/enum_names.h"
#include "store/money_entity.h"

class BCGSData;

enum class CostType : int32_t {
  original = 0,  // the list price; every price read from a price object
  inGame = 1,    // a price in game currency set by a good's "inGameCost"
  sale = 2,      // a reduced price, only from data that names it
};

inline constexpr std::array<EnumEntry<CostType>, 3> kCostTypeEntries{{
    ENUM_ENTRY(CostType, original),
    ENUM_ENTRY(CostType, inGame),
    ENUM_ENTRY(CostType, sale),
}};

constexpr std::span<const EnumEntry<CostType>> EnumEntries(CostType) {
  return kCostTypeEntries;
}

// One way of paying for something: an amount of one currency, its kind and, for goods sold
// for real money, the app store's product id.
class Cost {
 public:
  // 0 coins, original, no product id.
  Cost() = default;
  Cost(MoneyEntity value, CostType type, std::optional<std::string> iapID);
  // From a cost object: "type" (a CostType name; missing or unknown gives original),
  // "currency" (a Currency name, exact case) and "amount". Throws DataError for a missing or
  // unknown currency.
  explicit Cost(const BCGSData& data);

  MoneyEntity Money{Currency::coins, 0};
  CostType Type = CostType::original;
  // Empty for game-currency costs.
  std::optional<std::string> IapId;
};
