/*
 * Builds the loot-box screen and the prize-wheel screen in code. AddLootBoxesMenu and AddWheelMenu
 * create object trees under the UI root, fill the fields of the menu components and return the
 * menu to the caller. The loot-box menu also receives named builder functions, templates from
 * which a reveal, a tier card or a reward view is made later. On the wheel, the reward table, the
 * slice labels and the jackpot index share one zero-based order and have to change together.
 */
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/timer.h"
#include "progression/claim_effects/claim_effect_player.h"
#include "progression/double_reward_ad_menu.h"
#include "progression/live_events/wheel_menu.h"
#include "progression/loot_boxes/loot_boxes_menu.h"
#include "progression/loot_boxes/ui_opened_loot_box.h"
#include "progression/reward.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "progression/wheels/custom_spin_wheel_manager.h"
#include "store/money_entity.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

// Box numbers the menu has a widget and a reveal for ("lootBox_00" to "lootBox_04").
constexpr int kBoxKinds = 5;
// The card looks by tier: common, rare, epic.
constexpr int kTiers = 3;
// The wheel of the home screen: its ticket, the ad that grants one, and its jackpot slice.
constexpr const char* kWheelTicket = "ticket_01";
constexpr const char* kWheelTicketAd = "wheelTicket";
// Counts from zero in the table of WheelSlices. Entries 0 to 4 there are 100 coins, 250 coins, 2
// gems, 500 coins and 30 experience points, so 5 is the 1000 coins. Reordering that table means
// changing this number.
constexpr int kJackpotSlice = 5;

// Makes a button from the shared template and binds its caption to a text key. The template hands
// the caption back through the pointer argument. An empty key skips the binding and leaves the
// caption as the template made it.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key,
                   int depth = 10) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, depth, &label);
  if (!key.empty()) ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

// Unlike Button, this assigns the key without testing for an empty one, so callers pass a real
// key.
ui::Label* Term(Transform& parent, const std::string& name, const std::string& key, int depth = 5) {
  ui::Label* label = templates::AddTermLabel(parent, name, depth);
  ArabicHelper::AssignKeyToLabel(label, key);
  return label;
}

// ---- the reveal's templates

void BuildRewardView(GameObject& g) {
  auto* view = g.AddComponent<UI_LootBoxReward>();
  view->sr_rewardContent =
      GameObject::Create("Content", &g.transform())->AddComponent<ui::Sprite>();
  view->l_numEarned = templates::AddPlainLabel(g.transform(), "NumEarned", 8);
  // The names listed below start with this same prefix, so a change to one has to be made to the
  // other.
  view->SPRITE_NAME_BY_ID = "reward_";
  // Lists forty names, reward_00 to reward_39, padded to two digits. Each takes nine characters
  // and a terminator, which fits the 16-byte buffer; a longer prefix would need that size checked
  // again.
  for (int i = 0; i < 40; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "reward_%02d", i);
    view->slicedSprites.emplace_back(name);
  }
}

// Builds the text part of a revealed reward: its name, the shards bar and the owned count. Both
// tweens are left disabled, so building the panel starts no animation; the info component keeps
// references through which they can be started.
void BuildRewardInfo(GameObject& g) {
  auto* info = g.AddComponent<UI_LootBoxBotInfo>();
  info->l_itemName = templates::AddTermLabel(g.transform(), "ItemName", 6);
  GameObject* bar = GameObject::Create("ShardsBar", &g.transform());
  bar->AddComponent<ui::Sprite>()->spriteName = "ShardsBarBg";
  GameObject* fill = GameObject::Create("Fill", &bar->transform());
  auto* fillSprite = fill->AddComponent<ui::Sprite>();
  fillSprite->spriteName = "ShardsBarFill";
  // A filled sprite can show just a part of itself, which is what the foreground of a progress bar
  // needs.
  fillSprite->type = ui::SpriteType::Filled;
  auto* progress = bar->AddComponent<ui::ProgressBar>();
  progress->foreground = fillSprite;
  info->pb_shardsNum = progress;
  auto* tween = bar->AddComponent<ui::TweenSlider>();
  tween->duration = 0.5f;
  tween->SetEnabled(false);
  info->twnShardsBar = tween;
  GameObject* full = GameObject::Create("FullShards", &g.transform());
  full->AddComponent<ui::Sprite>()->spriteName = "ShardsFull";
  auto* fullTween = full->AddComponent<ui::TweenAlpha>();
  // Once enabled, this fades the full mark in from transparent to opaque over 0.3 seconds.
  fullTween->from = 0;
  fullTween->to = 1;
  fullTween->duration = 0.3f;
  fullTween->SetEnabled(false);
  info->twnFullShards = fullTween;
  info->l_numOwned = templates::AddPlainLabel(g.transform(), "NumOwned", 6);
}

