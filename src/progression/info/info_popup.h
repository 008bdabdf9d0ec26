#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/menu.h"

class CollectionItem;
class Reward;
class UI_BasePlayer;

namespace ui {
class Button;
class Grid;
class Label;
class ProgressBar;
class Sprite;
class Texture;
}  // namespace ui

// The details of one good: its name, tier, whether it is owned, and whether it can still
// come from loot boxes (which ones) or only as a reward.
class InfoPopup : public Menu {
 public:
  std::shared_ptr<CollectionItem> collectionItem;

  // Takes the good's collection item.
  virtual void Open(const std::string& vgoodID);
  using Menu::Open;

  // The parts the subclasses share; each is left alone when the popup lacks its widget.
  struct Common {
    engine::Ref<ui::Label> l_name;
    engine::Ref<ui::Label> l_tier;
    engine::Ref<ui::Sprite> s_tierColor;
    std::vector<engine::Color> tiersColors;
    engine::Ref<engine::GameObject> goOwned;
    engine::Ref<engine::GameObject> goAvailablePacks;
    engine::Ref<engine::GameObject> goOnlyReward;
    std::vector<engine::Ref<engine::GameObject>> tPacksInGrid;
    engine::Ref<ui::Grid> g_lootBoxes;
  };

 protected:
  void FillCommon(Common& c);
};

class InfoPopup_CardBg : public InfoPopup {
 public:
  engine::Ref<ui::Sprite> s_cardBg;
  Common common;

  void Open(const std::string& itemID) override;
  using InfoPopup::Open;
};

// An avatar pack: its face emojis and quick-chat lines tried on a preview seat, and the
// thrown emojis it comes with.
class InfoPopup_AvatarPack : public InfoPopup {
 public:
  engine::Ref<UI_BasePlayer> cmp_basePlayer;
  engine::Ref<ui::Sprite> s_transLogo;
  // Each button's own sprite shows the face emoji of the pack.
  std::vector<engine::Ref<ui::Button>> goFEmojiesBtns;
  engine::Ref<ui::Grid> g_fChat;
  engine::Ref<ui::Grid> g_tEmojies;
  std::function<void(engine::Transform& grid, const std::shared_ptr<Reward>& reward)>
      pfb_tEmojieItem;
  engine::Ref<ui::Label> l_avatarName;
  Common common;

  void Open(const std::string& itemID) override;
  using InfoPopup::Open;
};

class InfoPopup_ChatBubbleBg : public InfoPopup {
 public:
  engine::Ref<ui::Sprite> s_displaySprite;
  Common common;

  void Open(const std::string& itemID) override;
  using InfoPopup::Open;
};

class InfoPopup_FChatPackage : public InfoPopup {
 public:
  Common common;

  void Open(const std::string& itemID) override;
  using InfoPopup::Open;
};

// A loot box: its picture, tier, how many are owned, and what it gives for sure and by
// chance.
class InfoPopup_LootBox : public InfoPopup {
 public:
  static constexpr const char* DESC_GURANTEED_PREFIX = "STR_DESC_GURANTEED_";
  static constexpr const char* DESC_CHANCE_PREFIX = "STR_DESC_CHANCE_";

  engine::Ref<ui::Sprite> s_lootBox;
  engine::Ref<ui::Label> l_lootBoxName;
  engine::Ref<ui::Label> l_tier;
  engine::Ref<ui::Sprite> s_tierColor;
  std::vector<engine::Color> tiersColors;
  engine::Ref<ui::Sprite> s_lootBoxTierSpecial;
  std::vector<std::string> tiersSpecialSprites;
  engine::Ref<ui::Label> l_guaranteedDesc;
  engine::Ref<ui::Label> l_chanceDesc;
  engine::Ref<ui::Label> l_OwnedNum;

  void Open(const std::string& itemID) override;
  using InfoPopup::Open;
};

class InfoPopup_Misc : public InfoPopup {
 public:
  engine::Ref<ui::Sprite> s_contentImage;
  engine::Ref<ui::Label> l_contentName;
  engine::Ref<ui::Label> l_OwnedNum;

  void Open(const std::string& itemID) override;
  using InfoPopup::Open;
};

// A thrown emoji, with the tier and count its caller gives.
class InfoPopup_TEmoji : public Menu {
 public:
  engine::Ref<ui::Sprite> s_temoji;
  engine::Ref<ui::Label> l_tEmojiName;
  engine::Ref<ui::Label> l_tier;
  engine::Ref<ui::Sprite> s_tierColor;
  std::vector<engine::Color> tiersColors;
  engine::Ref<ui::Label> l_OwnedNum;

  void Open(const std::string& itemID, int32_t itemTier, int32_t numOwned);
  using Menu::Open;
};

// A room background with a preview of its music: play, pause and resume; closing the popup
// (or leaving the scene) ends the preview and gives the scene its own music back.
class InfoPopup_RoomBg : public InfoPopup {
 public:
  engine::Ref<ui::Texture> t_roomBg;
  Common common;
  engine::Ref<ui::Button> b_playSoundTrack;
  engine::Ref<ui::ProgressBar> pb_soundTrack;
  engine::Ref<ui::Sprite> s_playIcon;
  engine::Ref<ui::Sprite> s_pauseIcon;
  // -1 not started, 1 playing, 0 paused.
  int32_t trackPlayingIndicator = -1;

  void Open(const std::string& itemID) override;
  using InfoPopup::Open;
  void Close() override;
  void Update() override;
  void OnDestroy() override;

  void ToggleTrackPlay(const std::string& roomBgID);
  void PlayTrack(const std::string& roomBgID);
  void PauseTrack();
  void ResumeTrack();

 private:
  void ResetPreview();
  void EndPreview();
  void ShowIcons(bool playing);
};
