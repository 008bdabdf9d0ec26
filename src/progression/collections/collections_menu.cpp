/*
 * Fills the collections screen: a tab change asks CollectionsManager for the category's goods, and
 * FillTab sorts them and hands each to a card, which picks its look from ownership, shards and
 * expiry. The card's equip button sends the wear request, and the menu refreshes the open tab when
 * the user's equips change. The manager answers within the call, so the order of loading signs and
 * state changes matters. Toggles set from code are told apart from clicks by _handlingToggle.
 */
#include "progression/collections/collections_menu.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "account/equips.h"
#include "account/inventory.h"
#include "account/inventory_item.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/date_time.h"
#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "foundation/grid_widgets.h"
#include "foundation/popups_manager.h"
#include "foundation/timer.h"
#include "progression/collections/collection_item.h"
#include "progression/collections/collections_manager.h"
#include "social/profile/profile_manager.h"
#include "store/vgood.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

// An unset reference is skipped, so optional scene objects need no check at the call.
void Show(const engine::Ref<engine::GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}

// Pads to at least two digits: 7 gives "07", 123 stays "123".
std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::shared_ptr<Inventory> LocalInventory() {
  const auto& user = LocalUserLoader::User;
  return user ? user->Inventory : nullptr;
}

}  // namespace

// ---- UI_EquipItem

void UI_EquipItem::Start() {
  if (b_Equip) b_Equip->onClick->Set([this] { OnClickEquip(); }, "OnClickEquip");
}

// Hides the loading sprite but leaves _equipping alone, so a request still under way keeps
// blocking clicks after a refresh.
void UI_EquipItem::UpdateData(int32_t index, bool isEquipped) {
  vgoodIndex = index;
  Show(go_loadingSprite, false);
  Show(goEquipped, isEquipped);
  Show(goNotEquipped, !isEquipped);
}

// Asks first only when a question is set and the popups exist; otherwise the good is equipped
// straight away.
void UI_EquipItem::OnClickEquip() {
  if (_equipping) return;
  auto* popups = PopupsManager::Instance();
  if (!popups || qustionBeforeEquip.empty()) {
    Equip();
    return;
  }
  // The answer may come after the card is gone, so the callback holds a reference and tests it
  // instead of using this.
  engine::Ref<UI_EquipItem> self(this);
  popups->ShowQuestion(
      qustionBeforeEquip,
      [self](bool yes) {
        if (yes && self) self->Equip();
      },
      100);
}

void UI_EquipItem::Equip() {
  auto* profiles = Social::ProfileManager::Instance();
  // _equipping is tested again because another request may have started while the question was
  // open.
  if (!profiles || _equipping) return;
  const auto& user = LocalUserLoader::User;
  // Worn already: the request layer only tells the user so.
  const bool worn =
      user && user->Equips && user->Equips->GetEquippedIndexByCategory(equipCategory) == vgoodIndex;
  // For a good worn already the flag and the loading sprite stay off, but the request is still
  // made with the message to show.
  if (!worn) {
    _equipping = true;
    Show(go_loadingSprite, true);
  }
  engine::Ref<UI_EquipItem> self(this);
  // Success changes nothing else on the button here; goEquipped and goNotEquipped are switched by
  // the next UpdateData.
  profiles->Req_Equip(equipCategory, vgoodIndex, alreadyEquippedErrorMsg,
                      [self](const CustomDelegates::ErrorResult& error) {
                        if (!self) return;
                        self->_equipping = false;
                        Show(self->go_loadingSprite, false);
                        if (error)
                          if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
                      });
}

// ---- UI_CollectionItem

void UI_CollectionItem::Start() {
  if (b_openInfoButton)
    b_openInfoButton->onClick->Set(
        [this] {
          // The virtual hook of the card runs first, then openInfo if one is set.
          OnClickOpenInfo();
          if (openInfo && collectionItem && collectionItem->VGoodRef)
            openInfo(collectionItem->VGoodRef->ID);
        },
        "OnClickOpenInfo");
}

