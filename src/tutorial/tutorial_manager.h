#pragma once

#include <cstdint>
#include <string_view>

#include "engine/event.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

// Takes a lesson from the menus to the tutorial scene and back, and holds the tutorial and
// onboarding events. Starting a lesson and the welcome game's bookkeeping are here; the
// lesson completion and its reward join it with the lessons.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  static constexpr std::string_view PPKEY_PENDING_TUT_CLAIM = "pendingClaimTut";
  static constexpr std::string_view PPKEY_PLAYED_WELCOME_GAME = "playedWelcomeGame";
  static constexpr std::string_view kTutorialScene = "TutorialScene";
  static constexpr std::string_view kVsTitle = "VS_TITLE_tutorial";
  static constexpr float kSceneLoadDelay = 3.0f;

  // The lesson (0 to 3) being played or completed; -1 when none.
  int32_t currentSelectedTutorial = -1;
  // Set by a lesson started from the first-start welcome offer.
  bool isWelcomeLoad = false;

  IntUE OnTutorialStarted;
  TwoIntegersUE OnTutorialStepMade;
  IntUE OnTutorialCompleted;
  IntUE OnTutorialFirstTimeCompleted;
  engine::Event<> OnNewTutorialFinished;
  IntUE OnCardPlayOptionChoosed;
  engine::Event<> OnTutorialSceneLoaded;
  engine::Event<> OnHomeMenuOnboardingStarted;
  engine::Event<> OnHomeMenuOnboardingComplete;
  engine::Event<> OnMenuSceneLoadedAfterTut;

  // Starts a lesson: OnTutorialStarted at once, the tutorial scene 3 s later.
  void LoadTutorial(int32_t tutorialNumber, bool isWelcomeLoad);
  // Loads the tutorial scene (logged when the app has none).
  void ResumeLoadingTutScene();
  void HandleTutStep(int32_t stepNum) {
    OnTutorialStepMade.Invoke(currentSelectedTutorial, stepNum);
  }

  // The welcome game was never played here.
  static bool IsFirstTimeVizudoGame();
  // Stores that the welcome game counts as played.
  static void SaveWelcomeGameProgress();
};
