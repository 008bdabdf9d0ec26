#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/menu.h"

namespace ui {
class Button;
class Grid;
class ProgressBar;
class Sprite;
}  // namespace ui

// One lesson entry's data.
struct Training {
  int32_t Index = 0;
  bool Locked = false;
  bool Completed = false;
  std::string RewardID;
};

// A lesson's entry in the tutorials list.
class UI_TrainingItem : public engine::Component {
 public:
  engine::Ref<ui::Button> b_SelectTutorial;
  engine::Ref<ui::Sprite> s_locked;
  engine::Ref<ui::Sprite> s_completed;
  engine::Ref<engine::GameObject> goProgressCircle;
  engine::Ref<ui::Sprite> s_reward;
  Training _training;

  void Start() override;
  virtual void UpdateData(const Training& t);
  virtual void UpdateUI();
  virtual void SelectTutorial();
};

// The welcome game's entry: it is never locked and opens the welcome menu.
class UI_PrologueItem : public UI_TrainingItem {
 public:
  void UpdateData(const Training& t) override;
  void UpdateUI() override;
  void SelectTutorial() override;
};

// The tutorials list: the four lessons with their lock, completion and reward marks, a
// progress bar and the welcome game.
class TutorialsMenu : public Menu {
 public:
  engine::Ref<ui::Button> b_back;
  engine::Ref<ui::Grid> g_tutorialParts;
  engine::Ref<ui::ProgressBar> pb_tutorialProgress;
  engine::Ref<UI_PrologueItem> cmp_prologueItem;

  void Start() override;
  void OnDestroy() override;
  void Open() override;
  void OnPlayerDataRetreived();
  void LoadTrainingTutorialParts();
  // The first child of the grid's item at that index (its button leads to the lesson).
  engine::GameObject* GetTutGridItem(int32_t tutIndex) const;
  engine::GameObject* GetHomeButton() const;
  // (L + 1 + (L > 2)) / 5 for the last completed lesson L.
  static float ProgressOf(int32_t lastCompleted);
};

// The entry to playing without other people: the tutorials, the training settings and a
// training game against computer players.
class SinglePlayMenu : public Menu {
 public:
  engine::Ref<ui::Button> b_backToHome;
  engine::Ref<ui::Button> b_tutorial;
  engine::Ref<ui::Button> b_trainingSettings;
  engine::Ref<ui::Button> b_training;

  void Start() override;
  void Open() override { Menu::Open(); }
  void OnClickOpenTutorial();
  void OnClickTrainingSettings();
  void OnClickOpenTraining();
};