// Tests the states in a fixed order: not owned without shards, locked, owned outright, unlocked.
// The first match sets the shards, the count, the equip button and the dimming. An item without a
// good leaves the card's look unchanged.
void UI_CollectionItem::UpdateUIData(std::shared_ptr<CollectionItem> item) {
  collectionItem = std::move(item);
  if (!collectionItem || !collectionItem->VGoodRef) return;
  const VGood& good = *collectionItem->VGoodRef;
  gameObject().SetName(good.ID);
  if (l_displayName) ArabicHelper::AssignKeyToLabel(l_displayName.get(), "STR_NAME_" + good.ID);
  Show(goEffects, !hideEffect);
  // Cards are reused for other goods, so the mark is cleared first; only the unlocked state can
  // turn it on again.
  Show(cmp_IsNewNotifMark, false);

  const auto& inv = collectionItem->InventoryItemRef;
  bool timeLimit = true;
  if (good.MaxShards <= 0 && !inv) {
    Show(goShards, false);
    Show(goOwned, true);
    if (l_numOwned) l_numOwned->SetText(std::to_string(collectionItem->ShardInfo.CollectedNumber));
    if (uiEquipItem) uiEquipItem->gameObject().SetActive(false);
    timeLimit = false;
    SetDimmed(true);
  } else if (collectionItem->IsLocked()) {
    Show(goShards, true);
    Show(goOwned, false);
    if (uiEquipItem) uiEquipItem->gameObject().SetActive(false);
    const ShardInfo& shards = collectionItem->ShardInfo;
    // 3 of 12 shards fill the bar to 0.25 and the label reads "3 / 12". A maximum of 0 gives an
    // empty bar instead of a division by zero.
    if (twnShardsBar)
      twnShardsBar->SetValue(shards.MaxCollectNumber > 0
                                 ? float(shards.CollectedNumber) / float(shards.MaxCollectNumber)
                                 : 0.0f);
    if (l_numOwned)
      l_numOwned->SetText(std::to_string(shards.CollectedNumber) + " / " +
                          std::to_string(shards.MaxCollectNumber));
    SetDimmed(true);
  } else if (inv && inv->UnlockState == UnlockState::none) {
    Show(goShards, false);
    Show(goOwned, true);
    if (l_numOwned) l_numOwned->SetText(std::to_string(inv->Quantity));
    // A good owned outright is worn like an unlocked one.
    if (uiEquipItem) {
      uiEquipItem->gameObject().SetActive(true);
      uiEquipItem->UpdateData(good.IndexByCategory(), collectionItem->IsEquipped());
    }
    SetDimmed(false);
  } else if (collectionItem->IsUnlocked()) {
    Show(goShards, false);
    Show(goOwned, false);
    Show(cmp_IsNewNotifMark, inv->IsNew);
    if (uiEquipItem) {
      uiEquipItem->gameObject().SetActive(true);
      uiEquipItem->UpdateData(good.IndexByCategory(), collectionItem->IsEquipped());
    }
    SetDimmed(false);
  }
  if (timeLimit) UpdateTimeLimit();

  std::string sprite = good.ID;
  // Replaces what stands before the first underscore: with the prefix "big", "avatar_05" becomes
  // "big_05". An id without an underscore becomes "big_".
  if (!customSpritePrefix.empty()) {
    const size_t under = good.ID.find('_');
    sprite = customSpritePrefix + "_" +
             (under == std::string::npos ? std::string() : good.ID.substr(under + 1));
  }
  UpdatePicture(sprite);
}

