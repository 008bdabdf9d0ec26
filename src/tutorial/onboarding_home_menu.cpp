/*
 * Leads a new user from the home screen through a list of steps to the play-now screen, with
 * similar one-step screens for leagues and cups. The home menu keeps its place in
 * currentOnboardingPart, and an index equal to the number of steps means the list is done. Screens
 * open by timed calls, first the menu and then its step, so the closings of the one-step screens
 * cancel those calls before hiding anything. The paths come together in EndTutorial, which stores
 * in the preferences that the home onboarding is over.
 */
#include "tutorial/onboarding_home_menu.h"

#include <memory>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "foundation/home_menu.h"
#include "foundation/popups_manager.h"
#include "foundation/priority_menus_displayer.h"
#include "match/lobby.h"
#include "match/lobby_logic.h"
#include "progression/leagues/leagues_manager.h"
#include "tutorial/helper_dialogue_menu.h"
#include "tutorial/onboarding_listners.h"
#include "tutorial/tutorial_manager.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace Onboarding {

namespace {

// Unset buttons are skipped, so a screen may come without some of them.
template <class M>
void Bind(const engine::Ref<ui::Button>& button, M* menu, void (M::*fn)(), const char* name) {
  if (button)
    button->onClick->Add(
        menu, [menu, fn] { (menu->*fn)(); }, name);
}

// May be null, so callers check it before they raise an event.
OnboardingListners* Events() {
  return OnboardingListners::Instance();
}

// The open of an onboarding screen: the menu after `delay`, its step 0.1 s later.
template <class M>
void OpenWithPart(M* menu, float delay, const OnboardingScreenPart* part) {
  // The menu may be destroyed during the delay, so the timed calls test this reference. They call
  // Menu::Open by its qualified name because the menu's own Open would only schedule the opening
  // again.
  engine::Ref<M> self(menu);
  menu->Invoke("OpenOnboardingMenu", delay, [self] {
    if (self) self->Menu::Open();
  });
  // The part is a member of the menu, so the check on self also covers the pointer to it.
  menu->Invoke("OpenOnboardingPart", delay + OnboardingHomeMenu::kPartDelay, [self, part] {
    if (self && part) part->OpenAll();
  });
}

}  // namespace

// ---------------------------------------------------------------- a step

bool OnboardingScreenPart::CanShow() const {
  // A step that points at nothing can be shown anywhere; one that does needs its target to exist
  // and to be active together with its parents.
  if (!PointsAtTarget) return true;
  const engine::GameObject* target = Target.get();
  return target && target->activeInHierarchy();
}

void OnboardingScreenPart::OpenAll() const {
  if (Dialogue) Dialogue->Open();
  if (PartObjects) PartObjects->Open();
}

void OnboardingScreenPart::CloseAll() const {
  if (Dialogue) Dialogue->Close();
  if (PartObjects) PartObjects->Close();
}

// ---------------------------------------------------------------- the home onboarding

void OnboardingHomeMenu::Start() {
  InitNextButtons();
  InitHomeMenuOnboarding();
}

void OnboardingHomeMenu::InitNextButtons() {
  // A step's buttons act only while it is the step shown: a second press on a closing step
  // does not pass over the next one.
  for (size_t i = 0; i < OnboardingScreenParts.size(); ++i) {
    const OnboardingScreenPart& part = OnboardingScreenParts[i];
    // Copied into both callbacks, so that they compare with their own step's number and not with
    // the loop counter.
    const int32_t index = static_cast<int32_t>(i);
    if (part.NextButton)
      part.NextButton->onClick->Add(
          this,
          [this, index] {
            if (currentOnboardingPart == index) OnClickNext();
          },
          "OnClickNext");
    if (part.SkipButton)
      part.SkipButton->onClick->Add(
          this,
          [this, index] {
            if (currentOnboardingPart == index) OnClickSkip();
          },
          "OnClickSkip");
  }
}

void OnboardingHomeMenu::InitHomeMenuOnboarding() {
  // When not eligible, the index keeps its initial value; Open still moves a negative one to 0.
  if (IsEligableToOpen()) currentOnboardingPart = 0;
}

bool OnboardingHomeMenu::IsEligableToOpen() {
  // Not over the main-menu walkthrough (the welcome game put off): the next visit shows it.
  if (auto* walkthrough = TutMainMenuScenario::Instance(); walkthrough && walkthrough->Running())
    return false;
  // A missing entry reads as 0, meaning not yet done; EndTutorial writes 1.
  return engine::PlayerPrefs::GetInt(PPKEY_HOME_MENU, 0) == 0;
}

