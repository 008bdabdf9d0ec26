/*
 * Checks how experience turns into levels and how new levels turn into coins and gems, with a fake
 * back end serving the rewards. GainExp goes through RewardManager, which raises the user's level
 * and fires OnPlayerLeveledUp for each level passed. Payment waits for OpenHome, when the manager
 * compares the user's level with its latestLevel, reads the level metadata if it has none cached,
 * pays the difference and opens the popup. The payment tests therefore follow one order: announce
 * the sign-in, set level and experience by hand, open the home screen once to record the baseline,
 * then gain experience.
 */
#include "progression/experience/experience_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/user_model_test_support.h"
#include "account/wallet.h"
#include "app/templates/templates.h"
#include "engine/scene_manager.h"
#include "foundation/general_events_holder.h"
#include "foundation/level_up_popup.h"
#include "foundation/popups_manager.h"
#include "foundation/ui_root.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "progression/stats_entity.h"
#include "services/locator.h"
#include "store/money_entity.h"
#include "support/fake_braincloud.h"
#include "support/fake_content_store.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;
using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;

// Each total is the smallest experience that reaches its level, so 87 is still level 5 and 88 is
// level 6. A negative level costs nothing, like level 0.
TEST(ExperienceLevels, TheFormulaGivesExactTotalsAtTheBoundaries) {
  const std::vector<std::pair<int, int>> cases = {
      {-3, 0},    {0, 0},      {1, 6},      {2, 13},     {3, 24},      {4, 39},   {5, 60},
      {6, 88},    {7, 123},    {8, 168},    {9, 223},    {10, 290},    {15, 840}, {20, 1860},
      {30, 5910}, {40, 13640}, {50, 26250}, {60, 44940}, {100, 204500}};
  for (const auto& [level, exp] : cases)
    EXPECT_EQ(ExperienceManager::ExpNeededForLevel(level), exp) << "level " << level;
}

// The manager with the program's own level-up popup, against a fake back end that holds the
// levels metadata: level 8 pays 100 coins, level 9 200 coins and 5 gems, level 10 50 coins.
class ExperienceTest : public user_model_testing::UserModelTest {
 protected:
  void SetUp() override {
    fake = FakeBrainCloud::Create(engine());
    bc = fake->Install(engine());
    std::string levels = R"({"xp_levels":[)";
    for (int level = 1; level <= 12; ++level) {
      // Levels without a reward keep an empty currency object, so the list has one entry for each
      // level from 1 to 12 and the entry for a level sits at index level - 1.
      std::string currency = "{}";
      if (level == 8) currency = R"({"coins":100})";
      if (level == 9) currency = R"({"coins":200,"gems":5,"sparkles":7})";
      if (level == 10) currency = R"({"coins":50})";
      levels += (level > 1 ? "," : "") + std::string(R"({"level":)") + std::to_string(level) +
                R"(,"reward":{"currency":)" + currency + "}}";
    }
    levels += "]}";
    fake->Respond("gamification", "READ_XP_LEVELS", BrainCloudAnswer::Ok(levels));
    store = std::make_shared<testing_support::FakeContentStore>();
    services::Locator::Set<services::IContentStore>(store);
    app::templates::RegisterAll();
    engine::SceneManager::RegisterScene(
        "MenuScene", 3, [] { GameObject::Create("UI Root")->AddComponent<UIRoot>(); });
    engine::SceneManager::LoadScene("MenuScene");
    user = SignInFixtureUser();
    Build([&] {
      events = GameObject::Create("Events")->AddComponent<GeneralEventsHolder>();
      popups = GameObject::Create("PopupsManager")->AddComponent<PopupsManager>();
      PopupsManager::PopupUIData data;
      data.Type = PopupType::LevelUp;
      data._popupAssetRef = services::AssetReference(app::templates::PopupKey(PopupType::LevelUp));
      popups->_popupsUIData.push_back(data);
      manager = GameObject::Create("ExperienceManager")->AddComponent<ExperienceManager>();
    });
    Frames(1);
    // Records the levels in the order they are raised. The address comparison checks that the
    // event hands over the user's own money map and not a copy.
    manager->OnPlayerLeveledUp.AddListener(
        [this](int32_t level, const CurrencyMoneyMap& wallet) {
          levelsRaised.push_back(level);
          EXPECT_EQ(&wallet, &user->Wallet->OwnedMoney);
        },
        "test");
  }
  // These events are static and outlive the fixture, so listeners left on them would carry over
  // into the next test.
  void TearDown() override {
    LocalUserLoader::OnExpUpdated.RemoveAllListeners();
    LocalUserLoader::OnAuthenticated.RemoveAllListeners();
  }
  // Goes through the reward path instead of writing ExpPoints, because a direct write would not
  // raise levels or events. The tests write the fields directly only to set a starting point.
  void GainExp(int amount) {
    RewardManager::Reward(std::make_shared<Reward>(
                              std::make_shared<StatsEntity>(StatsCategory::expPoints, amount, 0)),
                          nullptr);
  }
  // Leaves four frames after the event for the metadata answer and the popup before a test looks
  // at the result.
  void OpenHome() {
    events->OnHomeMenuOpened.Invoke();
    Frames(4);
  }
  // Gives null while the popup has no data or has not been created, so callers that expect no
  // popup test the pointer before reading IsOpen.
  LevelUpPopup* Popup() {
    auto* data = popups->DataOf(PopupType::LevelUp);
    return data ? dynamic_cast<LevelUpPopup*>(data->_popup.get()) : nullptr;
  }
  double Coins() const { return user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins); }
  double Gems() const { return user->Wallet->GetOwnedMoneyOfCurrency(Currency::gems); }
  // Counts the requests that reached the back end, which is how the tests tell a cached answer
  // from a new read.
  int MetadataReads() const {
    int n = 0;
    for (const auto& call : fake->Calls())
      n += call.service == "gamification" && call.operation == "READ_XP_LEVELS";
    return n;
  }

  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> bc;
  std::shared_ptr<testing_support::FakeContentStore> store;
  std::shared_ptr<User> user;
  GeneralEventsHolder* events = nullptr;
  PopupsManager* popups = nullptr;
  ExperienceManager* manager = nullptr;
  std::vector<int32_t> levelsRaised;
};

