/*
 * Shows the owned loot boxes and carries out an opening. A tap sends a script request; its answer
 * is turned into a reward list, one box is taken from the local inventory, the rewards are
 * granted, and a reveal with cards is built beside the menu. The reveal can call back into the
 * menu to open the next box. The _opening flag allows one request at a time, and an event made for
 * each opening tells the audio when that reveal is over.
 */
#include "progression/loot_boxes/loot_boxes_menu.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/inventory.h"
#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/audio_sound_manager.h"
#include "foundation/error.h"
#include "foundation/home_menu.h"
#include "foundation/popups_manager.h"
#include "progression/loot_boxes/ui_opened_loot_box.h"
#include "progression/reward.h"
#include "progression/reward_manager.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "services/braincloud/client.h"
#include "store/money_entity.h"
#include "store/vgood.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

// ---------------------------------------------------------------- UI_LootBox

void UI_LootBox::UpdateUI(const std::string& id, int32_t numOwned) {
  // The id stored here is what the open button sends when it is tapped.
  lootBoxId = id;
  if (goEmpty) goEmpty->SetActive(false);
  if (goOwned) goOwned->SetActive(true);
  if (l_numOwned) l_numOwned->SetText(std::to_string(numOwned));
}

void UI_LootBox::ResetUI() {
  // Clearing the id also disarms the open button, whose handler ignores a widget with an empty id.
  lootBoxId.clear();
  if (goEmpty) goEmpty->SetActive(true);
  if (goOwned) goOwned->SetActive(false);
}

// ---------------------------------------------------------------- LootBoxesMenu

int32_t LootBoxesMenu::BoxNumber(const std::string& lootBoxID) {
  // Serves as the index into both uiLootBox and pfb_RootLootBoxes. It can be negative, so callers
  // check the range first.
  return IndexByCategoryOf(lootBoxID);
}

void LootBoxesMenu::Awake() {
  Menu::Awake();
  // The scene lists become maps for lookup by category while cards are built. If a category is
  // listed twice, the later entry wins.
  for (const auto& view : vgoodRewardViews) _vgoodViews[view.Category] = view.Prefab;
  for (const auto& view : currencyRewardViews) _currencyViews[view.Category] = view.Prefab;
  for (const auto& view : statsRewardViews) _statsViews[view.Category] = view.Prefab;
}

void LootBoxesMenu::Start() {
  if (b_back)
    b_back->onClick->Add(
        this,
        [this] {
          if (auto* layer = StaticLayerMenu::Current())
            layer->OnClickHome();
          else
            Close();
        },
        "Close");
  for (auto& box : uiLootBox) {
    if (!box || !box->b_open) continue;
    // The handler is added once, but it reads the id at the time of the tap, so it follows
    // whatever box UpdateUI last put in this widget.
    engine::Ref<UI_LootBox> widget(box.get());
    box->b_open->onClick->Add(
        this,
        [this, widget] {
          if (UI_LootBox* w = widget.get(); w && !w->lootBoxId.empty())
            OpenPackFromLootBoxesMenu(w->lootBoxId, {});
        },
        "OpenPack");
  }
  // The inventory can change while the menu is closed; UpdateUI then returns at once, and Open
  // draws the current state later.
  LocalUserLoader::OnInventoryUpdated.AddListener(
      this, [this] { UpdateUI(); }, "UpdateUI");
}

void LootBoxesMenu::Open() {
  Menu::Open();
  UpdateUI();
}

void LootBoxesMenu::Close() {
  Menu::Close();
  if (auto* layer = StaticLayerMenu::Current())
    if (layer->homeMenu) layer->homeMenu->AnimateButtonsEnter();
}

void LootBoxesMenu::UpdateUI() {
  if (!IsOpen) return;
  // All widgets are emptied first, so a box whose last copy is gone does not keep its old count
  // and id.
  for (auto& box : uiLootBox)
    if (box) box->ResetUI();
  const auto& user = LocalUserLoader::User;
  if (user && user->Inventory &&
      user->Inventory->GetOwnedNumberOfCategory(VGoodCategory::lootBox) > 0) {
    for (const auto& item : user->Inventory->GetOwnedItemsOfCategory(VGoodCategory::lootBox)) {
      if (!item || !item->VGoodRef) continue;
      // Boxes with no widget are skipped. With three widgets the valid numbers are 0 to 2, so box
      // 3 is not shown.
      const int32_t number = BoxNumber(item->VGoodRef->ID);
      if (number < 0 || number >= static_cast<int32_t>(uiLootBox.size()) || !uiLootBox[number])
        continue;
      uiLootBox[number]->UpdateUI(item->VGoodRef->ID, item->Quantity);
    }
  }
  if (g_ownedPacks) g_ownedPacks->Reposition();
}