void OnboardingHomeMenu::Open() {
  if (currentOnboardingPart < 0) currentOnboardingPart = 0;
  // Raised at once, before the delayed opening, so listeners hear of the start while the menu is
  // not yet on screen.
  if (auto* tutorials = TutorialManager::Instance())
    tutorials->OnHomeMenuOnboardingStarted.Invoke();
  engine::Ref<OnboardingHomeMenu> self(this);
  Invoke("OpenOnboardingMenu", kOpenDelay, [self] {
    if (self) self->Menu::Open();
  });
  Invoke("OpenOnboardingPart", kOpenDelay + kPartDelay, [self] {
    if (!self) return;
    // OpenFrom may pass over the whole list. With three steps and none to show it returns 3, and
    // the user goes straight to play now.
    self->currentOnboardingPart = self->OpenFrom(0);
    if (self->currentOnboardingPart >= static_cast<int32_t>(self->OnboardingScreenParts.size()))
      self->GoToPlayNow();
  });
}

// Opens the first step at or after the index that can be shown and returns its number, or the
// number of steps when none is left. Callers store the result as the current step.
int32_t OnboardingHomeMenu::OpenFrom(int32_t index) {
  const int32_t count = static_cast<int32_t>(OnboardingScreenParts.size());
  for (; index < count; ++index) {
    const OnboardingScreenPart& part = OnboardingScreenParts[size_t(index)];
    if (!part.CanShow()) {
      engine::Debug::Log("The home onboarding passes over step " + std::to_string(index) +
                         ": what it points at is not on the home screen");
      continue;
    }
    part.OpenAll();
    // The first step keeps the helper figure; a later step that asks for it hides the figure.
    if (index > 0 && part.goHappyHelper && goHappyHelper) goHappyHelper->SetActive(false);
    return index;
  }
  return count;
}

// Ends the home part without storing that it is done when a play-now screen follows, since that
// screen's Close does so. Without one, EndTutorial is called here, or the onboarding would be
// offered again.
void OnboardingHomeMenu::GoToPlayNow() {
  Close();
  if (auto* layer = StaticLayerMenu::Current()) layer->OnClickMenuToggle("PlayNow");
  if (playNowOnboarding)
    playNowOnboarding->Open();
  else
    EndTutorial(false);
  if (auto* events = Events()) events->OnMMOnboardingPlayNowClicked.Invoke();
}

void OnboardingHomeMenu::OnClickNext() {
  const int32_t count = static_cast<int32_t>(OnboardingScreenParts.size());
  // A press after the last step, or before the first, does nothing.
  if (currentOnboardingPart < 0 || currentOnboardingPart >= count) return;
  // The old step closes before the search, so two steps are not open together. From step 0 with
  // step 1 not showable, the next one opened is step 2.
  OnboardingScreenParts[size_t(currentOnboardingPart)].CloseAll();
  currentOnboardingPart = OpenFrom(currentOnboardingPart + 1);
  if (currentOnboardingPart >= count) GoToPlayNow();
}

void OnboardingHomeMenu::OnClickSkip() {
  if (currentOnboardingPart >= 0 &&
      currentOnboardingPart < static_cast<int32_t>(OnboardingScreenParts.size()))
    OnboardingScreenParts[size_t(currentOnboardingPart)].CloseAll();
  // Moves the index past the end, so later presses on a step's buttons no longer match and do
  // nothing.
  currentOnboardingPart = static_cast<int32_t>(OnboardingScreenParts.size());
  Close();
  // The user is still on the home screen, so no refetch is arranged for a return to it.
  EndTutorial(true);
  if (auto* events = Events()) events->OnMMOnboardingSkipped.Invoke();
}

// Static, because the play-now, leagues and cups screens end the same onboarding without holding
// the home menu.
void OnboardingHomeMenu::EndTutorial(bool endFromHomeMenu) {
  if (auto* tutorials = TutorialManager::Instance())
    tutorials->OnHomeMenuOnboardingComplete.Invoke();
  engine::PlayerPrefs::SetInt(PPKEY_HOME_MENU, 1);
  if (endFromHomeMenu) return;
  // Back on the home screen, its queue of menus starts over (once).
  if (auto* layer = StaticLayerMenu::Current()) {
    // The listener stays attached after its first call, so this shared flag is what limits it to
    // one refetch. It is shared because copies of the callback must see the same value.
    auto armed = std::make_shared<bool>(true);
    layer->OnClickBackToHome.AddListener(
        layer,
        [armed] {
          if (!*armed) return;
          *armed = false;
          if (auto* queue = PriorityMenusDisplayer::Instance()) queue->ForceRefetch();
        },
        "OnboardingRefetchMenus");
  }
}

