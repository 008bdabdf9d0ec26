#pragma once

#include <cstdint>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/routine.h"

namespace ui {
class Animator;
class Label;
}  // namespace ui
class UI_GameLogo;
class UI_ProgressBarFillAnimator;

// The first screen: logos, a loading bar that fills in steps, and one line that shows a
// random tip or the state of the content download. It outlives the first scene and ends
// when the sign-in road reaches the menu scene or opens a screen of its own.
class LogoLoadingMenu : public engine::Component {
 public:
  engine::Ref<UI_ProgressBarFillAnimator> logoLoadingBar;
  std::vector<engine::Ref<UI_GameLogo>> _gameLogo;
  engine::Ref<ui::Label> l_tips;
  int32_t tipsTotalCount = 7;  // tips 1 to tipsTotalCount - 1
  engine::Event<> OnCanEndLoading;

  // The screen of the loaded scenes, or null; callers of EndLoading look it up first.
  static LogoLoadingMenu* Find();

  void Start() override;
  void OnGameVersionValidated(bool isValid);
  void DisplayDefaultLoading(bool display);
  void DisplayDownloadingLoading(float currentDownload, float totalDownload, bool text);
  void DisplayInstalling(bool success);
  void EndLoading();
  void EndLogoAnimation();

 private:
  bool _installingSubscribed = false;
};

// The splash characters: they start their challenge animation a moment after start.
class SplashCharactersPlayer : public engine::Component {
 public:
  float timeToChallange = 1;

  void Start() override;
  void PlayChallange();

 private:
  engine::Routine WaitAndChallenge();
  engine::Ref<ui::Animator> _anim;
};
