/*
 * Shows one good, amount of money or statistic on its widgets, and carries the purchase of a good
 * from the click to the answer. UpdateData stores the entity, and UpdateUI fills the labels, sets
 * the buy button and runs the post-update hooks last. A click goes through OnClickBuy, BuyItem,
 * SendPurchase, CheckThenPurchase and Purchase in that order, and may wait in between for the
 * count popup, the confirmation or a pre-buy hook. SendPurchase sets _buying and FinishPurchase
 * clears it, so while the view lives, any path that ends a started purchase has to go through
 * FinishPurchase, or the button stays locked.
 */
#include "store/ui_virtual_entity.h"

#include "account/inventory.h"
#include "account/inventory_item.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/error.h"
#include "foundation/home_menu.h"
#include "foundation/menu.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/popups_manager.h"
#include "match/room_tiers_menu.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "store/item_buy_count_popup.h"
#include "store/money_entity.h"
#include "store/ui_buy_button_legacy.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

PopupsManager* Popups() {
  return PopupsManager::Instance();
}

// Owned and usable: a good collected in shards once all are in, any other good once owned.
bool Unlocked(const Inventory* inventory, const std::string& id) {
  if (!inventory) return false;
  auto item = inventory->GetOwnedItem(id);
  return item && item->Quantity > 0 && item->UnlockState != UnlockState::locked;
}

}  // namespace

// Null when there is no entity or when it is something other than a good, such as money. The buy
// steps use this test to ignore such entities.
VGoodEntity* UI_VirtualEntity::Good() const {
  return dynamic_cast<VGoodEntity*>(entity.get());
}

void UI_VirtualEntity::UpdateData(std::shared_ptr<VirtualEntity> newEntity, Menu* parent) {
  entity = std::move(newEntity);
  parentMenu = engine::Ref<Menu>(parent);
  UpdateUI();
}

void UI_VirtualEntity::UpdateContentQuantity(int quantity) {
  // The amount is stored in the entity itself, not in the view, so other holders of the same
  // entity see it too. BuyItem and Purchase later read it as the count to buy.
  if (!entity) return;
  entity->Amount = quantity;
  UpdateUI();
}

std::string UI_VirtualEntity::GetVGoodID() const {
  return entity ? entity->ID : std::string();
}

void UI_VirtualEntity::UpdateUI() {
  if (!entity) return;
  // The entity's id doubles as the sprite name.
  if (overrideContentSprite && s_displaySprite) s_displaySprite->spriteName = entity->ID;
  // The catalogue's name of a good; the currency's or statistic's member name otherwise.
  if (l_name) {
    auto* good = Good();
    l_name->SetText(good && good->VGoodDef && !good->VGoodDef->Name.empty() ? good->VGoodDef->Name
                                                                            : entity->ID);
  }
  if (enableAmountLabel && l_amount)
    l_amount->SetText(QTY_DISPLAY_PREFIX + std::to_string(CountOf(entity->Amount)) +
                      QTY_DISPLAY_POSTEFIX);
  const auto& user = LocalUserLoader::User;
  const Inventory* inventory = user && user->Inventory ? user->Inventory.get() : nullptr;
  if (enableOwnedLabel && goOwned) {
    // A good also counts as owned when the inventory reports it unlocked as bundle content, even
    // if Unlocked finds no usable item of its own.
    const bool owned =
        Good() && inventory &&
        (Unlocked(inventory, entity->ID) || inventory->IsBundleContentUnlocked(entity->ID));
    goOwned->SetActive(owned);
  }
  if (enableOwnedAmountLabel && l_ownedAmount)
    l_ownedAmount->SetText(
        std::to_string(inventory && Good() ? inventory->GetOwnedQuantity(entity->ID) : 0));
  UpdateBuyButton();
  // The hooks run after the labels and the button are set, so what they change is not overwritten
  // by this refresh.
  for (IPostUpdateVirtualEntityUI* hook : postUpdateUIDelegators)
    if (hook) hook->OnUpdateVirtualEntity(entity);
}

