/*
 * Shows quest paths from QuestsManager's cache as tabs and counts the quests ready to claim. A tab
 * notes a change of its path in _pathChanged; LoadQuests fetches the path when that flag is set
 * and hands over to the virtual UpdateUI, which fills the grid. The track menus find
 * indexOfLastCompleted first, and their cells and progress bars are drawn from it. QuestsMenu
 * opens one path's tab, closes the others and recounts the badges on the manager's events.
 */
#include "progression/quests/quests_menu.h"

#include <algorithm>

#include "foundation/popups_manager.h"
#include "foundation/ui_notif_num.h"
#include "progression/quests/quest_path.h"
#include "progression/quests/quests_manager.h"
#include "progression/quests/ui_quest_item.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

// The local error of a pass bought twice.
constexpr int32_t kPassOwned = 123;

std::string TwoDigits(size_t i) {
  return (i < 10 ? "0" : "") + std::to_string(i);
}

}  // namespace

// ---- QuestsTabMenu

void QuestsTabMenu::Awake() {
  // Subscribed before the first opening, which may come before Start.
  if (auto* manager = QuestsManager::Instance()) {
    engine::Ref<QuestsTabMenu> self(this);
    manager->QuestPathUpdated.AddListener(
        this,
        [self](const std::string& pathName) {
          if (!self || pathName != self->_currentPathName) return;
          // Noted even while the tab is closed, so that the next opening loads the change.
          self->_pathChanged = true;
          if (self->IsOpen) self->LoadQuests();
        },
        "OnQuestPathUpdated");
  }
  OnOpeningComplete.AddListener(this, &QuestsTabMenu::LoadQuests, "LoadQuests");
  Menu::Awake();
}

void QuestsTabMenu::OnDestroy() {
  if (auto* manager = QuestsManager::Instance()) manager->QuestPathUpdated.RemoveListenersOf(this);
}

void QuestsTabMenu::Open() {
  if (IsOpen) {
    LoadQuests();
    return;
  }
  Menu::Open();
  // A menu without an opening animation is open at once.
  if (IsOpen && !_anim) LoadQuests();
}

void QuestsTabMenu::LoadQuests() {
  if (!_pathChanged) return;
  auto* manager = QuestsManager::Instance();
  if (!manager) return;
  if (loadingCircle) loadingCircle->SetActive(true);
  engine::Ref<QuestsTabMenu> self(this);
  manager->LoadPath(_currentPathName, [self](const CustomDelegates::ErrorResult& error,
                                             std::shared_ptr<QuestPath> path) {
    if (!self) return;
    if (error) {
      if (auto* popups = PopupsManager::Instance()) popups->ShowError(error);
    } else {
      self->_currentPath = std::move(path);
      // Cleared on success only, so a failed load is tried again at the next opening.
      self->_pathChanged = false;
      self->UpdateUI();
    }
    if (self->loadingCircle) self->loadingCircle->SetActive(false);
  });
}

void QuestsTabMenu::ClearItemsGrid(int32_t from, int32_t to) {
  if (!g_TasksGrid) return;
  engine::Transform& grid = g_TasksGrid->transform();
  // With five children, from 1 and to 3 take children 1 and 2; an end past the last child is cut
  // to the child count.
  const int32_t end = to < 0 ? grid.childCount() : std::min(to, grid.childCount());
  // Taken off the grid at once, so that the new rows count right in this frame.
  std::vector<engine::GameObject*> gone;
  // Gathered first, because detaching a child shifts the indices of those after it.
  for (int32_t i = std::max(from, 0); i < end; ++i) gone.push_back(&grid.GetChild(i)->gameObject());
  for (engine::GameObject* g : gone) {
    g->transform().SetParent(nullptr);
    engine::Object::Destroy(g);
  }
}

void QuestsTabMenu::RepositionGrid(float delay) {
  engine::Ref<ui::Grid> grid = g_TasksGrid;
  Invoke("RepositionGrid", delay, [grid] {
    if (!grid) return;
    grid->Reposition();
    grid->SetEnabled(true);
  });
}

ui::Callbacks QuestsTabMenu::ActionsOf(int32_t order) const {
  if (order < 0 || size_t(order) >= GoToQuestActions.size()) return nullptr;
  return GoToQuestActions[size_t(order)].Actions;
}

