/*
 * Builds the arena screen under the UI root and hands its parts to an ArenaMenu component, whose
 * two sub-screens start hidden. Small helpers make the objects, labelled buttons and sprites. Two
 * more build a loss slot and a reward item; they are stored on the menu as functions, so that it
 * can add items to the grids made here. When a home menu is given, a button on it opens the arena.
 */
#include "app/scenes/arena_menus.h"

#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "progression/arena/arena_info.h"
#include "progression/arena/arena_menu.h"
#include "progression/arena/ui_arena_loss_trial_item.h"
#include "progression/vgood_entity.h"
#include "store/vgood.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

GameObject* Object(const std::string& name, Transform& parent) {
  return GameObject::Create(name, &parent);
}

// AddButton hands its label back through the last argument; the text is then set by key, so
// callers pass a term key and not finished text.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, 10, &label);
  ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

GameObject* Mark(Transform& parent, const std::string& name, const std::string& sprite) {
  GameObject* g = Object(name, parent);
  auto* s = g->AddComponent<ui::Sprite>();
  s->spriteName = sprite;
  // The fixed depth of 6 puts a mark between the titles at 5 and the number labels at 7; buttons
  // get 10.
  s->depth = 6;
  return g;
}

// All four children start active; nothing here chooses between the default, the cross, the mystery
// mark and the buy button.
Arena::UI_ArenaLossTrialItem* LossSlot(Transform& grid) {
  GameObject* g = Object("LossSlot", grid);
  auto* slot = g->AddComponent<Arena::UI_ArenaLossTrialItem>();
  slot->go_defaultBg = engine::Ref<GameObject>(Mark(g->transform(), "Default", "arena_slot"));
  slot->go_lossCross = engine::Ref<GameObject>(Mark(g->transform(), "LossCross", "arena_x"));
  slot->go_mystery = engine::Ref<GameObject>(Mark(g->transform(), "Mystery", "arena_qmark"));
  ui::Button* buy = Button(g->transform(), "BuyExtraLoss", "AR_EXTRA_LOSS");
  slot->go_buyExtraLoss = engine::Ref<GameObject>(&buy->gameObject());
  return slot;
}

// One reward of the run: the good's name and its amount (a range unless fixed).
void RewardItem(Transform& grid, const ArenaReward& reward) {
  GameObject* g = Object("Reward", grid);
  // An entity that is missing or of another kind gives a null cast, and the item then shows an
  // empty name and counts its amount from 0.
  auto* good = dynamic_cast<const VGoodEntity*>(reward.Entity.get());
  ui::Label* name = templates::AddPlainLabel(g->transform(), "Name", 7);
  name->SetText(good && good->VGoodDef ? good->VGoodDef->Name : std::string());
  const int64_t from = good ? int64_t(good->Amount) : 0;
  ui::Label* amount = templates::AddPlainLabel(g->transform(), "Amount", 7);
  // With Amount 5 and MaxAmount 10 the text is "x5-10"; with IsFixed set, or a MaxAmount of 5 or
  // less, it is "x5", so a range never runs backwards.
  amount->SetText(reward.IsFixed || reward.MaxAmount <= from
                      ? "x" + std::to_string(from)
                      : "x" + std::to_string(from) + "-" + std::to_string(reward.MaxAmount));
}

}  // namespace

Arena::ArenaMenu* AddArenaMenu(Transform& uiRoot, HomeMenu* home) {
  GameObject* g = Object("ArenaMenu", uiRoot);
  g->AddComponent<ui::Panel>()->depth = 20;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(g->transform(), "Title", 5), "MM_ARENA");

  GameObject* subscription = Object("Subscription", g->transform());
  ArabicHelper::AssignKeyToLabel(
      templates::AddTermLabel(subscription->transform(), "Description", 5), "AR_DESCRIPTION");
  ui::Button* subscribe = Button(subscription->transform(), "Subscribe", "AR_SUBSCRIBE");
  // This mark and the Subscribing notice sit under Subscription, so hiding that screen hides them
  // too.
  GameObject* notEnough = Mark(subscription->transform(), "NotEnoughTickets", "arena_no_ticket");
  GameObject* subscribing = Object("Subscribing", subscription->transform());
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(subscribing->transform(), "Text", 8),
                                 "AR_SUBSCRIBING");

  GameObject* run = Object("Run", g->transform());
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(run->transform(), "LossesTitle", 5),
                                 "AR_LOSSES");
  GameObject* losses = Object("LossesGrid", run->transform());
  losses->AddComponent<ui::Grid>();
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(run->transform(), "WinsTitle", 5),
                                 "AR_WINS");
  ui::Label* wins = templates::AddPlainLabel(run->transform(), "WinsNumber", 7);
  GameObject* winsBgs = Object("WinsBackgrounds", run->transform());
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(run->transform(), "RewardsTitle", 5),
                                 "AR_REWARDS");
  GameObject* rewards = Object("RewardsGrid", run->transform());
  rewards->AddComponent<ui::Grid>();
  // Both arrows hang from one parent, which lets a single reference show or hide them together.
  GameObject* arrows = Object("RewardsScrollArrows", run->transform());
  Mark(arrows->transform(), "Left", "arrow_left");
  Mark(arrows->transform(), "Right", "arrow_right");
  ui::Button* play = Button(run->transform(), "Play", "MM_PLAY");
  ui::Button* collect = Button(run->transform(), "Collect", "AR_COLLECT");
  // Placed on the screen's root and not under Subscription or Run, so it stays in view whichever
  // of the two is showing.
  ui::Button* homeButton = Button(g->transform(), "Home", "MM_HOME");

  auto* menu = g->AddComponent<Arena::ArenaMenu>();
  menu->go_subscriptionMenu = engine::Ref<GameObject>(subscription);
  menu->go_runMenu = engine::Ref<GameObject>(run);
  menu->go_notEnoughTickets = engine::Ref<GameObject>(notEnough);
  menu->go_subscribing = engine::Ref<GameObject>(subscribing);
  menu->t_lossesGrid = engine::Ref<Transform>(&losses->transform());
  menu->t_rewardsGrid = engine::Ref<Transform>(&rewards->transform());
  menu->go_rewardsScrollArrows = engine::Ref<GameObject>(arrows);
  menu->l_winsNumber = engine::Ref<ui::Label>(wins);
  // Four tiers of four wins cover a run of up to 15 wins.
  for (int tier = 0; tier < 4; ++tier)
    menu->winsNumBgTiers.emplace_back(Mark(winsBgs->transform(), "Tier" + std::to_string(tier),
                                           "arena_wins_" + std::to_string(tier)));
  menu->b_play = engine::Ref<ui::Button>(play);
  menu->b_collect = engine::Ref<ui::Button>(collect);
  menu->b_subscribe = engine::Ref<ui::Button>(subscribe);
  menu->b_home = engine::Ref<ui::Button>(homeButton);
  menu->homeMenu = engine::Ref<HomeMenu>(home);
  // The menu gets the functions themselves: each call builds one more item under the grid passed
  // in.
  menu->lossSlotTemplate = LossSlot;
  menu->rewardItemTemplate = RewardItem;
  // Hiding these two also hides all they hold, such as Play and Collect under Run; the title, the
  // background and the Home button are not affected.
  subscription->SetActive(false);
  run->SetActive(false);

  // Without a home menu the screen is still built and returned, but no button opens it.
  if (home) {
    ui::Button* open = Button(home->transform(), "Arena", "MM_ARENA");
    AddClickFeedback(*open);
    open->onClick->Add(
        menu, [menu] { menu->Open(); }, "OpenArena");
  }
  return menu;
}

}  // namespace app::scenes
