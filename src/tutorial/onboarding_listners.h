#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "data/enum_names.h"
#include "engine/event.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

namespace Onboarding {

enum class OnboardingWheelSpinCost : int32_t {
  DailyFree = 0,
  WheelTicket = 1,
  Ducks = 2,
};
inline constexpr std::array<EnumEntry<OnboardingWheelSpinCost>, 3> kOnboardingWheelSpinCostNames{{
    ENUM_ENTRY(OnboardingWheelSpinCost, DailyFree),
    ENUM_ENTRY(OnboardingWheelSpinCost, WheelTicket),
    ENUM_ENTRY(OnboardingWheelSpinCost, Ducks),
}};
constexpr std::span<const EnumEntry<OnboardingWheelSpinCost>> EnumEntries(OnboardingWheelSpinCost) {
  return kOnboardingWheelSpinCostNames;
}

// The app-wide hub of onboarding events: screens and flows raise them, analytics and the
// offers listen. Made on first use, so a raiser never finds it missing.
class OnboardingListners : public LazySingleton<OnboardingListners> {
 public:
  engine::Event<> OnVizudoGameSkipped;
  engine::Event<> OnVizudoGameFinishClicked;
  engine::Event<> OnVizudoGameProfilePictureAdded;
  engine::Event<> OnVizudoGameLaterClicked;
  // Raised right after OnVizudoGameGenderChosen by a rename that asked for the gender.
  engine::Event<> OnVizudoGameNameChanged;
  // 0 male, 1 female.
  IntUE OnVizudoGameGenderChosen;
  // An existing player signed in during the first-run onboarding.
  engine::Event<> OnVizudoGameUserLoggedIn;
  engine::Event<> OnVizudoGameRewardClaimed;
  engine::Event<> OnMMOnboardingSkipped;
  engine::Event<> OnMMOnboardingPlayNowClicked;
  engine::Event<> OnMMOnboardingPlayLeaguesClicked;
  GameTypeRoomTierUE OnGlowingProjectsSelected;
  engine::Event<OnboardingWheelSpinCost> OnEventOnboardingWheelSpinned;
  StoreCategoryByProductUE OnEventOnboardingProductBougt;
};

}  // namespace Onboarding
