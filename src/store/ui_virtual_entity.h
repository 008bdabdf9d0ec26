#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "store/cost.h"

class Menu;
class UI_BuyButton_Legacy;
class ItemBuyCountPopup;
class VirtualEntity;
class VGoodEntity;
namespace ui {
class Label;
class Sprite;
}  // namespace ui

// Components on an item view that refine it after each refresh.
class IPostUpdateVirtualEntityUI {
 public:
  virtual ~IPostUpdateVirtualEntityUI() = default;
  virtual void OnUpdateVirtualEntity(const std::shared_ptr<VirtualEntity>& item) = 0;
};
// Components on an item view that act once its good was bought (the gift senders).
class IPostBuyVirtualEntity {
 public:
  virtual ~IPostBuyVirtualEntity() = default;
  virtual void OnBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                                const std::string& itemUserId) = 0;
};

// Components on an item view that must agree before its good is bought (the gift senders
// check the receiver first, so that nothing is paid for a gift that cannot be delivered).
// `done` is called once: true lets the purchase go on.
class IPreBuyVirtualEntity {
 public:
  virtual ~IPreBuyVirtualEntity() = default;
  virtual void BeforeBuyVirtualItem(const std::shared_ptr<VirtualEntity>& item,
                                    std::function<void(bool proceed)> done) = 0;
};

// The view of one good, amount of money or statistic: in the store's tabs (with the whole
// buy flow of its good), in reward lists and in messages. The buy flow checks the wallet
// before asking, offers the way to the currency store when the user cannot pay, can ask for
// a count first, and never sends a second purchase while one is in flight: its button stays
// locked until the back end has answered, and the wallet shown is the one it answered.
class UI_VirtualEntity : public engine::Component {
 public:
  static constexpr const char* kCurrencyStoreButtonText = "MM_CURRENCIES_STORE";
  static constexpr int kNotEnoughCurrency = 111;
  static constexpr int kNotEnoughCurrencyHere = 164;

  // ---- scene settings
  engine::Ref<ui::Sprite> s_displaySprite;
  bool overrideContentSprite = false;
  // Shows the good's name term ("STR_NAME_" + id), the currency's or the statistic's.
  engine::Ref<ui::Label> l_name;
  bool enableAmountLabel = false;
  engine::Ref<ui::Label> l_amount;
  std::string QTY_DISPLAY_PREFIX = "x";
  std::string QTY_DISPLAY_POSTEFIX;
  bool enableOwnedLabel = false;
  engine::Ref<engine::GameObject> goOwned;
  bool enableOwnedAmountLabel = false;
  engine::Ref<ui::Label> l_ownedAmount;
  bool showBuyConfirmation = false;
  bool enableBuyButton = false;
  bool showBoughtMsg = false;
  engine::Ref<UI_BuyButton_Legacy> cmp_buyButton;
  CostType costDisplayed = CostType::original;
  // A click opens the count popup first.
  bool enableBuyAmount = false;
  engine::Ref<ItemBuyCountPopup> countPopup;
  engine::Ref<engine::GameObject> twn_loadingSprite;
  std::vector<IPostUpdateVirtualEntityUI*> postUpdateUIDelegators;
  std::vector<IPostBuyVirtualEntity*> postBuyDelegators;
  std::vector<IPreBuyVirtualEntity*> preBuyDelegators;

  // ---- state
  std::shared_ptr<VirtualEntity> entity;
  Cost selectedCost;
  engine::Ref<Menu> parentMenu;

  void UpdateData(std::shared_ptr<VirtualEntity> newEntity, Menu* parent);
  void UpdateContentQuantity(int quantity);
  virtual void UpdateUI();
  virtual void UpdateBuyButton();
  virtual void OnClickInfo() {}
  virtual void OnClickBuy();
  virtual void BuyItem();
  virtual void SuccessBuyCallBack(const std::string& itemUserId);
  void SetLoadingSpriteActivity(bool active);
  std::string GetVGoodID() const;
  std::string EntityID() const { return GetVGoodID(); }
  // A purchase sent and not yet answered.
  bool IsBuying() const { return _buying; }

 protected:
  VGoodEntity* Good() const;

 private:
  void SendPurchase();
  // Asks the pre-buy hooks from `index` on, then purchases.
  void CheckThenPurchase(size_t index);
  void Purchase();
  void FinishPurchase();
  bool _buying = false;
};
