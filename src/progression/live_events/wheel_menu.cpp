/*
 * Runs the wheel screen from a tap to the payout. A tap leads to a spin request, a ticket purchase
 * or a question about the store, and an advertisement can supply the ticket first. The answer
 * updates the local wheel state and ticket count, the wheel turns to the answered slice, and the
 * rewards are granted and shown once it stops. The _spinning flag is shared by these paths: it
 * blocks a second tap and holds back redraws triggered by data updates. Callbacks hold an
 * engine::Ref and stop when the menu is gone.
 */
#include "progression/live_events/wheel_menu.h"

#include "progression/claim_effects/claim_effect_player.h"

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "account/wallet.h"
#include "foundation/home_menu.h"
#include "foundation/popups_manager.h"
#include "foundation/timer.h"
#include "foundation/ui_notif_num.h"
#include "progression/double_reward_ad_menu.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "progression/wheels/custom_spin_wheel_manager.h"
#include "progression/wheels/wheels_requests.h"
#include "progression/wheels/wheels_set.h"
#include "store/ads/ads_data_set.h"
#include "store/ads/ads_rewarder.h"
#include "store/cost.h"
#include "store/price.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "store/vgoods_set.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace LiveEvents::UI {

namespace {

// Null while the goods definitions are not loaded, so callers check the result before they read a
// price from it.
std::shared_ptr<VGood> TicketGood(const std::string& id) {
  return VGoodsManager::VGoodsDefs ? VGoodsManager::VGoodsDefs->Find(id) : nullptr;
}

}  // namespace

// The wheel state is taken once here and again on each user or misc update, so the notification
// mark is right even before the menu is first opened.
void WheelMenu::Start() {
  if (b_spinWheel)
    b_spinWheel->onClick->Add(
        this, [this] { OnClickSpin(); }, "OnClickSpin");
  if (b_getTicketFromAds)
    b_getTicketFromAds->onClick->Add(
        this, [this] { OnClickGetTicketFromAds(); }, "OnClickGetTicketFromAds");
  if (wheelManager) wheelManager->InitItems(wheelRewards);
  TakeWheelRef();
  LocalUserLoader::OnUserUpdated.AddListener(
      this, [this] { TakeWheelRef(); }, "TakeWheelRef");
  // A reload of the user data brings the back end's wheel states (a period passed).
  LocalUserLoader::OnMiscUpdated.AddListener(
      this, [this] { TakeWheelRef(); }, "TakeWheelRef");
  LocalUserLoader::OnInventoryUpdated.AddListener(
      this,
      [this] {
        // Redraws wait while a spin runs; otherwise an inventory change would alter the ticket
        // count and buttons before the wheel stops. ShowRewardingFeedback calls UpdateData
        // afterwards and catches up.
        if (IsOpen && !_spinning) UpdateData();
      },
      "UpdateData");
}

// With no user, misc data or wheels set, the earlier reference stays in place. The mark is
// refreshed even when the menu is closed; the rest of the screen only when it is open and idle.
void WheelMenu::TakeWheelRef() {
  const auto& user = LocalUserLoader::User;
  if (!user || !user->MiscData || !user->MiscData->WheelsSet) return;
  _wheelRef = user->MiscData->WheelsSet->GetWheelRef(wheelTicketId);
  UpdateMenuNotifMark();
  if (IsOpen && !_spinning) UpdateData();
}

void WheelMenu::Open() {
  Menu::Open();
  TakeWheelRef();
  // Called even though TakeWheelRef may have redrawn already, because that method returns early
  // when the user data is missing and the screen must still be filled.
  UpdateData();
}

void WheelMenu::UpdateData() {
  UpdateButtonsStates();
  // The countdown starts only once the free spin is used; UpdateTimerState hides the timer in the
  // opposite case.
  if (nextFreeSpinTimer && _wheelRef && _wheelRef->ConsumedDailySpin)
    nextFreeSpinTimer->StartCountingDown(_wheelRef->GetSpanTilReset());
  UpdateOwnedTickets();
  UpdateTimerState();
}

// Counts zero when the user or the inventory is not loaded, which the callers treat as having no
// ticket.
int32_t WheelMenu::OwnedTickets() const {
  const auto& user = LocalUserLoader::User;
  return user && user->Inventory ? user->Inventory->GetOwnedQuantity(wheelTicketId) : 0;
}

