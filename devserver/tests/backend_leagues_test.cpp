/*
 * Checks league energy, promotion, leaderboards, profile visibility and the monthly reset against
 * a running server. Clients act through scripts as the game would, while Spend and AddRankPoints
 * reach the backend directly for what a lobby or a finished match does. Both sides work on the
 * same accounts, so a change made directly is read back through the load scripts. Time moves only
 * by Advance, which makes regeneration and month ends exact.
 */
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "cloud/failure.h"
#include "cloud/leagues.h"
#include "cloud/user_data.h"

namespace devtest {
namespace {

constexpr int64_t kPeriodMs = 600 * 1000;  // the seed's seconds per energy point

class LeaguesServerTest : public ServerTest {
 protected:
  // The tests below close the leagues and set the energy through scripts under root/testing, so
  // the backend is started with its testing option on.
  bool WithTestingScripts() const override { return true; }

  static Json Response(const Json& answer) { return answer["data"]["response"]; }
  static Json Energy(BcClient& c) {
    return Response(c.RunScript("root/events/leagues/leagues_loadEnergy"))["energy"];
  }
  static Json Stats(BcClient& c) {
    return Response(c.RunScript("root/events/user/user_load"))["userData"]["stats"];
  }
  // A missing balance reads as -1, so it cannot be mistaken for an empty wallet.
  static int64_t Balance(BcClient& c, const char* currency) {
    return Response(c.RunScript("root/events/user/user_load"))["userData"]["wallet"][currency]
        .value("balance", int64_t{-1});
  }
  // What the lobby does when a league search starts; the failure's reason, 0 on success.
  int Spend(const std::string& profile) {
    // The Failure is caught inside the lambda and turned into its code, so a refusal comes back as
    // a plain value that the tests can compare.
    return server().Call([&] {
      try {
        server().backend().leagues().SpendEnergy(profile);
        return 0;
      } catch (const devserver::cloud::Failure& f) {
        return f.reason_code;
      }
    });
  }
  // Rank points as a league match pays them, then the promotion check it runs.
  void AddRankPoints(const std::string& profile, int64_t points) {
    // The points go in first, since the check has to see the new total. Both steps run within one
    // Call.
    server().Call([&] {
      server().backend().users().AddStat(profile, "rankPoints", points);
      server().backend().leagues().CheckPromotion(profile);
      return 0;
    });
  }
};

TEST_F(LeaguesServerTest, EnergyIsSpentRegeneratesByTheClockAndIsRefusedWhenGone) {
  BcClient c = NewUser("anon-energy");
  Json energy = Energy(c);
  EXPECT_EQ(energy["currentEnergy"], 5);
  EXPECT_EQ(energy["settings"]["maxEnergy"], 5);
  EXPECT_EQ(energy["settings"]["secondsCostPerEnergy"], 600);

  // Leaves 2 of 5. The clock has not moved, so the credit period starts at kStartMs.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Spend(c.profile_id), 0);
  // At the cap no period ran; from the first spend on they do. 1 period and 130 s later one
  // point came back and the 130 s carry over.
  Advance(kPeriodMs + 130'000);
  // 730 s have passed: one full period of 600 s takes the energy from 2 to 3. The credit date
  // moves by that one period and not to the present, which is what keeps the other 130 s.
  energy = Energy(c);
  EXPECT_EQ(energy["currentEnergy"], 3);
  EXPECT_EQ(energy["lastCreditDate"], kStartMs + kPeriodMs);
  // Far more than the cap needs: full, and the partial period is dropped.
  Advance(10 * kPeriodMs);
  // Ten more periods would give 13, but the cap holds it at 5.
  energy = Energy(c);
  EXPECT_EQ(energy["currentEnergy"], 5);

  // No time passes during these spends, so nothing grows back and the sixth one finds 0.
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Spend(c.profile_id), 0);
  EXPECT_EQ(Spend(c.profile_id), devserver::cloud::kNoEnergy);
  EXPECT_EQ(Energy(c)["currentEnergy"], 0);
  // The wallet shows energy as a currency too, and the two figures must agree.
  EXPECT_EQ(Balance(c, "energy"), 0);
}

TEST_F(LeaguesServerTest, ARechargeCostsTheDoublingPriceAndChangesNothingWhenUnaffordable) {
  BcClient c = NewUser("anon-recharge");
  for (int i = 0; i < 5; ++i) ASSERT_EQ(Spend(c.profile_id), 0);
  ASSERT_EQ(Balance(c, "gems"), 20);
  // The first recharge costs 10 gems, 20 down to 10, fills the energy from 0 to 5 and moves the
  // cursor to 1, which sets the next price.
  const Json first = Response(c.RunScript("root/events/leagues/leagues_rechargeEnergy"));
  EXPECT_EQ(first["energy"]["currentEnergy"], 5);
  EXPECT_EQ(first["energy"]["rechargeCursor"], 1);
  EXPECT_EQ(first["paid"]["currency"], "gems");
  EXPECT_EQ(first["paid"]["balance"], 10);
  // The next costs 20: more than the 10 left.
  const Json second = c.RunScript("root/events/leagues/leagues_rechargeEnergy");
  EXPECT_EQ(second.value("reason_code", 0), devserver::cloud::reason::kInsufficientFunds);
  EXPECT_EQ(Balance(c, "gems"), 10);
  // A refused recharge must not move the cursor, or the price would rise without anything having
  // been bought.
  EXPECT_EQ(Energy(c)["rechargeCursor"], 1);
  EXPECT_EQ(Energy(c)["currentEnergy"], 5);
}

TEST_F(LeaguesServerTest, RankPointsThatReachTheNextRankPromoteOnceWithItsRewards) {
  BcClient c = NewUser("anon-promote");
  // Taken before any points are added, so the later checks measure only what the promotion paid.
  const int64_t coins = Balance(c, "coins");
  // 400 points are not enough to leave league 1. The next 700 make 1100, which reaches league 2.
  AddRankPoints(c.profile_id, 400);
  EXPECT_EQ(Stats(c)["currentLeagueIndex"], 1);
  AddRankPoints(c.profile_id, 700);
  EXPECT_EQ(Stats(c)["currentLeagueIndex"], 2);
  EXPECT_EQ(Balance(c, "coins"), coins + 1000);
  EXPECT_NE(AllLog().find("promoted from bronze to silver"), std::string::npos);
  // With the silver league frame, which the user may then wear.
  const Json worn = c.RunScript("root/events/user/user_equipItem",
                                {{"equipCategory", "frame"}, {"equipIndex", 2}});
  EXPECT_EQ(worn.value("status", 0), 200) << worn.dump();
  // At 1200 the user is still in league 2. The check runs again but must not pay the 1000 coins a
  // second time.
  AddRankPoints(c.profile_id, 100);
  EXPECT_EQ(Stats(c)["currentLeagueIndex"], 2);
  EXPECT_EQ(Balance(c, "coins"), coins + 1000);
}

TEST_F(LeaguesServerTest, BoardsRankUsersWithPointsPerLeagueAndTellTheMonthsEnd) {
  BcClient a = NewUser("anon-lb-a");
  BcClient b = NewUser("anon-lb-b");
  BcClient zero = NewUser("anon-lb-zero");
  BcClient silver = NewUser("anon-lb-silver");
  // Two users stay in bronze with 30 and 50 points, one reaches silver with 1200, and the fourth
  // keeps none.
  AddRankPoints(a.profile_id, 30);
  AddRankPoints(b.profile_id, 50);
  AddRankPoints(silver.profile_id, 1200);

  // Only two of the four belong here: the user without points is left out, and the silver one is
  // on another league's board. The higher score comes first, so b with 50 has rank 1.
  const Json bronze =
      Response(a.RunScript("root/events/leaderboards/leaderboard_load",
                           {{"leaderboardId", "lb_highestRankPoints_bronze"}, {"version", -1}}));
  ASSERT_EQ(bronze["players"].size(), 2u) << bronze.dump();
  EXPECT_EQ(bronze["players"][0]["summaryFriendData"]["playerId"], b.profile_id);
  EXPECT_EQ(bronze["players"][0]["rank"], 1);
  EXPECT_EQ(bronze["players"][0]["score"], 50);
  EXPECT_EQ(bronze["players"][1]["summaryFriendData"]["playerId"], a.profile_id);
  // 2026-01-01 00:00 to 2026-02-01 00:00.
  EXPECT_EQ(bronze["timeTillReset"], int64_t{31} * 24 * 3600 * 1000);

  // This board spans the leagues, so the silver user's 1200 points lead.
  const Json top = Response(a.RunScript("root/events/leaderboards/leaderboard_loadLeaguesTop3"));
  ASSERT_EQ(top["players"].size(), 3u);
  EXPECT_EQ(top["players"][0]["summaryFriendData"]["playerId"], silver.profile_id);

  // The id must be matched as a whole. The third has the right shape but a statistic that is not
  // accepted, and the last begins like a valid id and goes on with SQL text.
  for (const char* id : {"lb_nothing", "highestRankPoints", "lb_highestExpPoints_gold",
                         "lb_highestRankPoints'; DROP TABLE user_sections; --"})
    EXPECT_EQ(a.RunScript("root/events/leaderboards/leaderboard_load", {{"leaderboardId", id}})
                  .value("reason_code", 0),
              devserver::cloud::reason::kMalformed)
        << id;
}

TEST_F(LeaguesServerTest, TheCanPlayCheckAndTheLeagueSearchFollowWhetherLeaguesAreOpen) {
  BcClient c = NewUser("anon-canplay");
  const char* kCheck = "root/events/leaderboards/leaderboard_checkCanPlayLeagues";
  EXPECT_EQ(Response(c.RunScript(kCheck))["canPlay"], true);
  // From here the check answers no. Spend does not rely on that answer: it looks at the open state
  // itself.
  c.RunScript("root/testing/leagues_setOpen", {{"open", false}});
  EXPECT_EQ(Response(c.RunScript(kCheck))["canPlay"], false);
  // Closed: the search is refused whatever the phone was told, and no energy is taken.
  EXPECT_EQ(Spend(c.profile_id), devserver::cloud::kLeaguesClosed);
  EXPECT_EQ(Energy(c)["currentEnergy"], 5);
  // Closing just after a check: that check said open, the search is still refused.
  c.RunScript("root/testing/leagues_setOpen", {{"open", false}, {"checksStillOpen", 1}});
  EXPECT_EQ(Response(c.RunScript(kCheck))["canPlay"], true);
  EXPECT_EQ(Spend(c.profile_id), devserver::cloud::kLeaguesClosed);
  EXPECT_EQ(Response(c.RunScript(kCheck))["canPlay"], false);
  // Closed without energy: the closure is the reason given.
  c.RunScript("root/testing/leagues_setEnergy", {{"energy", 0}});
  EXPECT_EQ(Spend(c.profile_id), devserver::cloud::kLeaguesClosed);
  c.RunScript("root/testing/leagues_setOpen", {{"open", true}});
  EXPECT_EQ(Spend(c.profile_id), devserver::cloud::kNoEnergy);
  c.RunScript("root/testing/leagues_setEnergy", {{"energy", 1}});
  EXPECT_EQ(Spend(c.profile_id), 0);
}

TEST_F(LeaguesServerTest, AnotherUsersProfileLeavesOutWhatOnlyItsOwnerMaySee) {
  BcClient me = NewUser("anon-profile-me");
  BcClient other = NewUser("anon-profile-other");
  const char* kLoad = "root/events/profile/profile_load";
  // isMine is sent as text, "False" or "True", not as a JSON boolean.
  const Json theirs = Response(me.RunScript(
      kLoad,
      {{"playerId", other.profile_id}, {"isMine", "False"}, {"aiType", "none"}}))["userData"];
  EXPECT_EQ(theirs["main"]["id"], other.profile_id);
  EXPECT_TRUE(theirs.contains("stats"));
  EXPECT_TRUE(theirs.contains("equips"));
  // The private sections must be absent altogether, not present and empty.
  for (const char* hidden : {"inventory", "miscData", "wallet", "socialData"})
    EXPECT_FALSE(theirs.contains(hidden)) << hidden;
  const Json mine = Response(me.RunScript(
      kLoad, {{"playerId", me.profile_id}, {"isMine", "True"}, {"aiType", "none"}}))["userData"];
  EXPECT_TRUE(mine.contains("inventory"));
  EXPECT_TRUE(mine.contains("wallet"));
  // An unknown player is an error, not an empty profile.
  EXPECT_EQ(me.RunScript(kLoad, {{"playerId", "nobody"}}).value("reason_code", 0),
            devserver::cloud::reason::kNotFound);
}

TEST_F(LeaguesServerTest, ANewMonthPaysTheHeldRanksRewardsAndStartsAgainFromBronze) {
  BcClient c = NewUser("anon-period");
  AddRankPoints(c.profile_id, 1200);
  ASSERT_EQ(Stats(c)["currentLeagueIndex"], 2);
  // Read after the promotion to silver, so its coins are not mistaken for the period reward.
  const int64_t coins = Balance(c, "coins");
  // 20 days lead to January 21, and the 12 days further down to February 2. Only the second step
  // crosses the month's end.
  Advance(int64_t{20} * 24 * 3600 * 1000);  // still January
  c.Anonymous("anon-period");               // the session has expired meanwhile
  const Json january = c.RunScript("root/events/leagues/leagues_loadEnergy");
  ASSERT_EQ(january.value("status", 0), 200) << january.dump();
  EXPECT_EQ(Stats(c)["rankPoints"], 1200);
  Advance(int64_t{12} * 24 * 3600 * 1000);  // February
  // Signing in again with the same anonymous id returns to the same account, whose points and
  // coins are then compared.
  c.Anonymous("anon-period");
  const Json answer = c.RunScript("root/events/leagues/leagues_loadEnergy");
  ASSERT_EQ(answer.value("status", 0), 200) << answer.dump();
  EXPECT_EQ(Stats(c)["rankPoints"], 0);
  EXPECT_EQ(Stats(c)["currentLeagueIndex"], 1);
  EXPECT_EQ(Balance(c, "coins"), coins + 200);  // silver's period reward
  // Another load in the same month must find the period already settled.
  Energy(c);
  EXPECT_EQ(Balance(c, "coins"), coins + 200);  // once
}

}  // namespace
}  // namespace devtest
