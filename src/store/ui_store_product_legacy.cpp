/*
 * Fills the older product views and answers their clicks. UpdateProductData stores the good and
 * calls the virtual UpdateUIData, where each override runs the base step first and then adds its
 * own widgets. The base also decides, after a delay, whether the splitter after the item is shown.
 * Widget references are tested before use, so a view may leave them unset.
 */
#include "store/ui_store_product_legacy.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "foundation/popups_manager.h"
#include "foundation/timer.h"
#include "progression/info/info_popup.h"
#include "store/ui_buy_button_legacy.h"
#include "store/vgood.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

void AskAndIgnore(const char* question) {
  // The older store's purchases are gone: the answer changes nothing.
  if (auto* popups = PopupsManager::Instance()) popups->ShowQuestion(question, [](bool) {});
}

}  // namespace

// ---------------------------------------------------------------- the base view

void UI_StoreProduct_LEGACY::Start() {
  // OnClickInfo is virtual, so one listener serves the subclasses' own info actions.
  if (b_openInfoButton)
    b_openInfoButton->onClick->Add(
        this, [this] { OnClickInfo(); }, "OnClickInfo");
}

void UI_StoreProduct_LEGACY::OnEnable() {
  // Catches a view that was filled while inactive: UpdateUIData leaves the check out for it.
  if (!hideSplitter) RunSplitterCheck();
}

void UI_StoreProduct_LEGACY::UpdateProductData(std::shared_ptr<VGood> newProduct) {
  // A null good is stored too, but the base step then changes no widget.
  product = std::move(newProduct);
  UpdateUIData();
}

std::string UI_StoreProduct_LEGACY::GetStoreItemID() const {
  return product ? product->ID : std::string();
}

void UI_StoreProduct_LEGACY::UpdateUIData() {
  if (!product) return;
  if (twn_loadingSprite) twn_loadingSprite->SetActive(false);
  if (hideSplitter) {
    if (go_itemSplitter) go_itemSplitter->SetActive(false);
  } else if (gameObject().activeInHierarchy()) {
    RunSplitterCheck();
  }
}

void UI_StoreProduct_LEGACY::EnableBuyButton() {
  if (cmp_buyButton) cmp_buyButton->gameObject().SetActive(true);
}

void UI_StoreProduct_LEGACY::RunSplitterCheck() {
  if (!go_itemSplitter) return;
  // Decides after the delay, so siblings added meanwhile count. A view without a parent shows its
  // splitter.
  Invoke(kSplitterCheck, 0.5f, [this] {
    // Tested again, as the splitter may have gone during the delay.
    if (!go_itemSplitter) return;
    engine::Transform* parent = transform().parent();
    // The last view of its grid has no splitter after it.
    const bool last =
        parent && !parent->children().empty() && parent->children().back() == &transform();
    go_itemSplitter->SetActive(!last);
  });
}

// ---------------------------------------------------------------- the subclasses

void UI_StoreProduct_AvatarPack::UpdateUIData() {
  UI_StoreProduct_LEGACY::UpdateUIData();
  // The base's early return does not end this override, so the null test is repeated.
  if (!product) return;
  if (l_displayName) ArabicHelper::AssignKeyToLabel(l_displayName.get(), "STR_NAME_" + product->ID);
  // A pack without an offset keeps its sprite where it is.
  auto offset = dictAvatarsOffsets.find(product->ID);
  if (s_displaySprite && offset != dictAvatarsOffsets.end()) {
    engine::Vector3 position = s_displaySprite->transform().localPosition();
    // Only x is replaced: avatarPack_3 sets it to -22.2, and avatarPack_5 sets it to 0, which
    // differs from having no entry.
    position.x = offset->second;
    s_displaySprite->transform().SetLocalPosition(position);
  }
}

void UI_StoreProduct_AvatarPack::EnableBuyButton() {
  UI_StoreProduct_LEGACY::EnableBuyButton();
  if (goOwned) goOwned->SetActive(false);
}

void UI_StoreProduct_CurrPacks::HideMasks() {
  // Alpha 0 makes the panels invisible without deactivating their objects.
  for (ui::Panel* panel : {goEffectsRadial.get(), goEffectsParticle.get()})
    if (panel) panel->alpha = 0;
}

void UI_StoreProduct_CurrPacks::ShowMasks() {
  for (ui::Panel* panel : {goEffectsRadial.get(), goEffectsParticle.get()})
    if (panel) panel->alpha = 1;
}

void UI_StoreProduct_CurrPacks::EnableBuyButton() {
  UI_StoreProduct_LEGACY::EnableBuyButton();
}

void UI_StoreProduct_LootBox::OnClickInfo() {
  if (!product) return;
  // The scene's loot-box info popup, closed ones included.
  auto* popup = engine::FindObjectOfType<InfoPopup_LootBox>(true);
  if (!popup) {
    engine::Debug::LogWarning("No loot box info popup for " + product->ID);
    return;
  }
  popup->Open(product->ID);
}

void UI_StoreProduct_Misc::Start() {
  // The base adds the info listener; without this call the info button would not reach
  // OnClickInfo.
  UI_StoreProduct_LEGACY::Start();
  for (UI_BuyButton_Legacy* b : {cmp_buyButton.get(), cmp_gemsBuyButton.get()})
    if (b && b->button)
      b->button->onClick->Add(
          this, [this] { OnClickBuy(); }, "OnClickBuy");
}

void UI_StoreProduct_Misc::UpdateUIData() {
  UI_StoreProduct_LEGACY::UpdateUIData();
  // The special marker is hidden on every refill, even with no good.
  if (goSpecialItem) goSpecialItem->SetActive(false);
}

void UI_StoreProduct_Misc::OnClickBuy() {
  AskAndIgnore("MSG_SURE_TO_BUY_ARENA_TICKET");
}

void UI_StoreProduct_Offer::UpdateUIData() {
  UI_StoreProduct_LEGACY::UpdateUIData();
  MakeDisplaySpritePixelPerfect();
}

void UI_StoreProduct_Offer::OnClickBuy() {
  AskAndIgnore("MSG_SURE_TO_BUY_OFFER");
}

void UI_StoreProduct_TEmojis::UpdateUIData() {
  UI_StoreProduct_LEGACY::UpdateUIData();
  if (l_numOwned) l_numOwned->gameObject().SetActive(true);
}

void UI_StoreProduct_TEmojis::HideMasks() {
  if (goEffectsSmoke) goEffectsSmoke->alpha = 0;
}

void UI_StoreProduct_TEmojis::ShowMasks() {
  if (goEffectsSmoke) goEffectsSmoke->alpha = 1;
}
