/*
 * Grants and takes rewards through RewardManager for a signed-in fixture user, then compares the
 * wallet, statistics and inventory with the fixture's balances plus or minus the amounts. The base
 * fixture's log collects the names of raised events; Take returns them and leaves the log empty,
 * so a test calls it before the step it wants to observe. A null user passed to Reward means the
 * signed-in one.
 */
#include <gtest/gtest.h>

#include "account/inventory.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/user_model_test_support.h"
#include "account/wallet.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "store/money_entity.h"

namespace {

using Events = std::vector<std::string>;

class RewardManagerTest : public user_model_testing::UserModelTest {
 protected:
  RewardManagerTest() { local = SignInFixtureUser(); }

  static std::shared_ptr<Reward> Money(Currency currency, double amount) {
    return std::make_shared<Reward>(std::make_shared<MoneyEntity>(currency, amount));
  }
  static std::shared_ptr<Reward> Stat(StatsCategory category, int64_t amount) {
    return std::make_shared<Reward>(std::make_shared<StatsEntity>(category, amount, 0));
  }
  std::shared_ptr<Reward> Item(const std::string& id, int64_t amount) {
    return std::make_shared<Reward>(
        std::make_shared<VGoodEntity>(Good(id), amount, Rarity::none, 0, 0));
  }

  std::shared_ptr<User> local;
};

// The log shows what each change raises: 250 points give exp then stats, 60 gems give wallet then
// money:gems:60, the pass gives inventory. The loss of 1000 coins gives wallet alone, as a loss is
// not announced as money.
TEST_F(RewardManagerTest, GrantsEachRewardInOrderWithItsEvents) {
  log.Take();
  RewardManager::Reward({Stat(StatsCategory::expPoints, 250), Money(Currency::gems, 60),
                         Item("pass_02", 1), Money(Currency::coins, -1000)},
                        nullptr);
  EXPECT_EQ(log.Take(), (Events{"exp", "stats", "wallet", "money:gems:60", "inventory", "wallet"}));
  EXPECT_EQ(local->Stats->ExpPoints, 48250 + 250);
  EXPECT_EQ(local->Wallet->GetOwnedMoneyOfCurrency(Currency::gems), 340 + 60);
  EXPECT_EQ(local->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 125400 - 1000);
  EXPECT_TRUE(local->Inventory->OwnsAny("pass_02"));

  RewardManager::Reward(RewardsList{}, nullptr);
  EXPECT_TRUE(log.Take().empty());
}

// Both counters start at 200 and lose 500. Rank points stop at 0 but the play-now counter ends at
// -300, so a floor applied to every counter would break this test.
TEST_F(RewardManagerTest, CountersClampOnlyWhereTheyMust) {
  local->Stats->RankPoints = 200;
  local->Stats->PlayNowGames = 200;
  RewardManager::Reward(Stat(StatsCategory::rankPoints, -500), nullptr);
  RewardManager::Reward(Stat(StatsCategory::playNowGames, -500), nullptr);
  EXPECT_EQ(local->Stats->RankPoints, 0);
  EXPECT_EQ(local->Stats->PlayNowGames, -300);
  // A fractional amount changes a counter by its whole part; money keeps the fraction.
  auto fraction = Stat(StatsCategory::welcomeGames, 0);
  // Stat takes a whole number, so the fraction is written into the entity afterwards. Of 1.8 only
  // 1 is added, taking the count from 1 to 2.
  fraction->Entity->Amount = 1.8;
  RewardManager::Reward(fraction, nullptr);
  EXPECT_EQ(local->Stats->WelcomeGames, 2);
  RewardManager::Reward(Money(Currency::dollars, 0.25), nullptr);
  EXPECT_DOUBLE_EQ(local->Wallet->GetOwnedMoneyOfCurrency(Currency::dollars), 0.25);
}

TEST_F(RewardManagerTest, ACopyOfTheSignedInUserIsPaidIntoTheRealWallet) {
  auto copy = std::make_shared<User>(*local);
  // The copy gets an empty wallet of its own, so the two balances show which user was paid.
  copy->Wallet = std::make_shared<Wallet>(BCGSData("{}"));
  RewardManager::Reward(Money(Currency::coins, 100), copy);
  EXPECT_EQ(local->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 125400 + 100);
  EXPECT_EQ(copy->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 0);

  auto stranger = std::make_shared<User>("p-100", "Sara", nullptr, 4, 2);
  log.Take();
  RewardManager::Reward(
      {Money(Currency::coins, 100), Item("pass_02", 1), Stat(StatsCategory::rankPoints, 5)},
      stranger);
  // No wallet and no inventory: only the statistics change.
  EXPECT_EQ(log.Take(), (Events{"stats"}));
  EXPECT_EQ(stranger->Stats->RankPoints, 5);
  EXPECT_EQ(local->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 125400 + 100);
}

TEST_F(RewardManagerTest, RewardsAreSharedSoALaterChangeIsGranted) {
  auto reward = Money(Currency::coins, 100);
  // The list holds the same pointer as reward, so doubling the amount through it makes the grant
  // 200, not 100.
  RewardsList shown{reward};
  // A display doubles what it shows before the grant.
  shown[0]->Entity->Amount *= 2;
  RewardManager::Reward(shown, nullptr);
  EXPECT_EQ(local->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 125400 + 200);
}

TEST_F(RewardManagerTest, UnusableRewardsChangeNothing) {
  log.Take();
  RewardManager::Reward({Money(Currency::none, 100),
                         std::make_shared<Reward>(std::shared_ptr<VirtualEntity>{}), nullptr},
                        nullptr);
  EXPECT_TRUE(log.Take().empty());
  EXPECT_TRUE(LogContains("This currency doesn't exist in the user's wallet"));

  // An amount of 0 creates no owned item, yet the inventory event is still raised.
  RewardManager::Reward(Item("ticket_02", 0), nullptr);
  EXPECT_FALSE(local->Inventory->GetOwnedItem("ticket_02"));
  EXPECT_EQ(log.Take(), (Events{"inventory"}));

  // With nobody signed in, a null user has nothing to fall back on, so granting and consuming both
  // end without an event.
  LocalUserLoader::User.reset();
  RewardManager::Reward(Money(Currency::coins, 100), nullptr);
  RewardManager::Consume(Money(Currency::coins, 100));
  EXPECT_TRUE(log.Take().empty());
}

TEST_F(RewardManagerTest, ConsumingTakesFromTheSignedInUser) {
  log.Take();
  // Gems go from 340 to 300 and the avatar from 4 to 1, while rank points end at their floor of 0.
  RewardManager::Consume({Money(Currency::gems, 40), Stat(StatsCategory::rankPoints, 2000),
                          Item("avatar_12", 3), Item("frame_06", 1)});
  EXPECT_EQ(local->Wallet->GetOwnedMoneyOfCurrency(Currency::gems), 300);
  EXPECT_EQ(local->Stats->RankPoints, 0);
  EXPECT_EQ(local->Inventory->GetOwnedQuantity("avatar_12"), 1);
  // The frame is not owned: nothing is raised for it.
  EXPECT_EQ(log.Take(), (Events{"wallet", "stats", "inventory"}));
  // Taking more than the balance leaves 0, not a debt.
  RewardManager::Consume(Money(Currency::coins, 1e9));
  EXPECT_EQ(local->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 0);
}

}  // namespace
