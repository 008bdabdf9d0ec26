// The canvas home screen and top layer as the program builds them, and the device status
// bar the first scene places for every scene.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "foundation/device_status_controller.h"
#include "foundation/home_canvas.h"
#include "foundation/ui_notif_num.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_device_services.h"
#include "support/fake_http_client.h"
#include "ui/controls.h"
#include "ui/input.h"

namespace {

class CanvasHomeTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    testing_support::InstallFakeDeviceServices();
    services::Locator::Set<services::IHttpClient>(
        std::make_shared<testing_support::FakeHttpClient>());
    // The settings are shared by the whole process, so they are reset to defaults before this
    // test's own value goes in.
    app::scenes::Settings() = {};
    app::scenes::Settings().remoteConfigServerUrl = "http://config.test";
    app::RegisterScenesAndTemplates();
    // The listener captures the fixture, so it must be gone before the fixture is destroyed;
    // TearDown sees to that by clearing the whole event.
    LocalUserLoader::OnMainMenuBtnClicked.AddListener(
        [this](MainMenuBtnType type) { reported.push_back(type); }, "Record");
  }
  void TearDown() override { LocalUserLoader::OnMainMenuBtnClicked.RemoveAllListeners(); }

  void LoadCanvasHome() {
    engine::SceneManager::LoadScene("MenuSceneUGUI");
    Frames(3);
    layer = engine::FindObjectOfType<StaticLayerCanvas>();
    home = engine::FindObjectOfType<HomeCanvas>();
    ASSERT_TRUE(layer && home);
    ASSERT_GE(layer->MainMenuToggles.size(), 3u);
    // Drops whatever was reported while the scene was loading, so that a test sees the reports of
    // its own taps.
    reported.clear();
  }
  // Returns a reference into the bar's own list, so setting CustomOpenAction on it changes the
  // live section. With no entry to refer to, an unknown type throws.
  MainCanvasToggle& Section(MainMenuBtnType type) {
    for (auto& t : layer->MainMenuToggles)
      if (t.ToggleType == type) return t;
    throw std::runtime_error("no section");
  }
  void TapAndRun(engine::Component* c) {
    ui::Tap(c);
    Frames(5);  // the tap, the bar's walk and the menus' closing steps
  }
  // Both pointers are looked up in the loaded scene and not owned here; LoadCanvasHome must run
  // before a test uses them.
  StaticLayerCanvas* layer = nullptr;
  HomeCanvas* home = nullptr;
  std::vector<MainMenuBtnType> reported;
};

TEST_F(CanvasHomeTest, BottomBarTogglesOpenTheirSectionAndCloseTheOthers) {
  LoadCanvasHome();
  EXPECT_TRUE(home->IsOpen);
  CanvasBase* store = Section(MainMenuBtnType::Store).MenuComponent.get();
  CanvasBase* leagues = Section(MainMenuBtnType::Leagues).MenuComponent.get();

  TapAndRun(Section(MainMenuBtnType::Store).Toggle.get());
  EXPECT_TRUE(store->IsOpen);
  EXPECT_FALSE(home->IsOpen);
  EXPECT_EQ(reported, std::vector<MainMenuBtnType>{MainMenuBtnType::Store});

  // Cleared so that the comparison below proves one tap gives exactly one report, without the
  // Store entry from the step before.
  reported.clear();
  TapAndRun(Section(MainMenuBtnType::Leagues).Toggle.get());
  EXPECT_TRUE(leagues->IsOpen);
  EXPECT_FALSE(store->IsOpen);
  EXPECT_EQ(reported, std::vector<MainMenuBtnType>{MainMenuBtnType::Leagues});

  TapAndRun(Section(MainMenuBtnType::Home).Toggle.get());
  EXPECT_TRUE(home->IsOpen);
  EXPECT_FALSE(leagues->IsOpen);
}

TEST_F(CanvasHomeTest, ACustomActionReplacesTheOpeningAndTheCurrencyJumpOnlyReports) {
  LoadCanvasHome();
  MainCanvasToggle& store = Section(MainMenuBtnType::Store);
  int custom = 0;
  store.CustomOpenAction = [&] { ++custom; };
  // With a custom action set, that action runs in place of both the passed one and the opening of
  // the section's menu, which stays closed.
  store.UpdateMenuState(true, [] { ADD_FAILURE() << "the passed action is not consulted"; });
  EXPECT_EQ(custom, 1);
  EXPECT_FALSE(store.MenuComponent->IsOpen);
  // Emptied again so that the coin button below is tested on a section without a custom action.
  store.CustomOpenAction = {};

  reported.clear();
  TapAndRun(layer->ch_Coins->btn_currButton.get());
  EXPECT_TRUE(store.Toggle->value());
  EXPECT_FALSE(store.MenuComponent->IsOpen);  // its type is reported, nothing opens
  EXPECT_FALSE(home->IsOpen);
  EXPECT_EQ(reported, std::vector<MainMenuBtnType>{MainMenuBtnType::Store});
}

