/*
 * Fills the detail popups for the different kinds of collectable goods from an item id. Most of
 * them open the menu, let InfoPopup::Open look up the collection item, set their own pictures and
 * texts, and may then call FillCommon for the shared name, tier and availability parts. That
 * lookup has to come before anything that reads collectionItem, which can be null. The room
 * background popup also runs a soundtrack preview, whose state in trackPlayingIndicator decides
 * what a tap does and whether closing must bring back the scene's track.
 */
#include "progression/info/info_popup.h"

#include "account/inventory_item.h"
#include "foundation/arabic_helper.h"
#include "foundation/assets_loader.h"
#include "foundation/audio_sound_manager.h"
#include "progression/collections/collection_item.h"
#include "progression/collections/collections_manager.h"
#include "store/vgood.h"
#include "table/ui_base_player.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

// Unset references are skipped, so a layout may leave out any of these objects.
void Show(const engine::Ref<engine::GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}

}  // namespace

// Replaces the item of an earlier opening, with null when there is no manager, so old data is not
// carried over.
void InfoPopup::Open(const std::string& vgoodID) {
  auto* manager = CollectionsManager::Instance();
  collectionItem = manager ? manager->GetItemByID(vgoodID) : nullptr;
}

void InfoPopup::FillCommon(Common& c) {
  // Without a known good the shared widgets keep whatever they showed before.
  if (!collectionItem || !collectionItem->VGoodRef) return;
  const VGood& good = *collectionItem->VGoodRef;
  const int rarity = int(good.Rarity);
  if (c.l_name) ArabicHelper::AssignKeyToLabel(c.l_name.get(), "STR_NAME_" + good.ID);
  if (c.l_tier) ArabicHelper::AssignKeyToLabel(c.l_tier.get(), "MM_TIER_" + std::to_string(rarity));
  // The rarity doubles as an index into the colours; one outside the list leaves the colour as it
  // is.
  if (c.s_tierColor && rarity >= 0 && size_t(rarity) < c.tiersColors.size())
    c.s_tierColor->color = c.tiersColors[size_t(rarity)];
  // A good owned outright (no shards to collect) counts as unlocked.
  const bool unlocked = collectionItem->IsUnlocked() ||
                        (collectionItem->NumOwned() > 0 && collectionItem->InventoryItemRef &&
                         collectionItem->InventoryItemRef->UnlockState == UnlockState::none);
  // An unset list means the good is in no loot box. A list that is set but empty still counts as
  // available in boxes, with every box icon hidden below.
  const bool inBoxes = good.AvailableInLootBoxes.has_value();
  Show(c.goOwned, unlocked);
  Show(c.goAvailablePacks, !unlocked && inBoxes);
  Show(c.goOnlyReward, !inBoxes && collectionItem->IsLocked());
  if (!inBoxes) return;
  // The position in the grid is matched with the box's category index: a box with index 2 turns on
  // entry 2. Entries without a matching box are hidden, which also clears the result of an earlier
  // opening.
  for (size_t i = 0; i < c.tPacksInGrid.size(); ++i) {
    bool found = false;
    for (const auto& box : *good.AvailableInLootBoxes)
      found = found || (box && box->IndexByCategory() == int32_t(i));
    Show(c.tPacksInGrid[i], found);
  }
  // The delayed call keeps its own reference to the grid and tests it, since the popup may be gone
  // 0.2 seconds later.
  engine::Ref<ui::Grid> grid = c.g_lootBoxes;
  Invoke("RepositionLootBoxes", 0.2f, [grid] {
    if (grid) grid->Reposition();
  });
}

// ---- card back

void InfoPopup_CardBg::Open(const std::string& itemID) {
  Menu::Open();
  InfoPopup::Open(itemID);
  if (s_cardBg) s_cardBg->spriteName = itemID;
  FillCommon(common);
}

// ---- avatar pack

namespace {
// Pads to two digits for asset names and text keys: 7 becomes "07" and 12 stays "12". A negative
// value is left unpadded.
std::string Two(int value) {
  std::string text = std::to_string(value);
  return value >= 0 && value < 10 ? "0" + text : text;
}
}  // namespace

