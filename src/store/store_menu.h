#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/menu.h"

class ItemBuyCountPopup;
class VGood;
class VgoodsSettings;
namespace ui {
class Grid;
class ScrollView;
class Toggle;
}  // namespace ui

// One tab of the store: its panel, the grid of its items, its toggle and its scroll view.
struct StoreTabUIDataItem {
  int32_t TabIndex = 0;
  engine::Ref<Menu> Tab;
  engine::Ref<ui::Grid> g_Tab;
  engine::Ref<ui::Toggle> tog_Tab;
  engine::Ref<ui::ScrollView> sv_Items;
};

// The store: the catalogue in tabs, each listing the goods whose store tabs include it,
// each drawn by the item view its display template carries (with its buy flow).
class StoreMenu : public Menu {
 public:
  // The tab of the currency packs, where "cannot afford" leads.
  static constexpr int32_t kCurrenciesTab = 3;

  bool isOneTabStore = false;
  engine::Ref<engine::GameObject> goLoading;
  int32_t DefaultTabIndex = 1;
  std::vector<StoreTabUIDataItem> StoreTabUIDataItems;
  engine::Ref<Menu> ParentMenu;
  // The display templates by store template id.
  std::shared_ptr<const VgoodsSettings> settings;
  // The count popup the items of consumable goods ask through.
  engine::Ref<ItemBuyCountPopup> countPopup;

  std::map<int32_t, StoreTabUIDataItem> dict_StoreTabUIDataItems;
  int32_t lastLoadedTabIndex = 0;
  std::map<int32_t, std::vector<engine::Ref<engine::GameObject>>> ItemsCache;
  std::string tEmojieLastOpenedFilter;
  float desiredScrollBarValue = 0;

  // The store of the loaded scene, or null.
  static StoreMenu* Current();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void Close() override;

  void OpenCategory(int32_t tabIndex, float scrolBarValue);
  void OpenTargetTab(int32_t tabIndex);
  void UpdateOpenedContent();
  void ResetScrolPosition(int32_t tabIndex);
  void OnToggleTabsClick(engine::GameObject* toggleObject);
  void UpdateOtherTabsToggling(const StoreTabUIDataItem& tab);
  void UpdateTabContent(const StoreTabUIDataItem& tab);
  void RepositionGrids();

 private:
  const StoreTabUIDataItem* Find(int32_t tabIndex) const;
  engine::ListenerToken _openCategoryToken;
};
