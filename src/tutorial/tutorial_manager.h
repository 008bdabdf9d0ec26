#pragma once

#include <cstdint>
#include <string_view>

#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

// Takes a lesson from the menus to the tutorial scene and back, and completes it: a lesson
// completed for the first time is reported to the back end once, and its reward shown and
// granted; a report that was sent and not yet confirmed is kept in the preferences
// ("pendingClaimTut") and sent again at the next start. It holds the tutorial and
// onboarding events and the welcome game's bookkeeping.
class TutorialManager : public Singleton<TutorialManager> {
 public:
  static constexpr std::string_view PPKEY_PENDING_TUT_CLAIM = "pendingClaimTut";
  static constexpr std::string_view PPKEY_PLAYED_WELCOME_GAME = "playedWelcomeGame";
  static constexpr std::string_view kTutorialScene = "TutorialScene";
  static constexpr std::string_view kMenuScene = "MenuScene";
  static constexpr std::string_view kVsTitle = "VS_TITLE_tutorial";
  static constexpr std::string_view kCompleteScript = "root/events/user/user_completeTutorial";
  static constexpr float kSceneLoadDelay = 3.0f;
  static constexpr float kBackToMenuDelay = 2.0f;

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

  void Start() override;
  void OnDestroy() override;

  // Starts a lesson: the versus screen with the tutorial room, OnTutorialStarted at once,
  // the tutorial scene 3 s later.
  void LoadTutorial(int32_t tutorialNumber, bool isWelcomeLoad);
  // Loads the tutorial scene (logged when the app has none).
  void ResumeLoadingTutScene();
  // Hands the selected lesson to the tutorial scene's processor, when there is one.
  void InitTutorialContent();
  void HandleTutStep(int32_t stepNum) {
    OnTutorialStepMade.Invoke(currentSelectedTutorial, stepNum);
  }
  // The lesson has ended: the menu scene loads after the loading screen's 2 s.
  void CompleteTutorial();
  // The user left the lesson before its end: back to the menu scene, nothing completed.
  void LeaveTutorial();
  // Completion processing in the menu scene (see the class comment).
  void ProcessTrainingTutComplete();
  // The completion request; `del` gets the reward, or the error.
  static void Req_TutorialComplete(int32_t tutorialIndex,
                                   CustomDelegates::RewardsErrorDelegate del);
  // "pendingClaimTut" = -1 when claimed, else the selected lesson.
  void SaveLastProgressInTuts(bool claimed);
  // A claim left pending by an earlier run is processed again.
  void CheckForNonClaimed();
  // Log-out: no pending claim is kept.
  void ResetTutTempData();
  // Opens the single-play menu.
  void OpenTutorialMenu();
  // The onboarding screen that follows a first completion.
  void DisplayNextTutorialDialogue();

  // The welcome game was never played here.
  static bool IsFirstTimeVizudoGame();
  // Stores that the welcome game counts as played.
  static void SaveWelcomeGameProgress();
  // The welcome game is created 1 s later (DelayedVizudoGameCreate).
  void Req_CreateVizudoGame();
  // Asks the challenge manager for the welcome game; once answered, Req_CreateVizudoGame
  // no longer listens to the challenge manager's OnVizudoGameReadyToBeCreated.
  void DelayedVizudoGameCreate();
  // The next reload of the user's data makes the welcome game wait for the challenge
  // manager's OnVizudoGameReadyToBeCreated.
  void PrepareMainMenuTutorial();
  void AddCreateVizudoGameListener();
  static constexpr float kVizudoGameCreateDelay = 1.0f;

 private:
  void OnCompletionAnswer(int32_t lesson, const CustomDelegates::ErrorResult& error,
                          const RewardsList& rewards);
  bool _requestInFlight = false;
  // Set by PrepareMainMenuTutorial, taken once by AddCreateVizudoGameListener.
  bool _hitNoFlag = false;
  // The welcome game's creation was asked for and not yet answered.
  bool _vizudoGameRequested = false;
  // The reward of a first completion is shown and not yet confirmed.
  bool _awaitingConfirm = false;
};
