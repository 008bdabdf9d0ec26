/*
 * Checks the league and leaderboard models with hand-built data: the rank ladder, energy that
 * refills with time, the recharge price, the days left in a period, the rows of a board and the
 * cache of boards. Energy is stored as a balance and the time of the last credit, and the current
 * state is worked out from those two and the clock. Board rows are reused by position when a new
 * answer arrives. Cached boards are marked through NeedsRefreshing when their data goes stale, and
 * logging out drops them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/data_error.h"
#include "engine/game_object.h"
#include "progression/leaderboards/leaderboard.h"
#include "progression/leaderboards/leaderboards_manager.h"
#include "progression/leagues/leagues_data.h"
#include "progression/leagues/leagues_manager.h"
#include "progression/leagues/leagues_menu.h"
#include "progression/reward.h"
#include "services/json.h"
#include "store/money_entity.h"
#include "support/engine_fixture.h"
#include "ui/widget.h"

namespace {

using Leaderboards::Leaderboard;
using Leaderboards::LeaderboardCategory;
using Leaderboards::LeaderboardRequests;
using Leaderboards::LeaderboardsManager;
using Leaderboards::LeaderboardUserEntity;
using Leaderboards::UserRankType;
using Leagues::EnergyData;
using Leagues::EnergySettingsDTO;
using Leagues::LeagueRankType;

class LeaguesModelTest : public testing_support::EngineTest {
 protected:
  // Balance, cap 5, one point per 60 s, recharges from 10 gems.
  static EnergyData Energy(int64_t balance, double secondsSinceCredit) {
    EnergyData data(EnergySettingsDTO(
        60, 5, Cost(MoneyEntity(Currency::gems, 10), CostType::original, std::nullopt), 5));
    data.CurrentEnergyBalance = balance;
    // The date is relative to the present, so a negative argument puts the last credit in the
    // future.
    data.LastCreditDate = DateTime::UtcNow() - TimeSpan::FromSeconds(secondsSinceCredit);
    return data;
  }
  // Builds one complete row of a server answer, which tests then spoil by changing or erasing
  // fields. The id doubles as the player's name.
  static Json Entry(const std::string& id, int rank, int score) {
    return Json{{"rank", rank},
                {"score", score},
                {"name", id},
                {"summaryFriendData", {{"playerId", id}, {"avatarIndex", 1}, {"frameIndex", 2}}}};
  }
};

TEST_F(LeaguesModelTest, TheLadderIsReadByRankNameWhateverTheKeysOrder) {
  // The ranks are listed out of order on purpose. After loading, each sits at the index equal to
  // its enum value, with silver at 2, gold at 3 and champions at 5.
  const Json leagues = Json::parse(R"({"ranks": {
      "champions": {"pointsFrom": 5000, "pointsTo": -1, "rankUpRewards": [], "resetRewards": []},
      "none": {"pointsFrom": 0, "pointsTo": 0, "rankUpRewards": [], "resetRewards": []},
      "gold": {"pointsFrom": 400, "pointsTo": 999, "rankUpRewards": [],
               "resetRewards": [{"type": "money", "currency": "coins", "amount": 400}]},
      "bronze": {"pointsFrom": 0, "pointsTo": 199, "rankUpRewards": [], "resetRewards": []},
      "diamond": {"pointsFrom": 1000, "pointsTo": 4999, "rankUpRewards": [], "resetRewards": []},
      "silver": {"pointsFrom": 200, "pointsTo": 399, "rankUpRewards": [], "resetRewards": []}}})");
  const Leagues::LeaguesData data(leagues);
  ASSERT_EQ(data.Ranks.size(), 6u);
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<size_t>(data.Ranks[i].RankType), i);
  EXPECT_EQ(data.Ranks[2].RankPointsRange.start, 200);
  // The length is pointsTo minus pointsFrom, 399 - 200 = 199, so end() is the last score inside
  // the rank and gold starts one above it, at 400.
  EXPECT_EQ(data.Ranks[2].RankPointsRange.length, 199);
  EXPECT_EQ(data.Ranks[2].RankPointsRange.end(), 399);
  EXPECT_EQ(data.Ranks[3].ResetRewards.size(), 1u);
  // The open-ended top rank keeps its pointsTo of -1 as a negative end, so a plain comparison of
  // points with end() would put nobody in it.
  EXPECT_LT(data.Ranks[5].RankPointsRange.end(), 0);

  Json broken = leagues;
  // A missing limit is an error and does not fall back to a default.
  broken["ranks"]["gold"].erase("pointsTo");
  EXPECT_THROW(Leagues::LeaguesData{broken}, DataError);
  broken = leagues;
  // Swapping gold for an unknown name leaves six entries, so counting them would not notice; the
  // names themselves have to be checked.
  broken["ranks"].erase("gold");
  broken["ranks"]["other"] = leagues["ranks"]["gold"];
  EXPECT_THROW(Leagues::LeaguesData{broken}, DataError);
}

TEST_F(LeaguesModelTest, EnergyRegeneratesAsTheServerDoes) {
  struct Case {
    int64_t balance;
    double elapsed;
    int64_t balanceAfter;
    double creditAgo;  // LastCreditDate after, seconds before now
  };
  // Whole periods of 60 s are credited and the rest is carried. With 130 s gone, a balance of 1
  // gains two points and the credit date moves forward 120 s, to 10 s ago. With 400 s gone, a
  // balance of 3 would gain six points, so it stops at the cap of 5 and the date becomes the
  // present.
  const Case cases[] = {
      {5, 400, 5, 400},  // at the cap nothing changes
      {3, 400, 5, 0},    // past the cap: full, the partial period dropped
      {3, 130, 5, 10},   // landing on the cap carries the partial period
      {1, 130, 3, 10},  {1, 59, 1, 59},
      {1, -30, 1, -30},  // a credit time ahead of the clock stays where it is
  };
  for (const Case& c : cases) {
    EnergyData data = Energy(c.balance, c.elapsed);
    data.UpdateEnergyParallelToServer();
    EXPECT_EQ(data.CurrentEnergyBalance, c.balanceAfter) << c.balance << " " << c.elapsed;
    // The remaining time is compared with a tolerance of 2 ms, since the clock is read again here.
    EXPECT_NEAR((DateTime::UtcNow() - data.LastCreditDate).TotalSeconds(), c.creditAgo, 0.002)
        << c.balance << " " << c.elapsed;
  }
  EXPECT_EQ(Energy(5, 10).CalcSpanTillNextEnergyCharge().TotalSeconds(), 0);
  // 60 s less the 10 s already waited. This calculation does not credit anything itself, so a
  // point that is overdue, as in the next check, gives a span below zero instead of being clamped.
  EXPECT_NEAR(Energy(2, 10).CalcSpanTillNextEnergyCharge().TotalSeconds(), 50, 0.002);
  EXPECT_LT(Energy(2, 70).CalcSpanTillNextEnergyCharge().TotalSeconds(), 0);
}

TEST_F(LeaguesModelTest, TheEnergyWidgetCountsANewPointExactlyWhenItIsDue) {
  auto* manager =
      engine::GameObject::Create("LeaguesManager")->AddComponent<Leagues::LeaguesManager>();
  // The manager and the widget are given the same energy object, so a point credited on it is seen
  // by both.
  manager->EnergyData = std::make_shared<EnergyData>(Energy(2, 0));
  auto* object = engine::GameObject::Create("Energy");
  auto* widget = object->AddComponent<Leagues::UI::UI_Energy>();
  widget->l_currentEnergy =
      engine::GameObject::Create("Current", &object->transform())->AddComponent<ui::Label>();
  widget->l_maxEnergy =
      engine::GameObject::Create("Max", &object->transform())->AddComponent<ui::Label>();
  Frames(1);
  widget->UpdateData(manager->EnergyData);
  EXPECT_EQ(widget->l_currentEnergy->text, "2");
  EXPECT_EQ(widget->l_maxEnergy->text, "/5");
  // At 59.5 s the first point is still due; the next step brings the total to 60.1 s, just past
  // the period.
  Advance(59.5);
  EXPECT_EQ(widget->l_currentEnergy->text, "2");
  Advance(0.6);
  EXPECT_EQ(widget->l_currentEnergy->text, "3");
  // Now 240.1 s have passed in all, enough for four points, but 2 + 4 is cut to the cap of 5.
  Advance(180);
  EXPECT_EQ(widget->l_currentEnergy->text, "5");
}

TEST_F(LeaguesModelTest, TheRechargePriceDoublesWithTheCursorAndIsTruncated) {
  EnergyData data = Energy(0, 0);
  EXPECT_EQ(data.CalcRechargeCost().Money.Amount, 10);
  EXPECT_EQ(data.CalcRechargeCost().Money.Currency, Currency::gems);
  // The price is the starting cost times two to the power of the cursor: 10 * 8 = 80.
  data.RechargeCursor = 3;
  EXPECT_EQ(data.CalcRechargeCost().Money.Amount, 80);
  // A fractional start shows when the cut happens. With cursor 0, 1.5 becomes 1; with cursor 1 it
  // is doubled to 3 first, while cutting before doubling would give 2.
  data.EnergySettings.StartingRechargeCost.Money.Amount = 1.5;
  data.RechargeCursor = 0;
  EXPECT_EQ(data.CalcRechargeCost().Money.Amount, 1);
  data.RechargeCursor = 1;
  EXPECT_EQ(data.CalcRechargeCost().Money.Amount, 3);
}

TEST_F(LeaguesModelTest, TheLeaguePeriodEndsAtTheStartOfEachMonthInUtc) {
  // Only whole days count, so the six hours left on the last evening give 0. The first of March
  // has 31 days to go until April, and the December case crosses into the next year.
  EXPECT_EQ(Leagues::UI::LeaguesMenu::DaysLeftInPeriod(DateTime(2026, 1, 31, 18)), 0);
  EXPECT_EQ(Leagues::UI::LeaguesMenu::DaysLeftInPeriod(DateTime(2026, 3, 1)), 31);
  EXPECT_EQ(Leagues::UI::LeaguesMenu::DaysLeftInPeriod(DateTime(2026, 12, 15)), 17);
}

TEST_F(LeaguesModelTest, RowsAreMedalsOnlyWithPointsAndTheBoardKnowsTheLocalUsersPlace) {
  Leaderboard board("lb_x", "me", LeaderboardCategory::highestExpPoints, LeagueRankType::none);
  // Without points even second place earns no medal; with points, the medal follows the rank.
  EXPECT_EQ(LeaderboardUserEntity(&board, 2, 0).RankType(), UserRankType::normal);
  EXPECT_EQ(LeaderboardUserEntity(&board, 2, 15).RankType(), UserRankType::silver);
  EXPECT_EQ(LeaderboardUserEntity(&board, 1, 15).RankType(), UserRankType::gold);
  EXPECT_EQ(LeaderboardUserEntity(&board, 4, 15).RankType(), UserRankType::normal);

  for (int i = 0; i < 4; ++i) {
    // An index past the end adds a row at the end, so these four calls fill positions 0 to 3,
    // which the next line then uses to attach the users.
    board.AddOrUpdateUserEntityAtIndex(10, i + 1, 100 - i);
    board.UpdateUserAtIndex(size_t(i), std::make_shared<User>("u" + std::to_string(i)));
  }
  ASSERT_EQ(board.UserEntites.size(), 4u);     // appended, not placed at index 10
  EXPECT_TRUE(board.LocalPlayerIsFromTop3());  // no row of the local user
  // The local user's row is found by comparing user IDs with the board's "me". It is now the
  // fourth row, so outside the top three.
  board.UserEntites[3]->User->ID = "me";
  EXPECT_FALSE(board.LocalPlayerIsFromTop3());
  EXPECT_TRUE(board.UserEntites[3]->IsLocalPlayer());
  // Two rows now match, at positions 2 and 3, and the first one decides.
  board.UserEntites[2]->User->ID = "me";
  EXPECT_TRUE(board.LocalPlayerIsFromTop3());
  // The argument is the number of rows to keep from the front: 4 changes nothing here and 0
  // empties the board.
  board.ClearExtraEntities(4);
  EXPECT_EQ(board.UserEntites.size(), 4u);
  board.ClearExtraEntities(0);
  EXPECT_TRUE(board.IsEmpty());
}

TEST_F(LeaguesModelTest, AnAnswerFillsRowsByPositionSkippingUsersWithoutPointsOrSummary) {
  Leaderboard board("lb_x", "me", LeaderboardCategory::highestExpPoints, LeagueRankType::none);
  Json players = Json::array();
  for (int i = 0; i < 20; ++i) players.push_back(Entry("p" + std::to_string(i), i + 1, 100 - i));
  LeaderboardRequests::UpdateLeaderboardUserEntites(board, players);
  ASSERT_EQ(board.UserEntites.size(), 20u);
  // Kept to check later that the second answer refills this same row object.
  const auto firstRow = board.UserEntites[0];

  Json answer = Json::array();
  for (int i = 0; i < 12; ++i) answer.push_back(Entry("q" + std::to_string(i), i + 1, 50 - i));
  // The entries q4 and q7 lose their points and q9 its summary, so 12 entries leave 9 rows and the
  // 20 old rows shrink to that number.
  answer[4]["score"] = 0;
  answer[7]["score"] = 0;
  answer[9].erase("summaryFriendData");
  LeaderboardRequests::UpdateLeaderboardUserEntites(board, answer);
  ASSERT_EQ(board.UserEntites.size(), 9u);
  EXPECT_EQ(board.UserEntites[0], firstRow);  // the row object is kept, its content new
  EXPECT_EQ(board.UserEntites[0]->User->ID, "q0");
  // Skipping q4 moves q5 up to position 4, but its rank stays 6 as the server sent it; ranks are
  // not renumbered.
  EXPECT_EQ(board.UserEntites[4]->User->ID, "q5");
  EXPECT_EQ(board.UserEntites[4]->Rank, 6);
  EXPECT_EQ(board.UserEntites[8]->User->ID, "q11");

  std::vector<std::shared_ptr<LeaderboardUserEntity>> top;
  // The overload for a plain list drops nothing. A missing rank becomes the position plus one, a
  // missing score becomes 0, and the rows belong to no board.
  LeaderboardRequests::UpdateLeaderboardUserEntites(
      top, Json::parse(R"([{"score": 9}, {"rank": 7}, {}])"));
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0]->Rank, 1);
  EXPECT_EQ(top[0]->ScorePoints, 9);
  EXPECT_EQ(top[1]->Rank, 7);
  EXPECT_EQ(top[1]->ScorePoints, 0);
  EXPECT_EQ(top[2]->Rank, 3);
  EXPECT_EQ(top[2]->Leaderboard, nullptr);
}

TEST_F(LeaguesModelTest, TheCacheKeepsOneBoardPerCategoryAndRankUntilLogOut) {
  auto* manager =
      engine::GameObject::Create("LeaderboardsManager")->AddComponent<LeaderboardsManager>();
  // The rank none adds no suffix to the ID, while any real rank, as in the next check, is
  // appended.
  EXPECT_EQ(LeaderboardsManager::CreateLeaderboardID(LeaderboardCategory::highestExpPoints,
                                                     LeagueRankType::none),
            "lb_highestExpPoints");
  EXPECT_EQ(LeaderboardsManager::CreateLeaderboardID(LeaderboardCategory::highestRankPoints,
                                                     LeagueRankType::gold),
            "lb_highestRankPoints_gold");
  auto gold = manager->CheckAndGetCahcedLeaderboard("me", LeaderboardCategory::highestRankPoints,
                                                    LeagueRankType::gold, -1);
  // Only category and rank form the key, so another player ID and version return the board made
  // first, with its own values untouched.
  auto again = manager->CheckAndGetCahcedLeaderboard(
      "other", LeaderboardCategory::highestRankPoints, LeagueRankType::gold, 3);
  EXPECT_EQ(gold, again);
  EXPECT_EQ(gold->Version, -1);
  EXPECT_EQ(gold->LocalPlayerID, "me");
  EXPECT_TRUE(gold->NeedsRefreshing);
  auto exp = manager->CheckAndGetCahcedLeaderboard("me", LeaderboardCategory::highestExpPoints,
                                                   LeagueRankType::none, -1);
  // Both flags are cleared first, so that the update below can be seen to mark just the board of
  // its own category.
  gold->NeedsRefreshing = exp->NeedsRefreshing = false;
  manager->OnLeaderboardUpdated.Invoke(LeaderboardCategory::highestExpPoints);
  EXPECT_TRUE(exp->NeedsRefreshing);
  EXPECT_FALSE(gold->NeedsRefreshing);
  // This marks the cached boards whatever their category.
  manager->MarkLBsCacheAsOutdated();
  EXPECT_TRUE(gold->NeedsRefreshing);

  LocalUserLoader::OnLogOut.Invoke();
  // The lookup by Cached reports a missing board as null and does not create one.
  EXPECT_EQ(manager->Cached(LeaderboardCategory::highestRankPoints, LeagueRankType::gold), nullptr);
}

}  // namespace
