// An arena run of the whole program against the local server, driven through taps on what
// the screens show: the home screen's arena button, the join (the server takes the price),
// a real arena match against computer players played to its end by the table player, then
// arena matches left through the table's leave question (each a loss) until the run is
// over, and the run's rewards collected once: the server decides and pays them, and a
// second claim is refused.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/general_gs_requests.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "account/wallet.h"
#include "app/autoplay/table_autoplayer.h"
#include "engine/game_object.h"
#include "foundation/error_popup.h"
#include "foundation/question_popup.h"
#include "foundation/rewards_popup.h"
#include "integration/program_run_fixture.h"
#include "progression/arena/arena_info.h"
#include "progression/arena/arena_manager.h"
#include "progression/arena/arena_menu.h"
#include "progression/rewards_anim_menu.h"
#include "services/gs/client.h"
#include "services/locator.h"
#include "store/money_entity.h"
#include "table/ui_game_play_manager.h"
#include "table/win_lose_menu.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace integration {
namespace {

using Arena::ArenaMenu;

// A whole match may take this long on the wall clock; BALOOT_TEST_TIME_SCALE stretches it.
double MatchLimitSeconds() {
  const char* scale = std::getenv("BALOOT_TEST_TIME_SCALE");
  const double factor = scale ? std::atof(scale) : 1.0;
  return 240 * (factor >= 1 ? factor : 1.0);
}

class ArenaRunTest : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (IsSkipped()) return;
    // The rooms' waits scaled down: nobody watches this table.
    StartServer({"--testing", "--seed", "11", "--fill-seconds", "1", "--room-time-scale", "0.05"});
  }

  static bool Reachable(const engine::Ref<ui::Button>& button) {
    return button && button->gameObject().activeInHierarchy() && button->isEnabled();
  }
  void TapOn(const engine::Ref<ui::Button>& button) {
    ASSERT_TRUE(Reachable(button));
    ui::Tap(&button->gameObject());
    Frames(3);
  }
  static std::shared_ptr<ArenaInfo> Run() {
    return LocalUserLoader::User && LocalUserLoader::User->MiscData
               ? LocalUserLoader::User->MiscData->ArenaInfo
               : nullptr;
  }
  static double Coins() {
    return LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins);
  }
  static int32_t Owned(const std::string& good) {
    return LocalUserLoader::User->Inventory->GetOwnedQuantity(good);
  }
  // The arena menu back in the menu scene, open on its run screen.
  bool ArenaRunShown() {
    return PumpUntil(
        [] {
          ArenaMenu* menu = ArenaMenu::Instance();
          return ActiveSceneIs("MenuScene") && menu && menu->IsOpen && menu->go_runMenu &&
                 menu->go_runMenu->activeSelf();
        },
        60);
  }
  static bool ActiveSceneIs(const std::string& scene) {
    return engine::SceneManager::GetActiveScene().name == scene;
  }
  // The arena table of a started match, its leave button showing.
  bool AtArenaTable() {
    return PumpUntil(
        [] {
          auto* hud = UIGamePlayManager::Instance();
          return ActiveSceneIs("ArenaGameScene") && hud && Reachable(hud->b_leave);
        },
        60);
  }
  // Plays the match on the table to its end and leaves through the end-of-game screen.
  void PlayToTheEnd() {
    app::autoplay::TableAutoPlayer player;
    bool exited = false;
    const bool ended = PumpUntil(
        [&] {
          if (RewardsAnimMenu* rewards = app::autoplay::TableAutoPlayer::RewardsShown()) {
            if (Reachable(rewards->b_continue)) ui::Tap(&rewards->b_continue->gameObject());
            return false;
          }
          if (app::autoplay::TableAutoPlayer::AtEndScreen()) {
            auto* end = UIGamePlayManager::Instance()->winLoseScreen.get();
            if (end && Reachable(end->b_exit)) {
              ui::Tap(&end->b_exit->gameObject());
              exited = true;
            }
            return exited;
          }
          player.Step();
          return false;
        },
        MatchLimitSeconds());
    ASSERT_TRUE(ended) << "the arena match did not end in time; " << player.cardsPlayed
                       << " cards played";
    EXPECT_GT(player.cardsPlayed, 0);
  }
  // Gives the match up through the table's leave question. The tap on the leave button is
  // made again while something of the match's start (the versus screen) still covers it.
  void LeaveOnRequest() {
    ASSERT_TRUE(AtArenaTable());
    QuestionPopup* question = nullptr;
    int frames = 0;
    ASSERT_TRUE(PumpUntil(
        [&] {
          question = engine::FindObjectOfType<QuestionPopup>();
          if (question && question->IsOpen && Reachable(question->b_confirm)) return true;
          auto* hud = UIGamePlayManager::Instance();
          if (hud && Reachable(hud->b_leave) && frames++ % 120 == 0)
            ui::Tap(&hud->b_leave->gameObject());
          return false;
        },
        30));
    ASSERT_TRUE(question->l_content);
    EXPECT_EQ(question->l_content->term, "MSG_LEAVE_ARENA_GAME_WARNING");
    TapOn(question->b_confirm);
  }
};