// Opens a box with the offer to continue switched on. The del callback runs on success and on
// failure alike, but not when another opening is still waiting for its answer.
void LootBoxesMenu::OpenPackFromLootBoxesMenu(const std::string& lootBoxID,
                                              CustomDelegates::EmptyDelegate del) {
  engine::Ref<LootBoxesMenu> self(this);
  Req_OpenLootBox(
      lootBoxID,
      [self, del](const CustomDelegates::ErrorResult& error) {
        // Runs before the error check so that a reveal that asked for the next box closes in
        // either case. On success the new reveal has already been built by then.
        if (del) del();
        LootBoxesMenu* menu = self.get();
        if (error) {
          if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
          return;
        }
        if (menu) menu->UpdateUI();
      },
      true);
}

// Asks the back end to open the box, then brings the local data into line with the answer. While
// an earlier request is pending it returns without calling del.
void LootBoxesMenu::Req_OpenLootBox(const std::string& lootBoxID,
                                    CustomDelegates::DefaultErrorDelegate del,
                                    bool enableOpenNext) {
  if (!del) del = [](const CustomDelegates::ErrorResult&) {};
  // One opening at a time: a second tap before the answer sends nothing.
  if (_opening) return;
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) return del(Error(ErrorType::OtherError, "no back-end client"));
  // Set only after the client check, because an early return beyond this point would block later
  // openings. Both answer callbacks clear it.
  _opening = true;
  engine::Ref<LootBoxesMenu> self(this);
  const nlohmann::json args = {{"lootBoxId", lootBoxID}};
  bc->scripts().Run(
      kOpenScript, args.dump(),
      [self, del, lootBoxID, enableOpenNext](const std::string& response) {
        LootBoxesMenu* menu = self.get();
        // Cleared before the answer is parsed, so an answer without rewards does not leave the
        // menu locked.
        if (menu) menu->_opening = false;
        std::shared_ptr<BCGSData> data = BCGSData(response).GetBCGSData("data");
        std::shared_ptr<BCGSList> list = data ? data->GetObjectList("response") : nullptr;
        if (!list) return del(Error(ErrorType::BrainCloud, "the box's answer has no rewards"));
        const RewardsList rewards = JSONDataFetcher::CreateRewardsList(list.get());
        LocalUserLoader::OnLootBoxOpened.Invoke(lootBoxID);
        // Stays at -1 when no further opening is offered; the reveal treats that like 0 and hides
        // its button for the next box.
        int32_t remaining = -1;
        if (const auto& user = LocalUserLoader::User; user && user->Inventory) {
          // The box is taken away before the rest are counted: with 3 owned, the reveal is told
          // that 2 remain.
          user->Inventory->DecrementVGoodBy(lootBoxID, 1);
          if (enableOpenNext) remaining = user->Inventory->GetOwnedQuantity(lootBoxID);
        }
        if (menu) {
          menu->HandlePackOpen(lootBoxID, rewards, remaining);
        } else {
          // The back end has already used the box, so the rewards are granted even if the menu was
          // destroyed in the meantime.
          RewardManager::Reward(rewards, nullptr);
        }
        del(std::nullopt);
      },
      [self, del](int status, int reasonCode, const std::string& error) {
        if (LootBoxesMenu* menu = self.get()) menu->_opening = false;
        del(Error(status, reasonCode, error));
      });
}

// The order matters: the event must exist before the audio is tied to it, and the grant must
// precede the reveal, which works out earlier shard counts from the new ones.
void LootBoxesMenu::HandlePackOpen(const std::string& lootBoxID, const RewardsList& rewards,
                                   int32_t remainingLootboxes) {
  // A new event for each opening. An older reveal keeps its own shared copy, so closing it does
  // not signal the end of the one that replaced it.
  onOpeningPackAnimFinished = std::make_shared<engine::Event<>>();
  AudioSoundManager::DisableCurrentTrackTillDel(*onOpeningPackAnimFinished);
  RewardManager::Reward(rewards, nullptr);
  DisplayOpenPack(lootBoxID, rewards, remainingLootboxes);
}

