#include "foundation/rewards_popup.h"

#include <cstdio>

#include "engine/scene_manager.h"
#include "progression/reward.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "store/money_entity.h"
#include "store/vgood.h"
#include "ui/layout.h"

void RewardsPopup::Awake() {
  UIPopup::Awake();
  dict_vgoods_ = UIDataMapExtenstion::CreateMap(vgoodsUIData);
  dict_money_ = UIDataMapExtenstion::CreateMap(moneyUIData);
  dict_stats_ = UIDataMapExtenstion::CreateMap(statsUIData);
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
  _rewards = rewards;
  OnOpeningComplete.AddListener(
      this, [this] { UpdateUI(); }, "UpdateUI");
}

engine::Prefab RewardsPopup::GetRewardPrefab(const Reward& reward) const {
  switch (reward.Type) {
    case RewardType::vgood:
      if (auto* e = dynamic_cast<const VGoodEntity*>(reward.Entity.get()); e && e->VGoodDef) {
        auto it = dict_vgoods_.find(e->VGoodDef->Category);
        if (it != dict_vgoods_.end()) return it->second.Prefab;
      }
      break;
    case RewardType::money:
      if (auto* e = dynamic_cast<const MoneyEntity*>(reward.Entity.get())) {
        auto it = dict_money_.find(e->Currency);
        if (it != dict_money_.end()) return it->second.Prefab;
      }
      break;
    case RewardType::stats:
      if (auto* e = dynamic_cast<const StatsEntity*>(reward.Entity.get())) {
        auto it = dict_stats_.find(e->StatsCategory);
        if (it != dict_stats_.end()) return it->second.Prefab;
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
    std::snprintf(index, sizeof index, "%02zu", i);
    item->SetName(std::string(RWD_PREFAB_NAME_PREFIX) + index);
    ItemUpdater(*item, reward);
  }
  Invoke("RepositionGrid", 0.1f, [this] {
    if (g_rewards) g_rewards->Reposition();
  });
}
