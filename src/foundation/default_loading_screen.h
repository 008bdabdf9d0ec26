#pragma once

#include <string>

#include "engine/event.h"
#include "foundation/singleton.h"

namespace ui {
class Label;
}

// A fading overlay with a tip that covers a scene change until the destination scene is
// active. One load at a time: a Display while one is in progress is ignored.
class DefaultLoadingScreen : public Singleton<DefaultLoadingScreen> {
 public:
  engine::Ref<ui::Label> l_tips;
  bool IsOpened = false;
  std::string _distinationScene;
  bool loadingSceneLocked = false;

  // Without `onSceneReadyToLoad` the load starts `delay` s later; with it, when the
  // caller raises it.
  void Display(const std::string& distinationScene, float delay,
               engine::Event<>* onSceneReadyToLoad = nullptr);
  void DisplayWithoutLoading();
  void LoadSceneAfterDelay();
  void Close();
  void ResumeClosing();
  void Update() override;

 private:
  void FadeIn();
};
