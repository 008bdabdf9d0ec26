#include <gtest/gtest.h>

#include "backend_fixture.h"
#include "cloud/quest_resets.h"
#include "scripts/quests_scripts.h"

namespace devtest {
namespace {

constexpr const char* kProgress = "root/events/quests/quest_updateProgress";
constexpr const char* kClaim = "root/events/quests/quest_claim";

class QuestsTest : public ServerTest {
 protected:
  static Json Paths(BcClient& c) {
    return c.RunScript(
        "root/events/user/user_load")["data"]["response"]["userData"]["miscData"]["questPaths"];
  }
  static Json Args(BcClient& c, const std::string& path, int order) {
    return {{"playerId", c.profile_id}, {"questPath", path}, {"questOrder", order}};
  }
  static Json Progress(BcClient& c, const std::string& path, int order, Json amount) {
    Json args = Args(c, path, order);
    args["questProgress"] = std::move(amount);
    return c.RunScript(kProgress, args);
  }
  static int Reason(const Json& answer) { return answer.value("reason_code", 0); }
  static int64_t Coins(BcClient& c) {
    return c
        .RunScript("root/events/user/user_load")["data"]["response"]["userData"]["wallet"]["coins"]
                                                ["balance"]
        .get<int64_t>();
  }
};

TEST_F(QuestsTest, AQuestIsClaimedOnceOnlyWhenCompletedAndOnlyByItsOwner) {
  BcClient c = NewUser("anon-quests");
  BcClient other = NewUser("anon-quests-other");
  const Json paths = Paths(c);
  ASSERT_EQ(paths["keys"], Json::array({"path_00", "path_01", "path_06"}));
  ASSERT_EQ(paths["path_00"][2]["progress"], 0);
  const int64_t coins = Coins(c);

  // Unfinished: refused, nothing paid.
  EXPECT_EQ(Reason(c.RunScript(kClaim, Args(c, "path_00", 2))),
            devserver::scripts::kQuestNotCompleted);
  // The progress is held to what the quest needs.
  const Json done = Progress(c, "path_00", 2, 5);
  ASSERT_EQ(done.value("status", 0), 200) << done.dump();
  EXPECT_EQ(done["data"]["response"]["quest"]["progress"], 1);
  EXPECT_EQ(done["data"]["response"]["quest"]["completed"], 1);

  // Another user can neither move nor claim it, by naming its owner or itself.
  Json stolen = Args(c, "path_00", 2);
  EXPECT_EQ(Reason(other.RunScript(kClaim, stolen)), devserver::scripts::kNotYourQuests);
  stolen["questProgress"] = 1;
  EXPECT_EQ(Reason(other.RunScript(kProgress, stolen)), devserver::scripts::kNotYourQuests);
  EXPECT_EQ(Reason(other.RunScript(kClaim, Args(other, "path_00", 2))),
            devserver::scripts::kQuestNotCompleted);

  const Json claimed = c.RunScript(kClaim, Args(c, "path_00", 2));
  ASSERT_EQ(claimed.value("status", 0), 200) << claimed.dump();
  EXPECT_EQ(claimed["data"]["response"]["rewards"][0]["amount"], 150);
  EXPECT_EQ(Coins(c), coins + 150);
  EXPECT_EQ(Reason(c.RunScript(kClaim, Args(c, "path_00", 2))),
            devserver::scripts::kQuestAlreadyClaimed);
  EXPECT_EQ(Coins(c), coins + 150);
  EXPECT_EQ(Paths(c)["path_00"][2]["claimed"], 1);
  EXPECT_EQ(Paths(other)["path_00"][2]["claimed"], 0);
  // A premium reward needs the pass.
  ASSERT_EQ(Progress(c, "path_06", 0, 100).value("status", 0), 200);
  Json premium = Args(c, "path_06", 0);
  premium["premium"] = true;
  EXPECT_EQ(Reason(c.RunScript(kClaim, premium)), devserver::scripts::kQuestLocked);
}

TEST_F(QuestsTest, TracksMoveTogetherAndTheLastDailyQuestNeedsAllOthersClaimed) {
  BcClient c = NewUser("anon-quests-track");
  // Dates move every quest of the points track; only the addressed one is held.
  ASSERT_EQ(Progress(c, "path_06", 9, 250).value("status", 0), 200);
  Json track = Paths(c)["path_06"];
  EXPECT_EQ(track[0]["progress"], 250);
  EXPECT_EQ(track[1]["completed"], 1);
  EXPECT_EQ(track[2]["completed"], 0);
  EXPECT_EQ(track[9]["progress"], 250);

  // Whatever amount is sent, the last daily quest is done only when the others are claimed.
  EXPECT_EQ(Progress(c, "path_00", 7, 7)["data"]["response"]["quest"]["completed"], 0);
  EXPECT_EQ(Reason(c.RunScript(kClaim, Args(c, "path_00", 7))),
            devserver::scripts::kQuestNotCompleted);
  for (int order = 0; order < 7; ++order) {
    ASSERT_EQ(Progress(c, "path_00", order, 1).value("status", 0), 200);
    ASSERT_EQ(c.RunScript(kClaim, Args(c, "path_00", order)).value("status", 0), 200);
  }
  EXPECT_EQ(Progress(c, "path_00", 7, 1)["data"]["response"]["quest"]["completed"], 1);
  EXPECT_EQ(c.RunScript(kClaim, Args(c, "path_00", 7)).value("status", 0), 200);
}

TEST_F(QuestsTest, MalformedOrUnknownQuestsAreRefused) {
  BcClient c = NewUser("anon-quests-bad");
  EXPECT_EQ(Reason(Progress(c, "path_00", 2, 5000000)), 40002);
  EXPECT_EQ(Reason(Progress(c, "path_00", 2, "1")), 40002);
  EXPECT_EQ(Reason(Progress(c, "path_00", -1, 1)), 40002);
  EXPECT_EQ(Reason(Progress(c, "path_00", 8, 1)), devserver::scripts::kUnknownQuest);
  EXPECT_EQ(Reason(Progress(c, "path_09", 0, 1)), devserver::scripts::kUnknownQuest);
  EXPECT_EQ(Reason(c.RunScript(kClaim, {{"questPath", "path_00"}, {"questOrder", 0}})), 40002);
  EXPECT_EQ(Paths(c)["path_00"][2]["progress"], 0);
}

TEST_F(QuestsTest, TheDailyPathResetsAtUtcMidnightAndNotBefore) {
  constexpr int64_t kHour = 3600 * 1000;
  BcClient c = NewUser("anon-quests-reset");
  // The server's clock starts at a UTC midnight: a whole day to the reset.
  Json paths = Paths(c);
  EXPECT_EQ(paths["pathsInfo"]["path_00"]["secsTillReset"], 24 * 3600);
  EXPECT_EQ(paths["pathsInfo"]["path_00"]["resetInHours"], 24);
  EXPECT_FALSE(paths["pathsInfo"]["path_00"].contains("lastReset"));
  EXPECT_FALSE(paths["pathsInfo"].contains("path_01"));

  Advance(20 * kHour);
  ASSERT_EQ(Progress(c, "path_00", 2, 1).value("status", 0), 200);
  ASSERT_EQ(c.RunScript(kClaim, Args(c, "path_00", 2)).value("status", 0), 200);
  ASSERT_EQ(Progress(c, "path_00", 1, 1).value("status", 0), 200);
  ASSERT_EQ(Progress(c, "path_01", 0, 1).value("status", 0), 200);
  EXPECT_EQ(Paths(c)["pathsInfo"]["path_00"]["secsTillReset"], 4 * 3600);

  // A millisecond before midnight nothing is reset; the time left is rounded up.
  Advance(4 * kHour - 1);
  paths = Paths(c);
  EXPECT_EQ(paths["pathsInfo"]["path_00"]["secsTillReset"], 1);
  EXPECT_EQ(paths["path_00"][2]["claimed"], 1);
  EXPECT_EQ(paths["path_00"][1]["completed"], 1);

  // At midnight the daily path starts again; the path without a period keeps its progress.
  Advance(1);
  paths = Paths(c);
  EXPECT_EQ(paths["pathsInfo"]["path_00"]["secsTillReset"], 24 * 3600);
  for (const Json& quest : paths["path_00"]) {
    EXPECT_EQ(quest["progress"], 0) << quest.dump();
    EXPECT_EQ(quest["completed"], 0) << quest.dump();
    EXPECT_EQ(quest["claimed"], 0) << quest.dump();
  }
  EXPECT_EQ(paths["path_01"][0]["completed"], 1);
  // Yesterday's completed quest can no longer be claimed; today's can, once more.
  EXPECT_EQ(Reason(c.RunScript(kClaim, Args(c, "path_00", 1))),
            devserver::scripts::kQuestNotCompleted);
  const int64_t coins = Coins(c);
  ASSERT_EQ(Progress(c, "path_00", 2, 1).value("status", 0), 200);
  ASSERT_EQ(c.RunScript(kClaim, Args(c, "path_00", 2)).value("status", 0), 200);
  EXPECT_EQ(Coins(c), coins + 150);
  // The reset is stored once: today's claim stays after a restart.
  Restart();
  BcClient again = Client();
  ASSERT_EQ(again.Anonymous("anon-quests-reset", "", false)["status"], 200);
  EXPECT_EQ(Paths(again)["path_00"][2]["claimed"], 1);
}

TEST(QuestResets, OrderedPathsLockTheirLaterQuestsAndAClockSetBackWaits) {
  using devserver::cloud::ApplyQuestResets;
  constexpr int64_t kDay = 24 * 3600 * 1000;
  const Json done = {{"progress", 3}, {"completed", 1}, {"claimed", 1}, {"premiumClaimed", 1}};
  Json paths = {{"keys", {"a", "b"}},
                {"a", {done, done, {{"progress", 1}, {"completed", 0}, {"claimed", -1}}}},
                {"b", {done}},
                {"pathsInfo",
                 {{"a", {{"resetInHours", 24}, {"isOrdered", 1}, {"lastReset", 10 * kDay}}},
                  {"b", {{"resetInHours", 1e12}, {"lastReset", 0}}}}}};
  // The clock set back before the stored reset: nothing happens.
  EXPECT_FALSE(ApplyQuestResets(paths, 9 * kDay + 5));
  EXPECT_TRUE(ApplyQuestResets(paths, 11 * kDay + 5));
  EXPECT_EQ(paths["pathsInfo"]["a"]["lastReset"], 11 * kDay);
  EXPECT_EQ(paths["a"][0]["claimed"], 0);
  EXPECT_EQ(paths["a"][0]["premiumClaimed"], 0);
  EXPECT_EQ(paths["a"][1]["claimed"], -1);
  EXPECT_EQ(paths["a"][1]["premiumClaimed"], -1);
  EXPECT_EQ(paths["a"][2]["claimed"], -1);
  EXPECT_FALSE(paths["a"][2].contains("premiumClaimed"));
  EXPECT_EQ(paths["a"][1]["progress"], 0);
  // A period beyond a year is no period.
  EXPECT_EQ(paths["b"][0]["claimed"], 1);
  EXPECT_FALSE(ApplyQuestResets(paths, 11 * kDay + 6));
}

}  // namespace
}  // namespace devtest
