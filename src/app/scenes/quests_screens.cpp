/*
 * Builds the quests menu with its daily, initial and premium pass tabs, and the button on the home
 * screen that opens it. Small helpers make the widgets, and prefab functions describe the rows and
 * cells that are created later from quest data. Each tab is tied to a quest path by its path name,
 * which also names its toggle. The tabs are made first and then registered in the menu together
 * with toggle and badge. Click handlers hold a checked reference to the menu and reach other
 * sections through the current static layer menu.
 */
#include <string>

#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/home_menu.h"
#include "foundation/timer.h"
#include "foundation/ui_notif_num.h"
#include "progression/quests/quests_menu.h"
#include "progression/quests/ui_quest_item.h"
#include "store/ui_virtual_entity.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

using engine::GameObject;
using engine::Transform;

// The quests menu's tabs: the daily tasks, the initial tasks and the premium pass.
constexpr const char* kDailyPath = "path_00";
constexpr const char* kInitialPath = "path_01";
constexpr const char* kPassPath = "path_06";
// Shared by the tab toggles made below, so that they work as one choice between tabs.
constexpr int kTabsGroup = 43;

GameObject* Object(const std::string& name, Transform& parent) {
  return GameObject::Create(name, &parent);
}

// An empty key leaves the label as the template made it.
ui::Button* Button(Transform& parent, const std::string& name, const std::string& key,
                   int depth = 10) {
  ui::Label* label = nullptr;
  ui::Button* button = templates::AddButton(parent, name, depth, &label);
  if (!key.empty()) ArabicHelper::AssignKeyToLabel(label, key);
  return button;
}

ui::Label* Term(Transform& parent, const std::string& name, const std::string& key, int depth) {
  ui::Label* label = templates::AddTermLabel(parent, name, depth);
  ArabicHelper::AssignKeyToLabel(label, key);
  return label;
}

// Uses two depths: the background sprite takes `depth` and the fill takes the next one. Text on a
// bar therefore needs at least `depth` + 2; a bar at 23 has its fill at 24 and its label at 25.
ui::ProgressBar* Bar(Transform& parent, const std::string& name, int depth) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Sprite>()->depth = depth;
  auto* bar = g->AddComponent<ui::ProgressBar>();
  GameObject* fill = Object("Foreground", g->transform());
  auto* sprite = fill->AddComponent<ui::Sprite>();
  sprite->depth = depth + 1;
  bar->foreground = sprite;
  return bar;
}

// With the default depth the sprite is at 12 and the count at 13, both over a button made at 10.
// The component goes on last, when sprite and label are in place.
UI_NotifNum* Badge(Transform& parent, const std::string& name, int depth = 12) {
  GameObject* g = Object(name, parent);
  g->AddComponent<ui::Sprite>()->depth = depth;
  templates::AddPlainLabel(g->transform(), "Count", depth + 1);
  return g->AddComponent<UI_NotifNum>();
}

// Holds the four faces of a quest's state side by side: start, claim, in progress and completed.
// All of them are created active; choosing the one to show is left to UI_QuestButton.
UI_QuestButton* QuestButton(Transform& parent, const std::string& name, int depth) {
  GameObject* g = Object(name, parent);
  auto* button = g->AddComponent<UI_QuestButton>();
  button->b_Start = Button(g->transform(), "Start", "MM_QUEST_START", depth);
  button->b_Claim = Button(g->transform(), "Claim", "MM_QUEST_CLAIM", depth);
  button->b_InProgress = Button(g->transform(), "InProgress", "MM_QUEST_IN_PROGRESS", depth);
  // The completed face is a plain object with a text, not a button, so it offers nothing to click.
  GameObject* done = Object("Completed", g->transform());
  Term(done->transform(), "Text", "MM_QUEST_COMPLETED", depth);
  button->goCompleted = done;
  return button;
}

