// A lesson in the whole program against the local server: played on the tutorial table
// through taps, completed on the back end once when the menu scene is back, and its kept
// claim settled at the next start without a second completion.
#include <gtest/gtest.h>

#include <string>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "app/autoplay/lesson_driver.h"
#include "engine/prefs.h"
#include "integration/program_run_fixture.h"
#include "tutorial/tutorial_manager.h"

namespace integration {
namespace {

class TutorialRunTest : public ProgramRunTest {};

TEST_F(TutorialRunTest, ALessonIsCompletedOnceOnTheBackEndAndItsKeptClaimSettledAtTheNextStart) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
  ASSERT_TRUE(LocalUserLoader::User && LocalUserLoader::User->Stats);
  ASSERT_EQ(LocalUserLoader::User->Stats->LastTutCompleted, -1);
  TutorialManager* manager = TutorialManager::Instance();
  ASSERT_TRUE(manager);
  int finished = 0;
  manager->OnNewTutorialFinished.AddListener([&] { ++finished; }, "test");

  manager->LoadTutorial(0, false);
  ASSERT_TRUE(ReachesScene("TutorialScene"));
  app::autoplay::LessonDriver driver(1, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return driver.Frame(); }, 180)) << "at step " << driver.stepsSeen();
  EXPECT_TRUE(driver.completed());

  ASSERT_TRUE(ReachesScene("MenuScene"));
  // One completion goes out whatever triggers follow (the menu scene's start, the fresh
  // statistics, the user data); its reward waits for the user's confirmation, the claim
  // kept meanwhile.
  ASSERT_TRUE(PumpUntil([&] { return finished > 0; }, 60));
  PumpUntil([] { return false; }, 3);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pendingClaimTut", -2), 0);

  // The next start, the reward never confirmed (the app was closed): the server has the
  // lesson, so the kept claim is settled without a second completion.
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  EXPECT_EQ(LocalUserLoader::User->Stats->LastTutCompleted, 0);
  TutorialManager* again = TutorialManager::Instance();
  ASSERT_TRUE(again);
  int finishedAgain = 0;
  again->OnNewTutorialFinished.AddListener([&] { ++finishedAgain; }, "test");
  EXPECT_TRUE(
      PumpUntil([] { return engine::PlayerPrefs::GetInt("pendingClaimTut", -2) == -1; }, 30));
  PumpUntil([] { return false; }, 3);
  EXPECT_EQ(finishedAgain, 0);
  EXPECT_EQ(again->currentSelectedTutorial, -1);
}

}  // namespace
}  // namespace integration
