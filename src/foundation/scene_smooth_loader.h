#pragma once

#include <memory>

#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "foundation/singleton.h"

namespace ui {
class ProgressBar;
}

// Loads the loading scene and then the menu scene during start-up behind a bar that moves
// at a bounded speed, and activates each scene only once the bar has arrived: the loading
// scene at half the bar, the menu scene at its end.
class SceneSmoothLoader : public Singleton<SceneSmoothLoader> {
 public:
  // Every load here replaces the current scene with this priority.
  static constexpr int kLoadPriority = 100;

  engine::Ref<ui::ProgressBar> progressBar;
  float progressAnimationMultiplier = 0.25f;  // bar units per second
  float currentValue = 0;
  float targetValue = 0;
  bool isLoading = false;
  float percentageFactor = 1;
  std::shared_ptr<engine::AsyncOperation> loadOperation;

  void LoadLoadingScene();
  // Returns at once; the loader removes itself 5 s after the menu scene has loaded.
  void LoadMenuScene();
  void ActivateScene();
  void Update() override;

 private:
  void StartLoad(const char* scene);
  engine::Routine FollowMenuLoad();
};