// Takes the good's own expiry if it is still ahead, else that of the owned good named in the
// metadata, else hides the timer. It reads collectionItem and its good unchecked, so it may only
// be called after the checks at the top of UpdateUIData.
void UI_CollectionItem::UpdateTimeLimit() {
  if (!limitedTime) return;
  // The timer's parent is shown and hidden when there is one, so what surrounds the timer goes
  // with it.
  engine::GameObject* holder = limitedTime->transform().parent()
                                   ? &limitedTime->transform().parent()->gameObject()
                                   : &limitedTime->gameObject();
  const auto& inv = collectionItem->InventoryItemRef;
  const DateTime nowUtc = DateTime::UtcNow();
  if (inv && inv->HasExpiry() && inv->ExpiryDateUtc() > nowUtc) {
    holder->SetActive(true);
    limitedTime->StartCountingDown(inv->ExpiryDateUtc() - nowUtc);
    return;
  }
  const auto& meta = collectionItem->VGoodRef->VGoodMetaData;
  // The type is tested before the read, because get<std::string>() throws on a value that is not a
  // string.
  if (inv && meta && meta->is_object() && meta->contains("expiresWithVGood") &&
      (*meta)["expiresWithVGood"].is_string()) {
    auto inventory = LocalInventory();
    auto other = inventory ? inventory->GetOwnedItem((*meta)["expiresWithVGood"].get<std::string>())
                           : nullptr;
    // Once the other good is owned it alone decides: if its time has run out or it has no expiry,
    // the timer is hidden.
    if (other) {
      const bool running = other->HasExpiry() && other->ExpiryDateUtc() > nowUtc;
      holder->SetActive(running);
      if (running) limitedTime->StartCountingDown(other->ExpiryDateUtc() - nowUtc);
      return;
    }
  }
  holder->SetActive(false);
}

// With dimAlphaUnowned left at its default of 1, a dimmed card looks the same as any other.
void UI_CollectionItem::SetDimmed(bool dimmed) {
  if (auto* widget = GetComponent<ui::Widget>()) widget->SetAlpha(dimmed ? dimAlphaUnowned : 1.0f);
}

void UI_CollectionItem::UpdatePicture(const std::string& spriteName) {
  if (s_displaySprite) s_displaySprite->spriteName = spriteName;
}

void UI_CollectionItem_Frame::UpdatePicture(const std::string& spriteName) {
  UI_CollectionItem::UpdatePicture(spriteName);
  if (!s_badge) return;
  const auto& meta = collectionItem ? collectionItem->VGoodRef->VGoodMetaData : nullptr;
  std::string badge;
  if (meta && meta->is_object() && meta->contains("badgeIdDisplayedInUI") &&
      (*meta)["badgeIdDisplayedInUI"].is_string())
    badge = (*meta)["badgeIdDisplayedInUI"].get<std::string>();
  // Without a badge id the sprite is hidden, so a reused card does not keep the badge of its
  // former good.
  s_badge->gameObject().SetActive(!badge.empty());
  if (!badge.empty()) s_badge->spriteName = badge;
}

// ---- CollectionsMenu

void CollectionsMenu::Awake() {
  Menu::Awake();
}

// Called from both Start and OpenTargetTab, so the tabs are bound whichever comes first. The map
// keeps pointers into CategoryUIDataItems, so that vector must not grow or be reassigned
// afterwards.
void CollectionsMenu::BindTabs() {
  if (_tabsBound) return;
  _tabsBound = true;
  categoryUIDataItemsMap.clear();
  for (CategoryUIData& data : CategoryUIDataItems) {
    categoryUIDataItemsMap.insert_or_assign(data.category, &data);
    if (!data.tog_CategoryTab) continue;
    engine::GameObject* tab = &data.tog_CategoryTab->gameObject();
    // The tab object is named after its category. OnToggleTabsClick parses this name back and
    // OpenTargetTab compares with it, so renaming the object breaks both.
    tab->SetName(std::string(EnumToString(data.category)));
    engine::Ref<engine::GameObject> tabRef(tab);
    data.tog_CategoryTab->onChange->Set(
        [this, tabRef] {
          if (engine::GameObject* t = tabRef.get()) OnToggleTabsClick(t);
        },
        "OnToggleTabsClick");
  }
}

void CollectionsMenu::Start() {
  BindTabs();
  LocalUserLoader::OnEquipsUpdated.AddListener(
      this,
      [this] {
        // A closed menu is not refilled, since Open loads the content anew; the "new" mark is
        // updated either way.
        if (IsOpen) OpenTargetTab(currentOpenCategory);
        UpdateNotifMark();
      },
      "OnEquipsUpdated");
  LocalUserLoader::OnInventoryUpdated.AddListener(
      this, [this] { UpdateNotifMark(); }, "OnInventoryUpdated");
  UpdateNotifMark();
}

void CollectionsMenu::UpdateNotifMark() {
  auto inventory = LocalInventory();
  Show(cmp_HasNewNotifMark, inventory && inventory->HasNewUnlockedItems());
}

