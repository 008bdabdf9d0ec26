/*
 * Builds the store's item view and the simpler reward view in code and hands them out as prefabs
 * and lookup tables. ItemBase lays down what both views share; BuildStoreItem then adapts it for
 * selling, while the reward view is that base unchanged. StoreItemsSettings files a single store
 * prefab under ids made of tab, rarity and category, and FillRewardTemplates appends one entry for
 * each category, currency and statistic to the caller's lists.
 */
#include <cstdio>
#include <memory>

#include "app/templates/templates.h"
#include "data/currency.h"
#include "data/stats_category.h"
#include "data/vgood_category.h"
#include "foundation/vgoods_settings.h"
#include "progression/vip/vip_perks.h"
#include "store/ui_buy_button_legacy.h"
#include "store/ui_virtual_entity.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace app::templates {

namespace {

// The parts every item view has: picture, name, amount and owned mark.
UI_VirtualEntity& ItemBase(engine::GameObject& g) {
  auto* picture = g.AddComponent<ui::Sprite>();
  // The depths stack the view: picture 4, labels 6, owned mark 7, and in store items the buy
  // button 10, its price 11 and the loading sprite 12.
  picture->depth = 4;
  auto* view = g.AddComponent<UI_VirtualEntity>();
  view->s_displaySprite = picture;
  view->overrideContentSprite = true;
  view->l_name = AddPlainLabel(g.transform(), "Name", 6);
  view->l_amount = AddPlainLabel(g.transform(), "Amount", 6);
  view->enableAmountLabel = true;
  engine::GameObject* owned = engine::GameObject::Create("Owned", &g.transform());
  owned->AddComponent<ui::Sprite>()->depth = 7;
  owned->SetActive(false);
  view->goOwned = owned;
  return *view;
}

void BuildStoreItem(engine::GameObject& g) {
  UI_VirtualEntity& view = ItemBase(g);
  // A store item shows no amount (its entity's is 0) but what is owned, and sells.
  view.enableAmountLabel = false;
  // ItemBase has already created the amount label, so its object is switched off as well as the
  // flag cleared.
  view.l_amount->gameObject().SetActive(false);
  view.enableOwnedLabel = true;
  view.enableOwnedAmountLabel = true;
  view.l_ownedAmount = AddPlainLabel(g.transform(), "OwnedAmount", 6);
  view.enableBuyButton = true;
  view.showBoughtMsg = true;
  engine::GameObject* buy = engine::GameObject::Create("BuyButton", &g.transform());
  auto* legacy = buy->AddComponent<UI_BuyButton_Legacy>();
  legacy->button = AddButton(buy->transform(), "Buy", 10);
  // The price label is a child of the button, so it moves and hides with it.
  legacy->priceLabel = AddPlainLabel(legacy->button->transform(), "Price", 11);
  view.cmp_buyButton = legacy;
  engine::GameObject* loading = engine::GameObject::Create("Loading", &g.transform());
  loading->AddComponent<ui::Sprite>()->depth = 12;
  loading->SetActive(false);
  view.twn_loadingSprite = loading;
  // Buying the VIP good wears the VIP look and shows its promotion.
  view.postBuyDelegators.push_back(g.AddComponent<VIP::UI_VipBuyFeedback>());
}

void BuildRewardItem(engine::GameObject& g) {
  ItemBase(g);
}

}  // namespace

engine::Prefab StoreItemPrefab() {
  return engine::Prefab{"StoreItem", BuildStoreItem};
}

engine::Prefab RewardItemPrefab() {
  return engine::Prefab{"RewardItem", BuildRewardItem};
}

// The ids cover tabs 1 to maxTab; a maxTab below 1 yields settings with no entries added.
std::shared_ptr<VgoodsSettings> StoreItemsSettings(int maxTab) {
  auto settings = std::make_shared<VgoodsSettings>();
  const engine::Prefab item = StoreItemPrefab();
  // One template for every tab, rarity and category the catalogue can name.
  for (int tab = 1; tab <= maxTab; ++tab)
    for (int rarity = 0; rarity <= 4; ++rarity)
      for (const auto& category : EnumEntries(VGoodCategory{})) {
        char id[64];
        // Tab 3 with rarity 2 gives "st03_r2_" followed by the category name. The buffer holds 63
        // characters plus the terminator, and snprintf cuts off anything longer.
        std::snprintf(id, sizeof id, "st%02d_r%d_%s", tab, rarity,
                      std::string(category.name).c_str());
        settings->StoreItemsMap.push_back({"StoreItem", id, item});
      }
  return settings;
}

// Entries are appended, so whatever the three lists already hold stays, and a second call on the
// same lists would add duplicates.
void FillRewardTemplates(std::vector<CustomUIDataMaps::VGoodUIData>& goods,
                         std::vector<CustomUIDataMaps::MoneyUIData>& money,
                         std::vector<CustomUIDataMaps::StatsUIData>& stats) {
  const engine::Prefab item = RewardItemPrefab();
  for (const auto& e : EnumEntries(VGoodCategory{})) {
    CustomUIDataMaps::VGoodUIData d;
    d.Category = e.value;
    d.Prefab = item;
    goods.push_back(d);
  }
  for (const auto& e : EnumEntries(Currency{})) {
    CustomUIDataMaps::MoneyUIData d;
    d.Category = e.value;
    d.Prefab = item;
    money.push_back(d);
  }
  for (const auto& e : EnumEntries(StatsCategory{})) {
    CustomUIDataMaps::StatsUIData d;
    d.Category = e.value;
    d.Prefab = item;
    stats.push_back(d);
  }
}

}  // namespace app::templates
