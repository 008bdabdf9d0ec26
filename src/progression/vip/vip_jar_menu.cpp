/*
 * Shows the user's VIP jar and runs its two actions, claiming a full jar and watching an
 * advertisement for a point. The jar data lives in the local user's MiscData, is requested when
 * absent, and is read anew through one helper at each redraw. A busy flag keeps a claim and an
 * advertisement from overlapping, and is cleared before the redraw that follows. Answers can
 * arrive after the menu is gone, so the callbacks hold an engine Ref and test it before touching
 * the menu.
 */
#include "progression/vip/vip_jar_menu.h"

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "data/date_time.h"
#include "foundation/popups_manager.h"
#include "foundation/timer.h"
#include "progression/reward_manager.h"
#include "progression/vip/vip_data_set.h"
#include "store/ads/ads_data_set.h"
#include "store/ads/ads_rewarder.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace VIP {

namespace {

// Null until the user, the MiscData and a loaded set are all there; callers take null as "not
// loaded yet".
std::shared_ptr<VipDataSet> UserSet() {
  const auto& user = LocalUserLoader::User;
  return user && user->MiscData ? user->MiscData->VipDataSet : nullptr;
}

bool CanWatchAd() {
  const auto& user = LocalUserLoader::User;
  return user && user->MiscData && user->MiscData->AdsDataSet &&
         user->MiscData->AdsDataSet->CanUseAd(VIPJarMenu::kExtraPointAd);
}

void Show(engine::Component* c, bool shown) {
  if (c) c->gameObject().SetActive(shown);
}

}  // namespace

void VIPJarMenu::Start() {
  if (b_openMenu) b_openMenu->onClick->Set([this] { Open(); }, "Open");
  if (b_claimBonus) b_claimBonus->onClick->Set([this] { OnClickClaim(); }, "OnClickClaim");
  if (b_watchExtraPointAd)
    b_watchExtraPointAd->onClick->Set([this] { OnClickWatchAd(); }, "OnClickWatchAd");
  LoadData();
}

// A set that is already there is reused without a request, and just the mark and the timer are
// refreshed.
void VIPJarMenu::LoadData() {
  if (UserSet()) {
    UpdateNotifMark();
    UpdateTimer();
    return;
  }
  engine::Ref<VIPJarMenu> self(this);
  BrainCloud::VIPRequests::BCReq_LoadUserData(
      [self](const CustomDelegates::ErrorResult& error, std::shared_ptr<VipDataSet> set) {
        if (error || !set) {
          if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
          return;
        }
        // The set is stored even if the menu has gone meanwhile, so a later menu finds it and need
        // not ask again.
        if (const auto& user = LocalUserLoader::User; user && user->MiscData)
          user->MiscData->VipDataSet = set;
        if (VIPJarMenu* menu = self.get()) {
          menu->UpdateNotifMark();
          menu->UpdateTimer();
          if (menu->IsOpen) menu->UpdateUI();
        }
      });
}

void VIPJarMenu::Open() {
  Menu::Open();
  // The aliasing constructor points at the jar inside the set but shares ownership of the whole
  // set, so the jar stays valid even if MiscData gets another set.
  if (auto set = UserSet()) vipJarRef = std::shared_ptr<VipJarDTO>(set, &set->VipJar);
  UpdateUI();
  if (!UserSet()) LoadData();
}

void VIPJarMenu::UpdateUI() {
  if (auto set = UserSet()) vipJarRef = std::shared_ptr<VipJarDTO>(set, &set->VipJar);
  UpdateButtons();
  if (vipJarRef) {
    // A limit of 0 shows an empty bar and avoids the division; 3 points of 5 give 0.6.
    if (jarProggressBar)
      jarProggressBar->SetValue(vipJarRef->JarLimit > 0 ? float(vipJarRef->CollectedJarPoints) /
                                                              float(vipJarRef->JarLimit)
                                                        : 0.0f);
    if (l_jarPoints)
      l_jarPoints->SetText(std::to_string(vipJarRef->CollectedJarPoints) + " / " +
                           std::to_string(vipJarRef->JarLimit));
  }
  UpdateTimer();
  UpdateNotifMark();
}

// A full jar shows the claim button. At 3 of 5 the advertisement button takes its place while the
// ad has uses; once they run out, the claim button returns greyed, so the place is not left empty.
void VIPJarMenu::UpdateButtons() {
  auto set = UserSet();
  const bool full = set && set->IsJarFull();
  const bool canAd = CanWatchAd();
  if (b_claimBonus) {
    Show(b_claimBonus.get(), full || !canAd);
    b_claimBonus->SetIsEnabled(full && !_busy);
  }
  Show(b_watchExtraPointAd.get(), set && !full && canAd);
}

