#include <gtest/gtest.h>

#include "backend_fixture.h"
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

}  // namespace
}  // namespace devtest
