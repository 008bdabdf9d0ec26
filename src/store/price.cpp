/*
 * Builds the cost list of a price from one cost, a price object or an app store product, and
 * answers lookups in it by type or by position. Lookups hand out the shared costs themselves, so a
 * change made through one, such as its type, shows in the price too.
 */
#include "store/price.h"

#include <nlohmann/json.hpp>

#include "data/json_fields.h"
#include "engine/log.h"
#include "services/json.h"

namespace {
constexpr const char* kEmptyPrice = "the dictionary of the vgood's price is null or empty!";
}

Price::Price(std::shared_ptr<Cost> cost) {
  Costs.push_back(std::move(cost));
}

Price::Price(const Json& pricesJson) {
  if (!pricesJson.is_object()) throw DataError("a price that is not an object");
  for (auto it = pricesJson.begin(); it != pricesJson.end(); ++it) {
    auto currency = jsonfields::ParseMember<Currency>(it.key(), "Currency");
    auto amount = jsonfields::AsInt64(it.value());
    if (!amount) throw DataError("the price in " + it.key() + " is not a whole number");
    // For {"coins": 300} this adds 300 coins as an original cost; the empty last argument means it
    // has no app store product id.
    Costs.push_back(std::make_shared<Cost>(MoneyEntity(currency, double(*amount)),
                                           CostType::original, std::nullopt));
  }
}

Price::Price(std::string iapID, double price) {
  Costs.push_back(std::make_shared<Cost>(MoneyEntity(Currency::dollars, price), CostType::original,
                                         std::move(iapID)));
}

std::shared_ptr<Cost> Price::GetCostBy(CostType costType) const {
  if (Costs.empty()) {
    engine::Debug::LogError(kEmptyPrice);
    return nullptr;
  }
  // Null entries are skipped, and of two costs with one type the earlier wins.
  for (const auto& cost : Costs)
    if (cost && cost->Type == costType) return cost;
  engine::Debug::LogError("This item doeasn't have a cost with type: " +
                          std::string(EnumToString(costType)));
  return nullptr;
}

bool Price::HasCostType(CostType costType) const {
  for (const auto& cost : Costs)
    if (cost && cost->Type == costType) return true;
  return false;
}

std::shared_ptr<Cost> Price::GetFirstAvailableCost() const {
  if (Costs.empty()) {
    engine::Debug::LogError(kEmptyPrice);
    return nullptr;
  }
  return Costs.front();
}

void Price::OverriteCostToInGame(const std::shared_ptr<Cost>& cost) {
  // Compares pointers, not amounts: an equal cost made elsewhere leaves the price as it was.
  for (auto& c : Costs)
    if (c == cost) c->Type = CostType::inGame;
}