// Shared by the ordinary daily rows and the last daily row, which is why it takes the base item
// and an object that already carries it. Depths rise from the background at 22 to the progress
// text at 25.
void FillHorizontal(UI_HorizontalQuestItem& item, GameObject& g) {
  g.AddComponent<ui::Sprite>()->depth = 22;
  item.l_QuestName = templates::AddTermLabel(g.transform(), "Name", 23);
  item.cmp_progBar = Bar(g.transform(), "Progress", 23);
  item.l_progress = templates::AddPlainLabel(item.cmp_progBar->transform(), "Text", 25);
  GameObject* rewards = Object("Rewards", g.transform());
  item.g_rewards = rewards->AddComponent<ui::Grid>();
  // Only the prefab is stored here; the reward views themselves are made later, into the grid
  // above.
  item.pfbReward = templates::RewardItemPrefab();
  item.overriteRewardsSize = 0.6f;
  item.cmp_QuestButton = QuestButton(g.transform(), "Button", 24);
}

// A prefab here is a name and a build function, so no row exists until the prefab is instantiated.
// Each instance runs the function on its own new object.
engine::Prefab DailyRowPrefab() {
  return {"UI_HorizontalQuestItem", [](GameObject& g) {
            auto* item = g.AddComponent<UI_HorizontalQuestItem>();
            FillHorizontal(*item, g);
          }};
}

// `premium` is captured by value because the build function runs after this call has returned. It
// decides both the prefab's name and the component put on the cell.
engine::Prefab TrackCellPrefab(bool premium) {
  return {
      premium ? "UI_VerticalPremiumQuestItem" : "UI_VerticalQuestItem", [premium](GameObject& g) {
        g.AddComponent<ui::Sprite>()->depth = 22;
        // Each branch creates its own cell type and stores it here, so that the code after the
        // branches can fill the common fields once. A new branch must set it too, or that code
        // would dereference null.
        UI_VerticalQuestItem* item = nullptr;
        if (premium) {
          auto* cell = g.AddComponent<UI_VerticalPremiumQuestItem>();
          cell->defaultRewardItem =
              engine::Instantiate<UI_VirtualEntity>(templates::RewardItemPrefab(), &g.transform());
          cell->premiumRewardItem =
              engine::Instantiate<UI_VirtualEntity>(templates::RewardItemPrefab(), &g.transform());
          // Both rewards come from the same prefab, so the second one is renamed to tell them
          // apart in the object tree.
          if (cell->premiumRewardItem)
            cell->premiumRewardItem->gameObject().SetName("PremiumReward");
          cell->premiumQuestBtn = QuestButton(g.transform(), "PremiumButton", 24);
          cell->b_skipToNextQuest = Button(g.transform(), "Skip", "MM_QUEST_SKIP", 24);
          // A child of the skip button, two depths above the button's own 24, so that the price
          // moves and hides with it.
          cell->l_skipPrice =
              templates::AddPlainLabel(cell->b_skipToNextQuest->transform(), "Price", 26);
          item = cell;
        } else {
          auto* cell = g.AddComponent<UI_QuestItem_LootBox>();
          GameObject* prize = Object("Prize", g.transform());
          cell->s_Prize = prize->AddComponent<ui::Sprite>();
          cell->s_Prize->depth = 23;
          item = cell;
          item->l_Amount = templates::AddPlainLabel(g.transform(), "Amount", 23);
        }
        item->l_QuestName = templates::AddTermLabel(g.transform(), "Name", 23);
        GameObject* dot = Object("ProgressDot", g.transform());
        dot->AddComponent<ui::Sprite>()->depth = 23;
        item->s_ProgressDot = dot;
        GameObject* glow = Object("Glow", g.transform());
        // One below the cell's background at 22, so the glow shows from behind the cell.
        glow->AddComponent<ui::Sprite>()->depth = 21;
        item->goGlow = glow;
        item->cmp_QuestButton = QuestButton(g.transform(), "Button", 24);
      }};
}

