#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ordered_map.h"
#include "data/vgood_category.h"
#include "engine/game_object.h"
#include "foundation/menu.h"

class CollectionItem;
class Timer;

namespace ui {
class Button;
class Grid;
class Label;
class ProgressBar;
class Sprite;
class Toggle;
class Widget;
}  // namespace ui

// The equip button of a card: shows whether the good is worn and wears it on a click,
// after the user confirms.
class UI_EquipItem : public engine::Component {
 public:
  VGoodCategory equipCategory = VGoodCategory::none;
  engine::Ref<engine::GameObject> goEquipped;
  engine::Ref<engine::GameObject> goNotEquipped;
  engine::Ref<ui::Button> b_Equip;
  engine::Ref<engine::GameObject> go_loadingSprite;
  int32_t vgoodIndex = -1;
  std::string qustionBeforeEquip;
  std::string alreadyEquippedErrorMsg = "MM_ALREADY_ACTIVATED";

  void Start() override;
  virtual void UpdateData(int32_t index, bool isEquipped);
  virtual void OnClickEquip();
  // A request sent and not answered yet.
  bool IsEquipping() const { return _equipping; }

 private:
  void Equip();
  bool _equipping = false;
};

// One card of the collections: picture, name, owned count or shards, "new" badge, time left
// and the equip button.
class UI_CollectionItem : public engine::Component {
 public:
  std::shared_ptr<CollectionItem> collectionItem;
  engine::Ref<ui::Sprite> s_displaySprite;
  engine::Ref<ui::Label> l_displayName;
  std::string customSpritePrefix;
  engine::Ref<ui::Button> b_openInfoButton;
  bool hideEffect = false;
  engine::Ref<engine::GameObject> goEffects;
  engine::Ref<engine::GameObject> goOwned;
  engine::Ref<engine::GameObject> goShards;
  engine::Ref<ui::ProgressBar> twnShardsBar;
  engine::Ref<ui::Label> l_numOwned;
  engine::Ref<engine::GameObject> cmp_IsNewNotifMark;
  engine::Ref<Timer> limitedTime;
  float dimAlphaUnowned = 1;
  engine::Ref<UI_EquipItem> uiEquipItem;
  // What the info button opens with the good's id (set on the scene object).
  std::function<void(const std::string& vgoodId)> openInfo;

  void Start() override;
  virtual void UpdateUIData(std::shared_ptr<CollectionItem> item);
  virtual void OnClickOpenInfo() {}

 protected:
  virtual void UpdatePicture(const std::string& spriteName);
  void UpdateTimeLimit();
  void SetDimmed(bool dimmed);
};

class UI_CollectionItem_Avatar : public UI_CollectionItem {};
class UI_CollectionItem_CardBg : public UI_CollectionItem {};
class UI_CollectionItem_ChatBubbleBg : public UI_CollectionItem {};
class UI_CollectionItem_RoomBg : public UI_CollectionItem {};
class UI_CollectionItem_TEmoji : public UI_CollectionItem {};
class UI_CollectionItem_Frame : public UI_CollectionItem {
 public:
  engine::Ref<ui::Sprite> s_badge;

 protected:
  void UpdatePicture(const std::string& spriteName) override;
};

// The collections screen: one tab per category, each a grid of the category's cards, most
// owned first.
class CollectionsMenu : public Menu {
 public:
  using CardTemplate = std::function<UI_CollectionItem*(engine::Transform& grid)>;

  struct CategoryUIData {
    VGoodCategory category = VGoodCategory::none;
    engine::Ref<Menu> cmp_TabMenu;
    engine::Ref<ui::Grid> g_CategoryTab;
    engine::Ref<ui::Toggle> tog_CategoryTab;
    engine::Ref<engine::GameObject> ui_newNotif;
    // One per rarity tier, or a single one for all.
    std::vector<CardTemplate> pfbItemByTier;
  };

  VGoodCategory defaultCategory = VGoodCategory::avatar;
  std::vector<CategoryUIData> CategoryUIDataItems;
  OrderedMap<VGoodCategory, CategoryUIData*> categoryUIDataItemsMap;
  VGoodCategory currentOpenCategory = VGoodCategory::none;
  engine::Ref<engine::GameObject> goLoading;
  engine::Ref<engine::GameObject> cmp_HasNewNotifMark;

  void Awake() override;
  void Start() override;
  void Open() override;
  void Close() override;
  void OpenCategory(VGoodCategory category);
  void OpenTargetTab(VGoodCategory category);
  void OnToggleTabsClick(engine::GameObject* tab);
  // The cards of the category in their last display order.
  const std::vector<engine::Ref<UI_CollectionItem>>& CardsOf(VGoodCategory category);

 private:
  // The records by category and the tabs' toggles, once.
  void BindTabs();
  void LoadContent(VGoodCategory category);
  void FillTab(CategoryUIData& tab,
               const OrderedMap<std::string, std::shared_ptr<CollectionItem>>& items);
  void UpdateNotifMark();
  static void MarkCategoryOld(VGoodCategory category);

  OrderedMap<VGoodCategory, std::vector<engine::Ref<UI_CollectionItem>>> _cache;
  bool _handlingToggle = false;
  bool _tabsBound = false;
};