bool WheelMenu::HasWheelTickets() const {
  return OwnedTickets() > 0;
}

void WheelMenu::UpdateOwnedTickets() {
  if (l_ownedTickets) l_ownedTickets->SetText(std::to_string(OwnedTickets()));
}

// Chooses the spin button's look. Free spin unused: goFreeSpin. Used with 2 tickets:
// goTicketsSpin. Used with 0 tickets: goCurrencySpin. With no wheel state the free look is shown.
void WheelMenu::UpdateButtonsStates() {
  const bool consumed = _wheelRef && _wheelRef->ConsumedDailySpin;
  const bool tickets = HasWheelTickets();
  if (goTicketsSpin) goTicketsSpin->SetActive(consumed && tickets);
  if (goCurrencySpin) goCurrencySpin->SetActive(consumed && !tickets);
  // A scene without goTicketsSpin shows the free look for ticket spins too, so the button is not
  // left blank.
  if (goFreeSpin) goFreeSpin->SetActive(!consumed || (tickets && !goTicketsSpin));
  if (b_getTicketFromAds) {
    const auto& user = LocalUserLoader::User;
    b_getTicketFromAds->gameObject().SetActive(
        user && user->MiscData && user->MiscData->AdsDataSet &&
        user->MiscData->AdsDataSet->CanUseAd(wheelTicketAdId));
  }
}

// Holds the _spinning flag from the tap until the claim is answered, so no spin can start beneath
// the advertisement.
void WheelMenu::OnClickGetTicketFromAds() {
  auto* ads = Ads::AdsRewarder::Instance();
  if (_spinning || !ads) return;
  _spinning = true;
  if (auto* popups = PopupsManager::Instance()) popups->ShowSimpleLoading(onLoadingCompleted);
  // Both listeners are added before the load begins, so an early start or end is not missed. The
  // start event closes the loading popup by raising onLoadingCompleted.
  ads->OnAdsShowStarted.AddListener(
      this, [this] { onLoadingCompleted.Invoke(); }, "OnTicketAdStarted");
  ads->OnAdsShowCompleted.AddListener(
      this, [this](bool watched) { OnTicketAdEnded(watched); }, "OnTicketAdEnded");
  ads->LoadRewardingAd();
}

// An advertisement left early only ends the attempt. A watched one is claimed from the back end
// first, and the ticket is granted locally after that claim succeeds.
void WheelMenu::OnTicketAdEnded(bool watched) {
  if (auto* ads = Ads::AdsRewarder::Instance()) ads->OnAdsShowStarted.RemoveListenersOf(this);
  if (!watched) {
    _spinning = false;
    EndAttempt();
    return;
  }
  if (auto* listeners = Ads::AdsListeners::Instance())
    listeners->OnWheelTicketAdWatched.Invoke(wheelTicketAdId);
  engine::Ref<WheelMenu> self(this);
  Ads::AdsRequests::BCReq_ClaimAdReward(
      wheelTicketAdId, -1, [self](const CustomDelegates::ErrorResult& error) {
        WheelMenu* menu = self.get();
        if (!menu) return;
        // Must be cleared before OnClickSpin below, which returns at once while the flag is set.
        menu->_spinning = false;
        menu->EndAttempt();
        // A refused claim paid no ticket: nothing is granted and no spin is sent.
        if (error) {
          if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
          menu->UpdateData();
          return;
        }
        const auto& user = LocalUserLoader::User;
        std::shared_ptr<Reward> ticket =
            user && user->MiscData && user->MiscData->AdsDataSet
                ? user->MiscData->AdsDataSet->GetAdReward(menu->wheelTicketAdId)
                : nullptr;
        // The grant comes before the spin because OnClickSpin looks at the owned tickets; without
        // it a user whose free spin is used would be sent to the purchase path.
        if (ticket) RewardManager::Reward(ticket, nullptr);
        menu->OnClickSpin();
      });
}

void WheelMenu::UpdateTimerState() {
  if (nextFreeSpinTimer)
    nextFreeSpinTimer->gameObject().SetActive(_wheelRef && _wheelRef->ConsumedDailySpin);
}

// Passes true only while a free spin is waiting; without a wheel state it passes false.
void WheelMenu::UpdateMenuNotifMark() {
  if (menuNotifMark) menuNotifMark->ToggleInvisibility(_wheelRef && !_wheelRef->ConsumedDailySpin);
}

