/*
 * Shows a list of rewards as items in a grid. Awake turns the scene's template lists into lookups
 * by category, currency and statistic. Each request clears the old items, keeps the list and waits
 * for the opening to complete; UpdateUI then picks a template per reward, copies it under the grid
 * and passes the copy to the hook for filling.
 */
#include "foundation/rewards_popup.h"

#include <cstdio>

#include "engine/scene_manager.h"
#include "foundation/grid_widgets.h"
#include "progression/reward.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "store/money_entity.h"
#include "store/vgood.h"
#include "ui/layout.h"

void RewardsPopup::Awake() {
  UIPopup::Awake();
  _dictVgoods = UIDataMapExtenstion::CreateMap(vgoodsUIData);
  _dictMoney = UIDataMapExtenstion::CreateMap(moneyUIData);
  _dictStats = UIDataMapExtenstion::CreateMap(statsUIData);
}

void RewardsPopup::ResetUIContent() {
  UIPopup::ResetUIContent();
  if (!g_rewards) return;
  for (engine::Transform* child : g_rewards->transform().children())
    engine::Object::Destroy(&child->gameObject());
}

void RewardsPopup::InitPopupData(const RewardsList& rewards, std::function<void()> del) {
  ResetUIContent();
  edOnClickConfirm->Add([this] { Close(); }, "Close");
  if (del) edOnClickConfirm->Add(std::move(del), "actionDelegate");
  // Kept as a member because the items are built later, after this call has returned.
  _rewards = rewards;
  OnOpeningComplete.AddListener(
      this, [this] { UpdateUI(); }, "UpdateUI");
}

// The reward's type and its entity's class must agree: on a mismatch the cast gives null, and the
// empty template returned makes UpdateUI skip that reward.
engine::Prefab RewardsPopup::GetRewardPrefab(const Reward& reward) const {
  switch (reward.Type) {
    case RewardType::vgood:
      if (auto* e = dynamic_cast<const VGoodEntity*>(reward.Entity.get()); e && e->VGoodDef) {
        auto it = _dictVgoods.find(e->VGoodDef->Category);
        if (it != _dictVgoods.end()) return it->second.Prefab;
      }
      break;
    case RewardType::money:
      if (auto* e = dynamic_cast<const MoneyEntity*>(reward.Entity.get())) {
        auto it = _dictMoney.find(e->Currency);
        if (it != _dictMoney.end()) return it->second.Prefab;
      }
      break;
    case RewardType::stats:
      if (auto* e = dynamic_cast<const StatsEntity*>(reward.Entity.get())) {
        auto it = _dictStats.find(e->StatsCategory);
        if (it != _dictStats.end()) return it->second.Prefab;
      }
      break;
  }
  return {};
}

services::Hook<void(engine::GameObject& item, const std::shared_ptr<Reward>&)>
    RewardsPopup::ItemUpdater{"RewardsPopup::ItemUpdater"};

void RewardsPopup::UpdateUI() {
  if (!g_rewards) return;
  for (size_t i = 0; i < _rewards.size(); ++i) {
    const auto& reward = _rewards[i];
    if (!reward) continue;
    engine::Prefab prefab = GetRewardPrefab(*reward);
    if (!prefab) continue;
    engine::GameObject* item = engine::Instantiate(prefab, &g_rewards->transform());
    if (!item) continue;
    char index[24];
    // The number is the position in the list, not a count of created items: if reward 1 is
    // skipped, the names run RWD_00, RWD_02. Zero padding keeps name order equal to list order up
    // to 99.
    std::snprintf(index, sizeof index, "%02zu", i);
    item->SetName(std::string(RWD_PREFAB_NAME_PREFIX) + index);
    ItemUpdater(*item, reward);
  }
  if (ui::Grid* grid = g_rewards.get()) NGUIExtensions::RepositionAfterDelay(*grid, 0.1f);
}
