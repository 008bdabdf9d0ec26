/*
 * Builds the store screen and the popup that asks how many of an item to buy, and installs the
 * function that draws rewards. The store is put together from the outside in: root panel, count
 * popup, header, loading cover, then one toggle and one scrolling panel per tab, gathered in a
 * data item that the store component keeps. The tab panels start transparent. The reward hook is
 * independent of the menu and can be installed without it.
 */
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/rewards_popup.h"
#include "foundation/vgoods_settings.h"
#include "progression/reward.h"
#include "store/item_buy_count_popup.h"
#include "store/store_menu.h"
#include "store/ui_buy_button_legacy.h"
#include "store/ui_virtual_entity.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

// The store's tabs: cosmetics, consumables and the currency packs.
constexpr int kStoreTabs = 3;

// With an empty key the label is not given a term; the increment and decrement buttons use this.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key,
                   int depth = 10) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, depth, &label);
  if (!key.empty()) ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

// The popup is a sibling of the store under the UI root, not its child. Its depth of 60 keeps it
// above the store at 20 and the tab panels at 21.
ItemBuyCountPopup* AddCountPopup(Transform& uiRoot) {
  GameObject* g = GameObject::Create("ItemBuyCountPopup", &uiRoot);
  auto* panel = g->AddComponent<ui::Panel>();
  panel->depth = 60;
  // Starts fully transparent although the object is active.
  panel->alpha = 0;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  auto* popup = g->AddComponent<ItemBuyCountPopup>();
  popup->l_content = templates::AddTermLabel(g->transform(), "Content", 5);
  ArabicHelper::AssignKeyToLabel(popup->l_content.get(), "STR_BUY_COUNT");
  popup->b_cancel = Button(g->transform(), "Cancel", "CMN_CANCEL");
  popup->b_increment = Button(g->transform(), "Increment", "");
  popup->b_decrement = Button(g->transform(), "Decrement", "");
  popup->l_count = templates::AddPlainLabel(g->transform(), "Count", 6);
  GameObject* buy = GameObject::Create("Buy", &g->transform());
  auto* legacy = buy->AddComponent<UI_BuyButton_Legacy>();
  legacy->button = templates::AddButton(buy->transform(), "Button", 10);
  // The price is a child of the button, one depth above it, so it moves with the button and is
  // drawn over it.
  legacy->priceLabel = templates::AddPlainLabel(legacy->button->transform(), "Price", 11);
  popup->b_buy = legacy;
  return popup;
}

}  // namespace

StoreMenu* AddStoreMenu(Transform& uiRoot) {
  GameObject* g = GameObject::Create("StoreMenu", &uiRoot);
  g->AddComponent<ui::Panel>()->depth = 20;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  ItemBuyCountPopup* countPopup = AddCountPopup(uiRoot);
  auto* store = g->AddComponent<StoreMenu>();
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(g->transform(), "Title", 5), "MM_STORE");
  ui::Button* back = Button(g->transform(), "Back", "CMN_BACK");
  back->onClick->Add(
      store,
      [] {
        // Going back is left to the current static layer's home action; without a current layer
        // the click has no effect.
        if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
      },
      "Back");
  GameObject* loading = GameObject::Create("Loading", &g->transform());
  // Depth 30 is above the controls of the store's header, and the object stays inactive until it
  // is needed.
  loading->AddComponent<ui::Sprite>()->depth = 30;
  loading->SetActive(false);
  store->goLoading = loading;
  store->settings = templates::StoreItemsSettings(kStoreTabs);
  GameObject* bar = GameObject::Create("Tabs", &g->transform());
  // Tabs are numbered from 1, and the same number builds the object names, TabIndex and the
  // caption key: the second pass gives Tab2, Tab2Panel and STR_TAB_2. The position in
  // StoreTabUIDataItems is one lower, so tab 2 is at index 1.
  for (int tab = 1; tab <= kStoreTabs; ++tab) {
    const std::string name = "Tab" + std::to_string(tab);
    StoreTabUIDataItem item;
    item.TabIndex = tab;
    GameObject* toggleObject = GameObject::Create(name, &bar->transform());
    toggleObject->AddComponent<ui::Sprite>()->depth = 10;
    toggleObject->AddComponent<ui::BoxCollider>();
    ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(toggleObject->transform(), "Text", 11),
                                   "STR_TAB_" + std::to_string(tab));
    auto* toggle = toggleObject->AddComponent<ui::Toggle>();
    // One shared group makes the tabs alternatives to each other.
    toggle->group = 41;
    item.tog_Tab = toggle;
    GameObject* panelObject = GameObject::Create(name + "Panel", &g->transform());
    auto* panel = panelObject->AddComponent<ui::Panel>();
    // One above the store's own panel at 20, so that a tab's items are drawn over it.
    panel->depth = 21;
    panel->alpha = 0;
    auto* tabMenu = panelObject->AddComponent<Menu>();
    item.Tab = tabMenu;
    GameObject* view = GameObject::Create("Scroll", &panelObject->transform());
    item.sv_Items = view->AddComponent<ui::ScrollView>();
    item.sv_Items->movement = ui::ScrollView::Movement::Vertical;
    GameObject* grid = GameObject::Create("Grid", &view->transform());
    item.g_Tab = grid->AddComponent<ui::Grid>();
    // The list receives a copy, so every field of the item must be set before this line.
    store->StoreTabUIDataItems.push_back(item);
  }
  store->countPopup = countPopup;
  return store;
}

void InstallRewardViews() {
  RewardsPopup::ItemUpdater.Install(
      [](engine::GameObject& item, const std::shared_ptr<Reward>& reward) {
        // Items without a UI_VirtualEntity, and null rewards, are left as they are.
        if (auto* view = item.GetComponent<UI_VirtualEntity>(); view && reward)
          view->UpdateData(reward->Entity, nullptr);
      });
}

}  // namespace app::scenes
