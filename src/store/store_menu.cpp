/*
 * Fills and switches the store's tabs. Awake indexes the tabs by number and Start, which needs
 * that index, hooks up their toggles. OpenCategory, a toggle click and the catalogue's
 * StoreUpdated event all lead to UpdateTabContent, which filters and sorts the goods and lays them
 * over the grid's children by position; the first two then open the chosen panel and close the
 * others. lastLoadedTabIndex tells a catalogue update which tab to refill, and
 * desiredScrollBarValue carries the requested scroll to the delayed RepositionGrids.
 */
#include "store/store_menu.h"

#include <algorithm>
#include <cstdio>

#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/vgoods_settings.h"
#include "progression/vgood_entity.h"
#include "store/item_buy_count_popup.h"
#include "store/ui_virtual_entity.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "ui/controls.h"
#include "ui/layout.h"

namespace {

engine::Ref<StoreMenu>& CurrentStore() {
  static engine::Ref<StoreMenu> store;
  return store;
}

// Pads to at least two digits: 3 gives "03", 120 stays "120".
std::string TwoDigits(int32_t n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

}  // namespace

StoreMenu* StoreMenu::Current() {
  return CurrentStore().get();
}

void StoreMenu::Awake() {
  Menu::Awake();
  // The store that woke last is the one Current() returns.
  CurrentStore() = engine::Ref<StoreMenu>(this);
  if (auto* manager = VGoodsManager::Instance())
    manager->StoreUpdated.AddListener(this, &StoreMenu::UpdateOpenedContent, "UpdateOpenedContent");
  dict_StoreTabUIDataItems.clear();
  // Of two entries with the same TabIndex the later one replaces the earlier.
  for (const auto& tab : StoreTabUIDataItems) dict_StoreTabUIDataItems[tab.TabIndex] = tab;
}

void StoreMenu::Start() {
  for (const auto& [index, tab] : dict_StoreTabUIDataItems) {
    if (!tab.tog_Tab) continue;
    engine::GameObject* toggle = &tab.tog_Tab->gameObject();
    toggle->SetName("st" + TwoDigits(index));
    tab.tog_Tab->onChange->Set([this, toggle] { OnToggleTabsClick(toggle); }, "OnToggleTabsClick");
  }
  // Another user's goods are not this user's: the next fill rebuilds the items.
  auto drop = [this] { ItemsCache.clear(); };
  LocalUserLoader::OnLogOut.AddListener(this, drop, "ClearItemsCache");
  LocalUserLoader::LEGACY_UserLoggedIn.AddListener(this, drop, "ClearItemsCache");
}

void StoreMenu::OnDestroy() {
  if (auto* manager = VGoodsManager::Instance()) manager->StoreUpdated.RemoveListenersOf(this);
  LocalUserLoader::OnLogOut.RemoveListenersOf(this);
  LocalUserLoader::LEGACY_UserLoggedIn.RemoveListenersOf(this);
  // A newer store may have registered itself since; its entry must stay.
  if (CurrentStore().get() == this) CurrentStore() = {};
}

void StoreMenu::Open() {
  Menu::Open();
  // Opened from the bottom bar without a tab asked for: the default tab, not an empty store.
  bool tabShown = false;
  for (const auto& [index, tab] : dict_StoreTabUIDataItems)
    tabShown = tabShown || (tab.Tab && tab.Tab->IsOpen);
  if (isOneTabStore || !tabShown) OpenCategory(DefaultTabIndex, 0);
}

void StoreMenu::Close() {
  if (!isOneTabStore)
    for (auto& [index, tab] : dict_StoreTabUIDataItems)
      if (tab.Tab && tab.Tab->IsOpen) tab.Tab->Close();
  // Drops a tab request still waiting for the opening to finish, so it cannot run on a later one.
  OnOpeningComplete.RemoveListener(_openCategoryToken);
  Menu::Close();
}

const StoreTabUIDataItem* StoreMenu::Find(int32_t tabIndex) const {
  auto it = dict_StoreTabUIDataItems.find(tabIndex);
  return it == dict_StoreTabUIDataItems.end() ? nullptr : &it->second;
}

void StoreMenu::OpenCategory(int32_t tabIndex, float scrolBarValue) {
  if (auto* manager = VGoodsManager::Instance()) manager->OnStoreOpened.Invoke();
  // Zero stands for the default tab. It is replaced before the lambda below copies tabIndex.
  if (tabIndex == 0) tabIndex = DefaultTabIndex;
  desiredScrollBarValue = scrolBarValue;
  auto show = [this, tabIndex] {
    const StoreTabUIDataItem* tab = Find(tabIndex);
    if (!tab) {
      engine::Debug::LogWarning("The store has no tab " + std::to_string(tabIndex));
      return;
    }
    OpenTargetTab(tabIndex);
    if (tab->tog_Tab) tab->tog_Tab->Set(true, false);
  };
  // An open menu can show the tab at once; a closed one must finish opening first.
  if (IsOpen) {
    show();
    return;
  }
  if (goLoading) goLoading->SetActive(true);
  // One listener at a time, until the menu has opened or closed again.
  OnOpeningComplete.RemoveListener(_openCategoryToken);
  _openCategoryToken = OnOpeningComplete.AddListener(
      this,
      [this, show] {
        // The request is used up by the first completed opening.
        OnOpeningComplete.RemoveListener(_openCategoryToken);
        show();
      },
      "OpenCategory");
  Open();
}

void StoreMenu::OpenTargetTab(int32_t tabIndex) {
  const StoreTabUIDataItem* tab = Find(tabIndex);
  if (!tab) return;
  UpdateTabContent(*tab);
  UpdateOtherTabsToggling(*tab);
}

void StoreMenu::UpdateOpenedContent() {
  if (!IsOpen) return;
  // lastLoadedTabIndex is 0 until a tab has been filled; if no tab has that number, nothing
  // happens.
  if (const StoreTabUIDataItem* tab = Find(lastLoadedTabIndex)) UpdateTabContent(*tab);
}

void StoreMenu::ResetScrolPosition(int32_t tabIndex) {
  if (const StoreTabUIDataItem* tab = Find(tabIndex); tab && tab->sv_Items)
    tab->sv_Items->ResetPosition();
}

void StoreMenu::OnToggleTabsClick(engine::GameObject* toggleObject) {
  for (const auto& [index, tab] : dict_StoreTabUIDataItems) {
    // The toggle is recognised by its object, not by its name.
    if (!tab.tog_Tab || &tab.tog_Tab->gameObject() != toggleObject) continue;
    if (tab.tog_Tab->isOn()) {
      UpdateTabContent(tab);
      UpdateOtherTabsToggling(tab);
    }
    if (auto* manager = VGoodsManager::Instance()) manager->OnStoreTabOpened.Invoke(index);
    return;
  }
}

void StoreMenu::UpdateOtherTabsToggling(const StoreTabUIDataItem& chosen) {
  for (auto& [index, tab] : dict_StoreTabUIDataItems) {
    if (index == chosen.TabIndex || !tab.Tab) continue;
    if (tab.Tab->IsOpen) tab.Tab->Close();
  }
  if (!chosen.Tab) return;
  // A panel that is already open only plays its opening animation.
  if (!chosen.Tab->IsOpen)
    chosen.Tab->Open();
  else
    chosen.Tab->DisplayOpenAnimation(0);
}

// Refills one tab in place. Children already in the grid are reused by position, missing ones are
// instantiated from the good's prefab, and surplus ones are hidden. With 3 children and 2 goods to
// show, children 0 and 1 are updated and child 2 is switched off.
void StoreMenu::UpdateTabContent(const StoreTabUIDataItem& tab) {
  auto* manager = VGoodsManager::Instance();
  std::vector<std::shared_ptr<VGood>> goods;
  if (manager) goods = manager->GetContentOfStoreTab(tab.TabIndex);
  const auto& user = LocalUserLoader::User;
  std::erase_if(goods, [&](const std::shared_ptr<VGood>& good) {
    // A good that requires no other good stays. One that does is dropped unless a loaded user's
    // inventory owns the required good, so with no user it is not listed.
    if (!good->MustOwnVgoodID) return false;
    return !(user && user->Inventory && user->Inventory->OwnsAny(*good->MustOwnVgoodID));
  });
  lastLoadedTabIndex = tab.TabIndex;
  // Lower priorities come first, and the stable sort keeps the manager's order among equals: A2,
  // B1, C1 becomes B1, C1, A2.
  std::stable_sort(goods.begin(), goods.end(), [](const auto& a, const auto& b) {
    return a->DisplayPriority < b->DisplayPriority;
  });
  // The cached order first, so that position i is the same item as before.
  auto cached = ItemsCache.find(tab.TabIndex);
  if (cached != ItemsCache.end())
    for (size_t i = 0; i < cached->second.size(); ++i)
      if (auto& item = cached->second[i]) item->transform().SetSiblingIndex(int(i));
  if (!tab.g_Tab) return;
  engine::Transform& grid = tab.g_Tab->transform();
  std::vector<engine::Ref<engine::GameObject>> items;
  int position = 0;
  for (const auto& good : goods) {
    if (good->StoreTabIndexes.empty()) continue;
    engine::GameObject* item = nullptr;
    if (position < grid.childCount()) {
      item = &grid.GetChild(position)->gameObject();
    } else {
      const engine::Prefab* prefab = nullptr;
      if (settings) {
        // The full id is tried first; the plain store id is the fallback.
        prefab = settings->GetPrefabByID(good->GetStoreFullID(tab.TabIndex));
        if (!prefab) prefab = settings->GetPrefabByID(good->GetStoreID(tab.TabIndex));
      }
      if (!prefab || !*prefab) {
        engine::Debug::Log("No Item for this vgood: " + good->ID +
                           " with store id : " + good->GetStoreID(tab.TabIndex));
        // position is not advanced, so the next good takes this place and the grid has no gap.
        continue;
      }
      item = engine::Instantiate(*prefab, &grid);
      if (!item) continue;
      item->SetName("storeItem_" + TwoDigits(position));
    }
    item->SetActive(true);
    if (auto* view = item->GetComponent<UI_VirtualEntity>()) {
      // A consumable can be bought several at a time.
      view->countPopup = countPopup;
      view->enableBuyAmount = countPopup && good->Behavior.IsConsumable;
      view->UpdateData(std::make_shared<VGoodEntity>(good, 0, Rarity::none, 0, 0),
                       ParentMenu.get());
    }
    items.emplace_back(item);
    ++position;
  }
  // Children past the listed goods (a good no longer listed) are hidden, not shown stale.
  for (int i = position; i < grid.childCount(); ++i)
    grid.GetChild(i)->gameObject().SetActive(false);
  ItemsCache[tab.TabIndex] = std::move(items);
  // The shorter delay lays out the grids before the loading object disappears.
  Invoke("RepositionGrids", 0.4f, [this] { RepositionGrids(); });
  Invoke("HideLoading", 0.55f, [this] {
    if (goLoading) goLoading->SetActive(false);
  });
}

void StoreMenu::RepositionGrids() {
  for (auto& [index, tab] : dict_StoreTabUIDataItems) {
    if (tab.g_Tab) tab.g_Tab->Reposition();
    // Scroll views go back to the start only for a requested value of 0; another value leaves them
    // where they are, in whichever tab.
    if (tab.sv_Items && desiredScrollBarValue == 0) tab.sv_Items->ResetPosition();
  }
}
