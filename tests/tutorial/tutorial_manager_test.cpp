/*
 * Checks the tutorial manager against simulated time and stored progress: a lesson announces
 * itself at once but loads its scene after a wait, and finished onboarding steps are no longer
 * offered. Progress travels through shared state, namely PlayerPrefs, the static
 * LocalUserLoader::User and the OnboardingListners instance. The steps of the second test
 * therefore build on one another and must keep their order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "support/engine_fixture.h"
#include "tutorial/onboarding_home_menu.h"
#include "tutorial/onboarding_listners.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/vizudo_welcome_menu.h"

namespace {

class TutorialManagerTest : public testing_support::EngineTest {
 protected:
  TutorialManagerTest() {
    Build([&] {
      manager = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    });
  }
  // User is static and would outlive the fixture, so it is dropped here before another test can
  // see it.
  ~TutorialManagerTest() override { LocalUserLoader::User.reset(); }
  TutorialManager* manager = nullptr;
};

TEST_F(TutorialManagerTest, ALessonStartsAtOnceAndItsSceneLoadsThreeSecondsLater) {
  int built = 0;
  engine::SceneManager::RegisterScene("TutorialScene", 5, [&] { ++built; });
  std::vector<int32_t> started;
  manager->OnTutorialStarted.AddListener([&](int32_t lesson) { started.push_back(lesson); },
                                         "test");
  manager->LoadTutorial(0, true);
  EXPECT_EQ(started, (std::vector<int32_t>{0}));
  EXPECT_EQ(manager->currentSelectedTutorial, 0);
  // The load has to fall between 2.9 and 3.4 simulated seconds after the call, and built must then
  // be exactly 1.
  Advance(2.9);
  EXPECT_EQ(built, 0);
  Advance(0.5);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "TutorialScene");
}

TEST_F(TutorialManagerTest, WelcomeGameAndHomeOnboardingProgress) {
  EXPECT_TRUE(TutorialManager::IsFirstTimeVizudoGame());
  TutorialManager::SaveWelcomeGameProgress();
  EXPECT_FALSE(TutorialManager::IsFirstTimeVizudoGame());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("playedWelcomeGame"), 1);

  int completed = 0;
  manager->OnHomeMenuOnboardingComplete.AddListener([&] { ++completed; }, "test");
  auto& homeMenu =
      *engine::GameObject::Create("Home")->AddComponent<Onboarding::OnboardingHomeMenu>();
  EXPECT_TRUE(homeMenu.IsEligableToOpen());
  // EndTutorial is static, yet it reaches the manager's event and the stored key that makes
  // homeMenu ineligible.
  Onboarding::OnboardingHomeMenu::EndTutorial(false);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("onboarding_homeMenu"), 1);
  EXPECT_FALSE(homeMenu.IsEligableToOpen());

  // This menu goes by the user's WelcomeGames count: playedWelcomeGame is already 1 here, yet the
  // menu stays eligible with no user and with a new one.
  auto& welcome = *engine::GameObject::Create("Welcome")->AddComponent<VizudoWelcomeMenu>();
  EXPECT_TRUE(welcome.IsEligableToOpen());
  LocalUserLoader::User = std::make_shared<User>("me");
  EXPECT_TRUE(welcome.IsEligableToOpen());
  LocalUserLoader::User->Stats->WelcomeGames = 1;
  EXPECT_FALSE(welcome.IsEligableToOpen());

  int gender = -1;
  Onboarding::OnboardingListners::Instance()->OnVizudoGameGenderChosen.AddListener(
      [&](int32_t g) { gender = g; }, "test");
  Onboarding::OnboardingListners::Instance()->OnVizudoGameGenderChosen.Invoke(1);
  EXPECT_EQ(gender, 1);
}

}  // namespace