// ---- DailyQuestsMenu

void DailyQuestsMenu::UpdateUI() {
  if (!_currentPath || !g_TasksGrid) return;
  const auto& quests = _currentPath->Quests;
  const int32_t n = int32_t(quests.size());
  // The last quest has its own widget, so 5 quests make 4 rows; an empty path makes none.
  const int32_t rows = std::max(n - 1, 0);
  engine::Transform& grid = g_TasksGrid->transform();
  bool created = false;
  // Rows are reused by index while their number fits; a mismatch empties the grid, and the loop
  // then creates them anew, with childCount growing along with i.
  if (grid.childCount() != rows) ClearItemsGrid(0, -1);
  for (int32_t i = 0; i < rows; ++i) {
    const auto& quest = quests[size_t(i)];
    engine::GameObject* row = i < grid.childCount() ? &grid.GetChild(i)->gameObject() : nullptr;
    if (!row) {
      if (!pfbQuestItem) return;
      row = engine::Instantiate(pfbQuestItem, &grid);
      if (!row) return;
      row->SetName("quest_" + TwoDigits(size_t(i)));
      created = true;
    }
    quest->GotoQuestActions = quest->Completed ? nullptr : ActionsOf(quest->Order);
    if (auto* item = row->GetComponent<UI_HorizontalQuestItem>()) item->UpdateQuest(quest);
  }
  if (created) RepositionGrid(0.01f);
  if (n == 0 || !cmp_lastDailyQuest) return;
  const auto& last = quests.back();
  int32_t claimed = 0;
  for (const auto& quest : quests) claimed += quest->Claimed == 1 ? 1 : 0;
  // The last quest's progress is worked out here from the claims: with 5 quests and 3 claimed it
  // shows 3 of 4.
  last->Progress = claimed;
  last->ProgressNeeded = n - 1;
  cmp_lastDailyQuest->UpdateQuest(last, _currentPath->GetTimeLeft());
}

// ---- InitTasksMenu

void InitTasksMenu::UpdateUI() {
  if (!_currentPath) return;
  const auto& quests = _currentPath->Quests;
  const int32_t n = int32_t(quests.size());
  // Set back at each refresh, then left at the highest completed index, gaps included: with quests
  // 0 and 2 complete it ends at 2, and the bar gets 3 as its value. A quest with a negative
  // Claimed does not count.
  indexOfLastCompleted = -1;
  for (int32_t i = 0; i < n; ++i)
    if (quests[size_t(i)]->Completed && quests[size_t(i)]->Claimed >= 0) indexOfLastCompleted = i;
  // Runs after the search, since BindCells marks the cell whose order is one past that index.
  BindCells();
  UpdateProgressBar(indexOfLastCompleted + 1, n);
}

void InitTasksMenu::BindCells() {
  if (!g_TasksGrid) return;
  engine::Transform& grid = g_TasksGrid->transform();
  const auto& quests = _currentPath->Quests;
  const int32_t n = int32_t(quests.size());
  const int32_t extra = tQuestsEndItem ? 1 : 0;
  bool changed = false;
  if (grid.childCount() - extra != n) {
    for (int32_t i = grid.childCount() - 1; i >= 0; --i) {
      engine::GameObject& child = grid.GetChild(i)->gameObject();
      if (&child == tQuestsEndItem.get()) continue;
      child.transform().SetParent(nullptr);
      engine::Object::Destroy(&child);
    }
    changed = true;
    for (int32_t i = 0; i < n && pfbQuestItem; ++i)
      if (auto* cell = engine::Instantiate(pfbQuestItem, &grid))
        cell->SetName("quest_" + TwoDigits(size_t(i)));
    if (tQuestsEndItem) tQuestsEndItem->transform().SetAsLastSibling();
  }
  // Counts quest cells apart from children, so the end item can be passed over without shifting
  // the quests.
  int32_t cell = 0;
  for (int32_t i = 0; i < grid.childCount() && cell < n; ++i) {
    engine::GameObject& child = grid.GetChild(i)->gameObject();
    if (&child == tQuestsEndItem.get()) continue;
    const auto& quest = quests[size_t(cell)];
    quest->GotoQuestActions = quest->Completed ? nullptr : ActionsOf(quest->Order);
    if (auto* item = child.GetComponent<UI_VerticalQuestItem>())
      item->UpdateQuest(quest, quest->Order == indexOfLastCompleted + 1);
    ++cell;
  }
  if (changed) RepositionGrid(0.5f);
}

