/*
 * Shows the emojis that can be thrown at one seat and carries out the throw. A seat's request
 * opens the menu, which remembers the seat and fills a pool of items; pressing an item buys the
 * good first if none is owned, then sends it, and uses one up only after the send has succeeded.
 * These calls finish in callbacks, so each item holds a busy flag meanwhile and reaches itself
 * through a reference that may have become empty.
 */
#include "table/t_emojies_game_menu.h"

#include <algorithm>

#include "account/equips.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/error.h"
#include "match/match_shell.h"
#include "store/cost.h"
#include "store/price.h"
#include "store/vgood.h"
#include "store/vgoods_manager.h"
#include "table/t_emojies_manager.h"
#include "table/ui_base_player.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

// Cuts off the fraction instead of rounding: 12.9 becomes 12.
std::string Plain(double amount) {
  return std::to_string(static_cast<long long>(amount));
}

}  // namespace

// ---------------------------------------------------------------- the item

void UI_TEmojieGameItem::Start() {
  // Both buttons run the same handler, which decides from the owned quantity whether to send or to
  // buy.
  if (ui::Button* send = b_sendEmojie.get())
    send->onClick->Add(
        this, [this] { SendEmojie(); }, "SendEmojie");
  if (ui::Button* buy = b_buy.get())
    buy->onClick->Add(
        this, [this] { SendEmojie(); }, "Buy");
  // Only a fallback: UpdateData may already have supplied the menu.
  if (!_tEmojiesMenuRef) _tEmojiesMenuRef = engine::FindObjectOfType<TEmojiesGameMenu>(true);
  SetLoading(false);
}

// Counts as 0 without a good, a user or an inventory, so the item then shows itself as not owned.
int32_t UI_TEmojieGameItem::OwnedQuantity() const {
  const auto& user = LocalUserLoader::User;
  return Entity && user && user->Inventory ? user->Inventory->GetOwnedQuantity(Entity->ID) : 0;
}

void UI_TEmojieGameItem::SetLoading(bool loading) {
  if (engine::GameObject* spinner = twn_loadingSprite.get()) spinner->SetActive(loading);
}

void UI_TEmojieGameItem::UpdateData(std::shared_ptr<VGood> entity, TEmojiesGameMenu* parentMenu) {
  Entity = std::move(entity);
  // A null menu means a refresh, which keeps the one known so far.
  if (parentMenu) _tEmojiesMenuRef = parentMenu;
  const int32_t owned = OwnedQuantity();
  if (engine::GameObject* g = goOwned.get()) g->SetActive(owned > 0);
  if (engine::GameObject* g = goNotOwned.get()) g->SetActive(owned <= 0);
  if (ui::Label* name = l_name.get()) name->SetText(Entity ? Entity->Name : std::string());
  if (ui::Label* quantity = l_quantity.get()) quantity->SetText(std::to_string(owned));
  if (ui::Label* price = l_price.get()) {
    std::string text;
    // Only the first cost is shown, and Buy pays with the type of that same cost.
    if (Entity && Entity->PurchasePrice && !Entity->PurchasePrice->Costs.empty())
      if (const auto& cost = Entity->PurchasePrice->Costs.front())
        text = Plain(cost->Money.Amount) + " " + std::string(EnumToString(cost->Money.Currency));
    price->SetText(text);
  }
}

void UI_TEmojieGameItem::SendEmojie() {
  // The busy flag stops a second press from sending or buying again while the first is under way.
  if (_busy || !Entity) return;
  if (OwnedQuantity() <= 0) {
    Buy();
    return;
  }
  TEmojiesGameMenu* menu = _tEmojiesMenuRef.get();
  UI_BasePlayer* target = menu ? menu->cmp_distPlayer.get() : nullptr;
  auto* manager = TEmojiesManager::Instance();
  if (!target || !manager) {
    engine::Debug::LogWarning("A thrown emoji with no seat to aim at");
    return;
  }
  _busy = true;
  SetLoading(true);
  engine::Ref<UI_TEmojieGameItem> self(this);
  // The item can be given another good while the send is pending, so the callback holds on to the
  // one actually sent and uses up that one.
  std::shared_ptr<VGood> good = Entity;
  manager->SendEmoji(*good, target->GetTableIndex(), [self, good](const auto& error) {
    // The item may be gone by now. That only skips its display changes; the sent good is still
    // consumed.
    UI_TEmojieGameItem* item = self.get();
    if (error) {
      // The popup was shown; the item may be tried again.
      if (item) {
        item->_busy = false;
        item->SetLoading(false);
      }
      return;
    }
    VGoodsManager* goods = VGoodsManager::Instance();
    if (!goods) {
      if (item) {
        item->_busy = false;
        item->SetLoading(false);
      }
      return;
    }
    goods->Consume(good, [self](const CustomDelegates::ErrorResult& used) {
      UI_TEmojieGameItem* item = self.get();
      if (!item) return;
      item->_busy = false;
      item->SetLoading(false);
      // The throw has already happened at this point, so a failure is shown but the menu stays
      // open.
      if (used) {
        MatchShell::ShowError(*used);
        return;
      }
      if (TEmojiesGameMenu* menu = item->_tEmojiesMenuRef.get()) {
        menu->UpdateCurrencies();
        menu->Close();
      }
      item->UpdateData(item->Entity, nullptr);
    });
  });
}

