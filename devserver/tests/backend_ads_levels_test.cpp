/*
 * Runs the ad reward and promo code scripts as a signed-in user and checks the uses, points, level
 * and wallet they leave. Each test reads the user data again after a script, so a result counts
 * only once a later load returns it. The order of claims matters, since uses add up until the
 * clock moves on a day.
 */
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "scripts/ads_scripts.h"

namespace devtest {
namespace {

class AdsAndLevelsTest : public ServerTest {
 protected:
  static Json UserData(BcClient& c) {
    return c.RunScript("root/events/user/user_load")["data"]["response"]["userData"];
  }
};

TEST_F(AdsAndLevelsTest, AnAdPaysWithinItsDailyLimitAndItsAmountIsHeldToItsMost) {
  const char* kClaim = "root/events/ads/ads_claimAdReward";
  BcClient c = NewUser("anon-ads");
  Json ads = UserData(c)["miscData"]["ads"];
  EXPECT_EQ(ads["doubleRankPoints"]["uses"], 0);
  EXPECT_EQ(ads["doubleRankPoints"]["limit"], 2);
  EXPECT_TRUE(ads["doubleRankPoints"].contains("reward"));

  // Amounts outside 0..maxAmount and unknown ads are refused and count nothing.
  for (const Json& args : {Json{{"adId", "doubleRankPoints"}, {"amount", 100000}},
                           Json{{"adId", "doubleRankPoints"}, {"amount", -5}},
                           Json{{"adId", "doubleRankPoints"}, {"amount", "40"}}}) {
    // A missing reason_code reads as 0, so a claim that went through fails here. The last amount
    // is a number held in a string, which is refused too.
    EXPECT_EQ(c.RunScript(kClaim, args).value("reason_code", 0), 40002) << args.dump();
  }
  EXPECT_EQ(c.RunScript(kClaim, {{"adId", "freeMoney"}}).value("reason_code", 0),
            devserver::scripts::kUnknownAd);

  const Json first = c.RunScript(kClaim, {{"adId", "doubleRankPoints"}, {"amount", 40}});
  ASSERT_EQ(first.value("status", 0), 200) << first.dump();
  // One use and not five: the four refused claims above left the count alone.
  EXPECT_EQ(first["data"]["response"]["doubleRankPoints"]["uses"], 1);
  EXPECT_EQ(UserData(c)["stats"]["rankPoints"], 40);
  ASSERT_EQ(c.RunScript(kClaim, {{"adId", "doubleRankPoints"}, {"amount", 40}}).value("status", 0),
            200);
  // The third use of the day is refused and pays nothing.
  const Json third = c.RunScript(kClaim, {{"adId", "doubleRankPoints"}, {"amount", 40}});
  EXPECT_EQ(third.value("reason_code", 0), devserver::scripts::kAdLimitReached);
  // Two paid claims of 40; a paid third would show 120.
  EXPECT_EQ(UserData(c)["stats"]["rankPoints"], 80);
  EXPECT_EQ(UserData(c)["miscData"]["ads"]["doubleRankPoints"]["uses"], 2);

  // The next day the uses start again.
  Advance(24 * 60 * 60 * 1000);
  // The count is back to 0 on a plain load, before any new claim.
  EXPECT_EQ(UserData(c)["miscData"]["ads"]["doubleRankPoints"]["uses"], 0);
  EXPECT_EQ(c.RunScript(kClaim, {{"adId", "doubleRankPoints"}, {"amount", 10}}).value("status", 0),
            200);
}

TEST_F(AdsAndLevelsTest, ExperienceRaisesTheLevelAndPaysEachLevelReachedOnce) {
  BcClient c = NewUser("anon-levels");
  const Json before = UserData(c);
  // Balances are compared as differences, so the test doesn't depend on what a new account starts
  // with.
  const int64_t coins = before["wallet"]["coins"]["balance"].get<int64_t>();
  const int64_t gems = before["wallet"]["gems"]["balance"].get<int64_t>();
  // 60 experience is level 5: levels 2 to 5 of xp_levels.json pay 1400 coins and 7 gems.
  ASSERT_TRUE(c.RunScript("/root/events/promo_codes/promoCode_claim",
                          {{"promoCode", "XP60"}})["data"]["response"]
                  .contains("rewards"));
  const Json after = UserData(c);
  EXPECT_EQ(after["main"]["level"], 5);
  // One claim crosses several levels, so the pay of each has to be summed.
  EXPECT_EQ(after["wallet"]["coins"]["balance"].get<int64_t>(), coins + 1400);
  EXPECT_EQ(after["wallet"]["gems"]["balance"].get<int64_t>(), gems + 7);
}

}  // namespace
}  // namespace devtest
