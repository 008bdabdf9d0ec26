/*
 * Checks how the player's counters are read from data, how an update limits them, and which events
 * it raises. Most tests work on a Statistics object of their own with no signed-in user, and read
 * the fixture's event log where the order of events matters.
 */
#include <gtest/gtest.h>

#include "account/statistics.h"
#include "account/user_model_test_support.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"

namespace {

using user_model_testing::LoaderEventLog;

class StatisticsTest : public testing_support::EngineTest {
 protected:
  LoaderEventLog log;
};

TEST_F(StatisticsTest, ReadsEveryCounterByItsKeyWithItsDefault) {
  Statistics empty{BCGSData("{}")};
  // The default is -1 because 0 is a real value here: the data below holds 0 and must read back as
  // 0.
  EXPECT_EQ(empty.LastTutCompleted, -1);
  EXPECT_EQ(empty.ExpPoints, 0);

  // Every value is different, so two counters read from each other's keys would both fail.
  Statistics stats{BCGSData(
      R"({"experiencePoints":48250,"rankPoints":1320,"currentLeagueIndex":3,"lastTutCompleted":0,
          "playNowGames":5,"leaguesGames":6,"welcomeGames":1,"stickersReceived":8,
          "generosityPoints":9,"cupGames":10,"cupWeeklyPoints":11,"cupMonthlyPoints":12,
          "cupKelvorPoints":13,"mgSoccerPoints":14,"mgSoccerGames":15,"quickPlayNowGames":2})")};
  EXPECT_EQ(stats.ExpPoints, 48250);
  EXPECT_EQ(stats.RankPoints, 1320);
  EXPECT_EQ(stats.CurrentLeagueRank(), Leagues::LeagueRankType::gold);
  EXPECT_EQ(stats.LastTutCompleted, 0);
  EXPECT_EQ(stats.PlayNowGames, 5);
  EXPECT_EQ(stats.LeaguesGames, 6);
  EXPECT_EQ(stats.WelcomeGames, 1);
  EXPECT_EQ(stats.StickersReceived, 8);
  EXPECT_EQ(stats.GenerosityPoints, 9);
  EXPECT_EQ(stats.CupGames, 10);
  EXPECT_EQ(stats.CupWeeklyPoints, 11);
  EXPECT_EQ(stats.CupMonthlyPoints, 12);
  EXPECT_EQ(stats.CupKelvorPoints, 13);
  EXPECT_EQ(stats.MGSoccerPoints, 14);
  EXPECT_EQ(stats.MGSoccerGames, 15);
  EXPECT_EQ(stats.QuickPlayNowGames, 2);

  // The converter's argument order differs from the table's (cup games before stickers).
  Statistics ordered(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
  // Each argument equals its position, so a counter's value names its place: 8 for cup games, 9
  // for stickers.
  EXPECT_EQ(ordered.CupGames, 8);
  EXPECT_EQ(ordered.StickersReceived, 9);
  EXPECT_EQ(ordered.QuickPlayNowGames, 16);
}

TEST_F(StatisticsTest, APresentValueThatIsNoNumberFailsTheSection) {
  EXPECT_THROW(Statistics(BCGSData(R"({"rankPoints":"many"})")), DataError);
  // A number, but above the 32-bit limit of 2,147,483,647, so it is refused and not wrapped or
  // cut.
  EXPECT_THROW(Statistics(BCGSData(R"({"rankPoints":3000000000})")), DataError);
}

TEST_F(StatisticsTest, UpdateStatByClampsOnlyRankAndCupPoints) {
  struct Case {
    StatsCategory category;
    int32_t start, amount, expected;
  };
  // 30 - 50 gives -20, which becomes 0 for rank and cup points but stays -20 for generosity.
  // 2147483600 + 100 would pass the upper limit by 53 and stops at it. The lowest value is written
  // as a subtraction because 2147483648 does not fit in an int.
  const Case cases[] = {
      {StatsCategory::rankPoints, 30, -50, 0},
      {StatsCategory::cupWeeklyPoints, 30, -50, 0},
      {StatsCategory::cupMonthlyPoints, 30, -50, 0},
      {StatsCategory::cupKelvorPoints, 30, -50, 0},
      {StatsCategory::generosityPoints, 30, -50, -20},
      {StatsCategory::playNowGames, 200, -500, -300},
      {StatsCategory::expPoints, 100, 10, 110},
      {StatsCategory::lastTutCompleted, -1, 1, 0},
      // No grant wraps a counter around.
      {StatsCategory::expPoints, 2147483600, 100, 2147483647},
      {StatsCategory::generosityPoints, -2147483600, -100, -2147483647 - 1},
  };
  for (const auto& c : cases) {
    Statistics stats;
    *stats.CounterOf(c.category) = c.start;
    // The start was written straight through the pointer from CounterOf, so only this call applies
    // the limits.
    stats.UpdateStatBy(c.category, c.amount);
    EXPECT_EQ(*stats.CounterOf(c.category), c.expected) << EnumToString(c.category);
  }
}

TEST_F(StatisticsTest, ExperienceRaisesItsEventBeforeTheStatsEvent) {
  Statistics stats;
  stats.UpdateStatBy(StatsCategory::expPoints, 10);
  // Experience raises both events from one update; other counters, as the next update shows, raise
  // only "stats".
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"exp", "stats"}));
  stats.UpdateStatBy(StatsCategory::welcomeGames, 1);
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"stats"}));
}

TEST_F(StatisticsTest, NoneChangesNothingButStillRaises) {
  Statistics stats;
  stats.UpdateStatBy(StatsCategory::none, 5);
  // 99 matches no category and is treated like none: no counter moves, and the event is still
  // raised.
  stats.UpdateStatBy(static_cast<StatsCategory>(99), 5);
  Statistics fresh;
  // Compared with a fresh object instead of with zero, because not every counter starts at 0.
  for (int c = 1; c <= 16; ++c)
    EXPECT_EQ(*stats.CounterOf(StatsCategory(c)), *fresh.CounterOf(StatsCategory(c)));
  EXPECT_EQ(log.Take(), (std::vector<std::string>{"stats", "stats"}));
}

}  // namespace
