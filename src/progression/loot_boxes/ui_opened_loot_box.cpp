/*
 * Drives the reveal of an opened box: the pictures on its cards, the texts and shard bars below
 * them, and the screen that holds them. The menu fills the parts through their InitData methods
 * and InitLootBoxData, then activates the reveal and calls Open. The remaining count decides how
 * it ends: a last box offers a tap to continue, while further boxes offer buttons to open the next
 * one or leave. Closing raises the shared finish event once and destroys the object after a delay.
 */
#include "progression/loot_boxes/ui_opened_loot_box.h"

#include <algorithm>
#include <sstream>

#include "data/vgood_category.h"
#include "foundation/arabic_helper.h"
#include "foundation/audio_sound_manager.h"
#include "progression/loot_boxes/loot_boxes_menu.h"
#include "progression/reward.h"
#include "progression/vgood_entity.h"
#include "services/audio/audio_system.h"
#include "services/locator.h"
#include "store/vgood.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

// Stream output drops needless decimals: 250.0 becomes 250 and 2.5 stays 2.5, where std::to_string
// would print six decimals.
std::string AmountText(double amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

// Null for a missing reward, a missing entity or another kind of entity, so one check covers all
// three.
std::shared_ptr<VGoodEntity> GoodOf(const std::shared_ptr<Reward>& reward) {
  return reward ? std::dynamic_pointer_cast<VGoodEntity>(reward->Entity) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- UI_LootBoxReward

::Rarity UI_LootBoxReward::RewardTier() const {
  return reward && reward->Entity ? reward->Entity->Rarity : Rarity::none;
}

// Starts from the good's id, which a tier prefix replaces and an id prefix replaces in turn. For
// an id ending in _07 and an id prefix of Pic, the name is Pic07. An id without an underscore
// cannot use the id prefix.
std::string UI_LootBoxReward::SpriteNameOf(const Reward& shown) const {
  auto good = std::dynamic_pointer_cast<VGoodEntity>(shown.Entity);
  if (!good || !good->VGoodDef) return {};
  const VGood& def = *good->VGoodDef;
  std::string name = def.ID;
  if (!SPRITE_NAME_BY_TIER.empty())
    name = SPRITE_NAME_BY_TIER + std::to_string(static_cast<int32_t>(def.Rarity));
  if (const size_t cut = def.ID.find('_'); cut != std::string::npos && !SPRITE_NAME_BY_ID.empty())
    name = SPRITE_NAME_BY_ID + def.ID.substr(cut + 1);
  return name;
}

void UI_LootBoxReward::InitData(std::shared_ptr<Reward> shown, engine::Color outlineColor) {
  reward = std::move(shown);
  amountOutline = outlineColor;
  if (!reward || !reward->Entity) return;
  // Only goods choose their sprite here; money and stats views keep the one set in their prefab.
  if (GoodOf(reward) && sr_rewardContent) {
    const std::string name = SpriteNameOf(*reward);
    const bool known =
        std::find(slicedSprites.begin(), slicedSprites.end(), name) != slicedSprites.end();
    // A name missing from slicedSprites is not used; the sprite name is cleared instead.
    sr_rewardContent->spriteName = known ? name : std::string();
  }
  if (l_numEarned) {
    l_numEarned->SetText(AMOUNT_DISPLAY_PREFIX + AmountText(reward->Entity->Amount));
    l_numEarned->color = engine::Color::white();
  }
}

// ---------------------------------------------------------------- UI_LootBoxBotInfo

void UI_LootBoxBotInfo::InitData(std::shared_ptr<Reward> shown, int32_t ownedBefore) {
  reward = std::move(shown);
  // Reset first, so a second call with another reward does not inherit the bar or the full state.
  _barVisible = false;
  fullShards = false;
  auto good = GoodOf(reward);
  if (good && good->VGoodDef) {
    const VGood& def = *good->VGoodDef;
    maxQty = def.MaxShards;
    if (def.Category == VGoodCategory::avatar && l_itemName) {
      const int32_t number = def.IndexByCategory();
      ArabicHelper::AssignKeyToLabel(l_itemName.get(),
                                     ITEM_NAME_AVATAR_PREFIX + std::to_string(std::max(number, 0)));
    }
    // The check on maxQty also protects the divisions below from zero; a negative ownedBefore
    // means that no bar is wanted.
    if (maxQty > 0 && ownedBefore >= 0) {
      _barVisible = true;
      currentOwnedQty = ownedBefore;
      // With 20 owned before, 10 gained and a maximum of 50, the bar runs from 0.4 to 0.6 and the
      // set is not full. With 40 owned before it reaches 1.0 and is full.
      fullShards = ownedBefore + static_cast<int32_t>(good->Amount) >= maxQty;
      if (twnShardsBar) {
        twnShardsBar->from = static_cast<float>(ownedBefore) / static_cast<float>(maxQty);
        twnShardsBar->to =
            static_cast<float>(ownedBefore + good->Amount) / static_cast<float>(maxQty);
      }
    }
  }
  // The bar and its count are hidden by alpha, so their objects stay active.
  const float alpha = _barVisible ? 1.0f : 0.0f;
  if (pb_shardsNum)
    if (auto* widget = pb_shardsNum->GetComponent<ui::Widget>()) widget->SetAlpha(alpha);
  if (l_numOwned) l_numOwned->SetAlpha(alpha);
}

// Needs InitData first, which decides whether there is a bar at all. It writes the new count and
// starts the tweens from their beginning.
void UI_LootBoxBotInfo::OnBecameVisible() {
  if (!_barVisible) return;
  auto good = GoodOf(reward);
  const int32_t amount = good ? static_cast<int32_t>(good->Amount) : 0;
  if (l_numOwned)
    l_numOwned->SetText(std::to_string(std::min(currentOwnedQty + amount, maxQty)) + " / " +
                        std::to_string(maxQty));
  if (twnShardsBar) {
    twnShardsBar->ResetToBeginning();
    twnShardsBar->PlayForward();
  }
  if (fullShards && twnFullShards) {
    twnFullShards->ResetToBeginning();
    twnFullShards->PlayForward();
  }
}

// ---------------------------------------------------------------- UI_OpenedLootBox

void UI_OpenedLootBox::Start() {
  AnimMenu::Start();
  if (b_skipToEnd)
    b_skipToEnd->onClick->Add(
        this, [this] { OnClickSkipToEnd(); }, "OnClickSkipToEnd");
  if (b_openNext)
    b_openNext->onClick->Add(
        this, [this] { OnClickOpenNext(); }, "OnClickOpenNext");
  if (b_exit)
    b_exit->onClick->Add(
        this, [this] { Close(); }, "Close");
}

// Must run before Open, since EnableClose reads the remaining count. Both 0 and -1 hide the
// buttons for a next box; the tap to continue stays hidden until the reveal reaches its end.
void UI_OpenedLootBox::InitLootBoxData(int32_t remaining, const std::string& id,
                                       LootBoxesMenu* menu) {
  remainingLootboxes = remaining;
  lootBoxID = id;
  lootBoxesMenuRef = menu;
  const bool more = remaining > 0;
  if (b_openNext) b_openNext->gameObject().SetActive(more);
  if (b_exit) b_exit->gameObject().SetActive(more);
  if (l_remainingNum) {
    l_remainingNum->gameObject().SetActive(more);
    if (more) l_remainingNum->SetText(std::to_string(remaining));
  }
  if (b_next) b_next->gameObject().SetActive(false);
  if (l_clickToContinue) l_clickToContinue->gameObject().SetActive(false);
}

void UI_OpenedLootBox::Open() {
  AnimMenu::Open();
  IsOpen = true;
  // Without a reveal animation the cards are all shown at once: the reveal is at its end.
  if (!_anim) EnableClose();
}

// Handles the card sound itself when the cursor stands on a CardEnterTier entry, because that
// sound depends on the card's rarity; the other entries go to the base class.
void UI_OpenedLootBox::PlaySound() {
  if (_soundIndexCursor >= 0 &&
      _soundIndexCursor < static_cast<int32_t>(FrameSoundsOrderedMap.size()) &&
      FrameSoundsOrderedMap[_soundIndexCursor].sound == OpenPacksSound::CardEnterTier) {
    // Common is used when no reward view is found or its rarity is none.
    Rarity tier = Rarity::common;
    if (auto* shown = gameObject().GetComponentInChildren<UI_LootBoxReward>())
      if (shown->RewardTier() != Rarity::none) tier = shown->RewardTier();
    AudioSoundManager::PlaySound_OpenPacks_CardEnter(tier);
    // The base method is bypassed on this path, so the cursor must be advanced here or the same
    // entry would play again.
    ++_soundIndexCursor;
    return;
  }
  AnimMenu::PlaySound();
}

void UI_OpenedLootBox::OnClickSkipToEnd() {
  // Sounds already playing are stopped before the jump to the end, so they do not run on over the
  // finished reveal.
  if (auto audio = services::Locator::Find<services::AudioSystem>()) audio->StopAllSfx();
  AnimMenu::OnClickSkipToEnd();
  EnableClose();
  if (b_skipToEnd) b_skipToEnd->gameObject().SetActive(false);
}

// Marks the reveal as finished only for the last box. When more remain, the buttons shown by
// InitLootBoxData are the way onward.
void UI_OpenedLootBox::EnableClose() {
  const bool last = remainingLootboxes <= 0;
  if (last) _finishedAnimation = true;
  if (b_next) b_next->gameObject().SetActive(last);
  if (l_clickToContinue) {
    l_clickToContinue->gameObject().SetActive(last);
    l_clickToContinue->SetAlpha(1);
  }
}

void UI_OpenedLootBox::OnClickedLastNext() {
  AnimMenu::OnClickedLastNext();
  Close();
}

void UI_OpenedLootBox::Close() {
  // Close can be reached from the exit button, the last tap and the answer for the next box; the
  // guard makes later calls do nothing.
  if (_closing) return;
  _closing = true;
  IsOpen = false;
  // Moving the pointer out empties the member before the event is raised, so a listener that comes
  // back here cannot raise it again.
  if (auto finished = std::move(onFinishedAnim)) finished->Invoke();
  if (_anim) _anim->Play("Close", -1, 0.0f);
  if (_anim) _anim->speed = 0.8f;
  // The delay keeps the object alive for a second while the closing animation plays.
  Destroy(&gameObject(), 1.0f);
}

// Asks the menu for another box with the same id. This reveal stays up until the answer arrives
// and then closes, even if the request failed.
void UI_OpenedLootBox::OnClickOpenNext() {
  if (remainingLootboxes < 0 || _closing) return;
  LootBoxesMenu* menu = lootBoxesMenuRef.get();
  if (!menu) return;
  // The user may leave through the exit button while the request is pending, so the callback
  // checks that the reveal still exists.
  engine::Ref<UI_OpenedLootBox> self(this);
  menu->OpenPackFromLootBoxesMenu(lootBoxID, [self] {
    if (UI_OpenedLootBox* reveal = self.get()) reveal->Close();
  });
}
