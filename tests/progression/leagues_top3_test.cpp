/*
 * Drives the home screen's top-three panel from opening to answer, failure, retry and closing.
 * Opening shows the loading note and starts a delay, after which the panel runs a script on the
 * fake back end. An answer fills the places and hides those without a leader, and a failure shows
 * the note whose button asks again. Closing before the delay ends cancels the request. The tests
 * move time with Advance to pass the delay and then run frames so the answer can arrive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/user.h"
#include "account/user_model_test_support.h"
#include "engine/game_object.h"
#include "progression/leaderboards/leaderboards_manager.h"
#include "progression/leaderboards/leaderboards_menu.h"
#include "social/profile/ui_profile_holder.h"
#include "support/fake_braincloud.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;
using Leaderboards::LeaderboardRequests;
using Leaderboards::UI::LeaderboardLeaguesTop3Menu;
using Leaderboards::UI::UI_LeaderboardUserEntity;
using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;

// The home screen's panel over a fake back end: three places, a loading note, a failure
// note with its retry button.
class LeaguesTop3Test : public user_model_testing::UserModelTest {
 protected:
  // Builds by hand the widget tree the panel writes to, since no prefab is loaded here. The back
  // end is installed before the user signs in through it.
  void SetUp() override {
    fake = FakeBrainCloud::Create(engine());
    fake->Install(engine());
    SignInFixtureUser();
    Build([&] {
      GameObject::Create("LeaderboardsManager")->AddComponent<Leaderboards::LeaderboardsManager>();
      GameObject* g = GameObject::Create("LeaguesTop3Menu");
      menu = g->AddComponent<LeaderboardLeaguesTop3Menu>();
      for (int k = 0; k < 3; ++k) {
        GameObject* place = GameObject::Create("Place_" + std::to_string(k + 1), &g->transform());
        auto* entity = place->AddComponent<UI_LeaderboardUserEntity>();
        entity->l_rank = GameObject::Create("Rank", &place->transform())->AddComponent<ui::Label>();
        entity->l_points =
            GameObject::Create("Points", &place->transform())->AddComponent<ui::Label>();
        GameObject* profile = GameObject::Create("Profile", &place->transform());
        entity->_profile = profile->AddComponent<UI_ProfileHolder>();
        entity->_profile->l_playerName =
            GameObject::Create("Name", &profile->transform())->AddComponent<ui::Label>();
        menu->top3UserEntities.emplace_back(entity);
      }
      menu->loading = GameObject::Create("Loading", &g->transform());
      menu->failed = GameObject::Create("Failed", &g->transform());
      // The button is a child of the failure note, so it appears and disappears with it.
      GameObject* retry = GameObject::Create("Retry", &menu->failed->transform());
      retry->AddComponent<ui::Sprite>();
      menu->b_retry = retry->AddComponent<ui::Button>();
    });
    Frames(1);
  }
  // Writes one leader as the script returns it. The name is the id with an N in front, so player
  // "a" must show as "Na".
  static std::string Player(const char* id, int rank, int score) {
    return std::string(R"({"rank":)") + std::to_string(rank) + R"(,"score":)" +
           std::to_string(score) + R"(,"name":"N)" + id + R"(","summaryFriendData":{"playerId":")" +
           id + R"(","avatarIndex":1,"frameIndex":-1}})";
  }
  // Counts how often the panel has run its script, which tells a request that was made from one
  // that was held back or cancelled.
  size_t Asked() const { return fake->ScriptCalls(LeaderboardRequests::kTop3Script).size(); }

  std::shared_ptr<FakeBrainCloud> fake;
  LeaderboardLeaguesTop3Menu* menu = nullptr;
};

TEST_F(LeaguesTop3Test, ThePanelAsksAfterItsDelayAndShowsAsManyPlacesAsTheServerHasLeaders) {
  fake->RespondScript(LeaderboardRequests::kTop3Script,
                      "{\"players\":[" + Player("a", 1, 90) + "," + Player("b", 2, 50) + "]}");
  menu->Open();
  EXPECT_TRUE(menu->loading->activeSelf());
  // Stops half a second short of the delay to show that nothing is asked early; the next step
  // passes it by the same margin.
  Advance(menu->loadDelay - 0.5);
  EXPECT_EQ(Asked(), 0u);
  Advance(1);
  Frames(5);
  EXPECT_EQ(Asked(), 1u);
  EXPECT_FALSE(menu->loading->activeSelf());
  EXPECT_FALSE(menu->failed->activeSelf());
  EXPECT_EQ(menu->top3UserEntities[0]->l_rank->text, "1");
  EXPECT_EQ(menu->top3UserEntities[0]->l_points->text, "90");
  EXPECT_EQ(menu->top3UserEntities[0]->_profile->l_playerName->text, "Na");
  EXPECT_EQ(menu->top3UserEntities[1]->l_points->text, "50");
  EXPECT_TRUE(menu->top3UserEntities[1]->gameObject().activeSelf());
  // With two leaders in the answer the third place is switched off instead of showing an empty
  // row.
  EXPECT_FALSE(menu->top3UserEntities[2]->gameObject().activeSelf());
}

TEST_F(LeaguesTop3Test, AFailureShowsTheRetryWhichAsksAgainAndClosingCancelsThePendingAsk) {
  fake->RespondScript(LeaderboardRequests::kTop3Script, BrainCloudAnswer::Fail(500, 40001));
  menu->Open();
  Advance(menu->loadDelay + 0.1);
  Frames(5);
  EXPECT_TRUE(menu->failed->activeSelf());
  EXPECT_FALSE(menu->loading->activeSelf());

  // The good answer has to be in place before the button is pressed, because the retry asks
  // straight away.
  fake->RespondScript(LeaderboardRequests::kTop3Script,
                      "{\"players\":[" + Player("a", 1, 90) + "]}");
  // Runs the button's callbacks directly, without a simulated tap. Only frames follow and no time
  // is advanced by hand, so the retry does not wait for loadDelay again.
  menu->b_retry->onClick->Execute();
  Frames(5);
  // One request failed and one was the retry.
  EXPECT_EQ(Asked(), 2u);
  EXPECT_FALSE(menu->failed->activeSelf());
  EXPECT_EQ(menu->top3UserEntities[0]->l_points->text, "90");

  // Closed before its delay, the panel does not ask.
  menu->Close();
  // Empties the leaders kept from the last answer, so that they cannot be the reason why the panel
  // stays silent below.
  Leaderboards::LeaderboardsManager::Instance()->leaguesTop3Users.clear();
  menu->Open();
  menu->Close();
  // Goes a full second past the delay, when a request still pending would have been sent and
  // raised the count to 3.
  Advance(menu->loadDelay + 1);
  Frames(5);
  EXPECT_EQ(Asked(), 2u);
}

}  // namespace