void CollectionsMenu::MarkCategoryOld(VGoodCategory category) {
  // none is the value of currentOpenCategory before a tab was opened, so there is nothing to mark.
  if (category == VGoodCategory::none) return;
  if (auto inventory = LocalInventory()) inventory->MarkCategoryItemsOld(category);
}

void CollectionsMenu::Open() {
  Menu::Open();
  OpenCategory(defaultCategory);
  // Comes after OpenCategory, because the content is answered within that call and its callback
  // hides goLoading. Set earlier, the sign would vanish at once; here it stays until the
  // HideLoading that FillTab schedules.
  Show(goLoading, true);
}

void CollectionsMenu::Close() {
  Menu::Close();
  // Must come before OpenCategory, which changes currentOpenCategory to the default and would get
  // the wrong tab marked.
  MarkCategoryOld(currentOpenCategory);
  OpenCategory(defaultCategory);
}

void CollectionsMenu::OpenCategory(VGoodCategory category) {
  OpenTargetTab(category);
  const auto it = categoryUIDataItemsMap.find(category);
  if (it != categoryUIDataItemsMap.end() && it->second->tog_CategoryTab) {
    // The flag makes OnToggleTabsClick ignore a change that Set raises, so it is not taken for a
    // click.
    _handlingToggle = true;
    it->second->tog_CategoryTab->Set(true, false);
    _handlingToggle = false;
  }
}

void CollectionsMenu::OpenTargetTab(VGoodCategory category) {
  BindTabs();
  // none means stay on the tab that is open now.
  if (category == VGoodCategory::none) category = currentOpenCategory;
  currentOpenCategory = category;
  LoadContent(category);
  const std::string name(EnumToString(category));
  auto inventory = LocalInventory();
  for (CategoryUIData& data : CategoryUIDataItems) {
    // Tabs with a toggle are matched by object name, those without one by their category.
    const bool selected = data.tog_CategoryTab ? data.tog_CategoryTab->gameObject().name() == name
                                               : data.category == category;
    if (data.tog_CategoryTab && data.tog_CategoryTab->isOn() != selected) {
      _handlingToggle = true;
      data.tog_CategoryTab->Set(selected, false);
      _handlingToggle = false;
    }
    Show(data.ui_newNotif, inventory && inventory->HasNewUnlockedItemsOfCategory(data.category));
    if (data.cmp_TabMenu) {
      // The IsOpen tests keep a refresh of the same tab from opening its menu a second time.
      if (selected && !data.cmp_TabMenu->IsOpen) data.cmp_TabMenu->Open();
      if (!selected && data.cmp_TabMenu->IsOpen) data.cmp_TabMenu->Close();
    }
  }
}

void CollectionsMenu::OnToggleTabsClick(engine::GameObject* tab) {
  if (_handlingToggle || !tab) return;
  // A name that is no category, such as that of an object BindTabs did not name, is ignored.
  const auto category = EnumParse<VGoodCategory>(tab->name());
  if (!category) return;
  auto* toggle = tab->GetComponent<ui::Toggle>();
  // The tab being left: its goods are no longer new.
  if (toggle && toggle->isOn() && *category != currentOpenCategory)
    MarkCategoryOld(currentOpenCategory);
  // Runs after the marking, since OpenTargetTab overwrites currentOpenCategory and redraws the
  // "new" marks from the inventory. A toggle that was switched off opens nothing.
  if (toggle && toggle->isOn()) OpenTargetTab(*category);
}

// Returns a reference to the live cache, whose contents the next FillTab of this category
// replaces.
const std::vector<engine::Ref<UI_CollectionItem>>& CollectionsMenu::CardsOf(
    VGoodCategory category) {
  return _cache[category];
}

void CollectionsMenu::LoadContent(VGoodCategory category) {
  auto* manager = CollectionsManager::Instance();
  if (!manager) return;
  engine::Ref<CollectionsMenu> self(this);
  manager->GetCollectionsContent(
      category,
      [self, category](const CustomDelegates::ErrorResult& error,
                       const OrderedMap<std::string, std::shared_ptr<CollectionItem>>& items) {
        CollectionsMenu* menu = self.get();
        if (!menu) return;
        Show(menu->goLoading, false);
        if (error) {
          // On an error the tab keeps the cards it had.
          if (auto* popups = PopupsManager::Instance())
            popups->ShowMessage("MSG_FAILED_TO_LOAD_CONTENT");
          return;
        }
        const auto tab = menu->categoryUIDataItemsMap.find(category);
        if (tab == menu->categoryUIDataItemsMap.end()) return;
        menu->FillTab(*tab->second, items);
      });
}

