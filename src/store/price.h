#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "services/json.h"
#include "store/cost.h"

// What a good costs: alternative costs in the order they were added; any one of them pays.
class Price {
 public:
  Price() = default;
  explicit Price(std::shared_ptr<Cost> cost);
  explicit Price(Cost cost) : Price(std::make_shared<Cost>(std::move(cost))) {}
  // A price object {"coins": 300, "gems": 3}: one original cost per key, in order. Throws
  // DataError for a key that is not a Currency name or a value that is not a whole number.
  explicit Price(const Json& pricesJson);
  // One original dollars cost sold through the app store under that product id.
  Price(std::string iapID, double price);

  std::vector<std::shared_ptr<Cost>> Costs;

  // The first cost of the type, or null (logged) when the price has none of that type.
  std::shared_ptr<Cost> GetCostBy(CostType costType) const;
  bool HasCostType(CostType costType) const;
  // The first cost, or null (logged) for an empty price.
  std::shared_ptr<Cost> GetFirstAvailableCost() const;
  // Turns that cost of this price (the same object) into an in-game cost.
  void OverriteCostToInGame(const std::shared_ptr<Cost>& cost);
};
