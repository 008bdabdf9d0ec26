/*
 * Tests loot boxes and the prize wheel, where the server draws the result and the client only
 * learns it. Each test compares the answer of a script with the user data loaded afterwards, so a
 * reward that is named but not granted, or granted but not named, shows up. Give puts boxes and
 * tickets straight into an inventory. The last test needs no server: it calls the free-spin rule
 * directly with chosen times.
 */
#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"
#include "scripts/reward_scripts.h"

namespace devtest {
namespace {

constexpr const char* kOpen = "root/events/user/user_openLootBox";
constexpr const char* kSpin = "root/events/wheels/wheel_spin";

class LootWheelTest : public ServerTest {
 protected:
  static Json UserData(BcClient& c) {
    return c.RunScript("root/events/user/user_load")["data"]["response"]["userData"];
  }
  // An item that was used up and one never owned both read as 0, so callers need not tell them
  // apart.
  static int64_t Owned(const Json& userData, const std::string& defId) {
    for (const Json& item : userData["inventory"]["items"])
      if (item["defId"] == defId) return item["quantity"].get<int64_t>();
    return 0;
  }
  void Give(const BcClient& c, const std::string& defId, int64_t quantity) {
    server().Call([&] {
      server().backend().users().AddItem(c.profile_id, defId, quantity);
      return 0;
    });
  }
  // The arguments name the player explicitly. That lets a test send one user's id from another
  // user's session.
  static Json SpinArgs(const BcClient& c) {
    return {{"playerId", c.profile_id}, {"wheelTicketId", "ticket_01"}};
  }
};

TEST_F(LootWheelTest, ABoxPaysWhatTheServerDrewOnceAndOnlyToItsOwner) {
  BcClient c = NewUser("anon-box");
  BcClient other = NewUser("anon-box-other");
  Give(c, "lootBox_01", 1);
  // Level 20 (1860 experience): what a box can add (at most 150) stays below level 21 (2133),
  // so no level pays money of its own while the box is checked.
  server().Call(
      [&] { return server().backend().users().AddStat(c.profile_id, "expPoints", 1860); });
  // Taken after the experience was added, so the differences below come from the box alone.
  const Json before = UserData(c);

  const Json opened = c.RunScript(kOpen, {{"lootBoxId", "lootBox_01"}});
  ASSERT_EQ(opened.value("status", 0), 200) << opened.dump();
  const Json rewards = opened["data"]["response"];
  ASSERT_EQ(rewards.size(), 3u);
  // What the answer names is what was granted.
  int64_t coins = 0, gems = 0, exp = 0, emojis = 0, cardBacks = 0;
  // The draw is random to the test, so it adds up whatever the answer names. Money other than
  // coins counts as gems, and goods other than tEmojie_02 count as cardBg_01, so an unexpected
  // reward makes a comparison below fail.
  for (const Json& r : rewards) {
    const int64_t amount = r["amount"].get<int64_t>();
    if (r["type"] == "money") (r["currency"] == "coins" ? coins : gems) += amount;
    if (r["type"] == "stats") exp += amount;
    if (r["type"] == "vgood") (r["itemId"] == "tEmojie_02" ? emojis : cardBacks) += amount;
  }
  const Json after = UserData(c);
  EXPECT_EQ(after["wallet"]["coins"]["balance"],
            before["wallet"]["coins"]["balance"].get<int64_t>() + coins);
  EXPECT_EQ(after["wallet"]["gems"]["balance"],
            before["wallet"]["gems"]["balance"].get<int64_t>() + gems);
  EXPECT_EQ(after["stats"]["experiencePoints"],
            before["stats"]["experiencePoints"].get<int64_t>() + exp);
  // Compared without a starting amount: a new account is expected to own neither item.
  EXPECT_EQ(Owned(after, "tEmojie_02"), emojis);
  EXPECT_EQ(Owned(after, "cardBg_01"), cardBacks);
  EXPECT_EQ(Owned(after, "lootBox_01"), 0);

  // The same box again, a box of someone else, an unknown box: refused, nothing paid.
  EXPECT_EQ(ReasonOf(c.RunScript(kOpen, {{"lootBoxId", "lootBox_01"}})),
            devserver::cloud::reason::kNotOwned);
  // The owner holds a box again, so the other user's refusal shows that the box is looked up in
  // the caller's own inventory.
  Give(c, "lootBox_01", 1);
  EXPECT_EQ(ReasonOf(other.RunScript(kOpen, {{"lootBoxId", "lootBox_01"}})),
            devserver::cloud::reason::kNotOwned);
  EXPECT_EQ(ReasonOf(c.RunScript(kOpen, {{"lootBoxId", "lootBox_99"}})),
            devserver::cloud::reason::kNotFound);
  EXPECT_EQ(ReasonOf(c.RunScript(kOpen, Json::object())), devserver::cloud::reason::kMalformed);
  // The whole wallet is compared, so a payment in any currency by a refused call would show. The
  // second box must also still be there.
  EXPECT_EQ(UserData(c)["wallet"], after["wallet"]);
  EXPECT_EQ(Owned(UserData(c), "lootBox_01"), 1);
}

TEST_F(LootWheelTest, AWheelGivesOneFreeSpinADayThenTakesATicketAndRefusesWithoutOne) {
  BcClient c = NewUser("anon-wheel");
  BcClient other = NewUser("anon-wheel-other");
  // The wheel has no entry until its first spin creates one.
  EXPECT_TRUE(UserData(c)["miscData"]["wheels"].empty());

  const Json first = c.RunScript(kSpin, SpinArgs(c));
  ASSERT_EQ(first.value("status", 0), 200) << first.dump();
  const Json& result = first["data"]["response"];
  const int64_t index = result["spinResultIndex"].get<int64_t>();
  // These stop the test if the index is outside 0 to 7.
  ASSERT_GE(index, 0);
  ASSERT_LT(index, 8);
  EXPECT_EQ(result["spinType"], "free");
  ASSERT_EQ(result["rewards"].size(), 1u);
  Json wheel = UserData(c)["miscData"]["wheels"]["ticket_01"];
  EXPECT_EQ(wheel["consumedDailySpin"], 1);
  EXPECT_EQ(wheel["lastDailySpinUseDate"], kStartMs);
  EXPECT_EQ(wheel["resetsEveryHours"], -1);

  // Used: without a ticket the next spin is refused; another player's id is refused.
  const Json wallet = UserData(c)["wallet"];
  EXPECT_EQ(ReasonOf(c.RunScript(kSpin, SpinArgs(c))), devserver::scripts::kNoSpinLeft);
  // The ticket goes to c before the next two refusals. Neither may use it up, as the spin after
  // them depends on it.
  Give(c, "ticket_01", 1);
  EXPECT_EQ(ReasonOf(other.RunScript(kSpin, SpinArgs(c))), devserver::cloud::reason::kAccessDenied);
  EXPECT_EQ(ReasonOf(c.RunScript(kSpin, {{"playerId", c.profile_id}, {"wheelTicketId", "x"}})),
            devserver::cloud::reason::kNotFound);
  EXPECT_EQ(UserData(c)["wallet"], wallet);

  // A ticket buys one more spin.
  const Json ticketSpin = c.RunScript(kSpin, SpinArgs(c));
  ASSERT_EQ(ticketSpin.value("status", 0), 200) << ticketSpin.dump();
  EXPECT_EQ(ticketSpin["data"]["response"]["spinType"], "ticket");
  // The ticket is gone after one spin, and the free one was used earlier, so the next spin is
  // refused again.
  EXPECT_EQ(Owned(UserData(c), "ticket_01"), 0);
  EXPECT_EQ(ReasonOf(c.RunScript(kSpin, SpinArgs(c))), devserver::scripts::kNoSpinLeft);

  // The next UTC day the free spin is back, and the user data says so.
  Advance(24 * 60 * 60 * 1000);
  // Read before any new spin: loading the user data is enough to show the count back at 0.
  EXPECT_EQ(UserData(c)["miscData"]["wheels"]["ticket_01"]["consumedDailySpin"], 0);
  EXPECT_EQ(c.RunScript(kSpin, SpinArgs(c))["data"]["response"]["spinType"], "free");
}

TEST(WheelPeriodTest, TheFreeSpinComesBackWhenItsPeriodHasPassed) {
  using devserver::cloud::WheelFreeSpinAvailable;
  constexpr int64_t kHour = 3'600'000;
  // Noon makes the two kinds of period differ: the next UTC day starts after 12 hours, a 24-hour
  // period ends only after 24.
  constexpr int64_t kNoon = kStartMs + 12 * kHour;
  // Without resetsEveryHours the UTC day decides: 11 hours after noon is 23:00 and still used, 12
  // hours after is midnight and free again. With 24, 23 hours is too early although the date has
  // changed, and 30 hours is enough. A period of 1e300 hours does not fit a 64-bit count of
  // milliseconds and must read as not yet over.
  struct Case {
    Json entry;
    int64_t now;
    bool available;
  } cases[] = {
      {Json::object(), kNoon, true},
      {{{"consumedDailySpin", 0}, {"lastDailySpinUseDate", kNoon}}, kNoon, true},
      {{{"consumedDailySpin", 2}, {"lastDailySpinUseDate", kNoon}}, kNoon, true},
      {{{"consumedDailySpin", 1}, {"lastDailySpinUseDate", kNoon}}, kNoon + 11 * kHour, false},
      {{{"consumedDailySpin", 1}, {"lastDailySpinUseDate", kNoon}}, kNoon + 12 * kHour, true},
      {{{"consumedDailySpin", 1}, {"lastDailySpinUseDate", kNoon}, {"resetsEveryHours", 24}},
       kNoon + 23 * kHour,
       false},
      {{{"consumedDailySpin", 1}, {"lastDailySpinUseDate", kNoon}, {"resetsEveryHours", 24}},
       kNoon + 30 * kHour,
       true},
      {{{"consumedDailySpin", 1}, {"lastDailySpinUseDate", kNoon}, {"resetsEveryHours", 1e300}},
       kNoon + 30 * kHour,
       false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WheelFreeSpinAvailable(c.entry, c.now), c.available) << c.entry.dump();
}

}  // namespace
}  // namespace devtest