void UI_VirtualEntity::UpdateBuyButton() {
  if (!cmp_buyButton) return;
  VGoodEntity* good = Good();
  const auto& user = LocalUserLoader::User;
  const Inventory* inventory = user && user->Inventory ? user->Inventory.get() : nullptr;
  bool shown = false;
  if (enableBuyButton && good && good->VGoodDef && good->VGoodDef->PurchasePrice &&
      !good->VGoodDef->PurchasePrice->Costs.empty()) {
    const auto& def = *good->VGoodDef;
    const bool allContentOwned = inventory && inventory->IsAllBundleContentUnlocked(def.ID);
    const bool unlocked = Unlocked(inventory, def.ID);
    // A consumable can be bought again while owned, any other good only until it is unlocked.
    // Either kind is hidden once all its bundle content is owned.
    shown = !allContentOwned && (def.Behavior.IsConsumable || !unlocked);
    if (shown) {
      std::shared_ptr<Cost> cost;
      for (const auto& c : def.PurchasePrice->Costs)
        if (c && c->Type == costDisplayed) {
          cost = c;
          break;
        }
      // Falls back to the first cost when none has the displayed type. With costDisplayed inGame
      // and only an original cost, the button shows the original one.
      if (!cost) cost = def.PurchasePrice->Costs.front();
      // OnClickBuy and BuyItem check the wallet against this copy, so it has to be set together
      // with the price on the button.
      selectedCost = *cost;
      cmp_buyButton->UpdateData(selectedCost, [this] { OnClickBuy(); });
      // A refresh can happen while a purchase is in flight. Reading _buying here keeps such a
      // refresh from unlocking the button.
      if (cmp_buyButton->button) cmp_buyButton->button->SetIsEnabled(!_buying);
    }
  }
  cmp_buyButton->gameObject().SetActive(shown);
}

void UI_VirtualEntity::OnClickBuy() {
  VGoodEntity* good = Good();
  if (!good || !good->VGoodDef || _buying) return;
  const auto& user = LocalUserLoader::User;
  const bool realMoney = good->VGoodDef->IsIapurchasable();
  // A real-money good skips the wallet check, because the device's store takes the payment. For
  // other goods this checks the price without a count; BuyItem repeats the check for larger
  // counts.
  if (realMoney || (user && user->Wallet && user->Wallet->CanAffordCost(selectedCost))) {
    if (enableBuyAmount && countPopup) {
      // The cast is valid because Good() has already found a VGoodEntity in entity. The popup gets
      // BuyItem as its continuation, which reads the count from the entity's Amount when it runs.
      countPopup->InitPopupData(std::static_pointer_cast<VGoodEntity>(entity), selectedCost,
                                [this] { BuyItem(); });
      return;
    }
    BuyItem();
    return;
  }
  PopupsManager* popups = Popups();
  if (!popups) return;
  if (engine::SceneManager::GetActiveScene().name == "MenuScene") {
    // The menu reference and the currency are copied, so the popup's button does not depend on
    // this view still existing when it is pressed.
    engine::Ref<Menu> parent = parentMenu;
    const Currency currency = selectedCost.Money.Currency;
    popups->ShowError(Error(ErrorType::VantrelError, kNotEnoughCurrency), 0,
                      kCurrencyStoreButtonText, [parent, currency] {
                        if (parent && parent->IsOpen) parent->Close();
                        if (auto* tiers = MenusRefCache::GetMenu<RoomTiersSelectionMenu>())
                          if (tiers->IsOpen) tiers->Close();
                        if (auto* layer = StaticLayerMenu::Current())
                          layer->GoToStoreCurrencies(currency);
                      });
    return;
  }
  popups->ShowError(Error(ErrorType::VantrelError, kNotEnoughCurrencyHere));
}

void UI_VirtualEntity::BuyItem() {
  VGoodEntity* good = Good();
  if (!good || !good->VGoodDef || _buying) return;
  const auto& user = LocalUserLoader::User;
  // An amount of 0 still buys one. Purchase works out the count in the same way, so the count
  // checked here and the count sent agree.
  const int32_t count = std::max<int32_t>(CountOf(good->Amount), 1);
  // OnClickBuy has already checked the price of one, so only counts above 1 are checked again.
  // With a count of 3, the wallet has to cover selectedCost three times.
  if (!good->VGoodDef->IsIapurchasable() && count > 1 &&
      !(user && user->Wallet && user->Wallet->CanAffordCost(selectedCost, count))) {
    if (auto* popups = Popups())
      popups->ShowError(Error(ErrorType::VantrelError, kNotEnoughCurrency));
    return;
  }
  if (showBuyConfirmation) {
    if (auto* popups = Popups()) {
      engine::Ref<UI_VirtualEntity> self(this);
      popups->ShowQuestion("MSG_SURE_TO_BUY", [self](bool yes) {
        // The view may be gone by the time the user answers. SendPurchase tests _buying again,
        // since another purchase may have started while the question was open.
        if (yes && self) self->SendPurchase();
      });
      return;
    }
  }
  SendPurchase();
}

