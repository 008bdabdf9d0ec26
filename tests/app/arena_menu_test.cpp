// The arena screen of the program's menu scene: the losses row, the main buttons and the
// wins counter for a run record, the one-time animation of a match's result, and a result
// that waits for the screen when the match ended while it was away.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "foundation/home_menu.h"
#include "progression/arena/arena_info.h"
#include "progression/arena/arena_manager.h"
#include "progression/arena/arena_menu.h"
#include "progression/arena/ui_arena_loss_trial_item.h"
#include "services/localization.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_device_services.h"
#include "support/fake_http_client.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

using Arena::ArenaMenu;
using Arena::UI_ArenaLossTrialItem;

// What one slot of the losses row shows.
struct Slot {
  bool cross = false;
  bool mystery = false;
  bool buy = false;
  bool operator==(const Slot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Slot& s) {
  return out << "{cross " << s.cross << ", mystery " << s.mystery << ", buy " << s.buy << "}";
}

class ArenaMenuTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    testing_support::InstallFakeDeviceServices();
    services::Locator::Set<services::IHttpClient>(
        std::make_shared<testing_support::FakeHttpClient>());
    services::LocalizationSettings settings;
    settings.dataRoot = std::string(BALOOT_TEST_SOURCE_DIR) + "/data";
    services::Locator::Set<services::ILocalization>(services::Localization::Create(settings));
    app::scenes::Settings() = {};
    app::scenes::Settings().remoteConfigServerUrl = "http://config.test";
    app::RegisterScenesAndTemplates();
    LocalUserLoader::User = std::make_shared<User>("arena-user");
    manager = engine::GameObject::Create("ArenaManager")->AddComponent<Arena::ArenaManager>();
  }
  void TearDown() override {
    LocalUserLoader::User.reset();
    services::Locator::Clear();
  }

  void LoadMenuScene() {
    engine::SceneManager::LoadScene("MenuScene");
    Frames(3);
  }
  static void SetRun(int wins, int loses, bool extraLoss, int maxWins = 12, int maxLoses = 3) {
    LocalUserLoader::User->MiscData->ArenaInfo = std::make_shared<ArenaInfo>(
        std::vector<std::shared_ptr<ArenaReward>>{}, wins, loses, extraLoss, maxWins, maxLoses);
  }
  static std::vector<Slot> Row() {
    std::vector<Slot> row;
    for (const auto& slot : ArenaMenu::Instance()->LossSlots())
      row.push_back({slot->go_lossCross->activeSelf(), slot->go_mystery->activeSelf(),
                     slot->go_buyExtraLoss->activeSelf()});
    return row;
  }
  static bool Shown(const engine::Ref<ui::Button>& button) {
    return button && button->gameObject().activeInHierarchy();
  }
  static std::string Wins() { return ArenaMenu::Instance()->l_winsNumber->text; }

  Arena::ArenaManager* manager = nullptr;
};

