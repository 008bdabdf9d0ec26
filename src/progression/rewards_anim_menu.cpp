/*
 * Shows a list of earned rewards as cards and lets the user double the rank points by watching an
 * advertisement. InitPopupData stores the data, and UpdateUI builds the cards once the popup has
 * finished opening. The doubling runs from the click through the ad's end and the server claim to
 * a local grant, with _doubling set all the way to block a second click and the continue button.
 * uiRankPointsReward links the two halves: UpdateUI records the card, and the claim's answer
 * changes its number.
 */
#include "progression/rewards_anim_menu.h"

#include <cstdio>

#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/statistics.h"
#include "account/user.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/grid_widgets.h"
#include "foundation/popups_manager.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "store/ads/ads_data_set.h"
#include "store/ads/ads_rewarder.h"
#include "store/money_entity.h"
#include "store/ui_virtual_entity.h"
#include "store/vgood.h"
#include "table/base_gameplay_manager.h"
#include "ui/controls.h"
#include "ui/layout.h"

void RewardsAnimMenu::Start() {
  if (b_doubleRewardByAds)
    b_doubleRewardByAds->onClick->Set([this] { OnClickDoubleRewardByAds(); }, "DoubleByAds");
  if (b_continue) b_continue->onClick->Set([this] { OnClickContinue(); }, "Continue");
}

// The ad listener captures a bare this, so it has to be gone before the menu is.
void RewardsAnimMenu::OnDestroy() {
  if (auto* ads = Ads::AdsRewarder::Instance()) {
    ads->OnAdsShowCompleted.RemoveListenersOf(this);
    ads->OnAdsShowStarted.RemoveListenersOf(this);
  }
}

void RewardsAnimMenu::InitPopupData(const RewardsList& newRewards, std::shared_ptr<User> partner,
                                    bool doubleByAds) {
  // Cards of an earlier showing are only hidden here, so they remain children of the grid.
  if (g_rewards)
    for (engine::Transform* child : g_rewards->transform().children())
      child->gameObject().SetActive(false);
  // Copies the list but not the rewards, which stay shared with the caller.
  rewards = newRewards;
  teamMate = std::move(partner);
  enableDoubleByAds = doubleByAds;
  // Stays hidden during the opening; UpdateUI shows it if doubling is enabled.
  if (b_doubleRewardByAds) b_doubleRewardByAds->gameObject().SetActive(false);
  // Drops a listener still waiting from an earlier call, so two calls before the popup opens build
  // the cards once.
  OnOpeningComplete.RemoveListener(_openToken);
  _openToken = OnOpeningComplete.AddListener(
      this,
      [this] {
        // Works once per InitPopupData; if it stayed registered, a later opening would add the
        // same cards again.
        OnOpeningComplete.RemoveListener(_openToken);
        UpdateUI();
      },
      "UpdateUI");
}

// Chooses the template by the entity's class and not by Type. Null means there is no template or
// no grid, and the caller then shows no card for that reward.
engine::GameObject* RewardsAnimMenu::CardFor(const Reward& reward) {
  engine::Prefab prefab;
  if (auto* stat = dynamic_cast<const StatsEntity*>(reward.Entity.get())) {
    auto it = _dictStats.find(stat->StatsCategory);
    if (it != _dictStats.end()) prefab = it->second.Prefab;
  } else if (auto* money = dynamic_cast<const MoneyEntity*>(reward.Entity.get())) {
    auto it = _dictMoney.find(money->Currency);
    if (it != _dictMoney.end()) prefab = it->second.Prefab;
  } else if (auto* good = dynamic_cast<const VGoodEntity*>(reward.Entity.get());
             good && good->VGoodDef) {
    auto it = _dictVgoods.find(good->VGoodDef->Category);
    if (it != _dictVgoods.end()) prefab = it->second.Prefab;
  }
  if (!prefab || !g_rewards) return nullptr;
  return engine::Instantiate(prefab, &g_rewards->transform());
}

void RewardsAnimMenu::UpdateUI() {
  // The templates as they are set now (a builder may set them after the menu woke).
  _dictVgoods = UIDataMapExtenstion::CreateMap(vgoodsUIData);
  _dictMoney = UIDataMapExtenstion::CreateMap(moneyUIData);
  _dictStats = UIDataMapExtenstion::CreateMap(statsUIData);
  // Cleared so that a reused menu without rank points does not keep pointing at a card from
  // before.
  uiRankPointsReward = {};
  const auto& user = LocalUserLoader::User;
  for (size_t i = 0; i < rewards.size(); ++i) {
    const auto& reward = rewards[i];
    if (!reward || !reward->Entity) continue;
    // Not const, because the rule below writes to the shared entity. With CupWeeklyPoints at 0, an
    // amount of -5 becomes 0 in the reward itself and not just on its card.
    auto* stat = dynamic_cast<StatsEntity*>(reward->Entity.get());
    // Weekly cup points never show a loss below what the user has.
    if (stat && stat->StatsCategory == StatsCategory::cupWeeklyPoints && user && user->Stats &&
        user->Stats->CupWeeklyPoints <= 0 && stat->Amount < 0)
      stat->Amount = 0;
    engine::GameObject* card = CardFor(*reward);
    if (!card) continue;
    // Large enough for any index: 7 characters of "Reward_", up to 20 digits of a 64-bit number
    // and the terminator make 28.
    char name[32];
    // The index is the place in the list, so a reward without a card leaves a gap: Reward_00, then
    // Reward_02.
    std::snprintf(name, sizeof name, "Reward_%02zu", i);
    card->SetName(name);
    card->transform().SetLocalScale({1, 1, 1});
    auto* view = card->GetComponent<UI_VirtualEntity>();
    if (view) view->UpdateData(reward->Entity, this);
    // If several rewards are rank points, the last card is the one that gets the doubled number.
    if (stat && stat->StatsCategory == StatsCategory::rankPoints && view)
      uiRankPointsReward = engine::Ref<UI_VirtualEntity>(view);
  }
  if (ui::Grid* grid = g_rewards.get()) NGUIExtensions::RepositionAfterDelay(*grid, 0.1f);
  if (b_doubleRewardByAds) b_doubleRewardByAds->gameObject().SetActive(enableDoubleByAds);
}