void UI_VirtualEntity::SendPurchase() {
  VGoodEntity* good = Good();
  if (!good || !good->VGoodDef || _buying) return;
  if (!VGoodsManager::Instance()) {
    engine::Debug::LogError("UI_VirtualEntity: no goods manager to buy through");
    return;
  }
  // Locked before the first hook is asked, because a hook may answer at once. If the lock came
  // afterwards, an immediate refusal would unlock first and the button would then stay locked.
  _buying = true;
  if (cmp_buyButton && cmp_buyButton->button) cmp_buyButton->button->SetIsEnabled(false);
  SetLoadingSpriteActivity(true);
  CheckThenPurchase(0);
}

// Asks one hook at a time and continues from its answer. With the hooks {null, A, B} it skips to 1
// and asks A, a yes leads to 2 and B, and another yes gives index 3, which equals the size and
// starts Purchase. Without hooks it purchases straight away.
void UI_VirtualEntity::CheckThenPurchase(size_t index) {
  while (index < preBuyDelegators.size() && !preBuyDelegators[index]) ++index;
  if (index >= preBuyDelegators.size()) {
    Purchase();
    return;
  }
  engine::Ref<UI_VirtualEntity> self(this);
  preBuyDelegators[index]->BeforeBuyVirtualItem(entity, [self, index](bool proceed) {
    UI_VirtualEntity* view = self.get();
    if (!view) return;
    // Refused: nothing is bought and nothing is paid.
    if (!proceed) return view->FinishPurchase();
    view->CheckThenPurchase(index + 1);
  });
}

void UI_VirtualEntity::Purchase() {
  VGoodEntity* good = Good();
  auto* manager = VGoodsManager::Instance();
  // The entity or the manager may have changed while the hooks were answering, so both are looked
  // up again. Leaving through FinishPurchase releases the lock taken in SendPurchase.
  if (!good || !good->VGoodDef || !manager) return FinishPurchase();
  const int32_t count = std::max<int32_t>(CountOf(good->Amount), 1);
  engine::Ref<UI_VirtualEntity> self(this);
  manager->Buy(good->VGoodDef, costDisplayed, count,
               [self](const CustomDelegates::ErrorResult& error, const std::string& itemUserId) {
                 UI_VirtualEntity* view = self.get();
                 if (!view) return;
                 // Unlocks before the result is examined, so failure and success both free the
                 // button, and the refresh after a success sees _buying as false.
                 view->FinishPurchase();
                 if (error) {
                   if (auto* popups = Popups()) popups->ShowError(error);
                   return;
                 }
                 view->SuccessBuyCallBack(itemUserId);
               });
}

void UI_VirtualEntity::FinishPurchase() {
  _buying = false;
  SetLoadingSpriteActivity(false);
  if (cmp_buyButton && cmp_buyButton->button) cmp_buyButton->button->SetIsEnabled(true);
}

// VGoodsManager has updated the inventory and the wallet before it answers, so the refresh shows
// the new ownership. The post-buy hooks get an empty itemUserId after a real-money purchase.
void UI_VirtualEntity::SuccessBuyCallBack(const std::string& itemUserId) {
  UpdateUI();
  for (IPostBuyVirtualEntity* hook : postBuyDelegators)
    if (hook) hook->OnBuyVirtualItem(entity, itemUserId);
  if (showBoughtMsg)
    if (auto* popups = Popups()) popups->ShowMessage("MSG_BUYING_ITEM_SUCCESS");
}

void UI_VirtualEntity::SetLoadingSpriteActivity(bool active) {
  ShowObject(twn_loadingSprite, active);
}