// Expects Entity to be set, which SendEmojie checks before calling.
void UI_TEmojieGameItem::Buy() {
  VGoodsManager* goods = VGoodsManager::Instance();
  const auto& price = Entity->PurchasePrice;
  if (!goods || !price || price->Costs.empty() || !price->Costs.front()) {
    MatchShell::ShowError(Error(ErrorType::OtherError, "not for sale"));
    return;
  }
  _busy = true;
  SetLoading(true);
  engine::Ref<UI_TEmojieGameItem> self(this);
  goods->Buy(Entity, price->Costs.front()->Type, 1,
             [self](const CustomDelegates::ErrorResult& error, const std::string& itemUserId) {
               UI_TEmojieGameItem* item = self.get();
               if (!item) return;
               item->_busy = false;
               item->SetLoading(false);
               if (error) {
                 MatchShell::ShowError(*error);
                 return;
               }
               item->SuccessBuyCallBack(itemUserId);
             });
}

// The quantity check prevents a loop: if the inventory does not show the new good yet, SendEmojie
// would go straight back to Buy and pay again. The busy flag must be cleared before this call, or
// the send would return at once.
void UI_TEmojieGameItem::SuccessBuyCallBack(const std::string&) {
  UpdateData(Entity, nullptr);
  if (TEmojiesGameMenu* menu = _tEmojiesMenuRef.get()) menu->UpdateCurrencies();
  // Bought to be thrown: it goes at once.
  if (OwnedQuantity() > 0) SendEmojie();
}

// ---------------------------------------------------------------- the menu

void TEmojiesGameMenu::Awake() {
  Menu::Awake();
  if (ui::Button* exit = b_exitButton.get())
    exit->onClick->Add(
        this, [this] { Close(); }, "Close");
  // The event is shared by the seats, so this one listener opens the menu for whichever seat
  // raised it.
  UI_BasePlayer::OnTEmojiSendRequested.AddListener(
      this, [this](UI_BasePlayer* seat) { Open(seat); }, "Open");
}

void TEmojiesGameMenu::Open(UI_BasePlayer* toPlayer) {
  cmp_distPlayer = toPlayer;
  if (ui::Button* exit = b_exitButton.get()) exit->gameObject().SetActive(true);
  Menu::Open();
  FillItems();
  UpdateCurrencies();
  UpdateToggles();
}

// Reuses the items of earlier openings. With 5 items and 3 goods, the last 2 are hidden rather
// than destroyed, and new ones are created only when goods outnumber items.
void TEmojiesGameMenu::FillItems() {
  ui::Grid* grid = g_items.get();
  if (!grid) return;
  std::vector<std::shared_ptr<VGood>> goods;
  if (VGoodsManager* manager = VGoodsManager::Instance())
    for (auto& good : manager->GetVGoodsByIDOfCategory(VGoodCategory::tEmojie)) {
      int32_t index = -1;
      // A good whose index cannot be read keeps -1 and is left out, so one bad entry does not stop
      // the whole list.
      try {
        index = good ? good->IndexByCategory() : -1;
      } catch (const std::exception&) {
      }
      // Leaves out goods whose index has no effect to play. It also drops null goods, which the
      // sort below relies on.
      if (index >= 0 && index < effectsCount) goods.push_back(good);
    }
  std::sort(goods.begin(), goods.end(), [](const auto& a, const auto& b) { return a->ID < b->ID; });
  const engine::Prefab* prefab = engine::Prefabs::Find(UI_TEmojieGameItem::kTemplateKey);
  while (_items.size() < goods.size() && prefab) {
    auto* item = engine::Instantiate<UI_TEmojieGameItem>(*prefab, &grid->transform());
    // Without this a failed creation would repeat forever, as the list would not grow.
    if (!item) break;
    _items.emplace_back(item);
  }
  for (size_t i = 0; i < _items.size(); ++i) {
    UI_TEmojieGameItem* item = _items[i].get();
    if (!item) continue;
    item->gameObject().SetActive(i < goods.size());
    if (i < goods.size()) item->UpdateData(goods[i], this);
  }
  grid->Reposition();
}

void TEmojiesGameMenu::UpdateCurrencies() {
  const auto& user = LocalUserLoader::User;
  const Wallet* wallet = user && user->Wallet ? user->Wallet.get() : nullptr;
  if (ui::Label* coins = l_coinsOwned.get())
    coins->SetText(Plain(wallet ? wallet->GetOwnedMoneyOfCurrency(Currency::coins) : 0));
  if (ui::Label* gems = l_gemsOwned.get())
    gems->SetText(Plain(wallet ? wallet->GetOwnedMoneyOfCurrency(Currency::gems) : 0));
}

void TEmojiesGameMenu::UpdateToggles() {
  const auto& user = LocalUserLoader::User;
  const int32_t avatar = user && user->Equips ? user->Equips->AvatarIndex : 0;
  for (const auto& tab : tEmohieTabToggleUiData)
    if (ui::Toggle* toggle = tab.TabToggle.get())
      toggle->gameObject().SetActive(tab.EquippedAvatarIndex == 0 || tab.EquippedAvatarIndex == 1 ||
                                     tab.EquippedAvatarIndex == avatar);
  // Repositioned a little later, not in the same call that changes which toggles are active.
  Invoke("RepositionToggles", 0.1f, [this] {
    if (ui::Grid* grid = g_toggles.get()) grid->Reposition();
  });
}

// The seat is told on every close, whether or not anything was sent.
void TEmojiesGameMenu::Close() {
  Menu::Close();
  if (UI_BasePlayer* seat = cmp_distPlayer.get()) seat->OnSendEmojieFinished();
  if (ui::Button* exit = b_exitButton.get()) exit->gameObject().SetActive(false);
}
