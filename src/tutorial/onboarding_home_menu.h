#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "foundation/menu.h"

namespace ui {
class Button;
}

namespace Onboarding {

// One step of an onboarding screen: its dialogue and the highlighted objects (each a menu,
// either may be missing), its next button, its own helper figure and its skip button.
struct OnboardingScreenPart {
  engine::Ref<Menu> Dialogue;
  engine::Ref<Menu> PartObjects;
  engine::Ref<ui::Button> NextButton;
  engine::Ref<engine::GameObject> goHappyHelper;
  engine::Ref<ui::Button> SkipButton;
  // The home screen's object the step points at, when it points at one: a step whose
  // object is gone or hidden (its feature off or not unlocked yet) is passed over.
  engine::Ref<engine::GameObject> Target;
  bool PointsAtTarget = false;

  // The step can be shown: it points at nothing, or at an object that is shown.
  bool CanShow() const;
  void OpenAll() const;
  void CloseAll() const;
};

class OnboardingPlayNow;
class OnboardingTornaments;

// The home screen's onboarding, a menu of the priority-menu queue: a few dialogue steps over
// the home screen, then the play-now onboarding on the "PlayNow" tab. Every way out of it
// (its skip, the play-now or leagues screens, a room that became ready, a cancelled versus
// screen) ends it, and an ended onboarding is never offered again.
class OnboardingHomeMenu : public Menu {
 public:
  static constexpr std::string_view PPKEY_HOME_MENU = "onboarding_homeMenu";
  static constexpr float kOpenDelay = 0.5f;
  static constexpr float kPartDelay = 0.1f;

  engine::Ref<engine::GameObject> goHappyHelper;
  engine::Ref<OnboardingPlayNow> playNowOnboarding;
  engine::Ref<OnboardingTornaments> tornamentsOnboarding;
  std::vector<OnboardingScreenPart> OnboardingScreenParts;
  int32_t currentOnboardingPart = -1;

  void Start() override;
  void Open() override;
  // While the home onboarding has not ended.
  bool IsEligableToOpen() override;
  void OnClickNext();
  void OnClickSkip();
  // Raises the tutorial manager's OnHomeMenuOnboardingComplete and stores that the home
  // onboarding ended; unless it ended on the home screen, the next way back home starts the
  // home screen's menu queue over.
  static void EndTutorial(bool endFromHomeMenu);
  void InitNextButtons();
  void InitHomeMenuOnboarding();

 private:
  // From step `index` on, the first step that can be shown is opened; the index of the
  // opened step, or the count of steps when none can be.
  int32_t OpenFrom(int32_t index);
  // After the last step: the play-now onboarding on the "PlayNow" tab.
  void GoToPlayNow();
};

// The play-now step: the play button the user is led to press, or a skip.
class OnboardingPlayNow : public Menu {
 public:
  static constexpr float kOpenDelay = 0.2f;

  engine::Ref<ui::Button> b_forcedClick;
  OnboardingScreenPart roomTicketPart;

  void Start() override;
  void Open() override;
  // Closes the menu and ends the onboarding.
  void Close() override;
  void OnClickSkip();
  // Starts a first leagues game; a refusal shows the error popup and leaves this open.
  void OnClickPlayLeagues();
};

// The leagues screen the cups onboarding leads to.
class OnboardingLeagues : public Menu {
 public:
  static constexpr float kOpenDelay = 0.2f;

  OnboardingScreenPart leaguesGamePlay;
  engine::Ref<ui::Button> b_StartLeaguesGame;

  void Start() override;
  void Open() override;
  void Close() override;
};

// The cups onboarding, shown once, the first time the cups open: its next leads on to the
// leagues onboarding.
class OnboardingTornaments : public Menu {
 public:
  static constexpr float kOpenDelay = 0.2f;
  // 1 once the cups onboarding has been shown.
  static constexpr std::string_view PPKEY_CUPS_MENU = "onboarding_cupsMenu";

  OnboardingScreenPart leaguesPart;
  engine::Ref<OnboardingLeagues> onboardingLeaguesMenu;

  void Start() override;
  // While it has never been shown.
  bool IsEligableToOpen() override;
  // Stores that it was shown, so it is not offered again whatever way it is left.
  void Open() override;
  void Close() override;
  void OnClickNext();
  void OnClickSkip();
};

}  // namespace Onboarding
