#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/scene_manager.h"
#include "foundation/anim_menu.h"
#include "store/rarity.h"

class LootBoxesMenu;
class Reward;
namespace ui {
class Button;
class Label;
class ProgressBar;
class Sprite;
class TweenAlpha;
class TweenSlider;
}  // namespace ui

// One card of a box's reveal.
class UI_LootBoxCard : public engine::Component {
 public:
  // Shown when the card's shard good becomes complete.
  std::vector<engine::Ref<engine::GameObject>> goUnlockedEffects;
};

// The picture and amount of one reward on a reveal card.
class UI_LootBoxReward : public engine::Component {
 public:
  engine::Ref<ui::Sprite> sr_rewardContent;
  engine::Ref<ui::Label> l_numEarned;
  std::string AMOUNT_DISPLAY_PREFIX = "+";
  std::string SPRITE_NAME_BY_TIER;
  std::string SPRITE_NAME_BY_ID;
  // The pictures the view can show, looked up by name.
  std::vector<std::string> slicedSprites;
  std::shared_ptr<Reward> reward;
  // The outline of the amount's text: the colour of the card's tier.
  engine::Color amountOutline = engine::Color::white();

  ::Rarity RewardTier() const;
  // The sprite name the reward's good is shown with (empty for money and statistics).
  std::string SpriteNameOf(const Reward& reward) const;
  void InitData(std::shared_ptr<Reward> reward, engine::Color outlineColor);
};

// The text block under a reveal card: the item's name and, for shard goods, the shards bar.
class UI_LootBoxBotInfo : public engine::Component {
 public:
  engine::Ref<ui::Label> l_itemName;
  engine::Ref<ui::ProgressBar> pb_shardsNum;
  engine::Ref<ui::TweenSlider> twnShardsBar;
  engine::Ref<ui::TweenAlpha> twnFullShards;
  engine::Ref<ui::Label> l_numOwned;
  std::string ITEM_NAME_AVATAR_PREFIX = "STR_NAME_avatar_";
  std::shared_ptr<Reward> reward;
  int32_t maxQty = 0;
  int32_t currentOwnedQty = 0;
  bool fullShards = false;

  // `ownedBefore`: the shards owned before this box; -1 for a reward without shards.
  void InitData(std::shared_ptr<Reward> reward, int32_t ownedBefore);
  // The block became visible: the count and the bar's fill run.
  void OnBecameVisible();
  bool HasShardsBar() const { return _barVisible; }

 private:
  bool _barVisible = false;
};

// The reveal of an opened box: one card per reward, then the way to the next box of the
// same kind while some remain.
class UI_OpenedLootBox : public AnimMenu {
 public:
  engine::Ref<engine::Transform> cardsParent;
  // Raised once when the reveal closes.
  std::shared_ptr<engine::Event<>> onFinishedAnim;
  engine::Ref<ui::Button> b_skipToEnd;
  engine::Ref<ui::Label> l_remainingNum;
  engine::Ref<ui::Button> b_openNext;
  engine::Ref<ui::Button> b_exit;
  engine::Ref<ui::Label> l_clickToContinue;
  // -1: no open-next.
  int32_t remainingLootboxes = -1;
  std::string lootBoxID;
  engine::Ref<LootBoxesMenu> lootBoxesMenuRef;

  void Start() override;
  void Open() override;
  void InitLootBoxData(int32_t remainingLootboxes, const std::string& lootBoxID,
                       LootBoxesMenu* menu);

  void Close() override;
  void OnClickSkipToEnd() override;
  void PlaySound() override;
  void EnableClose() override;
  void OnClickedLastNext() override;
  void OnClickOpenNext();
  bool IsClosing() const { return _closing; }

 private:
  bool _closing = false;
};