// True when the wallet covers the ticket's first available cost: a price of 50 passes with 50
// owned and fails with 49. A cost with an IapId is not paid from the wallet, so it counts as not
// enough.
bool WheelMenu::HasEnoughWheelCurrency() const {
  std::shared_ptr<VGood> ticket = TicketGood(wheelTicketId);
  const auto& user = LocalUserLoader::User;
  if (!ticket || !ticket->PurchasePrice || !user || !user->Wallet) return false;
  std::shared_ptr<Cost> cost = ticket->PurchasePrice->GetFirstAvailableCost();
  return cost && !cost->IapId &&
         user->Wallet->GetOwnedMoneyOfCurrency(cost->Money.Currency) >= cost->Money.Amount;
}

// Raises the event that the loading popup waits for. A path that ends an attempt without calling
// this would leave that popup up.
void WheelMenu::EndAttempt() {
  onLoadingCompleted.Invoke();
}

// Tries the cheapest way first: the free spin or an owned ticket, then buying one ticket, then
// asking whether to go to the store. With the free spin used, no tickets, a price of 50 and 40 in
// the wallet, the question appears.
void WheelMenu::OnClickSpin() {
  if (_spinning || !_wheelRef) return;
  if (!_wheelRef->ConsumedDailySpin || HasWheelTickets()) {
    // Free and ticket spins send the same request; the answer's UsedTicket tells which one was
    // spent.
    Req_WheelSpin({});
    return;
  }
  auto* store = VGoodsManager::Instance();
  std::shared_ptr<VGood> ticket = TicketGood(wheelTicketId);
  if (store && ticket && HasEnoughWheelCurrency()) {
    _spinning = true;
    if (b_spinWheel) b_spinWheel->SetIsEnabled(false);
    engine::Ref<WheelMenu> self(this);
    store->Buy(ticket, CostType::original, 1,
               [self](const CustomDelegates::ErrorResult& error, const std::string&) {
                 WheelMenu* menu = self.get();
                 if (!menu) return;
                 // Released before the follow-up request, which sets it again only when there is a
                 // user to spin for.
                 menu->_spinning = false;
                 if (error) {
                   // The store shows its own refusal.
                   if (menu->b_spinWheel) menu->b_spinWheel->SetIsEnabled(true);
                   menu->EndAttempt();
                   return;
                 }
                 menu->Req_WheelSpin({});
               });
    return;
  }
  EndAttempt();
  if (auto* popups = PopupsManager::Instance()) {
    engine::Ref<WheelMenu> self(this);
    popups->ShowQuestion("ERR_111", [self](bool yes) {
      if (!yes) return;
      if (WheelMenu* menu = self.get()) menu->Close();
      if (auto* layer = StaticLayerMenu::Current()) layer->GoToStoreGemsCurrencies();
    });
  }
}