// Hands the sorted goods to the cards already in the grid, creates cards when these run out and
// hides those left over. The cards used become the category's cache in display order.
void CollectionsMenu::FillTab(
    CategoryUIData& tab, const OrderedMap<std::string, std::shared_ptr<CollectionItem>>& items) {
  if (!tab.g_CategoryTab) return;
  std::vector<engine::Ref<UI_CollectionItem>>& cache = _cache[tab.category];
  // The cards back in their last order.
  std::erase_if(cache, [](const engine::Ref<UI_CollectionItem>& c) { return !c; });
  // The list of existing cards below is read from the grid's children, so this lets a card take
  // the same position as in the last fill.
  for (size_t i = 0; i < cache.size(); ++i) cache[i]->transform().SetSiblingIndex(int(i));

  std::vector<std::shared_ptr<CollectionItem>> sorted;
  for (const auto& [id, item] : items) sorted.push_back(item);
  // Most owned first; a good not owned counts its collected shards (0).
  auto key = [](const std::shared_ptr<CollectionItem>& i) {
    return i->InventoryItemRef ? i->NumOwned() : i->ShardInfo.CollectedNumber;
  };
  // The sort is stable, so equal counts keep the catalogue order: goods A 0, B 3, C 3 come out as
  // B, C, A.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [&key](const auto& a, const auto& b) { return key(a) > key(b); });

  std::vector<UI_CollectionItem*> existing;
  for (engine::Transform* child : tab.g_CategoryTab->transform().children())
    if (auto* card = child->gameObject().GetComponent<UI_CollectionItem>())
      existing.push_back(card);

  std::vector<engine::Ref<UI_CollectionItem>> filled;
  size_t position = 0;
  for (const auto& item : sorted) {
    // A skipped good does not advance position, so it leaves no gap in the grid.
    if (!item->VGoodRef || item->VGoodRef->CollectionsExcluded) continue;
    UI_CollectionItem* card = position < existing.size() ? existing[position] : nullptr;
    if (!card && !tab.pfbItemByTier.empty()) {
      // Rarity counts from 1 and is held to the templates there are: with three templates, rarity
      // 1 takes index 0, rarity 5 takes index 2, and rarity 0 also takes index 0.
      const size_t tier = tab.pfbItemByTier.size() == 1
                              ? 0
                              : std::min(tab.pfbItemByTier.size() - 1,
                                         size_t(std::max(0, int(item->VGoodRef->Rarity) - 1)));
      card = tab.pfbItemByTier[tier](tab.g_CategoryTab->transform());
      if (card) card->gameObject().SetName("collectionItem_" + TwoDigits(int(position)));
    }
    // With neither a card nor a template to make one, the goods that follow could not be shown
    // either.
    if (!card) break;
    card->gameObject().SetActive(true);
    card->UpdateUIData(item);
    filled.emplace_back(card);
    ++position;
  }
  // Spare cards are hidden and not destroyed, so a later, longer list can use them again. With 12
  // cards and 9 goods, indices 9 to 11 are hidden.
  for (size_t i = position; i < existing.size(); ++i) existing[i]->gameObject().SetActive(false);
  cache = std::move(filled);
  for (CategoryUIData& data : CategoryUIDataItems) {
    ui::Grid* grid = data.g_CategoryTab.get();
    if (!grid) continue;
    // The grids of all tabs are laid out again, not just the one filled.
    NGUIExtensions::RepositionAfterDelay(*grid, 0.1f);
    if (auto* view = grid->GetComponentInParent<ui::ScrollView>())
      NGUIExtensions::ResetPositionAfterDelay(*view, 0.1f);
  }
  // Later than the 0.1 s of the layout calls, so the loading sign stays up while the cards move
  // into place.
  Invoke("HideLoading", 0.3f, [this] { Show(goLoading, false); });
}
