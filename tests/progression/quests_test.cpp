#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "account/user_model_test_support.h"
#include "account/wallet.h"
#include "chat/topics/chat_topics_global_events.h"
#include "data/bcgs_data.h"
#include "engine/game_object.h"
#include "match/challenge_manager.h"
#include "match/project.h"
#include "progression/quests/quest_path.h"
#include "progression/quests/quest_paths_set.h"
#include "progression/quests/quests_listeners.h"
#include "progression/quests/quests_manager.h"
#include "progression/quests/quests_requests.h"
#include "store/money_entity.h"
#include "support/fake_braincloud.h"

namespace {

using engine::GameObject;
using nlohmann::json;
using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;

// A quest in the back end's form.
json Q(int order, const std::string& trigger, int needed, int progress = 0, int claimed = 0,
       int completed = 0) {
  return {{"questId", "q" + std::to_string(order)},
          {"questTrigger", trigger},
          {"order", order},
          {"progress", progress},
          {"progressNeeded", needed},
          {"completed", completed},
          {"claimed", claimed},
          {"rewards", json::array({{{"type", "money"}, {"currency", "coins"}, {"amount", 10}}})}};
}

// Paths of every kind the manager tells apart: a points track whose quests share their
// trigger, the daily path with its "CompletedAllQuests" last quest, and one path of each
// trigger table row that the tests raise.
json Paths() {
  json paths = {{"keys", json::array()}};
  auto add = [&](const std::string& name, json quests) {
    paths["keys"].push_back(name);
    paths[name] = std::move(quests);
  };
  json track = json::array();
  for (int i = 0; i < 10; ++i) track.push_back(Q(i, "dates", 100 * (i + 1)));
  add("path_06", track);
  json daily = json::array();
  for (int i = 0; i < 4; ++i) daily.push_back(Q(i, "t" + std::to_string(i), 1, 1, 1, 1));
  daily[3]["claimed"] = 0;
  daily.push_back(Q(4, Quest::kCompletedAllQuests, 4));
  add("path_00", daily);
  for (const char* name : {"path_04", "path_05", "path_07"}) {
    json list = json::array();
    for (int i = 0; i < 6; ++i) list.push_back(Q(i, "x" + std::to_string(i), 100));
    add(name, list);
  }
  return paths;
}

// The quest manager and listeners, placed as the program places them, over the fixture
// user whose quest paths are those above, against a fake back end that confirms every
// request unless told otherwise.
class QuestsTest : public user_model_testing::UserModelTest {
 protected:
  void SetUp() override {
    fake = FakeBrainCloud::Create(engine());
    bc = fake->Install(engine());
    user = SignInFixtureUser();
    Build([&] {
      challenges = GameObject::Create("ChallengeManager")->AddComponent<ChallengeManager>();
      listeners = GameObject::Create("QuestsListeners")->AddComponent<QuestsListeners>();
      manager = GameObject::Create("QuestsManager")->AddComponent<QuestsManager>();
    });
    Frames(1);
    Load(Paths());
  }
  void TearDown() override {
    LocalUserLoader::OnMiscUpdated.RemoveAllListeners();
    LocalUserLoader::OnLogOut.RemoveAllListeners();
    LocalUserLoader::OnMoneyIncreased.RemoveAllListeners();
    LocalUserLoader::OnLootBoxOpened.RemoveAllListeners();
  }
  // A reload of the user's miscellaneous data with these paths; the listeners bind.
  void Load(const json& paths) {
    user->MiscData->QuestPathsSet = std::make_shared<Quests::QuestPathsSet>(BCGSData(paths.dump()));
    LocalUserLoader::OnMiscUpdated.Invoke();
    Advance(2);
  }
  std::shared_ptr<QuestPath> Path(const std::string& name) {
    return manager->PathsCache()->at(name);
  }
  // The (path, order, amount) of every progress request sent since the last call.
  std::vector<std::tuple<std::string, int, int>> Sent() {
    std::vector<std::tuple<std::string, int, int>> out;
    for (const auto& call : fake->ScriptCalls(Quests::QuestsRequests::kUpdateProgressScript)) {
      const auto data = call.ScriptData();
      out.emplace_back(data["questPath"].get<std::string>(), data["questOrder"].get<int>(),
                       data["questProgress"].get<int>());
    }
    fake->ClearCalls();
    return out;
  }

  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> bc;
  std::shared_ptr<User> user;
  ChallengeManager* challenges = nullptr;
  QuestsListeners* listeners = nullptr;
  QuestsManager* manager = nullptr;
};

TEST_F(QuestsTest, TheTriggerTableRaisesItsQuestsInOrderAndNothingElse) {
  using T = std::vector<std::tuple<std::string, int, int>>;
  // (path_00, 1) is raised too, but that quest is completed and has no listener.
  challenges->OnGameEnd.Invoke(GameType::leagues, RoomTier::none, true);
  Frames(2);
  EXPECT_EQ(Sent(), (T{{"path_05", 3, 1},
                       {"path_04", 2, 1},
                       {"path_07", 4, 1},
                       {"path_04", 1, 1},
                       {"path_07", 1, 1}}));
  challenges->OnGameEnd.Invoke(GameType::arena, RoomTier::none, true);
  challenges->OnGameEnd.Invoke(GameType::prologue, RoomTier::none, true);
  challenges->OnGameStart.Invoke(GameType::playNow);
  challenges->OnGameStart.Invoke(GameType::arena);
  Frames(2);
  EXPECT_EQ(Sent(), (T{{"path_04", 5, 1}, {"path_07", 3, 1}}));
  challenges->OnLocalPlayerProjectsTaken.Invoke(
      GameType::playNow, {Project(ProjectType::Sira, {}), Project(ProjectType::Fifty, {}),
                          Project(ProjectType::Sira, {})});
  challenges->OnLocalPlayerProjectsTaken.Invoke(GameType::prologue,
                                                {Project(ProjectType::Sira, {})});
  LocalUserLoader::OnMoneyIncreased.Invoke(std::make_shared<MoneyEntity>(Currency::dates, 12.9));
  LocalUserLoader::OnMoneyIncreased.Invoke(std::make_shared<MoneyEntity>(Currency::coins, 50));
  Frames(2);
  EXPECT_EQ(Sent(), (T{{"path_04", 4, 1},
                       {"path_07", 2, 1},
                       {"path_04", 4, 1},
                       {"path_07", 2, 1},
                       {"path_06", 9, 12}}));
  // A created chat topic counts for the daily path's quest 4.
  ChatTopics::ChatTopicsGlobalEvents::Instance()->ReportNewChatTopicCreated();
  Frames(2);
  EXPECT_EQ(Sent(), (T{{"path_00", 4, 1}}));
}

TEST_F(QuestsTest, ConfirmedProgressMovesTheCacheAndAFailedOneChangesNothing) {
  // A points track: every quest moves; only the addressed one is held to its need.
  Frames(2);
  LocalUserLoader::OnMoneyIncreased.Invoke(std::make_shared<MoneyEntity>(Currency::dates, 250));
  Advance(0.5);
  auto track = Path("path_06");
  EXPECT_EQ(track->Quests[0]->Progress, 250);
  EXPECT_TRUE(track->Quests[1]->Completed);
  EXPECT_FALSE(track->Quests[2]->Completed);
  EXPECT_EQ(track->Quests[9]->Progress, 250);
  manager->UpdatePath("path_07", 0, -500);
  EXPECT_EQ(Path("path_07")->Quests[0]->Progress, 0);

  // A refused request leaves the quest as it was and its listener bound.
  fake->RespondScript(Quests::QuestsRequests::kUpdateProgressScript,
                      BrainCloudAnswer::Fail(400, 40470, "no such quest"));
  challenges->OnGameEnd.Invoke(GameType::leagues, RoomTier::none, false);
  Advance(0.5);
  EXPECT_EQ(Path("path_05")->Quests[3]->Progress, 0);
  fake->RespondScript(Quests::QuestsRequests::kUpdateProgressScript, BrainCloudAnswer::Ok());
  challenges->OnGameEnd.Invoke(GameType::leagues, RoomTier::none, false);
  Advance(0.5);
  EXPECT_EQ(Path("path_05")->Quests[3]->Progress, 1);
}

TEST_F(QuestsTest, ClaimingTheLastOtherQuestCompletesTheDailyPath) {
  std::vector<std::pair<int, std::string>> completed;
  manager->OnQuestCompleted.AddListener(
      [&](int32_t order, const std::string& path) { completed.emplace_back(order, path); }, "t");
  int claimed = 0;
  manager->OnQuestClaimed.AddListener([&] { ++claimed; }, "t");
  EXPECT_EQ(manager->CountPathClaimableItems("path_00"), 1);
  std::optional<CustomDelegates::ErrorResult> answer;
  manager->Req_ClaimQuestReward(Path("path_00")->Quests[3], false,
                                [&](const CustomDelegates::ErrorResult& e) { answer = e; });
  Advance(0.5);
  ASSERT_TRUE(answer.has_value());
  EXPECT_FALSE(answer->has_value());
  EXPECT_EQ(claimed, 1);
  EXPECT_EQ(Path("path_00")->Quests[3]->Claimed, 1);
  EXPECT_EQ(Path("path_00")->Quests[3]->PremiumClaimed, -1);
  EXPECT_EQ(completed, (std::vector<std::pair<int, std::string>>{{4, "path_00"}}));
  EXPECT_EQ(manager->CountPathClaimableItems("path_00"), 0);
  // The completion is one unit of progress for the last quest, sent to the server.
  EXPECT_EQ(Sent(), (std::vector<std::tuple<std::string, int, int>>{{"path_00", 4, 1}}));
  EXPECT_EQ(fake->ScriptCalls(Quests::QuestsRequests::kClaimScript).size(), 0u);

  // A refused claim changes nothing and reaches the caller.
  fake->RespondScript(Quests::QuestsRequests::kClaimScript,
                      BrainCloudAnswer::Fail(400, 40472, "claimed"));
  answer.reset();
  manager->Req_ClaimQuestReward(Path("path_06")->Quests[0], false,
                                [&](const CustomDelegates::ErrorResult& e) { answer = e; });
  Advance(0.5);
  ASSERT_TRUE(answer.has_value() && answer->has_value());
  EXPECT_EQ((*answer)->Content, "ERR_40472");
  EXPECT_EQ(Path("path_06")->Quests[0]->Claimed, 0);
  EXPECT_EQ(claimed, 1);
}

TEST_F(QuestsTest, ALoadReplacesTheEventsAndALogOutEmptiesTheCache) {
  json shorter = Paths();
  shorter["path_05"].erase(shorter["path_05"].begin() + 2, shorter["path_05"].end());
  Load(shorter);
  EXPECT_EQ(listeners->GetPathEvent("path_05", 3), nullptr);
  EXPECT_NE(listeners->GetPathEvent("path_05", 1), nullptr);
  challenges->OnGameEnd.Invoke(GameType::leagues, RoomTier::none, false);
  Frames(2);
  EXPECT_TRUE(Sent().empty());

  LocalUserLoader::OnLogOut.Invoke();
  EXPECT_EQ(manager->PathsCache(), nullptr);
  EXPECT_EQ(listeners->GetPathEvent("path_05", 1), nullptr);
  challenges->OnGameEnd.Invoke(GameType::leagues, RoomTier::none, true);
  Frames(2);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(manager->CountPathClaimableItems("path_00"), 0);
  bool answered = false;
  manager->LoadPath("path_00", [&](const CustomDelegates::ErrorResult&,
                                   std::shared_ptr<QuestPath>) { answered = true; });
  EXPECT_FALSE(answered);
}

// The daily path of Paths() timed by the server to reset in `secs` seconds.
json Timed(int secs) {
  json paths = Paths();
  paths["pathsInfo"] = {{"path_00", {{"resetInHours", 24}, {"secsTillReset", secs}}}};
  return paths;
}

TEST_F(QuestsTest, ATimedPathResetsWhenItsTimeRunsOutAndItsQuestsListenAgain) {
  int updates = 0;
  manager->QuestPathUpdated.AddListener(
      [&](const std::string& name) { updates += name == "path_00" ? 1 : 0; }, "t");
  Load(Timed(100));  // two seconds pass
  auto daily = Path("path_00");
  EXPECT_EQ(daily->GetTimeLeft().TotalSeconds(), 98);
  Advance(97.5);
  EXPECT_EQ(daily->GetTimeLeft().TotalSeconds(), 1);
  // Not before its time.
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(daily->Quests[0]->Claimed, 1);
  EXPECT_TRUE(daily->Quests[0]->Completed);

  Advance(1);
  EXPECT_EQ(updates, 1);
  for (const auto& quest : daily->Quests) {
    EXPECT_EQ(quest->Claimed, 0) << quest->Order;
    EXPECT_EQ(quest->Progress, 0) << quest->Order;
    EXPECT_FALSE(quest->Completed) << quest->Order;
  }
  EXPECT_EQ(daily->SecsTillReset, 24 * 3600);
  EXPECT_NEAR(daily->GetTimeLeft().TotalSeconds(), 24 * 3600, 1);
  EXPECT_EQ(manager->CountPathClaimableItems("path_00"), 0);

  // The quests that were done before listen again: a won room game counts for them.
  Advance(2);
  Sent();
  challenges->OnGameEnd.Invoke(GameType::roomBased, RoomTier::none, true);
  Frames(2);
  EXPECT_EQ(Sent(),
            (std::vector<std::tuple<std::string, int, int>>{{"path_00", 2, 1}, {"path_00", 1, 1}}));
  EXPECT_EQ(updates, 3);  // and the two confirmed progresses
  EXPECT_EQ(daily->Quests[1]->Progress, 1);
  // The next reset comes a day later (coarse frames for the day).
  engine().SetFixedStep(60);
  Advance(24 * 3600 - 150);
  EXPECT_EQ(updates, 3);
  engine().SetFixedStep(1.0 / 60.0);
  Advance(150);
  EXPECT_EQ(updates, 4);
  EXPECT_EQ(daily->Quests[1]->Progress, 0);
}

TEST_F(QuestsTest, ALaterLoadOrALogOutSupersedesARunningReset) {
  int updates = 0;
  manager->QuestPathUpdated.AddListener(
      [&](const std::string& name) { updates += name == "path_00" ? 1 : 0; }, "t");
  Load(Timed(100));
  Advance(50);
  // The server moved the reset (the phone slept, the data reloaded): the new time counts.
  Load(Timed(200));
  Advance(100);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(Path("path_00")->Quests[0]->Claimed, 1);
  Advance(100);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(Path("path_00")->Quests[0]->Claimed, 0);

  // A path without a timer in the next load stops resetting.
  Load(Paths());
  engine().SetFixedStep(60);
  Advance(24 * 3600 + 120);
  engine().SetFixedStep(1.0 / 60.0);
  EXPECT_EQ(updates, 1);

  // After a log-out nothing of the old user's paths resets, even a later user's.
  Load(Timed(100));
  LocalUserLoader::OnLogOut.Invoke();
  Advance(150);
  EXPECT_EQ(updates, 1);
  Load(Timed(100));
  Advance(101);
  EXPECT_EQ(updates, 2);
}

TEST(QuestPathModel, ResetsAndUnreadablePaths) {
  QuestPath ordered("path_01", 24.9f);
  ordered.Ordered = true;
  for (int i = 0; i < 3; ++i) ordered.AddQuest(5, 5, true, 1, 1, i, "q", {}, {}, "t");
  ordered.ResetPath();
  EXPECT_EQ(ordered.SecsTillReset, 24 * 3600);
  EXPECT_EQ(ordered.Quests[0]->Claimed, 0);
  EXPECT_EQ(ordered.Quests[1]->Claimed, -1);
  EXPECT_EQ(ordered.Quests[2]->PremiumClaimed, -1);
  EXPECT_FALSE(ordered.Quests[2]->Completed);
  EXPECT_EQ(ordered.Quests[2]->Progress, 0);
  QuestPath never("path_02", -1);
  never.SecsTillReset = 30;
  never.ResetPath();
  EXPECT_EQ(never.SecsTillReset, -1);

  // A path whose orders do not run 0, 1, 2, ... or that lacks a required field is left
  // out; the others load, their quests in order.
  json paths = {{"keys", {"a", "b", "c"}},
                {"a", {Q(1, "t", 3), Q(0, "t", 2)}},
                {"b", {Q(0, "t", 1), Q(2, "t", 1)}},
                {"c", {{{"questId", "x"}, {"order", 0}}}}};
  Quests::QuestPathsSet set{BCGSData(paths.dump())};
  ASSERT_EQ(set.QuestPaths.size(), 1u);
  ASSERT_EQ(set.QuestPaths.at("a")->Quests.size(), 2u);
  EXPECT_EQ(set.QuestPaths.at("a")->Quests[0]->ProgressNeeded, 2);
  EXPECT_EQ(set.QuestPaths.at("a")->Quests[1]->PathName, "a");

  // A path's reset data is taken only when it makes sense.
  struct Case {
    json info;
    float hours;
    int32_t secs;
    bool ordered;
  } cases[] = {
      {{{"resetInHours", 24}, {"secsTillReset", 100}}, 24, 100, false},
      {{{"resetInHours", 0.5}, {"secsTillReset", 1800}, {"isOrdered", 1}}, 0.5f, 1800, true},
      {{{"resetInHours", 24}, {"secsTillReset", 0}}, 24, 0, false},
      {{{"resetInHours", 24}, {"secsTillReset", 1.5}}, 24, 0, false},
      {{{"resetInHours", 1}, {"secsTillReset", 7200}}, 1, 0, false},
      {{{"resetInHours", -1}, {"secsTillReset", 100}}, -1, 0, false},
      {{{"resetInHours", 1e9}, {"secsTillReset", 100}}, -1, 0, false},
      {{{"resetInHours", "24"}, {"secsTillReset", 100}}, -1, 0, false},
      {{{"resetInHours", 24}, {"secsTillReset", int64_t(1) << 40}}, 24, 0, false},
      {"daily", -1, 0, false},
  };
  for (const Case& c : cases) {
    json one = {
        {"keys", {"path_00"}}, {"path_00", {Q(0, "t", 1)}}, {"pathsInfo", {{"path_00", c.info}}}};
    Quests::QuestPathsSet timed{BCGSData(one.dump())};
    ASSERT_EQ(timed.QuestPaths.size(), 1u) << c.info.dump();
    const QuestPath& path = *timed.QuestPaths.at("path_00");
    EXPECT_EQ(path.ResetInHours, c.hours) << c.info.dump();
    EXPECT_EQ(path.SecsTillReset, c.secs) << c.info.dump();
    EXPECT_EQ(path.Ordered, c.ordered) << c.info.dump();
  }
}

}  // namespace