// The tier number goes into the sprite name, so tier 2 shows LootCard_tier2. The unlocked effects
// are built inactive and listed on the card, which can switch them on through that list.
void BuildTierCard(GameObject& g, int tier) {
  auto* card = g.AddComponent<UI_LootBoxCard>();
  GameObject* face = GameObject::Create("Face", &g.transform());
  face->AddComponent<ui::Sprite>()->spriteName = "LootCard_tier" + std::to_string(tier);
  GameObject* effects = GameObject::Create("UnlockedEffects", &g.transform());
  effects->AddComponent<ui::Sprite>()->spriteName = "LootCardUnlocked";
  effects->SetActive(false);
  card->goUnlockedEffects.emplace_back(effects);
}

// Builds the opening screen of one box number. Its panel starts at alpha 0, so it is invisible
// until something raises it, and depth 70 ranks it above the menus built below. The box number
// selects the pack picture, the same LootBox_ sprite that the slot in the menu shows.
void BuildReveal(GameObject& g, int box) {
  auto* panel = g.AddComponent<ui::Panel>();
  panel->depth = 70;
  panel->alpha = 0;
  templates::AddScreenCatcher(g.transform(), "Background", 0);
  GameObject* pack = GameObject::Create("Pack", &g.transform());
  pack->AddComponent<ui::Sprite>()->spriteName = "LootBox_" + std::to_string(box);
  auto* reveal = g.AddComponent<UI_OpenedLootBox>();
  // The grid starts empty; this builder only supplies the parent under which cards can be placed.
  GameObject* cards = GameObject::Create("Cards", &g.transform());
  cards->AddComponent<ui::Grid>();
  reveal->cardsParent = &cards->transform();
  reveal->b_skipToEnd = Button(g.transform(), "SkipToEnd", "LB_SKIP");
  reveal->l_remainingNum = templates::AddPlainLabel(g.transform(), "RemainingNum", 6);
  reveal->b_openNext = Button(g.transform(), "OpenNext", "LB_OPEN_NEXT");
  reveal->b_exit = Button(g.transform(), "Exit", "GP_EXIT");
  reveal->b_next = Button(g.transform(), "Next", "GP_CONTINUE");
  reveal->l_clickToContinue = Term(g.transform(), "ClickToContinue", "LB_CLICK_TO_CONTINUE");
  // Pairs each number from 0 to 6 with the sound of the same numeric value, in ascending order.
  // The cast does not check the value, so renumbering OpenPacksSound changes which sound goes with
  // which number.
  for (int i = 0; i < 7; ++i)
    reveal->FrameSoundsOrderedMap.push_back({i, static_cast<OpenPacksSound>(i)});
}

// ---- the wheel's slices as the local server's table pays them

RewardsList WheelSlices() {
  // Shorthand that wraps an amount in a money entity and then in a shared reward, so the table
  // below reads as one entry per slice.
  auto coins = [](double n) {
    return std::make_shared<Reward>(std::make_shared<MoneyEntity>(Currency::coins, n));
  };
  auto gems = [](double n) {
    return std::make_shared<Reward>(std::make_shared<MoneyEntity>(Currency::gems, n));
  };
  // The position in this list is the slice number. AddWheelMenu makes one label per entry, and
  // kJackpotSlice points into the same order.
  return {coins(100),
          coins(250),
          gems(2),
          coins(500),
          std::make_shared<Reward>(std::make_shared<StatsEntity>(StatsCategory::expPoints, 30, 0)),
          coins(1000),
          std::make_shared<Reward>(std::make_shared<VGoodEntity>(nullptr, 2, Rarity::none, 0, 0)),
          gems(10)};
}

}  // namespace

