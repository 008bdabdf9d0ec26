/*
 * Declares a base view that holds a good with its common widgets, and subclasses that vary it by
 * overriding virtual hooks. Callers hand a good to UpdateProductData, which refreshes the view
 * through UpdateUIData. Clicks reach OnClickInfo through a listener the base adds in Start, while
 * the Misc view connects OnClickBuy to its own buttons.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "store/vgood_item_legacy.h"

class UI_BuyButton_Legacy;
class VGood;
class Timer;
namespace ui {
class Button;
class Label;
class Panel;
class Sprite;
}  // namespace ui

// The older store's product views. They still show their goods inside scenes (an offer's
// poster holds one); their buy actions ask or do nothing.
class UI_StoreProduct_LEGACY : public engine::Component {
 public:
  static constexpr const char* DEFAULT_OLD_PRICE_PREFEX = "STR_OFFER_OLD_PRICE_";
  static constexpr const char* kSplitterCheck = "SplitterCheck";

  // Null until UpdateProductData sets it; GetStoreItemID gives an empty string meanwhile.
  std::shared_ptr<VGood> product;
  std::string customSpritePrefix;
  engine::Ref<ui::Sprite> s_displaySprite;
  engine::Ref<UI_BuyButton_Legacy> cmp_buyButton;
  engine::Ref<ui::Button> b_openInfoButton;
  engine::Ref<engine::GameObject> twn_loadingSprite;
  engine::Ref<engine::GameObject> go_itemSplitter;
  // Set this before the view is filled or enabled, since both read it to decide whether the
  // splitter check is scheduled.
  bool hideSplitter = false;
  engine::Event<> OnItemBought;

  void Start() override;
  void OnEnable() override;

  void UpdateProductData(std::shared_ptr<VGood> newProduct);
  std::string GetStoreItemID() const;

  // Hooks with empty bodies: a view without effect panels needs no override.
  virtual void HideMasks() {}
  virtual void ShowMasks() {}
  // An override calls the base version first, which hides the loading sprite and sees to the
  // splitter.
  virtual void UpdateUIData();
  virtual void EnableBuyButton();
  virtual void OnClickBuy() {}
  virtual void OnClickInfo() {}

 protected:
  void RunSplitterCheck();
};

// Also names the pack from its ID and, when buying is enabled, hides the owned marker.
class UI_StoreProduct_AvatarPack : public UI_StoreProduct_LEGACY {
 public:
  engine::Ref<ui::Label> l_displayName;
  engine::Ref<engine::GameObject> goOwned;
  float avatarXOffset = 0;
  // Local x of the display sprite by good ID, not a shift added to its present x.
  std::map<std::string, float> dictAvatarsOffsets = {{"avatarPack_2", 1.0f},
                                                     {"avatarPack_3", -22.2f},
                                                     {"avatarPack_4", 27.0f},
                                                     {"avatarPack_5", 0.0f},
                                                     {"avatarPack_6", 0.0f}};
  void UpdateUIData() override;
  void EnableBuyButton() override;
};

// The masks here are two effect panels, hidden and shown together through their alpha.
class UI_StoreProduct_CurrPacks : public UI_StoreProduct_LEGACY {
 public:
  static constexpr const char* STORE_NAME_KEY_PREFIX = "STR_NAME_";
  static constexpr const char* SPECIAL_DESC_PREFIX = "STR_SPECIAL_DESC_";
  static constexpr const char* DEFAULT_CURRENCY_PREFIX = "STR_CURR_GOOG_PROD_ID_";
  static constexpr const char* OFFER_PERCENTAGE_PREFIX = "STR_OFFER_PERCENTAGE_";

  engine::Ref<ui::Sprite> s_currencyType, s_currencyIcon;
  engine::Ref<ui::Label> l_displayName;
  engine::Ref<ui::Panel> goEffectsRadial, goEffectsParticle;
  engine::Ref<engine::GameObject> goSpecialDesc, goTimer, goSale;
  engine::Ref<ui::Label> l_specialDesc, l_sale;
  engine::Ref<Timer> cmp_timer;
  std::map<std::string, int> dictCurrencyEffects = {{"currPackCoins_04", 2},
                                                    {"currPackGems_04", 2}};
  void HideMasks() override;
  void ShowMasks() override;
  void EnableBuyButton() override;
};

class UI_StoreProduct_LootBox : public UI_StoreProduct_LEGACY {
 public:
  // Opens the info popup for the good's ID; logs a warning when the scene has none.
  void OnClickInfo() override;
};

class UI_StoreProduct_Misc : public UI_StoreProduct_LEGACY {
 public:
  engine::Ref<engine::GameObject> goSpecialItem;
  engine::Ref<ui::Label> l_specialText;
  // A second buy button; its click runs the same OnClickBuy as cmp_buyButton.
  engine::Ref<UI_BuyButton_Legacy> cmp_gemsBuyButton;
  void Start() override;
  void UpdateUIData() override;
  void OnClickBuy() override;
};

class UI_StoreProduct_Offer : public UI_StoreProduct_LEGACY {
 public:
  engine::Ref<Timer> cmp_timer;
  engine::Ref<ui::Label> l_displayName;
  void UpdateUIData() override;
  void OnClickBuy() override;
  // Empty, so UpdateUIData's call to it leaves the sprite as it is.
  void MakeDisplaySpritePixelPerfect() {}
  void UpdateTimerVisibilityAndValue() {}
  void AtemptBuyItem() {}
  void CloseOfferPosterAfterBuyingSuccess() {}
};

class UI_StoreProduct_TEmojis : public UI_StoreProduct_LEGACY {
 public:
  static constexpr const char* AVATAR_ICON_PREFIX = "storeIcon_";
  engine::Ref<ui::Label> l_numOwned;
  engine::Ref<ui::Panel> goEffectsSmoke;
  engine::Ref<ui::Sprite> s_avatarIcon;
  // Also switches on the object of l_numOwned, with or without a good.
  void UpdateUIData() override;
  void HideMasks() override;
  void ShowMasks() override;
};