// A tab's panel, its grid of quests and its loading circle.
template <class M>
M* AddTab(Transform& menu, const std::string& name, const std::string& path) {
  // M can be any tab class with the fields `_currentPathName`, `g_TasksGrid` and `loadingCircle`.
  // The panel starts at alpha 0, so a new tab is invisible until something shows it.
  GameObject* g = Object(name, menu);
  auto* panel = g->AddComponent<ui::Panel>();
  panel->depth = 21;
  panel->alpha = 0;
  auto* tab = g->AddComponent<M>();
  // Read again when the tabs are registered, where it becomes the entry's path name and the name
  // of the toggle object.
  tab->_currentPathName = path;
  GameObject* view = Object("Scroll", g->transform());
  view->AddComponent<ui::ScrollView>()->movement = ui::ScrollView::Movement::Vertical;
  GameObject* grid = Object("Grid", view->transform());
  tab->g_TasksGrid = grid->AddComponent<ui::Grid>();
  GameObject* loading = Object("Loading", g->transform());
  loading->AddComponent<ui::Sprite>()->depth = 30;
  // Switched off as an object, unlike the panel, which is only transparent.
  loading->SetActive(false);
  tab->loadingCircle = loading;
  return tab;
}

// What the start buttons do: take the user to where the quest is done.
ui::Callbacks GoTo(QuestsMenu* quests, const char* section) {
  // `section` is kept as a bare pointer and used at click time, so callers must pass text that
  // lives as long as the callbacks, such as the string literals used below.
  auto actions = ui::MakeCallbacks();
  engine::Ref<QuestsMenu> menu(quests);
  actions->Add(
      quests,
      [menu, section] {
        // The menu closes before the section opens. If the menu is gone the jump still happens,
        // and if there is no current layer menu the click only closes.
        if (menu) menu->Close();
        if (auto* layer = StaticLayerMenu::Current()) layer->OnClickMenuToggle(section);
      },
      std::string("GoTo") + section);
  return actions;
}

}  // namespace