// Builds the packs screen and fills the menu's tables of builders. A box's widget and its reveal
// builder are appended in the same turn of the loop, so index 3 means box 3 in both lists.
LootBoxesMenu* AddLootBoxesMenu(Transform& uiRoot) {
  GameObject* g = GameObject::Create("LootBoxesMenu", &uiRoot);
  g->AddComponent<ui::Panel>()->depth = 20;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  Term(g->transform(), "Title", "MM_PACKS");
  auto* menu = g->AddComponent<LootBoxesMenu>();
  menu->b_back = Button(g->transform(), "Back", "CMN_BACK");
  GameObject* grid = GameObject::Create("OwnedPacks", &g->transform());
  menu->g_ownedPacks = grid->AddComponent<ui::Grid>();
  for (int box = 0; box < kBoxKinds; ++box) {
    GameObject* slot = GameObject::Create("LootBox_" + std::to_string(box), &grid->transform());
    auto* widget = slot->AddComponent<UI_LootBox>();
    // Owned and Empty are the two faces of a slot. The count and the Open button hang under Owned,
    // so they show and hide together with it.
    GameObject* owned = GameObject::Create("Owned", &slot->transform());
    owned->AddComponent<ui::Sprite>()->spriteName = "LootBox_" + std::to_string(box);
    widget->l_numOwned = templates::AddPlainLabel(owned->transform(), "NumOwned", 6);
    widget->b_open = Button(owned->transform(), "Open", "LB_OPEN");
    GameObject* empty = GameObject::Create("Empty", &slot->transform());
    Term(empty->transform(), "Text", "LOOTBOXES_EMPTY");
    widget->goOwned = owned;
    widget->goEmpty = empty;
    // Runs after the widget has received both faces, its counter and its button, so the reset has
    // all of them to work on.
    widget->ResetUI();
    menu->uiLootBox.emplace_back(widget);
    // The box number is captured by value because the menu keeps this builder after the loop has
    // ended. A reference to the loop variable would dangle by then.
    menu->pfb_RootLootBoxes.push_back({"OpenedLootBox_" + std::to_string(box),
                                       [box](GameObject& root) { BuildReveal(root, box); }});
  }
  // Builders are appended by tier, so indices 0, 1 and 2 line up with the three colours below.
  // Another tier needs a higher kTiers, a further colour and its own card sprite.
  for (int tier = 0; tier < kTiers; ++tier)
    menu->pfb_TierCards.push_back({"LootCard_" + std::to_string(tier),
                                   [tier](GameObject& root) { BuildTierCard(root, tier); }});
  menu->TierCardsColor = {engine::Color(0.55f, 0.55f, 0.6f, 1), engine::Color(0.2f, 0.45f, 0.9f, 1),
                          engine::Color(0.6f, 0.25f, 0.8f, 1)};
  // One view builder serves every kind of reward. The three loops register it under each value
  // that EnumEntries lists, so a value added there gets a view without a change here.
  const engine::Prefab view{"LootBoxReward", BuildRewardView};
  for (const auto& e : EnumEntries(VGoodCategory{}))
    menu->vgoodRewardViews.push_back({e.value, view});
  for (const auto& e : EnumEntries(Currency{}))
    menu->currencyRewardViews.push_back({e.value, view});
  for (const auto& e : EnumEntries(StatsCategory{}))
    menu->statsRewardViews.push_back({e.value, view});
  menu->pfb_RewardInfo = {"LootBoxRewardInfo", BuildRewardInfo};
  return menu;
}

