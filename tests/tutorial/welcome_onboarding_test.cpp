/*
 * Drives the onboarding menus with simulated taps and frames: the card-play choice, the host's
 * bubble, the end of the welcome game, the cups and leagues pair, and the home menu's walk. Menus
 * are put together by hand inside Build, with the buttons and parts the path needs, and are then
 * checked for open state, events and stored keys on both sides of each delay. Results leave the
 * menus through the TutorialManager's events, the shared OnboardingListners instance, PlayerPrefs
 * and the static user. Listeners put on the shared instance are removed after use, because they
 * capture test data by reference.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/prefs.h"
#include "foundation/settings_manager.h"
#include "services/localization_term.h"
#include "support/engine_fixture.h"
#include "tutorial/end_game_vizudo_menu.h"
#include "tutorial/onboarding_home_menu.h"
#include "tutorial/onboarding_listners.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/vizudo_welcome_menu.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

ui::Button* MakeButton(const std::string& name, engine::Transform* parent) {
  GameObject* g = GameObject::Create(name, parent);
  g->AddComponent<ui::Sprite>();
  g->AddComponent<ui::BoxCollider>()->size = {0.2f, 0.1f, 0.05f};
  return g->AddComponent<ui::Button>();
}

template <class M>
M* MakeMenu(const std::string& name) {
  GameObject* g = GameObject::Create(name);
  // The panel starts at alpha 0, and a hidden panel lets no tap through to the buttons under it,
  // so a menu has to show itself before a tap on its buttons can count.
  g->AddComponent<ui::Panel>()->alpha = 0;
  return g->AddComponent<M>();
}

// The constructor builds the manager ahead of the menus that a test or a derived fixture adds, so
// it is there when they report to it. The static user is cleared at the end because some tests set
// it.
class WelcomeOnboardingTest : public testing_support::EngineTest {
 protected:
  WelcomeOnboardingTest() {
    Build([&] { tutorials = GameObject::Create("Tutorials")->AddComponent<TutorialManager>(); });
  }
  ~WelcomeOnboardingTest() override { LocalUserLoader::User.reset(); }

  TutorialManager* tutorials = nullptr;
};

// The choice is the settings' card-play preference (tap 1, drag 0), told to the tutorial
// manager, and the caller's callback runs once however often the buttons are pressed.
TEST_F(WelcomeOnboardingTest, TheCardPlayChoiceStoresTheSettingAndResumesTheTurnOnce) {
  struct Case {
    bool tap;
    int stored;
  };
  // The tap case runs first, so the second round has to overwrite a stored 1 with 0; leaving the
  // key alone would fail.
  for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
    CardPlayOptionsMenu* menu = nullptr;
    Build([&] {
      menu = MakeMenu<CardPlayOptionsMenu>("CardPlayOptionsMenu");
      menu->b_cardTapOption = MakeButton("Tap", &menu->transform());
      menu->b_cardDragOption = MakeButton("Drag", &menu->transform());
    });
    std::vector<int32_t> told;
    tutorials->OnCardPlayOptionChoosed.AddListener([&](int32_t v) { told.push_back(v); }, "test");
    int resumed = 0;
    menu->Display([&] { ++resumed; });
    Frames(2);
    ASSERT_TRUE(menu->IsOpen);
    ui::Button* pressed = (c.tap ? menu->b_cardTapOption : menu->b_cardDragOption).get();
    ui::Tap(pressed);
    Frames(1);
    // The second press comes one frame after the first, before the menu is checked to be closed.
    // It must neither resume the turn again nor add a second entry to told.
    ui::Tap(pressed);
    Frames(2);
    EXPECT_EQ(resumed, 1) << c.tap;
    EXPECT_EQ(told, (std::vector<int32_t>{c.stored}));
    // The default of -1 tells a key that was never written from the 0 stored for dragging.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(SettingsManager::CARD_CONT_KEY, -1), c.stored);
    EXPECT_FALSE(menu->IsOpen);
    // told and resumed belong to this round while the manager lives on into the next, so its
    // listener has to go first.
    tutorials->OnCardPlayOptionChoosed.RemoveAllListeners();
  }
}

// The host's bubble fades in after its delay and out after its seconds; a close fades it
// out at once, cancelling the rest.
TEST_F(WelcomeOnboardingTest, TheHostsBubbleShowsForItsSeconds) {
  UI_DisplayVizudoDialogue* bubble = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("VizudoDialogue");
    g->AddComponent<ui::Panel>();
    bubble = g->AddComponent<UI_DisplayVizudoDialogue>();
  });
  // With a delay of 0.5 s and 3 s of showing, the bubble is hidden at 0.4 s, shown at 0.6 s, still
  // shown at 3.6 s and gone by 4.1 s. The 3 s therefore run from the end of the delay, not from
  // the call, and the rest is left for the fade.
  bubble->Display(3, 0.5f);
  Advance(0.4);
  EXPECT_FALSE(bubble->Shown());
  Advance(0.2);
  EXPECT_TRUE(bubble->Shown());
  Advance(3.0);
  EXPECT_TRUE(bubble->Shown());
  Advance(0.5);
  EXPECT_FALSE(bubble->Shown());

  bubble->Display(3, 0);
  Advance(1);
  ASSERT_TRUE(bubble->Shown());
  // Closed 1 s into its 3 s, the bubble must be gone 0.3 s later instead of waiting out the
  // remaining time.
  bubble->Close();
  Advance(0.3);
  EXPECT_FALSE(bubble->Shown());
}

// A user without the rename ticket is welcomed back by name, and the next press ends the
// welcome onboarding: the game counts as played here and the reward is claimed once.
TEST_F(WelcomeOnboardingTest, WithoutTheRenameTicketTheHostWelcomesBackAndEndsTheOnboarding) {
  LocalUserLoader::User = std::make_shared<User>("me");
  LocalUserLoader::User->Name = "Saad";
  EndGameVizudoMenu* menu = nullptr;
  Build([&] {
    menu = MakeMenu<EndGameVizudoMenu>("EndGameVizudoMenu");
    engine::Transform* t = &menu->transform();
    // Only the two parts this path touches are built: part 1, to see that it stays hidden, and
    // part 11, which holds the note.
    menu->dialoguePart1 = GameObject::Create("Part1", t);
    menu->dialoguePart11 = GameObject::Create("Part11", t);
    menu->b_fullScreenNextPart1 = MakeButton("Next1", &menu->dialoguePart1->transform());
    menu->b_fullScreenNextPart11 = MakeButton("Next11", &menu->dialoguePart11->transform());
    // The term and its parameters sit on the label's own object. The test reads those two
    // components instead of the label's text, so it does not depend on a translation.
    GameObject* label = GameObject::Create("Note", &menu->dialoguePart11->transform());
    menu->l_welcomeBackNote = label->AddComponent<ui::Label>();
    label->AddComponent<services::LocalizationTerm>();
    label->AddComponent<services::LocalizationParams>();
  });
  int claimed = 0;
  Onboarding::OnboardingListners::Instance()->OnVizudoGameRewardClaimed.AddListener(
      [&] { ++claimed; }, "test");
  menu->Open();
  Frames(2);
  EXPECT_EQ(menu->CurrentStep(), 11);
  EXPECT_FALSE(menu->dialoguePart1->activeSelf());
  EXPECT_TRUE(menu->dialoguePart11->activeSelf());
  EXPECT_EQ(
      menu->l_welcomeBackNote->gameObject().GetComponent<services::LocalizationTerm>()->Term(),
      "WTUT_WELCOME_BACK");
  // Describe writes the parameters out as text, and finding the user's name in it shows that the
  // note was given the name to fill in.
  std::ostringstream params;
  menu->l_welcomeBackNote->gameObject().GetComponent<services::LocalizationParams>()->Describe(
      params);
  EXPECT_NE(params.str().find("Saad"), std::string::npos) << params.str();
  // The first step's button is not the one shown: it does nothing.
  menu->OnClickedNextPart1();
  EXPECT_EQ(menu->CurrentStep(), 11);
  ui::Tap(menu->b_fullScreenNextPart11.get());
  Frames(2);
  // A repeated press must change nothing: the claim event and the user's WelcomeGames count are
  // both still 1 afterwards.
  ui::Tap(menu->b_fullScreenNextPart11.get());
  Frames(2);
  EXPECT_EQ(claimed, 1);
  // The ending shows in three places: the manager's first-time flag, the loader's first-time flag
  // and the user's statistics.
  EXPECT_FALSE(TutorialManager::IsFirstTimeVizudoGame());
  EXPECT_FALSE(LocalUserLoader::IsFirstTimeOpen());
  EXPECT_EQ(LocalUserLoader::User->Stats->WelcomeGames, 1);
  Onboarding::OnboardingListners::Instance()->OnVizudoGameRewardClaimed.RemoveAllListeners();
}

// The cups onboarding is offered until it has been shown once; its next leads on to the
// leagues onboarding (the cups screen closing a second later), and leaving either way ends
// the main menu's onboarding.
TEST_F(WelcomeOnboardingTest, TheCupsOnboardingShowsOnceAndLeadsOnToTheLeaguesOne) {
  for (const bool viaNext : {true, false}) {
    // The first round leaves both the cups key and the home key at 1. Without this wipe the second
    // round's menu would not be eligible, and its check of the home key would prove nothing.
    engine::PlayerPrefs::DeleteAll();
    Onboarding::OnboardingTornaments* cups = nullptr;
    Onboarding::OnboardingLeagues* leagues = nullptr;
    Build([&] {
      cups = MakeMenu<Onboarding::OnboardingTornaments>("OnboardingTornaments");
      Menu* part = MakeMenu<Menu>("LeaguesPart");
      cups->leaguesPart.Dialogue = engine::Ref<Menu>(part);
      cups->leaguesPart.NextButton = MakeButton("Next", &part->transform());
      cups->leaguesPart.SkipButton = MakeButton("Skip", &part->transform());
      leagues = MakeMenu<Onboarding::OnboardingLeagues>("OnboardingLeagues");
      Menu* play = MakeMenu<Menu>("LeaguesGamePlay");
      leagues->leaguesGamePlay.Dialogue = engine::Ref<Menu>(play);
      leagues->b_StartLeaguesGame = MakeButton("StartLeaguesGame", &leagues->transform());
      cups->onboardingLeaguesMenu = leagues;
    });
    ASSERT_TRUE(cups->IsEligableToOpen()) << viaNext;
    cups->Open();
    // Shown once, whatever way it is left.
    EXPECT_FALSE(cups->IsEligableToOpen());
    // The cups key is spent as soon as Open is called, but the menu itself is still closed after
    // 0.15 s and open by 0.35 s, together with its leagues part.
    Advance(0.15);
    EXPECT_FALSE(cups->IsOpen);
    Advance(0.2);
    ASSERT_TRUE(cups->IsOpen);
    ASSERT_TRUE(cups->leaguesPart.Dialogue->IsOpen);
    if (viaNext) {
      ui::Tap(cups->leaguesPart.NextButton.get());
      // The two screens overlap: 0.5 s after the tap both are open, and by 1.1 s only the leagues
      // one is left.
      Advance(0.5);
      EXPECT_TRUE(cups->IsOpen);
      EXPECT_TRUE(leagues->IsOpen);
      EXPECT_TRUE(leagues->leaguesGamePlay.Dialogue->IsOpen);
      Advance(0.6);
      EXPECT_FALSE(cups->IsOpen);
      // Moving on to the leagues screen does not end the home onboarding. The key stays 0 until
      // the start button is tapped there.
      EXPECT_EQ(engine::PlayerPrefs::GetInt(Onboarding::OnboardingHomeMenu::PPKEY_HOME_MENU, 0), 0);
      ui::Tap(leagues->b_StartLeaguesGame.get());
      Advance(0.5);
      EXPECT_FALSE(leagues->IsOpen);
    } else {
      // Skipping closes the cups screen without the leagues one opening, and the home key is set
      // directly.
      ui::Tap(cups->leaguesPart.SkipButton.get());
      Advance(0.5);
      EXPECT_FALSE(cups->IsOpen);
      EXPECT_FALSE(leagues->IsOpen);
    }
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Onboarding::OnboardingHomeMenu::PPKEY_HOME_MENU, 0), 1)
        << viaNext;
    EXPECT_EQ(engine::PlayerPrefs::GetInt(Onboarding::OnboardingTornaments::PPKEY_CUPS_MENU, 0), 1);
  }
}

// Extends the base fixture, whose constructor has already made the manager, with a home menu of
// three steps and the play-now menu that follows them. Two counters record what the shared events
// report.
class HomeOnboardingTest : public WelcomeOnboardingTest {
 protected:
  HomeOnboardingTest() {
    Build([&] {
      home = MakeMenu<Onboarding::OnboardingHomeMenu>("OnboardingHomeMenu");
      for (int i = 0; i < 3; ++i) {
        Onboarding::OnboardingScreenPart part;
        Menu* dialogue = MakeMenu<Menu>("Step_" + std::to_string(i));
        part.Dialogue = engine::Ref<Menu>(dialogue);
        part.NextButton = MakeButton("Next", &dialogue->transform());
        part.SkipButton = MakeButton("Skip", &dialogue->transform());
        home->OnboardingScreenParts.push_back(part);
      }
      target = GameObject::Create("Leagues");
      // Step 1 alone depends on another object being shown; steps 0 and 2 have no target and so
      // cannot be passed over for want of one.
      home->OnboardingScreenParts[1].PointsAtTarget = true;
      home->OnboardingScreenParts[1].Target = target;
      playNow = MakeMenu<Onboarding::OnboardingPlayNow>("OnboardingPlayNow");
      playNow->roomTicketPart.Dialogue = engine::Ref<Menu>(MakeMenu<Menu>("RoomTicket"));
      playNow->roomTicketPart.SkipButton =
          MakeButton("Skip", &playNow->roomTicketPart.Dialogue->transform());
      home->playNowOnboarding = playNow;
    });
    auto* events = Onboarding::OnboardingListners::Instance();
    events->OnMMOnboardingSkipped.AddListener([&] { ++skipped; }, "test");
    events->OnMMOnboardingPlayNowClicked.AddListener([&] { ++playNowClicked; }, "test");
  }
  // The listeners capture this fixture and sit on a shared instance, so they have to be removed
  // before the counters they write to are gone.
  ~HomeOnboardingTest() override {
    auto* events = Onboarding::OnboardingListners::Instance();
    events->OnMMOnboardingSkipped.RemoveAllListeners();
    events->OnMMOnboardingPlayNowClicked.RemoveAllListeners();
  }

  // Presses the shown step's next button.
  void Next() {
    // A failed ASSERT returns from Next only, and the calling test runs on. The checks also keep a
    // negative step from becoming a huge index in the size_t cast.
    const int32_t step = home->currentOnboardingPart;
    ASSERT_GE(step, 0);
    ASSERT_LT(step, int32_t(home->OnboardingScreenParts.size()));
    ui::Tap(home->OnboardingScreenParts[size_t(step)].NextButton.get());
    Frames(2);
  }
  bool StepOpen(size_t i) const { return home->OnboardingScreenParts[i].Dialogue->IsOpen; }

  Onboarding::OnboardingHomeMenu* home = nullptr;
  Onboarding::OnboardingPlayNow* playNow = nullptr;
  GameObject* target = nullptr;
  int skipped = 0;
  int playNowClicked = 0;
};

TEST_F(HomeOnboardingTest, ThreeNextsWalkTheStepsToThePlayNowStep) {
  ASSERT_TRUE(home->IsEligableToOpen());
  home->Open();
  // The home menu opens with a delay of its own: closed at 0.4 s, open by 0.7 s.
  Advance(0.4);
  EXPECT_FALSE(home->IsOpen);
  Advance(0.3);
  EXPECT_TRUE(home->IsOpen);
  EXPECT_TRUE(StepOpen(0));
  Next();
  EXPECT_EQ(home->currentOnboardingPart, 1);
  EXPECT_TRUE(StepOpen(1));
  Next();
  EXPECT_EQ(home->currentOnboardingPart, 2);
  // This press is on step 2, the last one. With no step 3 to go to, it raises the play-now event,
  // and the home menu gives way to playNow.
  Next();
  EXPECT_EQ(playNowClicked, 1);
  Advance(0.5);
  EXPECT_FALSE(home->IsOpen);
  EXPECT_TRUE(playNow->IsOpen);
  EXPECT_TRUE(playNow->roomTicketPart.Dialogue->IsOpen);
  // Not ended until the play-now step is left.
  EXPECT_TRUE(home->IsEligableToOpen());
  // Leaving the play-now step by its skip button also counts as a skip, and only then is the home
  // menu no longer offered.
  ui::Tap(playNow->roomTicketPart.SkipButton.get());
  Advance(0.5);
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(playNow->IsOpen);
  EXPECT_FALSE(home->IsEligableToOpen());
}

// A step pointing at a button the home screen does not show is passed over (and logged):
// the onboarding never stops on it.
TEST_F(HomeOnboardingTest, AStepWhoseButtonIsNotShownIsPassedOver) {
  // The target is hidden before the menu opens, so one press at step 0 has to land on step 2.
  target->SetActive(false);
  home->Open();
  Advance(1);
  ASSERT_TRUE(StepOpen(0));
  Next();
  EXPECT_EQ(home->currentOnboardingPart, 2);
  EXPECT_FALSE(StepOpen(1));
  EXPECT_TRUE(StepOpen(2));
  EXPECT_TRUE(LogContains("passes over step 1"));
}

TEST_F(HomeOnboardingTest, SkippingAtTheFirstStepEndsItOnceForGood) {
  int completed = 0;
  tutorials->OnHomeMenuOnboardingComplete.AddListener([&] { ++completed; }, "test");
  home->Open();
  Advance(1);
  ui::Tap(home->OnboardingScreenParts[0].SkipButton.get());
  Frames(2);
  // The step has already been left, so this tap must not raise the skip or the completion a second
  // time.
  ui::Tap(home->OnboardingScreenParts[0].SkipButton.get());
  Frames(2);
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(home->IsOpen);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(Onboarding::OnboardingHomeMenu::PPKEY_HOME_MENU, 0), 1);
  EXPECT_FALSE(home->IsEligableToOpen());
  // Skipping ends the walk outright; the play-now menu that three nexts lead to stays closed.
  EXPECT_FALSE(playNow->IsOpen);
}

}  // namespace