// Locks the screen, asks the back end for a spin and applies its answer. The del callback runs
// when the answer has been handled, which can be before the wheel stops.
void WheelMenu::Req_WheelSpin(CustomDelegates::DefaultErrorDelegate del) {
  const auto& user = LocalUserLoader::User;
  if (!user) return;
  _spinning = true;
  if (b_spinWheel) b_spinWheel->SetIsEnabled(false);
  engine::Ref<WheelMenu> self(this);
  Wheels::BrainCloud::WheelsRequests::BCReq_WheelSpin(
      user->ID, wheelTicketId,
      [self, del](const CustomDelegates::ErrorResult& error,
                  const std::shared_ptr<Wheels::SpinResult>& result) {
        WheelMenu* menu = self.get();
        if (!menu) return;
        // An answer without a result is handled like an error, since there is no slice to turn to.
        if (error || !result) {
          menu->_spinning = false;
          if (menu->b_spinWheel) menu->b_spinWheel->SetIsEnabled(true);
          if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
          menu->EndAttempt();
          if (del) del(error);
          return;
        }
        menu->_lastSpinIndex = result->SpinIndex;
        // What the spin used is what the back end says it used.
        const auto& owner = LocalUserLoader::User;
        if (owner && owner->MiscData && owner->MiscData->WheelsSet) {
          auto& wheels = *owner->MiscData->WheelsSet;
          // A full wheel state from the back end wins. Without one, a spin that used no ticket
          // must have been the free one, so it is marked as used locally. A ticket spin without a
          // state leaves the wheel as it was.
          if (result->WheelState) {
            wheels.UpdateWheel(menu->wheelTicketId, *result->WheelState);
          } else if (!result->UsedTicket) {
            auto wheel = wheels.GetWheelRef(menu->wheelTicketId);
            wheel->ConsumedDailySpin = true;
            wheel->LastSpinDate = DateTime::UtcNow();
          }
          // Taken again so that the menu reads the same object as the wheels set after the update.
          menu->_wheelRef = wheels.GetWheelRef(menu->wheelTicketId);
        }
        if (result->UsedTicket && owner && owner->Inventory)
          owner->Inventory->DecrementVGoodBy(menu->wheelTicketId, 1);
        menu->UpdateMenuNotifMark();
        RewardsList rewards = result->SpinRewards;
        // The default jackpotIndex of -1 matches no slice numbered from 0 up, so such a wheel has
        // no jackpot.
        const bool jackpot = result->SpinIndex == menu->jackpotIndex;
        auto finished = [self, rewards, jackpot] {
          WheelMenu* m = self.get();
          if (!m) return;
          if (jackpot && m->_anim) m->_anim->SetTrigger("jackpot");
          // A jackpot delays the payout by one second, leaving time for its animation trigger to
          // show.
          m->HandleWheelFinishedSpinning(rewards, jackpot ? 1.0f : 0.0f);
        };
        // Without a wheel to turn, the finish runs at once; skipping it would leave the rewards
        // ungranted and _spinning set.
        if (menu->wheelManager)
          menu->wheelManager->Spin(result->SpinIndex, finished);
        else
          finished();
        if (del) del(std::nullopt);
      });
}

// Unlocks the screen, grants the rewards and then shows them, all after the delay. Only the first
// reward is offered for doubling.
void WheelMenu::HandleWheelFinishedSpinning(RewardsList rewards, float delay) {
  engine::Ref<WheelMenu> self(this);
  Invoke("HandleWheelFinishedSpinning", delay, [self, rewards] {
    WheelMenu* menu = self.get();
    if (!menu) return;
    menu->_spinning = false;
    if (menu->b_spinWheel) menu->b_spinWheel->SetIsEnabled(true);
    // The icons set off before the grant, so the counters count up as they land.
    if (auto* effects = menu->effectPlayer.get()) {
      for (const auto& reward : rewards) effects->RegisterClaimEffect(reward);
      effects->Play();
    }
    RewardManager::Reward(rewards, nullptr);
    menu->ShowRewardingFeedback(rewards);
    if (!rewards.empty()) menu->ShowDoubleRewardMenu(rewards.front(), kDoubleRewardAd);
  });
}

// Opens the offer only when the advertisement can be used and the reward has an entity; otherwise
// nothing happens and the normal payout stands.
void WheelMenu::ShowDoubleRewardMenu(const std::shared_ptr<Reward>& reward,
                                     const std::string& adId) {
  const auto& user = LocalUserLoader::User;
  if (!doubleRewardAdMenu || !reward || !reward->Entity || !user || !user->MiscData ||
      !user->MiscData->AdsDataSet || !user->MiscData->AdsDataSet->CanUseAd(adId))
    return;
  // The advertisement pays its own kind: only a reward of that kind can be doubled by it.
  std::shared_ptr<Reward> paid = user->MiscData->AdsDataSet->GetAdReward(adId);
  if (!paid || paid->FullCategoryID() != reward->FullCategoryID()) return;
  DoubleRewardAdMenu* menu = doubleRewardAdMenu.get();
  menu->Open();
  engine::Ref<WheelMenu> self(this);
  menu->UpdateData(reward, adId, [self, reward] {
    WheelMenu* wheel = self.get();
    if (!wheel || !reward->Entity) return;
    // Doubles the amount in the shared reward for the second congratulation, so 50 is shown as
    // 100. This callback grants nothing itself.
    reward->Entity->Amount *= 2;
    wheel->ShowRewardingFeedback({reward});
  });
}

void WheelMenu::ShowRewardingFeedback(const RewardsList& rewards) {
  EndAttempt();
  // Brings back the redraws that were held while the wheel was turning, now with the new ticket
  // count and wheel state.
  UpdateData();
  if (auto* popups = PopupsManager::Instance())
    popups->ShowCongrats(RewardsCongratsType::SmallCongrats, rewards);
}

}  // namespace LiveEvents::UI
