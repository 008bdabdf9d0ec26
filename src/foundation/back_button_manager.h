#pragma once

#include <functional>
#include <vector>

#include "foundation/singleton.h"

// The device's back key in one scene: each press runs the scene's actions in order. A
// press counts once, in the frame the key goes down, however long it is held, so a long
// press cannot ask the exit question and answer it too.
class BackButtonManager : public SceneSingleton<BackButtonManager> {
 public:
  // ---- scene settings
  std::vector<std::function<void()>> BackButtonActions;

  void Update() override;

  // Asks "MSG_SURE_TO_EXIT"; a second back press while the question is open quits.
  void QuitApplication();

  bool ExitQuestionAsked() const { return _exitQuestionAsked; }

 private:
  static void Quit();

  bool _exitQuestionAsked = false;
};