TEST_F(ArenaRunTest, ARunOfArenaMatchesIsPlayedToItsRewardsWhichAreClaimedOnce) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  auto gs = services::Locator::Find<GS::Client>();
  ASSERT_TRUE(gs);
  ASSERT_TRUE(PumpUntil([&] { return gs->IsAuthenticated() && gs->MessagesConnected(); }, 30));
  ASSERT_TRUE(PumpUntil([] { return LocalUserLoader::User && LocalUserLoader::User->Wallet; }));
  const double coins = Coins();
  const int32_t boxes = Owned("lootBox_01");

  // The home screen's arena button opens the subscription screen.
  ui::Button* arena = nullptr;
  for (auto* b : engine::FindObjectsOfType<ui::Button>(false))
    if (b->gameObject().name() == "Arena") arena = b;
  ASSERT_TRUE(arena);
  TapOn(engine::Ref<ui::Button>(arena));
  ArenaMenu* menu = ArenaMenu::Instance();
  ASSERT_TRUE(menu);
  ASSERT_TRUE(PumpUntil([&] { return menu->go_subscriptionMenu->activeSelf(); }, 30));

  // Joining: the server takes the price and answers the run.
  TapOn(menu->b_subscribe);
  ASSERT_TRUE(PumpUntil([&] { return menu->go_runMenu->activeSelf() && Coins() == coins - 200; }));
  ASSERT_TRUE(Run());
  EXPECT_EQ(Run()->Wins, 0);
  EXPECT_EQ(Run()->Loses, 0);
  EXPECT_EQ(Run()->MaxWins, 3);
  EXPECT_EQ(Run()->MaxLoses, 2);
  EXPECT_TRUE(Reachable(menu->b_play));

  // A real match against the computer players, played to its end.
  TapOn(menu->b_play);
  ASSERT_TRUE(AtArenaTable());
  ASSERT_NO_FATAL_FAILURE(PlayToTheEnd());
  ASSERT_TRUE(ArenaRunShown());
  auto* manager = Arena::ArenaManager::Instance();
  ASSERT_TRUE(manager);
  const bool won = manager->isArenaGameWon;
  // The record is the server's, and the screen shows the match's result.
  ASSERT_TRUE(Run());
  EXPECT_EQ(Run()->Wins, won ? 1 : 0);
  EXPECT_EQ(Run()->Loses, won ? 0 : 1);

  // Arena matches left on request: each a loss, until the run is over.
  int left = 0;
  while (!ArenaMenu::IsRunOver(*Run())) {
    ASSERT_LT(left, 2) << "the run should be over after its second loss";
    menu = ArenaMenu::Instance();
    TapOn(menu->b_play);
    ASSERT_NO_FATAL_FAILURE(LeaveOnRequest());
    ++left;
    ASSERT_TRUE(ArenaRunShown());
    EXPECT_FALSE(manager->isArenaGameWon);
    ASSERT_TRUE(Run());
    EXPECT_EQ(Run()->Loses, (won ? 0 : 1) + left);
  }
  EXPECT_EQ(Run()->Loses, 2);
  menu = ArenaMenu::Instance();
  EXPECT_FALSE(Reachable(menu->b_play));

  // Collected: the server's rewards (one loot box, a third of the range more per win, and
  // the fixed emoji), shown in the congratulation popup.
  TapOn(menu->b_collect);
  RewardsPopup* popup = nullptr;
  ASSERT_TRUE(PumpUntil(
      [&] {
        popup = engine::FindObjectOfType<RewardsPopup>();
        return !Run() && popup && popup->IsOpen;
      },
      30));
  const int32_t expectedBoxes = 1 + (won ? 1 : 0);
  EXPECT_EQ(Owned("lootBox_01"), boxes + expectedBoxes);
  EXPECT_EQ(Owned("tEmojie_05"), 1);
  if (Reachable(popup->b_confirm)) TapOn(popup->b_confirm);
  ASSERT_TRUE(PumpUntil([&] { return menu->go_subscriptionMenu->activeSelf(); }, 30));

  // A second claim is refused and pays nothing.
  std::optional<std::optional<Error>> refused;
  manager->Req_ClaimReward(
      [&](const CustomDelegates::ErrorResult& e, const RewardsList&) { refused = e; });
  ASSERT_TRUE(PumpUntil([&] { return refused.has_value(); }));
  ASSERT_TRUE(refused->has_value());
  EXPECT_EQ((*refused)->Content, "ERR_186");
  EXPECT_EQ(Owned("lootBox_01"), boxes + expectedBoxes);
  // A screen that still shows the run as over (claimed meanwhile from another phone) asks
  // again: the refusal is shown and nothing is paid.
  LocalUserLoader::User->MiscData->ArenaInfo =
      std::make_shared<ArenaInfo>(std::vector<std::shared_ptr<ArenaReward>>{}, 0, 2, false, 3, 2);
  menu->UpdateArenaUI();
  TapOn(menu->b_collect);
  ASSERT_TRUE(PumpUntil(
      [] {
        auto* popup = engine::FindObjectOfType<ErrorPopup>();
        return popup && popup->IsOpen && popup->l_content && popup->l_content->term == "ERR_186";
      },
      30));
  EXPECT_EQ(Owned("lootBox_01"), boxes + expectedBoxes);
  // The server's user data agrees once reloaded.
  bool reloaded = false;
  LocalUserLoader::Instance()->ReloadUserData([&] { reloaded = true; }, true,
                                              [&](const CustomDelegates::ErrorResult&) {});
  ASSERT_TRUE(PumpUntil([&] { return reloaded; }));
  EXPECT_FALSE(Run());
  EXPECT_EQ(Owned("lootBox_01"), boxes + expectedBoxes);
  EXPECT_EQ(Coins(), coins - 200);
}

}  // namespace
}  // namespace integration