void VIPJarMenu::UpdateTimer() {
  auto set = UserSet();
  const bool counting = set && !set->IsJarFull();
  Show(nextDayTimer.get(), counting);
  if (!counting || !nextDayTimer) return;
  // The clock is read once, so both ends of the difference belong to the same moment. At 21:30 UTC
  // the countdown starts from 2 h 30 min.
  const DateTime now = DateTime::UtcNow();
  const DateTime midnight = now.Date().AddDays(1);
  nextDayTimer->StartCountingDown(midnight - now);
}

void VIPJarMenu::UpdateNotifMark() {
  auto set = UserSet();
  if (menuNotifMark) menuNotifMark->SetActive(set && set->IsJarFull());
}

void VIPJarMenu::OnClickClaim() {
  auto set = UserSet();
  if (_busy || !set || !set->IsJarFull()) return;
  // Set before the buttons are refreshed, so that the claim button is drawn disabled while the
  // request runs.
  _busy = true;
  UpdateButtons();
  engine::Ref<VIPJarMenu> self(this);
  BrainCloud::VIPRequests::BCReq_ClaimJar([self](const CustomDelegates::ErrorResult& error) {
    // Cleared ahead of every UpdateUI below; otherwise the claim button would be redrawn as
    // disabled.
    if (VIPJarMenu* menu = self.get()) menu->_busy = false;
    if (error) {
      if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
      if (VIPJarMenu* menu = self.get()) menu->UpdateUI();
      return;
    }
    // From here on the work does not depend on the menu: the jar is emptied and the rewards are
    // granted even if it was destroyed during the request.
    auto set = UserSet();
    std::vector<std::shared_ptr<Reward>> rewards;
    if (set) {
      set->VipJar.CollectedJarPoints = 0;
      // A copy of the list, so the rewards are still at hand if a listener of OnUserUpdated
      // replaces the set.
      rewards = set->VipJar.JarRewards;
    }
    const auto& user = LocalUserLoader::User;
    if (user && user->Equips) user->Equips->ForceEquipVIPStuff();
    if (auto* popups = PopupsManager::Instance()) popups->ShowVipPromotion();
    LocalUserLoader::OnUserUpdated.Invoke();
    RewardManager::Reward(rewards, nullptr);
    if (VIPJarMenu* menu = self.get()) menu->UpdateUI();
  });
}

// The path is load, show, then claim the point on the server. onAdLoaded is handed to the loading
// popup and raised when the advertisement starts, when it ends early and when the claim is
// answered, so a full view raises it twice.
void VIPJarMenu::OnClickWatchAd() {
  auto* rewarder = Ads::AdsRewarder::Instance();
  if (_busy || !rewarder) return;
  _busy = true;
  if (auto* popups = PopupsManager::Instance()) popups->ShowSimpleLoading(onAdLoaded);
  engine::Ref<VIPJarMenu> self(this);
  rewarder->OnAdsShowStarted.AddListener(
      this,
      [self] {
        if (VIPJarMenu* menu = self.get()) menu->onAdLoaded.Invoke();
      },
      "OnAdStarted");
  rewarder->OnAdsShowCompleted.AddListener(
      this,
      [self](bool completed) {
        // The start listener is taken off once the show ends, so that listeners from repeated
        // views do not pile up.
        if (auto* r = Ads::AdsRewarder::Instance())
          r->OnAdsShowStarted.RemoveListenersOf(self.get());
        VIPJarMenu* menu = self.get();
        if (!menu) return;
        if (!completed) {
          // An early end makes no claim and adds no point; the flag is released so that the user
          // can try again.
          menu->_busy = false;
          menu->onAdLoaded.Invoke();
          menu->UpdateUI();
          return;
        }
        Ads::AdsRequests::BCReq_ClaimAdReward(kExtraPointAd,
                                              [self](const CustomDelegates::ErrorResult&) {
                                                VIPJarMenu* m = self.get();
                                                if (!m) return;
                                                // The flag has to stay set until this answer, or a
                                                // second advertisement could begin while the point
                                                // is still being claimed.
                                                m->_busy = false;
                                                m->onAdLoaded.Invoke();
                                                if (auto set = UserSet())
                                                  ++set->VipJar.CollectedJarPoints;
                                                m->UpdateUI();
                                              });
      },
      "OnAdCompleted");
  // Called after both listeners are in place, so an event raised during the load is not missed.
  rewarder->LoadRewardingAd();
}

}  // namespace VIP