// ---------------------------------------------------------------- play now

void OnboardingPlayNow::Start() {
  Bind(roomTicketPart.SkipButton, this, &OnboardingPlayNow::OnClickSkip, "OnClickSkip");
  Bind(b_forcedClick, this, &OnboardingPlayNow::OnClickPlayLeagues, "OnClickPlayLeagues");
}

void OnboardingPlayNow::Open() {
  // The menu and its single step open through the common helper, after this screen's own delay.
  OpenWithPart(this, kOpenDelay, &roomTicketPart);
}

void OnboardingPlayNow::Close() {
  // Without this, a screen closed during its opening delay would still appear afterwards.
  CancelInvoke();
  roomTicketPart.CloseAll();
  Menu::Close();
  // Skipping, or starting a game, closes this screen, so both mark the onboarding as done here.
  OnboardingHomeMenu::EndTutorial(false);
}

void OnboardingPlayNow::OnClickSkip() {
  if (auto* events = Events()) events->OnMMOnboardingSkipped.Invoke();
  Close();
}

void OnboardingPlayNow::OnClickPlayLeagues() {
  if (auto* events = Events()) events->OnMMOnboardingPlayLeaguesClicked.Invoke();
  // The leagues manager asks the server whether leagues are open first.
  if (auto* leagues = Leagues::LeaguesManager::Instance()) {
    // The callback captures nothing of this menu, so an answer that arrives after the Close below
    // can still show its error.
    leagues->RequestPlayGame([](const CustomDelegates::ErrorResult& error) {
      if (!error) return;
      if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
    });
    Close();
    return;
  }
  // Without a leagues manager the game is started directly through the lobby. If that is absent
  // too, the screen stays open and can still be skipped.
  auto* logic = Gameplay::LobbyLogic::Instance();
  if (!logic) {
    engine::Debug::LogWarning("No lobby logic to start the onboarding's leagues game");
    return;
  }
  auto data = std::make_shared<LobbyData>();
  data->GameType = GameType::leagues;
  data->VsTitle = "VS_TITLE_leagues";
  logic->Play(data);
  Close();
}

// ---------------------------------------------------------------- leagues and cups

void OnboardingLeagues::Start() {
  // Both buttons simply close the screen, and closing is what ends the onboarding.
  Bind(b_StartLeaguesGame, this, &OnboardingLeagues::Close, "Close");
  Bind(leaguesGamePlay.SkipButton, this, &OnboardingLeagues::Close, "Close");
}

void OnboardingLeagues::Open() {
  OpenWithPart(this, kOpenDelay, &leaguesGamePlay);
}

void OnboardingLeagues::Close() {
  // Drops an opening that is still pending, as in the play-now screen.
  CancelInvoke();
  leaguesGamePlay.CloseAll();
  Menu::Close();
  OnboardingHomeMenu::EndTutorial(false);
}

void OnboardingTornaments::Start() {
  Bind(leaguesPart.NextButton, this, &OnboardingTornaments::OnClickNext, "OnClickNext");
  Bind(leaguesPart.SkipButton, this, &OnboardingTornaments::OnClickSkip, "OnClickSkip");
}

bool OnboardingTornaments::IsEligableToOpen() {
  return engine::PlayerPrefs::GetInt(PPKEY_CUPS_MENU, 0) == 0;
}

void OnboardingTornaments::Open() {
  // Stored on opening, not on closing, so the cups onboarding counts as seen even if the user
  // leaves halfway.
  engine::PlayerPrefs::SetInt(PPKEY_CUPS_MENU, 1);
  OpenWithPart(this, kOpenDelay, &leaguesPart);
}

// Unlike the leagues screen, closing does not end the onboarding: after next the leagues screen
// does that, and after skip OnClickSkip does.
void OnboardingTornaments::Close() {
  CancelInvoke();
  leaguesPart.CloseAll();
  Menu::Close();
}

void OnboardingTornaments::OnClickNext() {
  if (onboardingLeaguesMenu) onboardingLeaguesMenu->Open();
  // Hidden at once but closed a second later, so the change to the leagues screen does not wait
  // for the closing.
  SetOwnAlpha(0);
  engine::Ref<OnboardingTornaments> self(this);
  Invoke("CloseAfterLeagues", 1.0f, [self] {
    if (self) self->Close();
  });
}

void OnboardingTornaments::OnClickSkip() {
  Close();
  // The leagues screen is not opened on this path, so the onboarding has to be ended here.
  OnboardingHomeMenu::EndTutorial(false);
}

}  // namespace Onboarding
