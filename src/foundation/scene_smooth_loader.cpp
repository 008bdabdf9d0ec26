/*
 * Loads scenes in the background and holds each one back until the displayed bar has caught up.
 * StartLoad begins the operation, and Update moves the bar towards the scaled progress every frame
 * and releases the scene on arrival. For the menu scene a coroutine also waits for the load and
 * then removes this loader.
 */
#include "foundation/scene_smooth_loader.h"

#include <cmath>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/time.h"
#include "ui/controls.h"

void SceneSmoothLoader::StartLoad(const char* scene) {
  isLoading = true;
  loadOperation = engine::SceneManager::LoadSceneAsync(scene);
  if (!loadOperation) {
    engine::Debug::LogError(std::string("SceneSmoothLoader: cannot load ") + scene);
    isLoading = false;
    return;
  }
  loadOperation->priority = kLoadPriority;
  loadOperation->allowSceneActivation = false;
}

void SceneSmoothLoader::LoadLoadingScene() {
  currentValue = 0;
  targetValue = 0;
  if (progressBar) progressBar->SetValue(0);
  StartLoad("LoadingScene");
  // At the full 0.9 progress the target is 0.9 * 0.5 / 0.9 = 0.5; LoadMenuScene keeps
  // currentValue, so the bar goes on from there.
  percentageFactor = 0.5f;
}

void SceneSmoothLoader::LoadMenuScene() {
  StartLoad("MenuScene");
  percentageFactor = 1;
  StartCoroutine(FollowMenuLoad(), "FollowMenuLoad");
}

engine::Routine SceneSmoothLoader::FollowMenuLoad() {
  auto op = loadOperation;
  while (op && !op->isDone()) co_await engine::NextFrame();
  co_await engine::WaitForSecondsRealtime(5);
  engine::Object::Destroy(this);
}

void SceneSmoothLoader::ActivateScene() {
  if (loadOperation) loadOperation->allowSceneActivation = true;
}

void SceneSmoothLoader::Update() {
  if (!isLoading || !loadOperation) return;
  // A scene waiting for its activation reports at most 0.9.
  targetValue = loadOperation->progress() * percentageFactor / 0.9f;
  const float step = progressAnimationMultiplier * engine::Time::deltaTime();
  const float distance = targetValue - currentValue;
  // Landing exactly on a target closer than one step avoids overshooting: from 0.248 towards 0.25
  // with a step of 0.005 gives 0.25.
  currentValue =
      std::fabs(distance) <= step ? targetValue : currentValue + (distance > 0 ? step : -step);
  if (progressBar) progressBar->SetValue(currentValue);
  if (currentValue >= percentageFactor ||
      engine::Mathf::Approximately(currentValue, percentageFactor)) {
    ActivateScene();
    isLoading = false;
  }
}
