#pragma once

#include <string_view>

#include "foundation/menu.h"

namespace Onboarding {

// The home screen's onboarding, a menu of the priority-menu queue. Its screens join it
// with the onboarding; ending it is here, since lobbies and the versus screen end it.
class OnboardingHomeMenu : public Menu {
 public:
  static constexpr std::string_view PPKEY_HOME_MENU = "onboarding_homeMenu";

  // While the home onboarding has not ended.
  bool IsEligableToOpen() override;
  // Raises the tutorial manager's OnHomeMenuOnboardingComplete and stores that the home
  // onboarding ended.
  static void EndTutorial(bool endFromHomeMenu);
};

}  // namespace Onboarding
