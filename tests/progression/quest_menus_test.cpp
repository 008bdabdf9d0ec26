/*
 * Checks what the quest screens draw from a QuestPath: the button of a quest, the daily tab and
 * the premium track. Small builders assemble the widgets and a path with a chosen number of
 * claimed quests. Each menu test then puts the path in _currentPath, calls UpdateUI and reads the
 * widgets. UpdateUI also writes to the path, as it sets the progress of the last daily quest, and
 * it is called repeatedly to show that redrawing does not rebuild rows or restart the countdown.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/timer.h"
#include "progression/quests/quest_path.h"
#include "progression/quests/quests_menu.h"
#include "progression/quests/ui_quest_item.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

// The collider gives the simulated tap an area to hit.
ui::Button* AddButton(engine::Transform& parent, const std::string& name) {
  GameObject* g = GameObject::Create(name, &parent);
  g->AddComponent<ui::Sprite>();
  g->AddComponent<ui::BoxCollider>();
  return g->AddComponent<ui::Button>();
}

// Creates the three buttons and the completed mark as children and wires them up, so that
// InitButton can switch between them.
UI_QuestButton* AddQuestButton(engine::Transform& parent) {
  GameObject* g = GameObject::Create("Button", &parent);
  auto* b = g->AddComponent<UI_QuestButton>();
  b->b_Start = AddButton(g->transform(), "Start");
  b->b_Claim = AddButton(g->transform(), "Claim");
  b->b_InProgress = AddButton(g->transform(), "InProgress");
  b->goCompleted = GameObject::Create("Completed", &g->transform());
  return b;
}

// What the button shows: "start", "claim", "progress", "done" or "" for nothing.
std::string Shown(UI_QuestButton& b) {
  // The controls are tried in this order and the first active one gives the answer.
  if (b.b_Start->gameObject().activeSelf()) return "start";
  if (b.b_Claim->gameObject().activeSelf()) return "claim";
  if (b.b_InProgress->gameObject().activeSelf()) return "progress";
  if (b.goCompleted->activeSelf()) return "done";
  return "";
}

// Makes n quests of which the first ones, as many as claimed says, are both completed and claimed.
// The targets grow by needStep: with a step of 100 the quests need 100, 200, 300 and so on.
std::shared_ptr<QuestPath> PathOf(int n, int claimed, int needStep = 1) {
  auto path = std::make_shared<QuestPath>("path_00", -1);
  for (int i = 0; i < n; ++i)
    path->AddQuest(0, needStep * (i + 1), i < claimed, i < claimed ? 1 : 0, -1, i,
                   "q" + std::to_string(i), {}, {}, "t" + std::to_string(i));
  return path;
}

using QuestMenusTest = testing_support::EngineTest;

TEST_F(QuestMenusTest, TheQuestButtonShowsTheOneControlThatFits) {
  auto* button = AddQuestButton(GameObject::Create("Item")->transform());
  auto actions = ui::MakeCallbacks();
  int ran = 0;
  actions->Add([&] { ++ran; }, "go");
  // A claim count of 1 gives "done" whether or not the quest is completed. Otherwise a completed
  // quest offers the claim at 0 and shows nothing at -1, and an unfinished one offers the start
  // only if there are actions to run.
  struct Case {
    bool completed;
    int claimed;
    bool withActions;
    std::string shown;
  } cases[] = {{false, 0, true, "start"}, {true, 0, true, "claim"},      {true, 1, true, "done"},
               {true, -1, true, ""},      {false, 0, false, "progress"}, {false, 1, false, "done"}};
  for (const Case& c : cases) {
    button->InitButton(c.withActions ? actions : nullptr, c.completed, c.claimed);
    EXPECT_EQ(Shown(*button), c.shown) << c.completed << " " << c.claimed << " " << c.withActions;
  }
  // The shown button runs the actions given last, once per click.
  button->InitButton(actions, false, 0);
  // Setting the same actions twice must replace them and not add to them, or the single tap below
  // would run them twice.
  button->InitButton(actions, false, 0);
  ui::Tap(button->b_Start.get());
  Frames(2);
  EXPECT_EQ(ran, 1);
}

TEST_F(QuestMenusTest, TheDailyTabShowsARowPerQuestAndTheLastOneCountsTheClaims) {
  GameObject* g = GameObject::Create("Daily");
  auto* menu = g->AddComponent<DailyQuestsMenu>();
  menu->g_TasksGrid = GameObject::Create("Grid", &g->transform())->AddComponent<ui::Grid>();
  // A stand-alone row template: a name and a function that fits out each new row with its item and
  // button.
  menu->pfbQuestItem = {"row", [](GameObject& row) {
                          auto* item = row.AddComponent<UI_HorizontalQuestItem>();
                          item->cmp_QuestButton = AddQuestButton(row.transform());
                        }};
  GameObject* last = GameObject::Create("Last", &g->transform());
  menu->cmp_lastDailyQuest = last->AddComponent<UI_LastHorizontalQuestItem>();
  menu->cmp_lastDailyQuest->cmp_QuestButton = AddQuestButton(last->transform());
  menu->cmp_lastDailyQuest->goComeBackTomorrow = GameObject::Create("Tomorrow", &last->transform());
  Frames(1);
  menu->_currentPath = PathOf(6, 2);
  menu->UpdateUI();
  // Six quests give five rows, because the last one is drawn by its own item outside the grid.
  EXPECT_EQ(menu->g_TasksGrid->transform().childCount(), 5);
  auto last5 = menu->_currentPath->Quests.back();
  // The last quest is measured in claims of the others: 2 claimed out of 5. This replaces the
  // target of 6 that PathOf gave it.
  EXPECT_EQ(last5->Progress, 2);
  EXPECT_EQ(last5->ProgressNeeded, 5);
  EXPECT_FALSE(menu->cmp_lastDailyQuest->goComeBackTomorrow->activeSelf());
  // Rows are kept while their count stays.
  GameObject* first = &menu->g_TasksGrid->transform().GetChild(0)->gameObject();
  menu->UpdateUI();
  EXPECT_EQ(&menu->g_TasksGrid->transform().GetChild(0)->gameObject(), first);

  // The last quest's countdown shows the path's time left whenever the tab redraws, not
  // the time the path was loaded with.
  auto* timer = GameObject::Create("Timer", &last->transform())->AddComponent<Timer>();
  menu->cmp_lastDailyQuest->cmp_timer = timer;
  menu->_currentPath->StartResetTimer(100);
  menu->UpdateUI();
  EXPECT_EQ(timer->CurrentSpanValue().TotalSeconds(), 99);  // the first step shows at once
  Advance(30);
  EXPECT_EQ(timer->CurrentSpanValue().TotalSeconds(), 69);
  menu->UpdateUI();
  // A redraw takes the time left from the path, so the countdown goes on from 69 and does not jump
  // back to 100.
  EXPECT_EQ(timer->CurrentSpanValue().TotalSeconds(), 69);
  // Altogether 105 s have passed on a timer of 100, so the time left stops at zero, and the redraw
  // that follows ends the countdown.
  Advance(75);
  EXPECT_EQ(menu->_currentPath->GetTimeLeft().TotalSeconds(), 0);
  menu->UpdateUI();
  EXPECT_FALSE(timer->IsCountingDown());
}

TEST_F(QuestMenusTest, ThePremiumTrackAdvancesByQuestsAndTheCurrentOnesFraction) {
  GameObject* g = GameObject::Create("Pass");
  auto* menu = g->AddComponent<PremiumPassQuestsMenu>();
  GameObject* bar = GameObject::Create("Bar", &g->transform());
  bar->AddComponent<ui::Sprite>();
  menu->pb_QuestsProgress = bar->AddComponent<ui::ProgressBar>();
  menu->l_nextQuestIndex = GameObject::Create("Index", &g->transform())->AddComponent<ui::Label>();
  menu->NextQuestData = GameObject::Create("Next", &g->transform());
  Frames(1);
  auto path = PathOf(10, 0, 100);
  // Four completed quests, at positions 0 to 3, count as whole steps of the bar.
  for (int i = 0; i < 4; ++i) {
    path->Quests[size_t(i)]->Completed = true;
    path->Quests[size_t(i)]->Progress = 150;
  }
  path->Quests[4]->ProgressNeeded = 200;
  path->Quests[4]->Progress = 150;
  // The target of the last completed quest is where the current quest's stretch begins, so it is
  // set back from 400 to 100, below the next target of 200.
  path->Quests[3]->ProgressNeeded = 100;
  menu->_currentPath = path;
  menu->UpdateUI();
  EXPECT_EQ(menu->indexOfLastCompleted, 3);
  // The current quest is halfway from 100 to 200, (150 - 100) / (200 - 100) = 0.5, so the bar
  // stands at (4 + 0.5) / 10 = 0.45. Measuring it from zero, 150 / 200, would give 0.475.
  EXPECT_NEAR(menu->pb_QuestsProgress->value(), 0.45f, 1e-5);
  // The label counts from one, so the quest at position 4 is shown as 5.
  EXPECT_EQ(menu->l_nextQuestIndex->text, "5");
  EXPECT_TRUE(menu->NextQuestData->activeSelf());
}

}  // namespace