// Builds the wheel screen and the offer to double a reward, and links the two. Both panels end at
// alpha 0, so neither is visible until opened. The caller receives the wheel menu, which holds the
// offer.
LiveEvents::UI::WheelMenu* AddWheelMenu(Transform& uiRoot) {
  GameObject* g = GameObject::Create("WheelMenu", &uiRoot);
  auto* panel = g->AddComponent<ui::Panel>();
  panel->depth = 25;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  Term(g->transform(), "Title", "MM_WHEEL");
  auto* menu = g->AddComponent<LiveEvents::UI::WheelMenu>();
  menu->wheelTicketId = kWheelTicket;
  menu->wheelTicketAdId = kWheelTicketAd;
  menu->jackpotIndex = kJackpotSlice;
  // Filled before the wheel itself is built, because the loop that makes the slice labels takes
  // its count from this list.
  menu->wheelRewards = WheelSlices();
  ui::Button* close = Button(g->transform(), "Close", "CMN_CLOSE");
  close->onClick->Add(
      menu, [menu] { menu->Close(); }, "Close");

  GameObject* wheelObject = GameObject::Create("Wheel", &g->transform());
  wheelObject->AddComponent<ui::Sprite>()->spriteName = "WheelBase";
  GameObject* handle = GameObject::Create("Handle", &g->transform());
  handle->AddComponent<ui::Sprite>()->spriteName = "WheelHandle";
  auto* wheel = wheelObject->AddComponent<CustomSpinWheelManager>();
  wheel->Wheel = wheelObject;
  wheel->Handle = handle;
  // Makes Slice_0 to Slice_7 for the eight rewards. Label and reward share an index, so the labels
  // have to be appended in table order.
  for (size_t i = 0; i < menu->wheelRewards.size(); ++i)
    wheel->Items.emplace_back(
        templates::AddPlainLabel(wheelObject->transform(), "Slice_" + std::to_string(i), 6));
  menu->wheelManager = wheel;

  ui::Button* spin = templates::AddButton(g->transform(), "Spin", 10);
  // The three captions for a free, a ticket and a paid spin sit under one button. All are active
  // when built; the menu holds a reference to each so that it can switch between them.
  GameObject* free = GameObject::Create("FreeSpin", &spin->transform());
  Term(free->transform(), "Text", "WHEEL_FREE_SPIN", 11);
  GameObject* tickets = GameObject::Create("TicketsSpin", &spin->transform());
  Term(tickets->transform(), "Text", "WHEEL_TICKET_SPIN", 11);
  GameObject* currency = GameObject::Create("CurrencySpin", &spin->transform());
  Term(currency->transform(), "Text", "WHEEL_BUY_SPIN", 11);
  menu->b_spinWheel = spin;
  menu->goFreeSpin = free;
  menu->goTicketsSpin = tickets;
  menu->goCurrencySpin = currency;
  // The menu and the wheel manager share this one button, so replacing it means updating both.
  wheel->SpinButtons.emplace_back(spin);
  menu->l_ownedTickets = templates::AddPlainLabel(g->transform(), "OwnedTickets", 6);
  menu->b_getTicketFromAds = Button(g->transform(), "TicketFromAds", "WHEEL_TICKET_BY_AD");

  // The offer to double the first reward by an advertisement, over the wheel.
  GameObject* doubleObject = GameObject::Create("DoubleRewardAdMenu", &uiRoot);
  // The offer is a child of the UI root and not of the wheel menu, so the wheel panel's alpha does
  // not govern it. Depth 40 places it above the wheel's 25.
  auto* doublePanel = doubleObject->AddComponent<ui::Panel>();
  doublePanel->depth = 40;
  templates::AddScreenCatcher(doubleObject->transform(), "Background", 0);
  auto* doubleMenu = doubleObject->AddComponent<DoubleRewardAdMenu>();
  Term(doubleObject->transform(), "Title", "WHEEL_DOUBLE_REWARD");
  doubleMenu->l_oldAmount = templates::AddPlainLabel(doubleObject->transform(), "OldAmount", 6);
  doubleMenu->l_newAmount = templates::AddPlainLabel(doubleObject->transform(), "NewAmount", 6);
  doubleMenu->b_watchAd = Button(doubleObject->transform(), "WatchAd", "WHEEL_WATCH_AD");
  ui::Button* noThanks = Button(doubleObject->transform(), "Close", "CMN_CLOSE");
  noThanks->onClick->Add(
      doubleMenu, [doubleMenu] { doubleMenu->Close(); }, "Close");
  doublePanel->alpha = 0;
  menu->doubleRewardAdMenu = doubleMenu;
  // The effect player is added to the spin button's own object, so this has to come after the
  // button is assigned.
  if (menu->b_spinWheel) menu->effectPlayer = AddWalletClaimEffectPlayer(*menu->b_spinWheel);

  GameObject* timerObject = GameObject::Create("NextFreeSpin", &g->transform());
  Term(timerObject->transform(), "Title", "WHEEL_NEXT_FREE");
  auto* timer = timerObject->AddComponent<Timer>();
  timer->l_timer = templates::AddPlainLabel(timerObject->transform(), "Timer", 6);
  menu->nextFreeSpinTimer = timer;
  panel->alpha = 0;
  return menu;
}

}  // namespace app::scenes
