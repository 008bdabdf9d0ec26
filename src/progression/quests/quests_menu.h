#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/ordered_map.h"
#include "engine/scene_manager.h"
#include "foundation/menu.h"
#include "ui/callback_list.h"

class QuestPath;
class UI_NotifNum;
class UI_LastHorizontalQuestItem;
class QuestsManager;
namespace ui {
class Button;
class Grid;
class Label;
class ProgressBar;
class Toggle;
}  // namespace ui

// Where a quest's start button takes the user, by quest order.
struct GoToQuest {
  ui::Callbacks Actions;
};

// A quest path shown in a tab of its own. The tab reloads only after its path changed (or
// at its first opening).
class QuestsTabMenu : public Menu {
 public:
  std::string _currentPathName;
  std::shared_ptr<QuestPath> _currentPath;
  bool _pathChanged = true;
  engine::Ref<engine::GameObject> loadingCircle;  // optional
  engine::Ref<ui::Grid> g_TasksGrid;
  std::vector<GoToQuest> GoToQuestActions;

  void Awake() override;
  void OnDestroy() override;
  void Open() override;
  void LoadQuests();
  // Destroys the grid's children from `from` up to, not including, `to` (-1: all).
  void ClearItemsGrid(int32_t from, int32_t to);
  void RepositionGrid(float delay);
  virtual void UpdateUI() = 0;

 protected:
  ui::Callbacks ActionsOf(int32_t order) const;
};

// The daily tasks: a row per quest and the last quest, done when the others are claimed,
// with the time left.
class DailyQuestsMenu : public QuestsTabMenu {
 public:
  engine::Prefab pfbQuestItem;  // a UI_HorizontalQuestItem row
  engine::Ref<UI_LastHorizontalQuestItem> cmp_lastDailyQuest;

  void UpdateUI() override;
};

// An ordered track of quests under a progress bar, a cell per quest.
class InitTasksMenu : public QuestsTabMenu {
 public:
  engine::Ref<ui::ProgressBar> pb_QuestsProgress;
  int32_t progBarUnitLength = 100;
  engine::Ref<engine::GameObject> tQuestsEndItem;  // optional, kept last in the grid
  engine::Prefab pfbQuestItem;                     // a UI_VerticalQuestItem cell
  int32_t indexOfLastCompleted = -1;

  void UpdateUI() override;
  virtual void UpdateProgressBar(int32_t value, int32_t maxValue);

 protected:
  void BindCells();
};

// The premium-pass track of ten quests: each with a free and a pass reward, the next
// quest's progress, and the pass's purchase button for a user without it.
class PremiumPassQuestsMenu : public InitTasksMenu {
 public:
  engine::Ref<engine::GameObject> NextQuestData;
  engine::Ref<ui::ProgressBar> progressTillNextQuest;
  engine::Ref<ui::Label> l_progressTillNextQuest;
  engine::Ref<ui::Label> l_nextQuestIndex;
  engine::Ref<ui::Button> b_purchaseTicket;
  engine::Ref<engine::GameObject> goPremium;
  engine::Ref<ui::Button> buyPremium;

  void Awake() override;
  void UpdateUI() override;
  void UpdateProgressBar(int32_t value, int32_t maxValue) override;
  void OnClickBuyPremium();

 private:
  // The fraction of the current quest done since the one before it.
  float CurrentFraction() const;
};

// One tab of the quests menu.
struct QPathMenuDataItem {
  std::string pathName;
  engine::Ref<ui::Toggle> tog_QuestTab;
  engine::Ref<QuestsTabMenu> cmp_QuestTabMenu;
  engine::Ref<UI_NotifNum> tabNotifMark;
};

// The quests screen: a tab per path, each with the number of its quests ready to claim.
class QuestsMenu : public Menu {
 public:
  std::vector<QPathMenuDataItem> QPathMenuDataItems;
  OrderedMap<std::string, QPathMenuDataItem*> dictQPathMenuItems;
  std::string _defaultOpeningPath = "path_00";
  engine::Ref<UI_NotifNum> newQuestsNotifNumber;

  void Awake() override;
  void OnDestroy() override;
  void Open() override;
  void OpenTargetTab(const std::string& pathName);
  void UpdateBadges();

 private:
  void OnTabClicked(ui::Toggle* toggle);
};
