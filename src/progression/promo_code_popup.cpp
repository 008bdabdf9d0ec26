/*
 * Sends the typed code through the local user loader, one claim at a time, and routes the answer.
 * An error goes to the popups manager while this popup stays open for another try. A success
 * closes it and passes the rewards on to a congratulations popup, whose callback grants them.
 */
#include "progression/promo_code_popup.h"

#include "account/equips.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "foundation/popups_manager.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "ui/controls.h"

void PromoCodePopup::Awake() {
  Menu::Awake();
  if (b_claim) b_claim->onClick->Set([this] { OnClickClaimCode(); }, "OnClickClaimCode");
}

void PromoCodePopup::OnClickClaimCode() {
  auto* loader = LocalUserLoader::Instance();
  // The flag stops a second request even when the method is called directly and not through the
  // disabled button.
  if (_claiming || !loader || !tf_promoCode) return;
  _claiming = true;
  if (b_claim) b_claim->SetIsEnabled(false);
  engine::Ref<PromoCodePopup> self(this);
  loader->Req_ClaimPromoCode(
      tf_promoCode->value(),
      [self](const CustomDelegates::ErrorResult& error, const RewardsList& rewards) {
        PromoCodePopup* popup = self.get();
        if (!popup) return;
        // Released before the error is looked at, so a refused code can be followed by another.
        popup->_claiming = false;
        if (popup->b_claim) popup->b_claim->SetIsEnabled(true);
        auto* popups = PopupsManager::Instance();
        if (error) {
          if (popups) popups->ShowError(error);
          return;
        }
        popup->Close();
        if (!popups) return;
        // The callback runs later, so it copies the rewards and uses nothing of this popup, which
        // is closed by then.
        popups->ShowCongrats(RewardsCongratsType::SmallCongrats, rewards, [rewards] {
          RewardManager::Reward(rewards, nullptr);
          bool vip = false;
          for (const auto& reward : rewards)
            vip =
                vip || (reward && reward->Entity && reward->Entity->ID == Inventory::kVipTicketId);
          if (!vip) return;
          if (const auto& user = LocalUserLoader::User; user && user->Equips)
            user->Equips->ForceEquipVIPStuff();
          if (auto* popups = PopupsManager::Instance()) popups->ShowVipPromotion();
        });
      });
}
