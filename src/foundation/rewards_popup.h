#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "data/ordered_map.h"
#include "foundation/typed_events.h"
#include "foundation/ui_popup.h"
#include "foundation/ui_prefab_data_map.h"
#include "services/hook.h"

namespace ui {
class Grid;
}

// A list of rewards, one item per reward built from the item template of its kind once
// the popup has opened.
class RewardsPopup : public UIPopup {
 public:
  static constexpr const char* RWD_PREFAB_NAME_PREFIX = "RWD_";

  engine::Ref<ui::Grid> g_rewards;
  RewardsList _rewards;
  // The item templates, by good category, currency and statistic (scene settings).
  std::vector<CustomUIDataMaps::VGoodUIData> vgoodsUIData;
  std::vector<CustomUIDataMaps::MoneyUIData> moneyUIData;
  std::vector<CustomUIDataMaps::StatsUIData> statsUIData;

  // Fills a created item from its reward; installed by the owner of the item views (the
  // store's entity view). Without one, items show their templates as they are.
  static services::Hook<void(engine::GameObject& item, const std::shared_ptr<Reward>&)> ItemUpdater;

  void Awake() override;
  void ResetUIContent() override;
  void InitPopupData(const RewardsList& rewards, std::function<void()> del);
  void UpdateUI();
  // The item template of a reward's kind; empty when the popup has none.
  engine::Prefab GetRewardPrefab(const Reward& reward) const;

 private:
  OrderedMap<VGoodCategory, CustomUIDataMaps::VGoodUIData> _dictVgoods;
  OrderedMap<Currency, CustomUIDataMaps::MoneyUIData> _dictMoney;
  OrderedMap<StatsCategory, CustomUIDataMaps::StatsUIData> _dictStats;
};