void InitTasksMenu::UpdateProgressBar(int32_t value, int32_t maxValue) {
  if (!pb_QuestsProgress) return;
  // The width follows the quest count: 10 quests at 100 units each make 1000. The fill is value
  // over maxValue, or 0 for an empty path, which avoids a division by zero.
  if (auto* bar = pb_QuestsProgress->gameObject().GetComponent<ui::Widget>())
    bar->width = maxValue * progBarUnitLength;
  if (pb_QuestsProgress->foreground)
    pb_QuestsProgress->foreground->width = maxValue * progBarUnitLength;
  pb_QuestsProgress->SetValue(maxValue > 0 ? float(value) / float(maxValue) : 0.0f);
}

// ---- PremiumPassQuestsMenu

void PremiumPassQuestsMenu::Awake() {
  // Runs before the early return, since the base subscribes the tab to path changes, which a menu
  // without the button needs too.
  InitTasksMenu::Awake();
  if (!buyPremium) return;
  engine::Ref<PremiumPassQuestsMenu> self(this);
  buyPremium->onClick->Add(
      this,
      [self] {
        if (self) self->OnClickBuyPremium();
      },
      "OnClickBuyPremium");
}

float PremiumPassQuestsMenu::CurrentFraction() const {
  if (!_currentPath || _currentPath->Quests.empty()) return 0;
  const auto& quests = _currentPath->Quests;
  // ProgressNeeded is treated as a running total along the track. With needs of 10, 20 and 35 and
  // index 1 last completed, c is 2 and p is 20; a Progress of 26 gives 6 / 15 = 0.4. The cap keeps
  // c on the last quest when all are complete.
  const size_t c = std::min(size_t(indexOfLastCompleted + 1), quests.size() - 1);
  const int32_t p = c == 0 ? 0 : quests[c - 1]->ProgressNeeded;
  const int32_t span = quests[c]->ProgressNeeded - p;
  if (span <= 0) return 0;
  return std::clamp(float(quests[c]->Progress - p) / float(span), 0.0f, 1.0f);
}

void PremiumPassQuestsMenu::UpdateUI() {
  // Has to come first: it sets indexOfLastCompleted and draws the main bar through the override of
  // UpdateProgressBar.
  InitTasksMenu::UpdateUI();
  if (!_currentPath) return;
  const bool owned = UI_VerticalPremiumQuestItem::OwnsPremiumPass();
  if (b_purchaseTicket) b_purchaseTicket->gameObject().SetActive(!owned);
  if (goPremium) goPremium->SetActive(owned);
  const auto& quests = _currentPath->Quests;
  const int32_t n = int32_t(quests.size());
  // Also true for an empty path, as -1 >= -1, which hides the next-quest panel.
  const bool allDone = indexOfLastCompleted >= n - 1;
  if (NextQuestData) NextQuestData->SetActive(!allDone);
  if (allDone || n == 0) return;
  const int32_t c = std::min(indexOfLastCompleted + 1, n - 1);
  // The shown number counts from one: with index 1 last completed, the next quest is number 3.
  if (l_nextQuestIndex)
    l_nextQuestIndex->SetText(std::to_string(std::min(indexOfLastCompleted + 2, n)));
  if (l_progressTillNextQuest)
    l_progressTillNextQuest->SetText(std::to_string(quests[size_t(c)]->Progress) + "/" +
                                     std::to_string(quests[size_t(c)]->ProgressNeeded));
  if (progressTillNextQuest) progressTillNextQuest->SetValue(CurrentFraction());
}

void PremiumPassQuestsMenu::UpdateProgressBar(int32_t value, int32_t maxValue) {
  // The base sets the widths and a whole-quest value, which is then refined with the current
  // quest's fraction: 2 of 10 with 0.4 gives 0.24.
  InitTasksMenu::UpdateProgressBar(value, maxValue);
  if (!pb_QuestsProgress || maxValue <= 0) return;
  pb_QuestsProgress->SetValue(
      value >= maxValue ? 1.0f : (CurrentFraction() + float(value)) / float(maxValue));
}

