#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "foundation/menu.h"

class CollectionItem;
class UI_BasePlayer;
class VGood;
namespace ui {
class Button;
class Grid;
class Label;
class Toggle;
}  // namespace ui

// One tab of the thrown-emoji menu: shown for every avatar (0 or 1) or for one avatar.
struct TEmojieTabToggleUIData {
  int32_t EquippedAvatarIndex = 0;
  engine::Ref<ui::Toggle> TabToggle;
  int32_t StoreTabIndex = 0;
};

class TEmojiesGameMenu;

// One thrown-emoji good in the thrown-emoji menu: thrown at the menu's seat when owned,
// bought (and then thrown) when not. While a throw or a purchase is under way its buttons
// do nothing.
class UI_TEmojieGameItem : public engine::Component {
 public:
  static constexpr std::string_view kTemplateKey = "tEmojieGameItem";

  std::shared_ptr<VGood> Entity;
  engine::Ref<ui::Button> b_sendEmojie;
  engine::Ref<ui::Button> b_buy;
  engine::Ref<engine::GameObject> goOwned;
  engine::Ref<engine::GameObject> goNotOwned;
  engine::Ref<engine::GameObject> twn_loadingSprite;
  engine::Ref<ui::Label> l_name;
  engine::Ref<ui::Label> l_quantity;
  engine::Ref<ui::Label> l_price;
  engine::Ref<TEmojiesGameMenu> _tEmojiesMenuRef;

  void Start() override;
  void SendEmojie();
  void UpdateData(std::shared_ptr<VGood> entity, TEmojiesGameMenu* parentMenu);
  void SuccessBuyCallBack(const std::string& itemUserId);
  bool IsBusy() const { return _busy; }

 private:
  void Buy();
  void SetLoading(bool loading);
  int32_t OwnedQuantity() const;
  bool _busy = false;
};

// The thrown-emoji menu of the table, opened by a seat's throw button and aimed at that
// seat. It lists the thrown-emoji goods that have an effect, with the local wallet.
class TEmojiesGameMenu : public Menu {
 public:
  static constexpr int32_t kThrownEmojiTab = 20;

  engine::Ref<UI_BasePlayer> cmp_distPlayer;
  bool startWithDefault = true;
  engine::Ref<ui::Grid> g_toggles;
  engine::Ref<ui::Button> b_exitButton;
  std::vector<TEmojieTabToggleUIData> tEmohieTabToggleUiData;
  engine::Ref<ui::Label> l_coinsOwned;
  engine::Ref<ui::Label> l_gemsOwned;
  std::map<std::string, std::shared_ptr<CollectionItem>> dictTEmojies;
  // Where the item widgets are made.
  engine::Ref<ui::Grid> g_items;
  // How many goods have an effect (emoji indexes 0 to this - 1); set by the scene.
  int32_t effectsCount = 0;

  void Awake() override;
  using Menu::Open;
  void Open(UI_BasePlayer* toPlayer);
  void UpdateCurrencies();
  void UpdateToggles();
  void Close() override;
  const std::vector<engine::Ref<UI_TEmojieGameItem>>& Items() const { return _items; }

 private:
  void FillItems();
  std::vector<engine::Ref<UI_TEmojieGameItem>> _items;
};