TEST_F(CanvasHomeTest, ABorrowedBackActionRunsOnceAndTheBackButtonLeadsHome) {
  LoadCanvasHome();
  // Leaving home first matters: the later check that home is open then shows that the back button
  // did it.
  TapAndRun(Section(MainMenuBtnType::Leagues).Toggle.get());
  ASSERT_FALSE(home->IsOpen);
  EXPECT_FALSE(layer->BackButtonShown());
  EXPECT_TRUE(layer->goTopRightButtons->activeSelf());

  int borrowed = 0, backHome = 0;
  layer->OnClickBackToHome.AddListener([&] { ++backHome; });
  // Lending an action to the back button also swaps the top bar: the button appears and the top
  // right buttons hide.
  layer->SubscribeOnBackButton([&] { ++borrowed; });
  EXPECT_TRUE(layer->BackButtonShown());
  EXPECT_FALSE(layer->goTopRightButtons->activeSelf());

  TapAndRun(layer->btn_SharedBackButton.get());
  EXPECT_EQ(borrowed, 1);
  EXPECT_EQ(backHome, 1);
  EXPECT_TRUE(home->IsOpen);
  EXPECT_FALSE(layer->BackButtonShown());

  Advance(0.15);  // the borrowed action is gone; only the return home remains
  // The button is hidden by now, so its click event is raised directly instead of through a tap.
  // Both counters staying at 1 shows that neither the lent action nor the listener is kept after
  // its first run.
  layer->btn_SharedBackButton->onClick.Invoke();
  EXPECT_EQ(borrowed, 1);
  EXPECT_EQ(backHome, 1);  // its listeners were removed after they ran
}

TEST_F(CanvasHomeTest, TogglingWhileTheBackButtonIsShownAlsoRunsTheBackAction) {
  LoadCanvasHome();
  int borrowed = 0;
  layer->SubscribeOnBackButton([&] { ++borrowed; });
  // Calls the toggle handler directly, with no section tapped. It uses up the lent action just as
  // a press of the back button would, and hides the button.
  layer->OnClickMenusToggle();
  EXPECT_EQ(borrowed, 1);
  EXPECT_FALSE(layer->BackButtonShown());
}

TEST_F(CanvasHomeTest, PlayButtonsFollowTheirSwitchAndPlayNowLeadsToTheMenuScene) {
  LoadCanvasHome();
  EXPECT_TRUE(home->btn_playNow->interactable);
  EXPECT_TRUE(home->btn_leagues->interactable);
  // Single play starts out disabled, unlike the play now and leagues buttons.
  EXPECT_FALSE(home->btn_singlePlay->interactable);
  home->EnablePlayButtons(true);
  EXPECT_TRUE(home->btn_packs->interactable);
  home->AnimateButtonsExit(MainMenuBtnType::PlayNow);  // no animations: nothing happens

  TapAndRun(home->btn_playNow.get());
  // Three more frames on top of the five in TapAndRun give the scene change time to complete
  // before the active scene is read.
  Frames(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene");
}

TEST_F(CanvasHomeTest, TheStatusBarOfEachSceneFollowsTheLoads) {
  engine::SceneManager::LoadScene("InitScene");
  Frames(3);
  // Fetched once and used across the next two loads, so the controller has to survive scene
  // changes.
  auto* controller = DeviceStatusController::Instance();
  ASSERT_TRUE(controller);
  EXPECT_EQ(controller->currentStatusObject.get(), controller->defaultStatusObject.get());
  EXPECT_TRUE(controller->defaultStatusObject->activeSelf());
  engine::SceneManager::LoadScene("GameScene");
  Frames(3);
  // In the game scene the default bar gives way to the scene's own, which becomes the current one.
  EXPECT_FALSE(controller->defaultStatusObject->activeSelf());
  EXPECT_EQ(controller->currentStatusObject->name(), "GameStatusBar");
  EXPECT_TRUE(controller->currentStatusObject->activeSelf());
  engine::SceneManager::LoadScene("MaintenanceScene");
  Frames(3);
  // Here no bar is shown, yet the current one must still be set, since it is dereferenced to check
  // that it is inactive.
  EXPECT_FALSE(controller->currentStatusObject->activeSelf());
  EXPECT_FALSE(controller->defaultStatusObject->activeSelf());
}

}  // namespace