void RewardsAnimMenu::OnClickDoubleRewardByAds() {
  auto* ads = Ads::AdsRewarder::Instance();
  // _doubling stays true from here until the ad is abandoned or the claim is answered.
  if (_doubling || !ads || rewards.empty()) return;
  _doubling = true;
  if (b_doubleRewardByAds) b_doubleRewardByAds->SetIsEnabled(false);
  // The ad takes the screen: that is not the user leaving the match.
  if (auto* table = BaseGameplayManager::Instance()) table->DisableOutOfFocus = true;
  // Registered before the ad is requested, so that an end reported during that call is not missed.
  ads->OnAdsShowCompleted.AddListener(
      this, [this](bool watched) { OnAdEnded(watched); }, "OnAdEnded");
  ads->LoadRewardingAd();
}

void RewardsAnimMenu::OnAdEnded(bool watched) {
  // Comes first because it must be undone whether or not the ad was watched to the end.
  if (auto* table = BaseGameplayManager::Instance()) table->DisableOutOfFocus = false;
  auto unlock = [this] {
    _doubling = false;
    if (b_doubleRewardByAds) b_doubleRewardByAds->SetIsEnabled(true);
  };
  // An abandoned ad claims nothing and gives the button back for another try.
  if (!watched) {
    unlock();
    return;
  }
  if (auto* listeners = Ads::AdsListeners::Instance())
    listeners->OnDoubleRankPointsAdWatched.Invoke();
  // The amount claimed is that of the first reward in the list; a null reward or one without an
  // entity claims 0.
  const int amount =
      rewards.front() && rewards.front()->Entity ? CountOf(rewards.front()->Entity->Amount) : 0;
  // The answer can arrive after the menu is destroyed, so the callback holds a Ref and not a bare
  // this.
  engine::Ref<RewardsAnimMenu> self(this);
  Ads::AdsRequests::BCReq_ClaimAdReward(
      kDoubleRankPointsAd, amount, [self, amount](const CustomDelegates::ErrorResult& error) {
        RewardsAnimMenu* menu = self.get();
        if (!menu) return;
        menu->_doubling = false;
        // After an error nothing is granted on the phone, and the button works again for a retry.
        if (error) {
          if (menu->b_doubleRewardByAds) menu->b_doubleRewardByAds->SetIsEnabled(true);
          if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
          return;
        }
        // Hidden after success, so the same showing cannot be doubled twice.
        if (menu->b_doubleRewardByAds) menu->b_doubleRewardByAds->gameObject().SetActive(false);
        // The phone takes what the server paid: the advertisement's reward, with the amount
        // claimed.
        const auto& user = LocalUserLoader::User;
        std::shared_ptr<Reward> configured =
            user && user->MiscData && user->MiscData->AdsDataSet
                ? user->MiscData->AdsDataSet->GetAdReward(kDoubleRankPointsAd)
                : nullptr;
        // The configured reward decides whether something is granted and in which statistic; its
        // own amount is not used.
        if (configured && configured->Entity) {
          // Rank points unless the configured entity names another statistic. A new entity is made
          // so that neither the configuration nor the card's shared entity is changed.
          auto paid = std::make_shared<StatsEntity>(StatsCategory::rankPoints, amount, 0);
          if (auto* stat = dynamic_cast<StatsEntity*>(configured->Entity.get()))
            paid = std::make_shared<StatsEntity>(stat->StatsCategory, amount, 0);
          // The null user stands for the signed-in one.
          RewardManager::Reward(std::make_shared<Reward>(paid), nullptr);
        }
        if (user && user->MiscData) ++user->MiscData->DailyDoubleRankAds;
        // The card showed the base amount and the ad paid the same again: 30 becomes 60.
        if (menu->uiRankPointsReward) menu->uiRankPointsReward->UpdateContentQuantity(2 * amount);
      });
}

void RewardsAnimMenu::OnClickContinue() {
  // Ignored while an ad or a claim is under way, so this button cannot close the menu before the
  // answer arrives.
  if (_doubling) return;
  Close();
  if (onContinue) onContinue();
}
