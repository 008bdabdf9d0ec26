// The tutorial scene as the program builds it: a lesson runs on the table from its file,
// a tap the step does not ask for is ignored, and leaving mid-lesson goes home.
#include <gtest/gtest.h>

#include <string>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "app/app.h"
#include "app/autoplay/lesson_driver.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/home_menu.h"
#include "services/localization.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_device_services.h"
#include "support/fake_http_client.h"
#include "table/hand.h"
#include "table/ui_game_play_manager.h"
#include "tutorial/tut_scenario.h"
#include "tutorial/tutorial_helper.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_proccessor.h"
#include "tutorial/tutorials_menu.h"
#include "ui/controls.h"
#include "ui/input.h"

namespace {

// Builds a TutorialManager by hand and lets it load the tutorial scene with the shipped lesson and
// text files; a LessonDriver then plays in the user's place.
class TutorialSceneTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    testing_support::InstallFakeDeviceServices();
    services::Locator::Set<services::IHttpClient>(
        std::make_shared<testing_support::FakeHttpClient>());
    services::LocalizationSettings settings;
    settings.dataRoot = std::string(BALOOT_TEST_SOURCE_DIR) + "/data";
    services::Locator::Set<services::ILocalization>(services::Localization::Create(settings));
    // The folder is a static setting, so it must point at the shipped lessons before a test loads
    // one.
    TutorialHelper::LessonsFolder() = std::string(BALOOT_TEST_SOURCE_DIR) + "/data/tutorials";
    app::RegisterScenesAndTemplates();
    // The holder is created outside the program's scenes. The tests go on reading manager after
    // TutorialScene or MenuScene has loaded, so the object has to survive those changes.
    Build([&] {
      engine::GameObject* holder = engine::GameObject::Create("TutorialManager");
      manager = holder->AddComponent<TutorialManager>();
    });
    Frames(2);
  }
  void TearDown() override { services::Locator::Clear(); }

  TutorialProccessor* Processor() { return TutorialProccessor::Instance(); }
  // Lets the driver play until the lesson reaches `step`, at most `seconds` of game time.
  bool PlayUntil(app::autoplay::LessonDriver& driver, int32_t step, double seconds) {
    // One turn lets the driver act, checks the step and then moves 0.05 s, so a limit of 120 s
    // allows about 2400 turns. The step is compared with >=, since a lesson may pass the wanted
    // step within one turn. Until the scene has made its processor the check is skipped and time
    // just moves on.
    for (double t = 0; t < seconds; t += 0.05) {
      driver.Frame();
      if (Processor() && Processor()->CurrentStep() >= step) return true;
      Advance(0.05);
    }
    return false;
  }
  TutorialManager* manager = nullptr;
};

TEST_F(TutorialSceneTest, ALessonIgnoresTapsItDoesNotAskForAndRunsToItsEnd) {
  manager->LoadTutorial(0, false);
  // Leaves time for the change of scene; the processor exists only once TutorialScene is up.
  Advance(3.5);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "TutorialScene");
  ASSERT_TRUE(Processor());
  EXPECT_EQ(Processor()->CurrentStep(), 1);
  // Step 1 runs for more than 5 s: a next signal meanwhile is refused and not counted.
  Advance(1);
  // Sends the signal directly, as if the step were finished, to show that the processor itself
  // guards the order of steps.
  Processor()->OnTutorialNextReady.Invoke();
  EXPECT_EQ(Processor()->CurrentStep(), 1);

  app::autoplay::LessonDriver driver(1, nullptr);
  ASSERT_TRUE(PlayUntil(driver, 12, 120));
  Advance(1);
  // Step 12 takes only the ace of spades: the seven of spades flies back.
  Hand* hand = Tut_Scenario::UserHand();
  ASSERT_TRUE(hand);
  // The hand is still full at step 12. Of the two cards tried there one is refused and one is
  // played, so 8 becomes 7 and the driver counts one refusal.
  ASSERT_EQ(hand->goCardS.size(), 8u);
  ASSERT_TRUE(PlayUntil(driver, 13, 30));
  EXPECT_EQ(driver.refused(), 1);
  EXPECT_EQ(hand->goCardS.size(), 7u);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("cardController", -1), 1);  // tapping chosen in step 11

  // Ends when the driver reports an end or after 120 s of game time. Running out of time also
  // leaves the loop, so completed() below is what tells success apart.
  for (double t = 0; t < 120 && !driver.ended(); t += 0.05) {
    driver.Frame();
    Advance(0.05);
  }
  EXPECT_TRUE(driver.completed());
  EXPECT_EQ(manager->currentSelectedTutorial, 0);  // to be completed in the menu scene
}

TEST_F(TutorialSceneTest, LeavingMidLessonGoesHomeWithNothingCompleted) {
  manager->LoadTutorial(2, false);
  // Long enough for the scene to load and the lesson to be under way before leaving.
  Advance(6);
  ASSERT_TRUE(Processor());
  auto* hud = UIGamePlayManager::Instance();
  ASSERT_TRUE(hud && hud->b_leave);
  ui::Tap(hud->b_leave.get());
  Advance(3);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MenuScene");
  // -1 stands for no lesson selected. The finished lesson in the test above keeps its index
  // instead, so that the menu scene can complete it.
  EXPECT_EQ(manager->currentSelectedTutorial, -1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pendingClaimTut", -1), -1);
}

TEST_F(TutorialSceneTest, TheTutorialsListFromTheHomeScreenStartsTheOpenLesson) {
  LocalUserLoader::User = std::make_shared<User>("me");
  // Lessons count from 0: with lesson 0 completed, lesson 1 is open and lesson 2 is still locked.
  // This is set before MenuScene loads, so the menus are built for this user.
  LocalUserLoader::User->Stats->LastTutCompleted = 0;
  engine::SceneManager::LoadScene("MenuScene");
  Frames(3);
  auto* home = engine::FindObjectOfType<HomeMenu>();
  ASSERT_TRUE(home && home->b_singlePlay);
  // The play buttons are switched on by hand, so the tap does not depend on the home screen having
  // enabled them by itself.
  home->SetEnablePlayButtons(true);
  ui::Tap(home->b_singlePlay.get());
  Advance(1);
  auto* tutorials = engine::FindObjectOfType<TutorialsMenu>();
  ASSERT_TRUE(tutorials);
  EXPECT_TRUE(tutorials->IsOpen);
  // Grid items count from 0 as well, so index 2 is the third lesson.
  engine::GameObject* lesson3 = tutorials->GetTutGridItem(2);
  engine::GameObject* lesson2 = tutorials->GetTutGridItem(1);
  ASSERT_TRUE(lesson2 && lesson3);
  // The locked lesson is tapped first, while nothing is selected, so a wrong start would show as a
  // selection of 2 instead of -1.
  ui::Tap(lesson3);  // locked: nothing starts
  Advance(0.5);
  EXPECT_EQ(manager->currentSelectedTutorial, -1);
  ui::Tap(lesson2);
  Advance(0.5);
  EXPECT_EQ(manager->currentSelectedTutorial, 1);
  Advance(3.5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "TutorialScene");
  ASSERT_TRUE(Processor());
  EXPECT_EQ(Processor()->currentSelectedTut, 1);
  // The user is static and TearDown clears only the locator, so it is dropped here to keep it from
  // the next test.
  LocalUserLoader::User.reset();
}

}  // namespace
