/*
 * Checks how a wallet reads its balances from account JSON, changes them and decides whether a
 * cost can be paid. A typical test builds a Wallet from a short JSON text, changes it and reads
 * the balance back, while the fixture's log records the events raised on the way. Large amounts
 * and currencies the wallet doesn't hold get tests of their own.
 */
#include <gtest/gtest.h>

#include "account/user_model_test_support.h"
#include "account/wallet.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "services/json.h"
#include "store/price.h"

namespace {

using user_model_testing::LoaderEventLog;
using Events = std::vector<std::string>;

class WalletTest : public testing_support::EngineTest {
 protected:
  // The number is spliced into the JSON text, so 500 gives {"coins":{"balance":500}}. Currencies
  // left out are still held, at zero, which lets a test grant gems to this wallet.
  static Wallet WithCoins(int64_t coins) {
    return Wallet(BCGSData(R"({"coins":{"balance":)" + std::to_string(coins) + "}}"));
  }
  LoaderEventLog log;
};

TEST_F(WalletTest, HoldsEveryCurrencyButNone) {
  // An object without a balance and a bare number in place of an object both read as 0, whereas a
  // balance given as text throws DataError.
  Wallet wallet{BCGSData(R"({"coins":{"balance":500},"gems":{},"energy":7})")};
  ASSERT_EQ(wallet.OwnedMoney.size(), 8u);
  EXPECT_FALSE(wallet.OwnedMoney.contains(Currency::none));
  EXPECT_EQ(wallet.OwnedMoney.begin()->first, Currency::dollars);
  EXPECT_EQ(wallet.GetOwnedMoneyOfCurrency(Currency::coins), 500);
  EXPECT_EQ(wallet.GetOwnedMoneyOfCurrency(Currency::gems), 0);  // no "balance"
  EXPECT_EQ(wallet.GetOwnedMoneyOfCurrency(Currency::energy), 0);
  EXPECT_EQ(wallet.OwnedMoney.at(Currency::cupCoins)->ID, "cupCoins");
  EXPECT_THROW(Wallet(BCGSData(R"({"gems":{"balance":"lots"}})")), DataError);
}

TEST_F(WalletTest, ChangesFloorAtZeroAndReportIncreases) {
  struct Case {
    const char* name;
    int64_t start;
    std::function<void(Wallet&)> change;
    double expected;
    // A rise adds "money:coins:N" after "wallet", where N is the gain and not the new balance: 500
    // raised to 800 gives 300.
    Events events;
  };
  const Case cases[] = {
      {"spend more than owned",
       500,
       [](Wallet& w) { w.UpdateMoneyBy(std::make_shared<MoneyEntity>(Currency::coins, -700)); },
       0,
       {"wallet"}},
      {"grant",
       500,
       [](Wallet& w) { w.UpdateMoneyBy(std::make_shared<MoneyEntity>(Currency::coins, 50)); },
       550,
       {"wallet", "money:coins:50"}},
      {"server raises the balance",
       500,
       [](Wallet& w) { w.OverwriteMoney(Currency::coins, 800); },
       800,
       {"wallet", "money:coins:300"}},
      {"server lowers the balance",
       500,
       [](Wallet& w) { w.OverwriteMoney(Currency::coins, 200); },
       200,
       {"wallet"}},
      {"server sends a negative balance",
       500,
       [](Wallet& w) { w.OverwriteMoney(Currency::coins, -5); },
       0,
       {"wallet"}},
      {"debit times a factor",
       250,
       [](Wallet& w) { w.DebitMoney(MoneyEntity(Currency::coins, 100), 3); },
       0,
       {"wallet"}},
      {"debit within the balance",
       1000,
       [](Wallet& w) { w.DebitMoney(MoneyEntity(Currency::coins, 100), 3); },
       700,
       {"wallet"}},
  };
  // Each case gets a new wallet but shares the log, so Take has to leave it empty for the next
  // round. Debiting 100 times 3 takes 1000 to 700, and 250 to 0 rather than -50.
  for (const auto& c : cases) {
    Wallet wallet = WithCoins(c.start);
    c.change(wallet);
    EXPECT_EQ(wallet.GetOwnedMoneyOfCurrency(Currency::coins), c.expected) << c.name;
    EXPECT_EQ(log.Take(), c.events) << c.name;
  }
}

TEST_F(WalletTest, TheIncreaseCarriesTheGrantedEntityItself) {
  Wallet wallet = WithCoins(0);
  auto grant = std::make_shared<MoneyEntity>(Currency::gems, 50);
  wallet.UpdateMoneyBy(grant);
  ASSERT_EQ(log.increases.size(), 1u);
  EXPECT_EQ(log.increases[0], grant);
  // The wallet keeps its own balance entity: changing the grant afterwards changes nothing.
  grant->Amount = 1000;
  EXPECT_EQ(wallet.GetOwnedMoneyOfCurrency(Currency::gems), 50);
}

TEST_F(WalletTest, BalancesBeyondSinglePrecisionKeepEveryUnit) {
  // 16,777,216 is 2^24, where a float stops holding every whole number and adding 1 would be lost.
  // The gems balance below, 2^25 + 1, checks the same for parsing.
  Wallet wallet = WithCoins(16'777'216);
  wallet.UpdateMoneyBy(std::make_shared<MoneyEntity>(Currency::coins, 1));
  EXPECT_EQ(wallet.GetOwnedMoneyOfCurrency(Currency::coins), 16'777'217);
  wallet.OverwriteMoney(Currency::coins, 9'000'000'000'001);
  EXPECT_EQ(wallet.GetOwnedMoneyOfCurrency(Currency::coins), 9'000'000'000'001);
  EXPECT_TRUE(wallet.CanAffordCost(Currency::coins, 9'000'000'000'001));
  EXPECT_FALSE(wallet.CanAffordCost(Currency::coins, 9'000'000'000'002));
  wallet.DebitMoney(MoneyEntity(Currency::coins, 1), 1);
  EXPECT_EQ(wallet.GetOwnedMoneyOfCurrency(Currency::coins), 9'000'000'000'000);

  Wallet read{BCGSData(R"({"gems":{"balance":33554433}})")};
  EXPECT_EQ(read.GetOwnedMoneyOfCurrency(Currency::gems), 33'554'433);
}

TEST_F(WalletTest, AMissingCurrencyChangesAndRaisesNothing) {
  Wallet empty;
  empty.UpdateMoneyBy(std::make_shared<MoneyEntity>(Currency::coins, 10));
  empty.DebitMoney(MoneyEntity(Currency::coins, 10), 1);
  empty.OverwriteMoney(Currency::coins, 10);
  Wallet full = WithCoins(10);
  full.UpdateMoneyBy(std::make_shared<MoneyEntity>(Currency::none, 10));
  EXPECT_TRUE(log.Take().empty());
  // Three calls on the empty wallet and the one with Currency::none make four. The checks below
  // show that even a cost of 0 is refused when the currency isn't held.
  EXPECT_EQ(LogCount("This currency doesn't exist in the user's wallet"), 4);
  EXPECT_FALSE(empty.CanAffordCost(Cost(MoneyEntity(Currency::coins, 0), CostType::original, {})));
  EXPECT_FALSE(full.CanAffordCost(Currency::none, 0));
}

TEST_F(WalletTest, AnyOneAffordableCostPaysThePrice) {
  Wallet wallet{BCGSData(R"({"coins":{"balance":0},"gems":{"balance":10}})")};
  // Coins fall short, but 10 gems meet the cost exactly, and an equal balance is enough. A price
  // without costs counts as not affordable.
  Price price(Json{{"coins", 1000}, {"gems", 10}});
  EXPECT_TRUE(wallet.CanAffordPrice(price));
  Price tooDear(Json{{"coins", 1000}, {"gems", 11}});
  EXPECT_FALSE(wallet.CanAffordPrice(tooDear));
  EXPECT_FALSE(wallet.CanAffordPrice(Price()));
  Cost gems(MoneyEntity(Currency::gems, 4), CostType::original, {});
  // The second argument multiplies the cost: 4 x 2 = 8 fits in 10 gems, 4 x 3 = 12 doesn't.
  EXPECT_TRUE(wallet.CanAffordCost(gems, 2));
  EXPECT_FALSE(wallet.CanAffordCost(gems, 3));
}

}  // namespace
