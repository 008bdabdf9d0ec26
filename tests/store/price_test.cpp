/*
 * Checks how prices and costs are read from JSON or built from an app-store id and an amount, and
 * how a price finds and changes its own costs. The costs are shared pointers, so a lookup is
 * compared by identity and a change made in place shows through the list. The last test builds
 * Cost objects directly, for fallbacks and rejected input.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "services/json.h"
#include "store/cost.h"
#include "store/price.h"
#include "support/engine_fixture.h"

namespace {

class PriceTest : public testing_support::EngineTest {};

TEST_F(PriceTest, APriceObjectGivesOneOriginalCostPerCurrency) {
  Price price(Json::parse(R"({"coins":300,"gems":3})"));
  ASSERT_EQ(price.Costs.size(), 2u);
  EXPECT_EQ(price.Costs[0]->Money.Currency, Currency::coins);
  EXPECT_EQ(price.Costs[0]->Money.Amount, 300);
  EXPECT_EQ(price.Costs[0]->Money.ID, "coins");
  EXPECT_EQ(price.Costs[1]->Type, CostType::original);
  EXPECT_FALSE(price.Costs[1]->IapId);
  // Currency keys match by exact case and amounts must be JSON numbers: "Coins" and the string "3"
  // both throw instead of being skipped or converted.
  EXPECT_THROW(Price(Json::parse(R"({"Coins":3})")), DataError);
  EXPECT_THROW(Price(Json::parse(R"({"coins":"3"})")), DataError);
}

TEST_F(PriceTest, LookupsByTypeLogWhatTheyMiss) {
  Price price(Json::parse(R"({"coins":300})"));
  EXPECT_FALSE(price.HasCostType(CostType::inGame));
  EXPECT_EQ(price.GetCostBy(CostType::inGame), nullptr);
  EXPECT_TRUE(LogContains("This item doeasn't have a cost with type: inGame"));
  EXPECT_EQ(price.GetCostBy(CostType::original), price.Costs[0]);

  Price empty;
  EXPECT_EQ(empty.GetFirstAvailableCost(), nullptr);
  EXPECT_EQ(empty.GetCostBy(CostType::sale), nullptr);
  // Two lookups on the empty price, two log lines: each returns null and reports it.
  EXPECT_EQ(LogCount("the dictionary of the vgood's price is null or empty!"), 2);

  price.OverriteCostToInGame(price.Costs[0]);
  EXPECT_TRUE(price.HasCostType(CostType::inGame));
  // A cost of another price is not this price's to change.
  auto stranger = std::make_shared<Cost>();
  price.OverriteCostToInGame(stranger);
  EXPECT_EQ(stranger->Type, CostType::original);
}

TEST_F(PriceTest, AnAppStorePriceIsOneDollarsCost) {
  Price price("com.baloot.falcon", 0.99);
  ASSERT_EQ(price.Costs.size(), 1u);
  EXPECT_EQ(price.Costs[0]->Money.Currency, Currency::dollars);
  // An exact comparison holds because 0.99 comes back as the same double that was passed in.
  EXPECT_EQ(price.Costs[0]->Money.Amount, 0.99);
  EXPECT_EQ(price.Costs[0]->IapId, "com.baloot.falcon");
  Cost none;
  EXPECT_EQ(none.Money.Currency, Currency::coins);
  EXPECT_EQ(none.Money.Amount, 0);
}

TEST_F(PriceTest, ACostObjectReadsItsTypeCurrencyAndAmount) {
  struct Case {
    const char* json;
    CostType type;
    Currency currency;
    double amount;
  };
  // A missing type and an unknown one ("discount") both read as original, and a missing amount
  // reads as 0.
  const Case cases[] = {
      {R"({"type":"sale","currency":"gems","amount":40})", CostType::sale, Currency::gems, 40},
      {R"({"currency":"gems","amount":40})", CostType::original, Currency::gems, 40},
      {R"({"type":"discount","currency":"coins","amount":7})", CostType::original, Currency::coins,
       7},
      {R"({"type":"inGame","currency":"cupCoins"})", CostType::inGame, Currency::cupCoins, 0},
  };
  for (const auto& c : cases) {
    Cost cost{BCGSData(c.json)};
    EXPECT_EQ(cost.Type, c.type) << c.json;
    EXPECT_EQ(cost.Money.Currency, c.currency) << c.json;
    EXPECT_EQ(cost.Money.Amount, c.amount) << c.json;
  }
  // The currency has no such fallback: a name in the wrong case and a missing one both throw.
  EXPECT_THROW(Cost(BCGSData(R"({"currency":"Gems","amount":1})")), DataError);
  EXPECT_THROW(Cost(BCGSData(R"({"amount":1})")), DataError);
}

}  // namespace
