#pragma once

#include <cstdint>
#include <vector>

#include "engine/event.h"
#include "engine/game_object.h"
#include "foundation/singleton.h"

class Tut_Scenario;

// Runs the lesson chosen for the tutorial scene step by step: the next buttons, the
// right-card resume and the lessons' handlers ask for the next step; a lesson may name the
// step that comes next; after the last step the lesson is handed back to the manager.
class TutorialProccessor : public SceneSingleton<TutorialProccessor> {
 public:
  engine::Event<> OnTutorialNextReady;
  engine::Event<int32_t> OnTutorialJumpToStep;
  engine::Event<> OnTrainingEnded;
  // The four lesson scripts; index = lesson number 0 to 3.
  std::vector<engine::Ref<Tut_Scenario>> TutParts;
  int32_t currentSelectedTut = -1;

  void Awake() override;
  void Start() override;

  // Called by the tutorial manager once the scene has loaded: runs step 1 of the lesson.
  void StartTutorial(int32_t tutorialNumber);
  // Runs the step after the last one run. A request while a step is still running is
  // refused and not counted, so a hurried second tap never skips a step.
  void CallNextStep();
  // The next CallNextStep runs step `stepIndex`.
  void JumpToStep(int32_t stepIndex);
  // The lesson is over: the manager completes it.
  void EndTraning();

  int32_t CurrentStep() const { return _currentStep; }
  // The lesson has passed its last step.
  bool Ended() const { return _ended; }
  Tut_Scenario* CurrentLesson() const;

 private:
  int32_t _currentStep = 0;
  bool _ended = false;
};