TEST_F(ArenaMenuTest, TheLossesRowAndTheMainButtonsFollowTheRecord) {
  LoadMenuScene();
  ArenaMenu* menu = ArenaMenu::Instance();
  ASSERT_NE(menu, nullptr);
  const Slot none{}, cross{true, false, false}, mystery{false, true, false},
      buy{false, false, true};
  struct Case {
    const char* what;
    int loses;
    bool extra;
    std::vector<Slot> row;
    bool collect;
  };
  const Case cases[] = {
      {"a fresh run", 0, false, {none, none, none, mystery}, false},
      {"one loss", 1, false, {cross, none, none, mystery}, false},
      {"the last loss, no extra loss: its purchase is offered",
       3,
       false,
       {cross, cross, cross, buy},
       true},
      {"the last loss with the extra loss unlocked", 3, true, {cross, cross, cross, none}, false},
      {"the extra loss taken", 4, true, {cross, cross, cross, cross}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRun(2, c.loses, c.extra);
    if (!menu->IsOpen) {
      menu->Open();
      Advance(1);
    } else {
      menu->UpdateArenaUI();
    }
    ASSERT_TRUE(menu->go_runMenu->activeSelf());
    EXPECT_EQ(Row(), c.row);
    EXPECT_EQ(Shown(menu->b_collect), c.collect);
    EXPECT_EQ(Shown(menu->b_play), !c.collect);
  }
  // The wins of the run end it too.
  SetRun(12, 0, false);
  menu->UpdateArenaUI();
  EXPECT_TRUE(Shown(menu->b_collect));

  // No record: the subscription screen.
  LocalUserLoader::User->MiscData->ArenaInfo.reset();
  menu->UpdateArenaUI();
  EXPECT_TRUE(menu->go_subscriptionMenu->activeSelf());
  EXPECT_FALSE(menu->go_runMenu->activeSelf());
}

TEST_F(ArenaMenuTest, AMatchsResultIsAnimatedOnceAndTheWinsClampBeforeTheAnimation) {
  LoadMenuScene();
  ArenaMenu* menu = ArenaMenu::Instance();
  ASSERT_NE(menu, nullptr);
  // A win that brings the run to 5: 4 first, 5 a second later on the tier-1 background.
  SetRun(5, 0, false);
  menu->Open(true);
  Advance(0.5);
  EXPECT_EQ(Wins(), "4");
  Advance(1);
  EXPECT_EQ(Wins(), "5");
  EXPECT_TRUE(menu->winsNumBgTiers[1]->activeSelf());
  EXPECT_FALSE(menu->winsNumBgTiers[0]->activeSelf());
  EXPECT_EQ(menu->DisplayChangeFlag(), -1);

  // Opened again without a new match: nothing animates.
  menu->Close();
  Advance(1);
  menu->Open();
  Advance(0.5);
  EXPECT_EQ(Wins(), "5");
  EXPECT_EQ(menu->LastWinsNumber(), 5);

  // A win to 12 shows the clamp, 10, before the animation.
  SetRun(12, 0, false);
  menu->Open(true);
  Advance(0.1);
  EXPECT_EQ(Wins(), "10");
  Advance(1.5);
  EXPECT_EQ(Wins(), "12");

  // A new loss: its cross shows a second after the refresh.
  SetRun(12, 1, false, 13);
  menu->UpdateArenaUI(false);
  EXPECT_FALSE(Row()[0].cross);
  Advance(1.1);
  EXPECT_TRUE(Row()[0].cross);
  EXPECT_EQ(menu->DisplayChangeFlag(), -1);
}

TEST_F(ArenaMenuTest, AResultThatArrivesWithoutTheScreenIsShownWhenTheScreenOpens) {
  // The arena table reported a loss; the menu scene is not there yet.
  manager->RegisterArenaGameFinish(false);
  SetRun(0, 1, false);
  LocalUserLoader::OnUserDataReloaded.Invoke();
  manager->CallArenaMenuOpen();
  // Raised once per match: a later reload raises nothing.
  int raised = 0;
  manager->OnArenaGameFinished.AddListener([&] { ++raised; });
  LocalUserLoader::OnUserDataReloaded.Invoke();
  EXPECT_EQ(raised, 0);

  LoadMenuScene();
  ArenaMenu* menu = ArenaMenu::Instance();
  ASSERT_NE(menu, nullptr);
  Advance(1);
  EXPECT_TRUE(menu->IsOpen);
  EXPECT_TRUE(menu->go_runMenu->activeSelf());
  // The loss is the fresh one: its cross comes a second after the screen's refresh.
  Advance(1);
  EXPECT_TRUE(Row()[0].cross);
  EXPECT_FALSE(manager->TakePendingResult().has_value());
}

TEST_F(ArenaMenuTest, TheHomeScreensArenaButtonOpensTheArena) {
  LoadMenuScene();
  engine::GameObject* button = nullptr;
  for (auto* b : engine::FindObjectsOfType<ui::Button>(true))
    if (b->gameObject().name() == "Arena") button = &b->gameObject();
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->activeInHierarchy());
  ui::Tap(button);
  Advance(1);
  ArenaMenu* menu = ArenaMenu::Instance();
  EXPECT_TRUE(menu->IsOpen);
  EXPECT_TRUE(menu->go_subscriptionMenu->activeSelf());
  EXPECT_FALSE(menu->homeMenu->IsOpen);

  // Its home button goes back home, and so does the home screen opening by other means
  // (the back key, the top layer's home button).
  ui::Tap(&menu->b_home->gameObject());
  Advance(1);
  EXPECT_FALSE(menu->IsOpen);
  EXPECT_TRUE(menu->homeMenu->IsOpen);
  menu->Open();
  Advance(1);
  ASSERT_TRUE(menu->IsOpen);
  menu->homeMenu->Open();
  Advance(1);
  EXPECT_FALSE(menu->IsOpen);
  EXPECT_FALSE(menu->go_subscriptionMenu->activeSelf());
}

}  // namespace
