#pragma once

#include "foundation/menu.h"
#include "foundation/typed_events.h"

namespace Store::Offers {

// The gift to a user who ran short of money: opened with its rewards and a dialogue menu;
// its close-anywhere button shows the small congratulation with the rewards, whose
// confirmation grants them.
class LowMoneyOnboardingMenu : public Menu {
 public:
  RewardsList rewards;
  engine::Ref<Menu> dialogueMenu;

  void Start() override;
  void ReadyToOpen(const RewardsList& newRewards);
  void Open() override;
  void OnClickNext();
};

}  // namespace Store::Offers
