#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/currency.h"
#include "data/stats_category.h"
#include "data/vgood_category.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/scene_manager.h"
#include "foundation/custom_delegates.h"
#include "foundation/menu.h"
#include "foundation/typed_events.h"
#include "foundation/ui_prefab_data_map.h"

class UI_OpenedLootBox;
namespace ui {
class Button;
class Grid;
class Label;
}  // namespace ui

// One kind of box in the loot boxes menu: how many the user owns and its open button.
class UI_LootBox : public engine::Component {
 public:
  engine::Ref<ui::Button> b_open;
  engine::Ref<ui::Label> l_numOwned;
  engine::Ref<engine::GameObject> goOwned;
  engine::Ref<engine::GameObject> goEmpty;
  std::string lootBoxId;

  void UpdateUI(const std::string& lootBoxId, int32_t numOwned);
  void ResetUI();
};

// The boxes the user owns. Opening one asks the back end, which draws and pays the
// contents; the phone then grants the same rewards to its copy, takes the box away and
// reveals one card per reward.
class LootBoxesMenu : public Menu {
 public:
  static constexpr const char* kOpenScript = "root/events/user/user_openLootBox";
  static constexpr const char* CARD_NAME_PREFIX = "FullCard";
  static constexpr const char* CARD_INFO_PREFIX = "UnderTextC";

  // ---- scene settings
  engine::Ref<ui::Button> b_back;
  engine::Ref<ui::Grid> g_ownedPacks;
  // Index = box number ("lootBox_01" is 1).
  std::vector<engine::Ref<UI_LootBox>> uiLootBox;
  std::vector<engine::Prefab> pfb_RootLootBoxes;
  // Index = tier (max(0, rarity - 1)).
  std::vector<engine::Prefab> pfb_TierCards;
  std::vector<engine::Color> TierCardsColor;
  std::vector<CustomUIDataMaps::LootBoxVgoodUIData> vgoodRewardViews;
  std::vector<CustomUIDataMaps::LootBoxCurrencyUIData> currencyRewardViews;
  std::vector<CustomUIDataMaps::LootBoxStatsUIData> statsRewardViews;
  engine::Prefab pfb_RewardInfo;

  // ---- run-time state
  std::shared_ptr<engine::Event<>> onOpeningPackAnimFinished;

  void Awake() override;
  void Start() override;
  void Open() override;
  void Close() override;
  void UpdateUI();

  void Req_OpenLootBox(const std::string& lootBoxID, CustomDelegates::DefaultErrorDelegate del,
                       bool enableOpenNext);
  void OpenPackFromLootBoxesMenu(const std::string& lootBoxID, CustomDelegates::EmptyDelegate del);
  void HandlePackOpen(const std::string& lootBoxID, const RewardsList& rewards,
                      int32_t remainingLootboxes);
  // The reveal on screen; null when none.
  UI_OpenedLootBox* CurrentReveal() const { return _reveal.get(); }
  // An opening sent and not yet answered.
  bool IsOpening() const { return _opening; }

  // The number after "_" of a box id; -1 when there is none.
  static int32_t BoxNumber(const std::string& lootBoxID);

 private:
  void DisplayOpenPack(const std::string& lootBoxID, const RewardsList& rewards,
                       int32_t remainingLootboxes);

  std::map<VGoodCategory, engine::Prefab> _vgoodViews;
  std::map<Currency, engine::Prefab> _currencyViews;
  std::map<StatsCategory, engine::Prefab> _statsViews;
  engine::Ref<UI_OpenedLootBox> _reveal;
  bool _opening = false;
};
