#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "app/autoplay/table_autoplayer.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "foundation/error_popup.h"
#include "foundation/rewards_popup.h"
#include "foundation/timer.h"
#include "integration/program_run_fixture.h"
#include "match/challenge_manager.h"
#include "match/lobby.h"
#include "match/lobby_logic.h"
#include "progression/quests/quest_path.h"
#include "progression/quests/quests_listeners.h"
#include "progression/quests/quests_manager.h"
#include "progression/quests/quests_menu.h"
#include "progression/quests/quests_requests.h"
#include "progression/quests/ui_quest_item.h"
#include "progression/rewards_anim_menu.h"
#include "table/ui_game_play_manager.h"
#include "table/win_lose_menu.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace integration {
namespace {

// How long the match may take on the wall clock; BALOOT_TEST_TIME_SCALE stretches it.
double MatchLimitSeconds() {
  const char* scale = std::getenv("BALOOT_TEST_TIME_SCALE");
  const double factor = scale ? std::atof(scale) : 1.0;
  return 180 * (factor >= 1 ? factor : 1.0);
}

// The daily path's "play a match" quest and its reward (new_user.json of the server).
constexpr const char* kDaily = "path_00";
constexpr int kPlayQuest = 2;
constexpr int kBonusQuest = 3;
constexpr double kPlayQuestCoins = 150;

// The whole program against the local server: a quest advanced by a match the program's
// own player plays against computer players, claimed once from the quests menu.
class QuestsRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (IsSkipped()) return;
    StartServer({"--seed", "7", "--fill-seconds", "1", "--room-time-scale", "0.05"});
  }
  static std::shared_ptr<Quest> DailyQuest(int order) {
    auto* manager = QuestsManager::Instance();
    if (!manager || !manager->PathsCache()) return nullptr;
    auto it = manager->PathsCache()->find(kDaily);
    if (it == manager->PathsCache()->end() || size_t(order) >= it->second->Quests.size())
      return nullptr;
    return it->second->Quests[size_t(order)];
  }
  static double Coins() {
    return LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins);
  }
  void ReloadUser() {
    bool done = false;
    LocalUserLoader::Instance()->ReloadUserData(
        [&] { done = true; }, true, [&](const CustomDelegates::ErrorResult&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
  }
  bool ErrorShowing(const std::string& term) {
    return PumpUntil(
        [&] {
          auto* popup = engine::FindObjectOfType<ErrorPopup>();
          return popup && popup->IsOpen && popup->l_content && popup->l_content->term == term;
        },
        30);
  }
  UI_HorizontalQuestItem* DailyRow(QuestsMenu* menu, int order) {
    engine::Transform* row =
        menu->transform().Find("DailyQuestsMenu/Scroll/Grid/quest_0" + std::to_string(order));
    return row ? row->gameObject().GetComponent<UI_HorizontalQuestItem>() : nullptr;
  }

  // Plays a play-now match on the program's table through taps and leaves it through the
  // end screen. `atEnd` runs once when the end screen shows.
  void PlayMatch(const std::function<void()>& atEnd) {
    auto data = std::make_shared<LobbyData>();
    data->GameType = GameType::playNow;
    data->TicketIndex = 1;
    data->VsTitle = "VS_TITLE_playNow";
    Gameplay::LobbyLogic::Instance()->Play(data);
    ASSERT_TRUE(PumpUntil([&] { return ActiveScene() == "GameScene"; }, 60));
    app::autoplay::TableAutoPlayer driver;
    bool ended = false;
    int wait = 0;
    const bool home = PumpUntil(
        [&] {
          if (ActiveScene() == "MenuScene") return true;
          if (wait > 0) {
            --wait;
            return false;
          }
          if (auto* rewards = app::autoplay::TableAutoPlayer::RewardsShown()) {
            if (!ended) {
              ended = true;
              atEnd();
            }
            if (rewards->b_continue) ui::Tap(&rewards->b_continue->gameObject());
            wait = 30;
          } else if (app::autoplay::TableAutoPlayer::AtEndScreen()) {
            if (!ended) {
              ended = true;
              atEnd();
            }
            auto* hud = UIGamePlayManager::Instance();
            auto* end = hud ? hud->winLoseScreen.get() : nullptr;
            if (end && end->b_exit) ui::Tap(&end->b_exit->gameObject());
            wait = 30;
          } else {
            driver.Step();
          }
          return false;
        },
        MatchLimitSeconds());
    ASSERT_TRUE(home) << "the match did not end and lead home; cards played " << driver.cardsPlayed;
    EXPECT_TRUE(ended);
  }
};

TEST_F(QuestsRunTest, AMatchAdvancesItsQuestOnceAndItsRewardIsClaimedOnce) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_TRUE(PumpUntil([] { return DailyQuest(kPlayQuest) != nullptr; }, 30));
  EXPECT_EQ(DailyQuest(kPlayQuest)->Progress, 0);
  EXPECT_FALSE(DailyQuest(kPlayQuest)->Completed);

  // Every raise of the quest's trigger is counted, to see that a match counts once even
  // when the table raises its end again.
  int raised = 0;
  int afterEnd = -1;
  auto* listeners = QuestsListeners::Instance();
  ASSERT_TRUE(listeners);
  ASSERT_TRUE(
      PumpUntil([&] { return listeners->GetPathEvent(kDaily, kPlayQuest) != nullptr; }, 30));
  listeners->GetPathEvent(kDaily, kPlayQuest)->AddListener([&](int32_t) { ++raised; }, "test");
  ASSERT_NO_FATAL_FAILURE(PlayMatch([&] {
    afterEnd = raised;
    ChallengeManager::Instance()->OnGameEnd.Invoke(GameType::playNow, RoomTier(1), true);
  }));
  EXPECT_EQ(afterEnd, 1);
  EXPECT_EQ(raised, 1);
  ASSERT_TRUE(PumpUntil([] { return DailyQuest(kPlayQuest)->Completed; }, 30));
  EXPECT_EQ(DailyQuest(kPlayQuest)->Progress, 1);
  // The server kept it.
  ReloadUser();
  ASSERT_TRUE(
      PumpUntil([] { return DailyQuest(kPlayQuest) && DailyQuest(kPlayQuest)->Completed; }, 30));
  EXPECT_EQ(DailyQuest(kPlayQuest)->Claimed, 0);
  EXPECT_EQ(QuestsManager::Instance()->CountPathClaimableItems(kDaily) >= 1, true);

  const double coins = Coins();
  // The home screen's quests button opens the daily tab; what presents itself on the home
  // screen after a match (the host's welcome) is closed first, as a person would.
  engine::Transform* open = engine::GameObject::Find("HomeMenu")->transform().Find("Quests");
  ASSERT_TRUE(open);
  QuestsMenu* menu = nullptr;
  int coolDown = 0;
  const bool shown = PumpUntil(
      [&] {
        menu = engine::FindObjectOfType<QuestsMenu>(true);
        if (menu && menu->IsOpen && DailyRow(menu, kPlayQuest)) return true;
        if (coolDown > 0) {
          --coolDown;
          return false;
        }
        bool covered = false;
        for (auto* m : engine::FindObjectsOfType<Menu>()) {
          const std::string name = m->gameObject().name();
          if (!m->IsOpen || name == "HomeMenu" || name == "StaticLayerMenu" ||
              (menu && m->transform().IsChildOf(menu->transform())))
            continue;
          covered = true;
          if (m->b_closeFromAnyWhere && m->b_closeFromAnyWhere->gameObject().activeInHierarchy())
            ui::Tap(&m->b_closeFromAnyWhere->gameObject());
        }
        if (!covered && (!menu || !menu->IsOpen)) ui::Tap(&open->gameObject());
        coolDown = 20;
        return false;
      },
      20);
  if (!shown) {
    std::cout << "menu open " << (menu && menu->IsOpen) << " scene " << ActiveScene() << "\n";
    for (auto* m : engine::FindObjectsOfType<Menu>())
      if (m->IsOpen) std::cout << "menu " << m->gameObject().name() << "\n";
    FAIL() << "the quests menu did not open";
  }
  // The daily tab's last quest counts down to the server's next UTC midnight (give or take
  // how far the program's clock ran from the wall clock meanwhile).
  engine::Transform* lastObject = menu->transform().Find("DailyQuestsMenu/LastDailyQuest");
  auto* lastItem =
      lastObject ? lastObject->gameObject().GetComponent<UI_LastHorizontalQuestItem>() : nullptr;
  ASSERT_TRUE(lastItem && lastItem->cmp_timer);
  EXPECT_TRUE(lastItem->cmp_timer->IsCountingDown());
  const double left = lastItem->cmp_timer->CurrentSpanValue().TotalSeconds();
  EXPECT_GT(left, 0);
  EXPECT_LE(left, 24 * 3600);
  constexpr double kDay = 24 * 3600;
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  const double off = std::fabs(left - (kDay - std::fmod(now, kDay)));
  EXPECT_LT(std::min(off, kDay - off), 600) << left;

  UI_HorizontalQuestItem* row = DailyRow(menu, kPlayQuest);
  ui::Button* claim = row->cmp_QuestButton->b_Claim.get();
  ASSERT_TRUE(claim->gameObject().activeInHierarchy());
  TapOn(claim);
  RewardsPopup* congrats = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        for (auto* p : engine::FindObjectsOfType<RewardsPopup>())
          if (p->IsOpen) congrats = p;
        return congrats != nullptr;
      },
      30));
  TapOn(congrats->b_confirm.get());
  EXPECT_DOUBLE_EQ(Coins(), coins + kPlayQuestCoins);
  ASSERT_TRUE(PumpUntil([&] { return row->cmp_QuestButton->goCompleted->activeSelf(); }, 30));
  EXPECT_FALSE(claim->gameObject().activeSelf());
  ReloadUser();
  EXPECT_DOUBLE_EQ(Coins(), coins + kPlayQuestCoins);
  EXPECT_EQ(DailyQuest(kPlayQuest)->Claimed, 1);

  // A second claim, and a claim of an unfinished quest, are refused and shown.
  ASSERT_TRUE(PumpUntil([&] { return DailyRow(menu, kPlayQuest) != nullptr; }, 30));
  DailyRow(menu, kPlayQuest)->ClaimReward();
  EXPECT_TRUE(ErrorShowing("ERR_40472"));
  ASSERT_TRUE(DailyRow(menu, kBonusQuest));
  DailyRow(menu, kBonusQuest)->ClaimReward();
  EXPECT_TRUE(ErrorShowing("ERR_40471"));
  // Nor may another player claim the user's quests.
  std::optional<CustomDelegates::ErrorResult> stolen;
  Quests::QuestsRequests::BCReq_Claim("someone-else", *DailyQuest(kPlayQuest),
                                      [&](const CustomDelegates::ErrorResult& e) { stolen = e; });
  ASSERT_TRUE(PumpUntil([&] { return stolen.has_value(); }));
  ASSERT_TRUE(stolen->has_value());
  EXPECT_EQ((*stolen)->Content, "ERR_40474");
  ReloadUser();
  EXPECT_DOUBLE_EQ(Coins(), coins + kPlayQuestCoins);
}

}  // namespace
}  // namespace integration
