#include "tutorial/onboarding_home_menu.h"

#include "engine/prefs.h"
#include "tutorial/tutorial_manager.h"

namespace Onboarding {

bool OnboardingHomeMenu::IsEligableToOpen() {
  return engine::PlayerPrefs::GetInt(PPKEY_HOME_MENU, 0) == 0;
}

void OnboardingHomeMenu::EndTutorial(bool /*endFromHomeMenu*/) {
  if (auto* tutorials = TutorialManager::Instance())
    tutorials->OnHomeMenuOnboardingComplete.Invoke();
  engine::PlayerPrefs::SetInt(PPKEY_HOME_MENU, 1);
}

}  // namespace Onboarding
