#pragma once

#include <string>
#include <vector>

#include "data/currency.h"
#include "data/enum_names.h"
#include "data/ordered_map.h"
#include "data/stats_category.h"
#include "data/user_rank_type.h"
#include "data/vgood_category.h"
#include "engine/log.h"
#include "engine/scene_manager.h"

// One editor-set pair of a menu's settings: the asset template shown for a category. The
// template's root carries a TPrefab component; TPrefab need only be complete where a copy
// is instantiated.
template <class TCategory, class TPrefab>
class UIPrefabDataMap {
 public:
  using CategoryType = TCategory;
  using PrefabType = TPrefab;

  TCategory Category{};
  engine::Prefab Prefab;

  // A copy of the template under `parent`; its TPrefab component, or null when the
  // template is unset or carries none.
  TPrefab* Instantiate(engine::Transform* parent = nullptr) const {
    if (!Prefab) return nullptr;
    return engine::Instantiate<TPrefab>(Prefab, parent);
  }
};

// Views of the subsystems that own them; the maps only name them.
class UI_VirtualEntity;
class UI_LootBoxReward;
class UI_VerticalQuestItem;
namespace Leaderboards::UI {
class UI_LeaderboardUserEntity;
}

namespace CustomUIDataMaps {

class VGoodUIData : public UIPrefabDataMap<VGoodCategory, UI_VirtualEntity> {};
// Also one template per tier, for goods drawn differently by tier.
class TierVGoodUIData : public VGoodUIData {
 public:
  std::vector<engine::Prefab> PrefabsByTier;
};
class MoneyUIData : public UIPrefabDataMap<Currency, UI_VirtualEntity> {};
class StatsUIData : public UIPrefabDataMap<StatsCategory, UI_VirtualEntity> {};
class LootBoxItemUIData : public UIPrefabDataMap<VGoodCategory, UI_LootBoxReward> {};
class LootBoxVgoodUIData : public UIPrefabDataMap<VGoodCategory, UI_LootBoxReward> {};
class LootBoxCurrencyUIData : public UIPrefabDataMap<Currency, UI_LootBoxReward> {};
class LootBoxStatsUIData : public UIPrefabDataMap<StatsCategory, UI_LootBoxReward> {};
class VerticalQuestUIData : public UIPrefabDataMap<VGoodCategory, UI_VerticalQuestItem> {};

}  // namespace CustomUIDataMaps

namespace Leaderboards::UI {
class UserEntityUIData
    : public UIPrefabDataMap<Leaderboards::UserRankType, UI_LeaderboardUserEntity> {};
}  // namespace Leaderboards::UI

struct UIDataMapExtenstion {
  // A dictionary keyed by each element's Category, in array order, the element itself as
  // the value. A category set twice is a settings fault: it is logged and the first
  // element kept, so a menu still opens.
  template <class M>
  static OrderedMap<typename M::CategoryType, M> CreateMap(const std::vector<M>& array) {
    OrderedMap<typename M::CategoryType, M> map;
    map.reserve(array.size());
    for (const M& element : array) {
      if (!map.try_emplace(element.Category, element)) {
        std::string name;
        if constexpr (NamedEnum<typename M::CategoryType>)
          name = std::string(EnumToString(element.Category));
        engine::Debug::LogError("UIDataMapExtenstion.CreateMap: category " + name +
                                " is set more than once; the first is kept");
      }
    }
    return map;
  }
};
