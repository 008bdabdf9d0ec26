/*
 * Carries one doubling offer from the tap to the grant. UpdateData has to supply the reward, the
 * advertisement id and the follow-up action before a tap has any effect. The tap subscribes to the
 * shared rewarder and asks it to load; its completed event leads to OnAdEnded, which either ends
 * the attempt or sends a claim. The grant and the follow-up action sit behind the claim's answer,
 * and _watching stays set until the attempt fails or that answer arrives.
 */
#include "progression/double_reward_ad_menu.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "foundation/popups_manager.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "store/ads/ads_data_set.h"
#include "store/ads/ads_rewarder.h"
#include "store/money_entity.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

std::string NumberText(double amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

// The amount claimed: the reward's amount truncated, held to what a claim can carry.
int ClaimAmount(const std::shared_ptr<Reward>& reward) {
  const double amount = reward && reward->Entity ? reward->Entity->Amount : 0;
  // The finite test also stops NaN, which would pass both comparisons as false and reach the cast.
  // An amount of 0.9 gets through here and truncates to 0 below.
  if (!std::isfinite(amount) || amount <= 0) return 0;
  // Converting a double beyond the int range is undefined, so 3e9 is returned as 2147483647
  // without being cast.
  if (amount >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(amount);
}

// The advertisement's configured reward with the amount paid.
std::shared_ptr<Reward> Paid(const Reward& configured, int amount) {
  // The configured reward decides only the kind and its identity; its own amount is ignored. A
  // configured 50 of a currency with a claim of 20 yields 20 of that currency. Other entity kinds
  // give null, which the caller takes as nothing to grant.
  if (auto* money = dynamic_cast<const MoneyEntity*>(configured.Entity.get()))
    return std::make_shared<Reward>(std::make_shared<MoneyEntity>(money->Currency, amount));
  if (auto* stat = dynamic_cast<const StatsEntity*>(configured.Entity.get()))
    return std::make_shared<Reward>(std::make_shared<StatsEntity>(stat->StatsCategory, amount, 0));
  if (auto* good = dynamic_cast<const VGoodEntity*>(configured.Entity.get()))
    return std::make_shared<Reward>(
        std::make_shared<VGoodEntity>(good->VGoodDef, amount, good->Rarity, 0, 0));
  return nullptr;
}

}  // namespace

void DoubleRewardAdMenu::Start() {
  if (b_watchAd)
    b_watchAd->onClick->Add(
        this, [this] { OnClickWatchAd(); }, "OnClickWatchAd");
}

void DoubleRewardAdMenu::OnDestroy() {
  if (auto* ads = Ads::AdsRewarder::Instance()) {
    ads->OnAdsShowCompleted.RemoveListenersOf(this);
    ads->OnAdsShowStarted.RemoveListenersOf(this);
  }
}

void DoubleRewardAdMenu::UpdateData(std::shared_ptr<Reward> shown, const std::string& id,
                                    std::function<void()> watchAdAction) {
  reward = std::move(shown);
  adId = id;
  watchedAdDelegator = std::move(watchAdAction);
  const double amount = reward && reward->Entity ? reward->Entity->Amount : 0;
  if (l_oldAmount) l_oldAmount->SetText(NumberText(amount));
  if (l_newAmount) l_newAmount->SetText(NumberText(2 * amount));
  if (b_watchAd) b_watchAd->SetIsEnabled(true);
}

void DoubleRewardAdMenu::OnClickWatchAd() {
  auto* ads = Ads::AdsRewarder::Instance();
  // A second tap during an attempt would add the listeners again and could lead to a second claim.
  if (_watching || !ads || !reward) return;
  _watching = true;
  if (b_watchAd) b_watchAd->SetIsEnabled(false);
  if (auto* popups = PopupsManager::Instance()) popups->ShowSimpleLoading(onAdLoaded);
  // Both listeners are in place before the load is requested, so an event raised during that call
  // is not missed.
  ads->OnAdsShowStarted.AddListener(
      this, [this] { onAdLoaded.Invoke(); }, "OnAdStarted");
  ads->OnAdsShowCompleted.AddListener(
      this, [this](bool watched) { OnAdEnded(watched); }, "OnAdEnded");
  ads->LoadRewardingAd();
}

void DoubleRewardAdMenu::OnAdEnded(bool watched) {
  if (auto* ads = Ads::AdsRewarder::Instance()) ads->OnAdsShowStarted.RemoveListenersOf(this);
  if (!watched) {
    _watching = false;
    if (b_watchAd) b_watchAd->SetIsEnabled(true);
    Close();
    onAdLoaded.Invoke();
    return;
  }
  const int amount = ClaimAmount(reward);
  // The answer can arrive after the menu is gone, so the callback holds a reference it can test.
  engine::Ref<DoubleRewardAdMenu> self(this);
  Ads::AdsRequests::BCReq_ClaimAdReward(
      adId, amount, [self, amount](const CustomDelegates::ErrorResult& error) {
        DoubleRewardAdMenu* menu = self.get();
        if (!menu) return;
        menu->_watching = false;
        if (menu->b_watchAd) menu->b_watchAd->SetIsEnabled(true);
        menu->onAdLoaded.Invoke();
        menu->Close();
        // A refused claim paid nothing: nothing is granted and the refusal is shown.
        if (error) {
          if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
          return;
        }
        const auto& user = LocalUserLoader::User;
        std::shared_ptr<Reward> configured =
            user && user->MiscData && user->MiscData->AdsDataSet
                ? user->MiscData->AdsDataSet->GetAdReward(menu->adId)
                : nullptr;
        if (configured && configured->Entity)
          if (auto paid = Paid(*configured, amount)) RewardManager::Reward(paid, nullptr);
        // Calling a copy keeps the function alive if it replaces the member or destroys the menu.
        // It also runs when no configured reward was found.
        if (auto action = menu->watchedAdDelegator) action();
      });
}