void InfoPopup_AvatarPack::Open(const std::string& itemID) {
  Menu::Open();
  InfoPopup::Open(itemID);
  // This index builds the names below. For avatar 3, button 5 shows the picture "fEmojie_03_05"
  // but plays "fEmojie_05", so the picture depends on the avatar and the played name only on the
  // slot.
  const int32_t a = IndexByCategoryOf(itemID);
  if (cmp_basePlayer) cmp_basePlayer->SetAvatarInfo(a);
  if (s_transLogo) s_transLogo->spriteName = "storeIcon_avatarPack_" + std::to_string(a);
  engine::Ref<InfoPopup_AvatarPack> self(this);
  for (size_t i = 0; i < goFEmojiesBtns.size(); ++i) {
    ui::Button* button = goFEmojiesBtns[i].get();
    if (!button) continue;
    if (auto* picture = button->GetComponent<ui::Sprite>())
      picture->spriteName = "fEmojie_" + Two(a) + "_" + Two(int(i));
    const std::string emoji = "fEmojie_" + Two(int(i));
    button->onClick->Set(
        [self, emoji] {
          if (self && self->cmp_basePlayer)
            self->cmp_basePlayer->DisplayFaceEmojie(emoji, false, nullptr);
        },
        "ShowFaceEmoji");
  }
  if (g_fChat) {
    // The counter moves on for every child, even one without a label or button, so keys follow the
    // position in the grid. For avatar 3 the first child gets label "fChatBtn_03_00" and line
    // "fChat_03_00".
    int j = 0;
    for (engine::Transform* child : g_fChat->transform().children()) {
      if (auto* label = child->gameObject().GetComponentInChildren<ui::Label>(true))
        ArabicHelper::AssignKeyToLabel(label, "fChatBtn_" + Two(a) + "_" + Two(j));
      if (auto* button = child->gameObject().GetComponent<ui::Button>()) {
        const std::string line = "fChat_" + Two(a) + "_" + Two(j);
        button->onClick->Set(
            [self, line] {
              if (self && self->cmp_basePlayer)
                self->cmp_basePlayer->ShowChatBubble(line, false, 2, false);
            },
            "ShowChat");
      }
      ++j;
    }
  }
  if (g_tEmojies) {
    // Looping over a copy of the child list keeps the iteration valid if destroying an object
    // changes the original. The old entries go even when the new good has no bundle, so none
    // remain from an earlier item.
    for (engine::Transform* child :
         std::vector<engine::Transform*>(g_tEmojies->transform().children()))
      engine::Object::Destroy(&child->gameObject());
    const auto& good = collectionItem ? collectionItem->VGoodRef : nullptr;
    if (good && good->BundleContent && pfb_tEmojieItem)
      for (const auto& reward : *good->BundleContent)
        pfb_tEmojieItem(g_tEmojies->transform(), reward);
  }
  // The index is unpadded in this key, unlike in the asset names above: avatar 3 uses
  // "STR_NAME_avatar_3".
  if (l_avatarName)
    ArabicHelper::AssignKeyToLabel(l_avatarName.get(), "STR_NAME_avatar_" + std::to_string(a));
  FillCommon(common);
  engine::Ref<ui::Grid> chats = g_fChat, emojis = g_tEmojies;
  Invoke("RepositionGrids", 0.2f, [chats, emojis] {
    if (chats) chats->Reposition();
    if (emojis) emojis->Reposition();
  });
}

// ---- chat bubble, quick-chat pack

void InfoPopup_ChatBubbleBg::Open(const std::string& itemID) {
  Menu::Open();
  InfoPopup::Open(itemID);
  FillCommon(common);
  if (s_displaySprite) s_displaySprite->spriteName = itemID;
}

void InfoPopup_FChatPackage::Open(const std::string& itemID) {
  Menu::Open();
  InfoPopup::Open(itemID);
  // The tier shows without its colour here.
  common.s_tierColor = engine::Ref<ui::Sprite>();
  // FillCommon skips the colour for an unset sprite and still fills the name, tier text and
  // availability.
  FillCommon(common);
}

// ---- loot box

void InfoPopup_LootBox::Open(const std::string& itemID) {
  Menu::Open();
  InfoPopup::Open(itemID);
  if (s_lootBox) s_lootBox->spriteName = itemID;
  if (l_lootBoxName) ArabicHelper::AssignKeyToLabel(l_lootBoxName.get(), "STR_NAME_" + itemID);
  // An unknown item is shown as rarity 0 with 0 owned, while its picture and name still come from
  // the id.
  const int rarity =
      collectionItem && collectionItem->VGoodRef ? int(collectionItem->VGoodRef->Rarity) : 0;
  if (l_tier) ArabicHelper::AssignKeyToLabel(l_tier.get(), "MM_TIER_" + std::to_string(rarity));
  if (s_tierColor && rarity >= 0 && size_t(rarity) < tiersColors.size())
    s_tierColor->color = tiersColors[size_t(rarity)];
  if (l_OwnedNum)
    l_OwnedNum->SetText(std::to_string(collectionItem ? collectionItem->NumOwned() : 0));
  if (s_lootBoxTierSpecial && rarity >= 0 && size_t(rarity) < tiersSpecialSprites.size())
    s_lootBoxTierSpecial->spriteName = tiersSpecialSprites[size_t(rarity)];
  if (l_guaranteedDesc)
    ArabicHelper::AssignKeyToLabel(l_guaranteedDesc.get(), DESC_GURANTEED_PREFIX + itemID);
  if (l_chanceDesc) ArabicHelper::AssignKeyToLabel(l_chanceDesc.get(), DESC_CHANCE_PREFIX + itemID);
}

// ---- thrown emoji