TEST_F(ExperienceTest, ExperienceRaisesOneEventPerLevelGainedAndNeverLowersTheLevel) {
  // The starting values agree with the formula: 20 lies between 13 for level 2 and 24 for level 3.
  user->Level = 2;
  user->Stats->ExpPoints = 20;
  GainExp(50);  // 70: levels 3, 4 and 5 (60 <= 70 < 88)
  EXPECT_EQ(levelsRaised, (std::vector<int32_t>{3, 4, 5}));
  EXPECT_EQ(user->Level, 5);
  GainExp(17);  // 87, still below 88
  EXPECT_EQ(levelsRaised.size(), 3u);
  GainExp(1);  // exactly 88
  EXPECT_EQ(user->Level, 6);
  // A level the server already gave is kept when experience reads lower.
  user->Level = 20;
  // Experience becomes 89, which the formula puts at level 6, far below the 20 set by hand.
  GainExp(1);
  EXPECT_EQ(user->Level, 20);
}

TEST_F(ExperienceTest, TheLevelsGainedBetweenTwoHomeScreensPayOnceInOnePopup) {
  // Announces a new sign-in, which makes the next home screen a baseline and not a payday.
  LocalUserLoader::OnAuthenticated.Invoke();
  user->Level = 7;
  user->Stats->ExpPoints = 130;
  OpenHome();  // the first opening after sign-in only records level 7
  EXPECT_EQ(manager->latestLevel, 7);
  EXPECT_EQ(MetadataReads(), 0);
  EXPECT_FALSE(Popup() && Popup()->IsOpen);

  // The fixture user may already own money, so the payments are checked as differences from these
  // balances.
  const double coins = Coins(), gems = Gems();
  GainExp(100);  // 230: levels 8 and 9
  EXPECT_EQ(user->Level, 9);
  OpenHome();
  ASSERT_TRUE(Popup());
  EXPECT_TRUE(Popup()->IsOpen);
  // The l_newLevel label carries the level before the gain, and l_newLevelShadow the level
  // reached.
  EXPECT_EQ(Popup()->l_newLevel->text, "7");
  EXPECT_EQ(Popup()->l_newLevelShadow->text, "9");
  // Coins of both levels summed, first; then the gems; a currency the client does not know
  // is left out.
  ASSERT_EQ(Popup()->_rewards.size(), 2u);
  EXPECT_EQ(Popup()->_rewards[0]->Entity->ID, "coins");
  // Level 8 pays 100 coins and level 9 pays 200; the 5 gems come from level 9 alone.
  EXPECT_DOUBLE_EQ(Popup()->_rewards[0]->Entity->Amount, 300);
  EXPECT_EQ(Popup()->_rewards[1]->Entity->ID, "gems");
  EXPECT_DOUBLE_EQ(Popup()->_rewards[1]->Entity->Amount, 5);
  EXPECT_DOUBLE_EQ(Coins(), coins + 300);
  EXPECT_DOUBLE_EQ(Gems(), gems + 5);
  EXPECT_EQ(manager->latestLevel, 9);

  // Granted once: the next openings pay nothing more.
  OpenHome();
  OpenHome();
  EXPECT_DOUBLE_EQ(Coins(), coins + 300);
  // One more level later pays from the cache, without reading the metadata again.
  GainExp(60);  // 290: level 10
  OpenHome();
  // The 300 coins paid before plus 50 for level 10. Levels 8 and 9 are not counted again, since
  // latestLevel had moved to 9.
  EXPECT_DOUBLE_EQ(Coins(), coins + 350);
  EXPECT_EQ(MetadataReads(), 1);
}

TEST_F(ExperienceTest, AFailedMetadataReadPaysNothingAndIsTriedAgainAtTheNextHomeScreen) {
  // Replaces the good answer given in SetUp for the same service and operation.
  fake->Respond("gamification", "READ_XP_LEVELS", BrainCloudAnswer::Fail(500, 40600, "down"));
  LocalUserLoader::OnAuthenticated.Invoke();
  user->Level = 7;
  user->Stats->ExpPoints = 130;
  OpenHome();
  const double coins = Coins();
  GainExp(30);  // 160 < 168: still 7
  GainExp(10);  // 170: level 8
  OpenHome();
  EXPECT_DOUBLE_EQ(Coins(), coins);
  EXPECT_FALSE(Popup() && Popup()->IsOpen);
  // Keeping latestLevel at 7 is what makes the retry possible: had it moved to 8, the reward for
  // level 8 would be lost.
  EXPECT_EQ(manager->latestLevel, 7);
  // These entries carry no level number, so the reward is found by position: seven empty entries,
  // then the eighth pays level 8. An entry without a reward is accepted.
  fake->Respond("gamification", "READ_XP_LEVELS",
                BrainCloudAnswer::Ok(R"({"xp_levels":[{},{},{},{},{},{},{},
                                      {"reward":{"currency":{"coins":100}}}]})"));
  OpenHome();
  EXPECT_DOUBLE_EQ(Coins(), coins + 100);
  // One failed read and one good one, so a failure is not cached as an answer.
  EXPECT_EQ(MetadataReads(), 2);
}

}  // namespace