QuestsMenu* AddQuestsScreens(Transform& uiRoot, HomeMenu* home) {
  GameObject* g = Object("QuestsMenu", uiRoot);
  g->AddComponent<ui::Panel>()->depth = 20;
  templates::AddScreenCatcher(g->transform(), "Background", 0);
  auto* menu = g->AddComponent<QuestsMenu>();
  Term(g->transform(), "Title", "MM_QUESTS", 5);
  ui::Button* back = Button(g->transform(), "Back", "CMN_BACK");
  // This one reference is copied into the back, buy-pass and open handlers, each of which tests it
  // before use.
  engine::Ref<QuestsMenu> self(menu);
  back->onClick->Add(
      menu,
      [self] {
        if (self) self->Close();
      },
      "Back");

  auto* daily = AddTab<DailyQuestsMenu>(g->transform(), "DailyQuestsMenu", kDailyPath);
  daily->pfbQuestItem = DailyRowPrefab();
  // Placed beside the scroll view and not in its grid, so it is a fixed part of the tab and not
  // one of the rows made from the prefab.
  GameObject* last = Object("LastDailyQuest", daily->transform());
  auto* lastItem = last->AddComponent<UI_LastHorizontalQuestItem>();
  // Gives the last quest the same widgets as an ordinary row; the countdown and the come-back text
  // are added on top of that.
  FillHorizontal(*lastItem, *last);
  GameObject* content = Object("Content", last->transform());
  lastItem->goQuestContent = content;
  GameObject* timer = Object("Timer", last->transform());
  auto* countdown = timer->AddComponent<Timer>();
  countdown->l_timer = templates::AddPlainLabel(timer->transform(), "Text", 24);
  lastItem->cmp_timer = countdown;
  GameObject* tomorrow = Object("ComeBackTomorrow", last->transform());
  Term(tomorrow->transform(), "Text", "MM_QUEST_COME_BACK_TOMORROW", 24);
  lastItem->goComeBackTomorrow = tomorrow;
  daily->cmp_lastDailyQuest = lastItem;
  // Quest orders of the daily path: a lesson, a win, a match, the daily bonus, a chat topic.
  daily->GoToQuestActions = {{GoTo(menu, "SinglePlay")},
                             {GoTo(menu, "PlayNow")},
                             {GoTo(menu, "PlayNow")},
                             {nullptr},
                             {GoTo(menu, "ChatTopics")}};

  auto* initial = AddTab<InitTasksMenu>(g->transform(), "InitTasksMenu", kInitialPath);
  initial->pb_QuestsProgress = Bar(initial->transform(), "TrackProgress", 22);
  initial->pfbQuestItem = TrackCellPrefab(false);
  // Matched by position as well: the first task has no destination, the second opens the store and
  // the third the packs.
  initial->GoToQuestActions = {{nullptr}, {GoTo(menu, "Store")}, {GoTo(menu, "OpenPacks")}};

  auto* pass = AddTab<PremiumPassQuestsMenu>(g->transform(), "PremiumPassQuestsMenu", kPassPath);
  pass->pb_QuestsProgress = Bar(pass->transform(), "TrackProgress", 22);
  pass->pfbQuestItem = TrackCellPrefab(true);
  GameObject* next = Object("NextQuest", pass->transform());
  pass->NextQuestData = next;
  Term(next->transform(), "Title", "MM_QUEST_NEXT", 23);
  pass->l_nextQuestIndex = templates::AddPlainLabel(next->transform(), "Index", 23);
  pass->progressTillNextQuest = Bar(next->transform(), "Progress", 23);
  // A child of the bar, at 25 because the bar itself takes 23 and 24.
  pass->l_progressTillNextQuest =
      templates::AddPlainLabel(pass->progressTillNextQuest->transform(), "Text", 25);
  pass->b_purchaseTicket = Button(pass->transform(), "BuyPass", "MM_QUEST_BUY_PASS", 24);
  pass->b_purchaseTicket->onClick->Add(
      menu,
      [self] {
        // Same order as in GoTo: leave the quests menu first, then switch the layer to the store.
        if (self) self->Close();
        if (auto* layer = StaticLayerMenu::Current()) layer->OnClickMenuToggle("Store");
      },
      "GoToStore");
  GameObject* premium = Object("Premium", pass->transform());
  Term(premium->transform(), "Text", "MM_QUEST_PREMIUM", 24);
  pass->goPremium = premium;
  pass->buyPremium = Button(premium->transform(), "Buy", "MM_QUEST_BUY_PASS", 24);

  GameObject* bar = Object("Tabs", g->transform());
  // The order here is the order in which the tabs are created and registered. The different tab
  // classes are handled through their common base, QuestsTabMenu.
  const std::pair<QuestsTabMenu*, const char*> tabs[] = {
      {daily, "MM_QUESTS_DAILY"}, {initial, "MM_QUESTS_INITIAL"}, {pass, "MM_QUESTS_PASS"}};
  for (const auto& entry : tabs) {
    QuestsTabMenu* tab = entry.first;  // named here: the lambda below captures them
    const char* key = entry.second;
    QPathMenuDataItem item;
    item.pathName = tab->_currentPathName;
    // The lambda is called on the spot, so capturing by reference is fine. For the initial tab it
    // makes an object "path_01" under "Tabs" with the text MM_QUESTS_INITIAL.
    item.tog_QuestTab = [&] {
      GameObject* t = Object(tab->_currentPathName, bar->transform());
      t->AddComponent<ui::Sprite>()->depth = 10;
      t->AddComponent<ui::BoxCollider>();
      Term(t->transform(), "Text", key, 11);
      auto* toggle = t->AddComponent<ui::Toggle>();
      toggle->group = kTabsGroup;
      AddToggleLook(*toggle);
      return toggle;
    }();
    item.cmp_QuestTabMenu = tab;
    // Hangs on the toggle's transform, so the toggle has to be made first.
    item.tabNotifMark = Badge(item.tog_QuestTab->transform(), "Badge");
    // The entry is added last, once its toggle, tab and badge are filled in.
    menu->QPathMenuDataItems.push_back(item);
  }

  // The home screen's way in, with the number of quests ready to claim.
  if (home) {
    ui::Button* open = Button(home->transform(), "Quests", "MM_QUESTS");
    AddClickFeedback(*open);
    menu->newQuestsNotifNumber = Badge(open->transform(), "Badge");
    open->onClick->Add(
        menu,
        [self] {
          if (self) self->Open();
        },
        "OpenQuests");
  }
  return menu;
}

}  // namespace app::scenes
