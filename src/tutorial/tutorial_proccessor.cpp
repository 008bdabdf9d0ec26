/*
 * Steps the tutorial scene through one lesson, from the manager's hand-over to its return. Awake
 * connects the three events before Start asks the manager for the lesson, so a handler that fires
 * during step 1 already finds its listener. The step counter and the ended flag are the shared
 * state, and CallNextStep does nothing without a valid lesson or once it has ended.
 */
#include "tutorial/tutorial_proccessor.h"

#include "engine/log.h"
#include "tutorial/tut_scenario.h"
#include "tutorial/tutorial_manager.h"
#include "ui/widget.h"

void TutorialProccessor::Awake() {
  SceneSingleton<TutorialProccessor>::Awake();
  OnTutorialNextReady.AddListener(this, &TutorialProccessor::CallNextStep, "CallNextStep");
  OnTutorialJumpToStep.AddListener(this, &TutorialProccessor::JumpToStep, "JumpToStep");
  OnTrainingEnded.AddListener(this, &TutorialProccessor::EndTraning, "EndTraning");
}

void TutorialProccessor::Start() {
  if (auto* manager = TutorialManager::Instance()) {
    manager->OnTutorialSceneLoaded.Invoke();
    manager->InitTutorialContent();
  }
}

Tut_Scenario* TutorialProccessor::CurrentLesson() const {
  if (currentSelectedTut < 0 || currentSelectedTut >= int32_t(TutParts.size())) return nullptr;
  return TutParts[size_t(currentSelectedTut)].get();
}

void TutorialProccessor::StartTutorial(int32_t tutorialNumber) {
  if (tutorialNumber < 0 || tutorialNumber >= int32_t(TutParts.size()) ||
      !TutParts[size_t(tutorialNumber)]) {
    engine::Debug::LogError("The tutorial scene has no lesson " + std::to_string(tutorialNumber));
    return;
  }
  currentSelectedTut = tutorialNumber;
  _currentStep = 0;
  _ended = false;
  for (size_t i = 0; i < TutParts.size(); ++i)
    if (Tut_Scenario* lesson = TutParts[i].get()) {
      lesson->gameObject().SetActive(int32_t(i) == tutorialNumber);
      if (auto* panel = lesson->gameObject().GetComponent<ui::Panel>())
        panel->alpha = int32_t(i) == tutorialNumber ? 1.0f : 0.0f;
    }
  CallNextStep();
}

void TutorialProccessor::CallNextStep() {
  Tut_Scenario* lesson = CurrentLesson();
  if (!lesson || _ended) return;
  if (lesson->proccessingStep) {
    engine::Debug::Log("Last tut step is still under proccessing");
    return;
  }
  // Counted only after the checks above, so a refused request leaves the number unchanged.
  ++_currentStep;
  lesson->RunStep(_currentStep);
}

void TutorialProccessor::JumpToStep(int32_t stepIndex) {
  // CallNextStep adds one before it runs: a jump to step 5 stores 4, and the next request runs 5.
  _currentStep = stepIndex - 1;
}

void TutorialProccessor::EndTraning() {
  if (_ended) return;
  // Set before the manager is told, so a repeated end event completes the lesson once.
  _ended = true;
  if (auto* manager = TutorialManager::Instance()) manager->CompleteTutorial();
}