void InfoPopup_TEmoji::Open(const std::string& itemID, int32_t itemTier, int32_t numOwned) {
  // The caller supplies tier and count, so no collection lookup is made and collectionItem is left
  // untouched.
  Menu::Open();
  if (s_temoji) s_temoji->spriteName = itemID;
  if (l_tEmojiName) ArabicHelper::AssignKeyToLabel(l_tEmojiName.get(), "STR_NAME_" + itemID);
  if (l_tier) ArabicHelper::AssignKeyToLabel(l_tier.get(), "MM_TIER_" + std::to_string(itemTier));
  if (s_tierColor && itemTier >= 0 && size_t(itemTier) < tiersColors.size())
    s_tierColor->color = tiersColors[size_t(itemTier)];
  if (l_OwnedNum) l_OwnedNum->SetText(std::to_string(numOwned));
}

// ---- other goods

void InfoPopup_Misc::Open(const std::string& itemID) {
  Menu::Open();
  InfoPopup::Open(itemID);
  if (s_contentImage) s_contentImage->spriteName = itemID;
  if (l_contentName) ArabicHelper::AssignKeyToLabel(l_contentName.get(), "STR_NAME_" + itemID);
  if (l_OwnedNum)
    l_OwnedNum->SetText(std::to_string(collectionItem ? collectionItem->NumOwned() : 0));
}

// ---- room background

void InfoPopup_RoomBg::Open(const std::string& itemID) {
  Menu::Open();
  InfoPopup::Open(itemID);
  engine::Ref<InfoPopup_RoomBg> self(this);
  // The texture may arrive after the popup was destroyed, so the callback tests its reference
  // before using the widget.
  AssetsLoading::AssetsLoader::Load<std::shared_ptr<ui::Texture2D>>(
      services::AssetReference(itemID), [self](const std::shared_ptr<ui::Texture2D>& texture) {
        if (self && self->t_roomBg) self->t_roomBg->mainTexture = texture;
      });
  FillCommon(common);
  ResetPreview();
  if (b_playSoundTrack)
    b_playSoundTrack->onClick->Set([this, itemID] { ToggleTrackPlay(itemID); }, "ToggleTrackPlay");
}

// The indicator is 1 while playing, 0 while paused and -1 with no preview begun. Successive taps
// from -1 therefore start the track, pause it and resume it, without starting it over.
void InfoPopup_RoomBg::ToggleTrackPlay(const std::string& roomBgID) {
  if (trackPlayingIndicator == 1)
    PauseTrack();
  else if (trackPlayingIndicator == -1)
    PlayTrack(roomBgID);
  else
    ResumeTrack();
}

void InfoPopup_RoomBg::PlayTrack(const std::string& roomBgID) {
  if (auto* sound = AudioSoundManager::Instance()) sound->PlayTrack(roomBgID, true, true);
  ShowIcons(true);
  trackPlayingIndicator = 1;
}

void InfoPopup_RoomBg::PauseTrack() {
  AudioSoundManager::PauseTrack();
  trackPlayingIndicator = 0;
  ShowIcons(false);
}

void InfoPopup_RoomBg::ResumeTrack() {
  AudioSoundManager::ResumeTrack();
  trackPlayingIndicator = 1;
  ShowIcons(true);
}

void InfoPopup_RoomBg::Update() {
  // While paused the bar is left alone and keeps showing where the track stopped.
  if (trackPlayingIndicator != 1 || !pb_soundTrack) return;
  const float length = AudioSoundManager::GetPlayingTrackLength();
  // At 30 seconds of a 120 second track the bar stands at 0.25. A length of 0 gives 0 and avoids
  // the division.
  pb_soundTrack->SetValue(length > 0 ? AudioSoundManager::GetPlayingTrackCurrentTime() / length
                                     : 0.0f);
}

void InfoPopup_RoomBg::Close() {
  Menu::Close();
  EndPreview();
}

void InfoPopup_RoomBg::OnDestroy() {
  // The scene is going: a preview must not outlive it.
  EndPreview();
}

void InfoPopup_RoomBg::EndPreview() {
  // Close and OnDestroy can both come here; the first call sets -1, so the second does nothing. It
  // also means that closing without a preview leaves the scene's track undisturbed.
  if (trackPlayingIndicator == -1) return;
  AudioSoundManager::ResumeSceneTrack();
  trackPlayingIndicator = -1;
  if (pb_soundTrack) pb_soundTrack->SetValue(0);
}

// Resets only the state and the widgets; handing the sound back to the scene is left to
// EndPreview.
void InfoPopup_RoomBg::ResetPreview() {
  trackPlayingIndicator = -1;
  if (pb_soundTrack) pb_soundTrack->SetValue(0);
  ShowIcons(false);
}

void InfoPopup_RoomBg::ShowIcons(bool playing) {
  // The two alphas are opposites, so one icon shows at a time: pause while playing, play
  // otherwise.
  if (s_playIcon) s_playIcon->SetAlpha(playing ? 0.0f : 1.0f);
  if (s_pauseIcon) s_pauseIcon->SetAlpha(playing ? 1.0f : 0.0f);
}