// Builds the reveal while it is inactive, with a card and an info text per reward, then switches
// it on and opens it. A reward that is null, or whose tier has no card prefab, is passed over.
void LootBoxesMenu::DisplayOpenPack(const std::string& lootBoxID, const RewardsList& rewards,
                                    int32_t remainingLootboxes) {
  const int32_t number = BoxNumber(lootBoxID);
  if (number < 0 || number >= static_cast<int32_t>(pfb_RootLootBoxes.size()) ||
      !pfb_RootLootBoxes[number]) {
    // A box without a reveal: what it paid is granted; there is just nothing to show.
    engine::Debug::LogWarning("LootBoxesMenu: no reveal for " + lootBoxID);
    // No reveal will raise the event later, so it is raised here; otherwise the music would stay
    // off.
    onOpeningPackAnimFinished->Invoke();
    return;
  }
  engine::Transform* parent = transform().parent();
  auto* reveal = engine::Instantiate<UI_OpenedLootBox>(pfb_RootLootBoxes[number], parent);
  if (!reveal) {
    onOpeningPackAnimFinished->Invoke();
    return;
  }
  _reveal = reveal;
  reveal->onFinishedAnim = onOpeningPackAnimFinished;
  reveal->InitLootBoxData(remainingLootboxes, lootBoxID, this);
  // Kept inactive while the children are added, so the reveal is first seen complete.
  reveal->gameObject().SetActive(false);
  const auto& user = LocalUserLoader::User;
  int n = 0;
  for (const auto& reward : rewards) {
    // Counted before the null check, so names follow the position in the reward list: if the
    // second reward is null, the third still gets number 3.
    ++n;
    if (!reward) continue;
    const int32_t rarity = reward->Entity ? static_cast<int32_t>(reward->Entity->Rarity) : 0;
    // Rarity 3 gives tier 2, while rarities 0 and 1 both give tier 0.
    const int32_t tier = std::max(0, rarity - 1);
    if (tier >= static_cast<int32_t>(pfb_TierCards.size()) || !reveal->cardsParent) continue;
    engine::GameObject* card = engine::Instantiate(pfb_TierCards[tier], reveal->cardsParent.get());
    if (!card) continue;
    card->SetName(CARD_NAME_PREFIX + std::to_string(n));
    card->transform().SetSiblingIndex(n);
    // The view of the reward's kind.
    engine::Prefab view;
    // The entity's type picks the map and its category picks the prefab. Without a match the view
    // stays empty and the card appears without a picture.
    if (auto money = std::dynamic_pointer_cast<MoneyEntity>(reward->Entity)) {
      if (auto it = _currencyViews.find(money->Currency); it != _currencyViews.end())
        view = it->second;
    } else if (auto stats = std::dynamic_pointer_cast<StatsEntity>(reward->Entity)) {
      if (auto it = _statsViews.find(stats->StatsCategory); it != _statsViews.end())
        view = it->second;
    } else if (auto good = std::dynamic_pointer_cast<VGoodEntity>(reward->Entity);
               good && good->VGoodDef) {
      if (auto it = _vgoodViews.find(good->VGoodDef->Category); it != _vgoodViews.end())
        view = it->second;
    }
    // The view goes under the card's first child when there is one, or directly under the card.
    engine::Transform* holder =
        card->transform().childCount() > 0 ? card->transform().GetChild(0) : &card->transform();
    if (view) {
      if (auto* shown = engine::Instantiate<UI_LootBoxReward>(view, holder)) {
        const engine::Color outline = tier < static_cast<int32_t>(TierCardsColor.size())
                                          ? TierCardsColor[tier]
                                          : engine::Color::white();
        shown->InitData(reward, outline);
      }
    }
    if (!pfb_RewardInfo) continue;
    auto* info = engine::Instantiate<UI_LootBoxBotInfo>(pfb_RewardInfo, reveal->cardsParent.get());
    if (!info) continue;
    info->gameObject().SetName(CARD_INFO_PREFIX + std::to_string(n));
    auto good = std::dynamic_pointer_cast<VGoodEntity>(reward->Entity);
    // Only goods collected in shards get a progress bar; a MaxShards of 0 leads to the other
    // branch.
    if (good && good->VGoodDef && good->VGoodDef->MaxShards > 0) {
      const int32_t owned =
          user && user->Inventory ? user->Inventory->GetOwnedQuantity(good->VGoodDef->ID) : 0;
      if (auto* cardView = card->GetComponent<UI_LootBoxCard>())
        for (auto& effect : cardView->goUnlockedEffects)
          if (effect) effect->SetActive(owned >= good->VGoodDef->MaxShards);
      // The grant has already been made, so the earlier count is found by subtraction: 30 owned
      // now and 10 in this box means 20 before.
      info->InitData(reward, owned - static_cast<int32_t>(good->Amount));
    } else {
      // A count of -1 tells the info text to hide its bar.
      info->InitData(reward, -1);
    }
  }
  reveal->gameObject().SetActive(true);
  // Called after activation, so the bars start to fill when the reveal is shown rather than while
  // it is being built.
  for (auto* info : reveal->gameObject().GetComponentsInChildren<UI_LootBoxBotInfo>())
    info->OnBecameVisible();
  reveal->Open();
}
