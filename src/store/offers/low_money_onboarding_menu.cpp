/*
 * Holds a set of rewards while the menu and its dialogue are open, and grants them only when the
 * congratulation that follows is confirmed. ReadyToOpen is the entry that sets the rewards; Open
 * alone shows the menu with whatever rewards were set before.
 */
#include "store/offers/low_money_onboarding_menu.h"

#include "account/local_user_loader.h"
#include "foundation/popup_type.h"
#include "foundation/popups_manager.h"
#include "progression/reward_manager.h"
#include "store/offers/offers_popups_manager.h"
#include "ui/controls.h"

namespace Store::Offers {

void LowMoneyOnboardingMenu::Start() {
  Menu::Start();
  if (b_closeFromAnyWhere)
    b_closeFromAnyWhere->onClick->Add(
        this, [this] { OnClickNext(); }, "OnClickNext");
}

void LowMoneyOnboardingMenu::ReadyToOpen(const RewardsList& newRewards) {
  rewards = newRewards;
  Open();
}

void LowMoneyOnboardingMenu::Open() {
  Menu::Open();
  if (dialogueMenu) dialogueMenu->Open();
}

void LowMoneyOnboardingMenu::OnClickNext() {
  if (auto* manager = OffersPopupsManager::Instance()) manager->SetPendingLowMoneyOfferPopup(false);
  if (IsOpen) Close();
  if (dialogueMenu && dialogueMenu->IsOpen) dialogueMenu->Close();
  auto* popups = PopupsManager::Instance();
  if (!popups) return;
  // The confirmation comes later, so it works on its own copy and needs neither this menu nor its
  // current rewards, which another ReadyToOpen may have replaced.
  const RewardsList granted = rewards;
  popups->ShowCongrats(RewardsCongratsType::SmallCongrats, granted, [granted] {
    RewardManager::Reward(granted, nullptr);
    LocalUserLoader::OnUserUpdated.Invoke();
  });
}

}  // namespace Store::Offers