void PremiumPassQuestsMenu::OnClickBuyPremium() {
  // The pass itself is sold in the store; a user who owns it is told so.
  if (!UI_VerticalPremiumQuestItem::OwnsPremiumPass()) return;
  if (auto* popups = PopupsManager::Instance())
    popups->ShowError(Error(ErrorType::VantrelError, kPassOwned));
}

// ---- QuestsMenu

void QuestsMenu::Awake() {
  dictQPathMenuItems = {};
  for (auto& item : QPathMenuDataItems) {
    // The map keeps pointers into the vector, so QPathMenuDataItems must not grow or be reordered
    // after this. For a repeated path name, the later item wins here.
    dictQPathMenuItems.insert_or_assign(item.pathName, &item);
    if (!item.tog_QuestTab) continue;
    // The object's name carries the path name to OnTabClicked.
    item.tog_QuestTab->gameObject().SetName(item.pathName);
    engine::Ref<QuestsMenu> self(this);
    engine::Ref<ui::Toggle> toggle = item.tog_QuestTab;
    item.tog_QuestTab->onChange->Add(
        this,
        [self, toggle] {
          if (self && toggle) self->OnTabClicked(toggle.get());
        },
        "OnTabClicked");
  }
  if (auto* manager = QuestsManager::Instance()) {
    manager->OnQuestClaimed.AddListener(this, &QuestsMenu::UpdateBadges, "UpdateBadges");
    engine::Ref<QuestsMenu> self(this);
    manager->QuestPathUpdated.AddListener(
        this,
        [self](const std::string&) {
          if (self) self->UpdateBadges();
        },
        "UpdateBadgesOnPath");
    manager->PlayerQuestsUpdated.AddListener(
        this,
        [self](const QuestPathsMap&) {
          if (self) self->UpdateBadges();
        },
        "UpdateBadgesOnLoad");
  }
  Menu::Awake();
  UpdateBadges();
}

void QuestsMenu::OnDestroy() {
  if (auto* manager = QuestsManager::Instance()) {
    manager->OnQuestClaimed.RemoveListenersOf(this);
    manager->QuestPathUpdated.RemoveListenersOf(this);
    manager->PlayerQuestsUpdated.RemoveListenersOf(this);
  }
}

void QuestsMenu::Open() {
  Menu::Open();
  auto it = dictQPathMenuItems.find(_defaultOpeningPath);
  if (it != dictQPathMenuItems.end() && it->second->tog_QuestTab)
    it->second->tog_QuestTab->Set(true, false);
  // Opened here directly, without relying on the toggle's event; a tab already open merely loads
  // what changed.
  OpenTargetTab(_defaultOpeningPath);
  UpdateBadges();
}

void QuestsMenu::OnTabClicked(ui::Toggle* toggle) {
  // Turning one tab on may turn another off; the off event is ignored, since OpenTargetTab closes
  // the other tabs itself.
  if (toggle->isOn()) OpenTargetTab(toggle->gameObject().name());
}

void QuestsMenu::OpenTargetTab(const std::string& pathName) {
  for (auto& item : QPathMenuDataItems) {
    if (!item.cmp_QuestTabMenu) continue;
    if (item.pathName == pathName)
      item.cmp_QuestTabMenu->Open();
    else if (item.cmp_QuestTabMenu->IsOpen)
      item.cmp_QuestTabMenu->Close();
  }
}

void QuestsMenu::UpdateBadges() {
  auto* manager = QuestsManager::Instance();
  int32_t total = 0;
  for (auto& item : QPathMenuDataItems) {
    const int32_t n = manager ? manager->CountPathClaimableItems(item.pathName) : 0;
    total += n;
    // The tab marks wait for the screen to be open, while the total below is refreshed at every
    // call. Claimable counts of 2 and 1 make a total of 3.
    if (IsOpen && item.tabNotifMark) item.tabNotifMark->ToggleInvisibility(n);
  }
  if (newQuestsNotifNumber) newQuestsNotifNumber->ToggleInvisibility(total);
}
