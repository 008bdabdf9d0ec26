/*
 * Plays one tutorial lesson through the screen, with at most one action per frame. Frame follows
 * the lesson and its step through TutorialProccessor, prints what the dialogue boxes show, then
 * waits until taps and cards have settled before it acts. It tries the choices or cards in turn
 * and remembers the tried ones per step; a new step number is its sign that one was accepted.
 * Success is judged by the steps the manager reported, so the listener must be in place before the
 * last one.
 */
#include "app/autoplay/lesson_driver.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/screen.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "tutorial/tut_elements.h"
#include "tutorial/tut_scenario.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_proccessor.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace app::autoplay {

namespace {

// Game seconds between two taps, so that each one's effects are on screen first.
constexpr float kBetweenTaps = 0.35f;

std::string DialogueText(const Tut_Scenario& lesson) {
  std::string text;
  for (const char* box : {"short", "long", "third"}) {
    auto* dialogue = dynamic_cast<TutDialogue*>(lesson.Element(box));
    if (!dialogue || !dialogue->IsShown() || !screen::Shown(&dialogue->gameObject())) continue;
    const std::string shown = screen::TextOf(dialogue->l_dialogueContent.get());
    if (!shown.empty()) text += (text.empty() ? "" : " / ") + shown;
  }
  return text;
}

}  // namespace

void LessonDriver::Print(const std::string& line) {
  if (_out) *_out << line << std::endl;
}

std::string LessonDriver::Tap(engine::GameObject* object, const std::string& what) {
  ui::Tap(object);
  ++_taps;
  // Game time, so a faster frame clock shortens the pause in real seconds too.
  _waitUntil = engine::Time::time() + kBetweenTaps;
  return what;
}

bool LessonDriver::Frame() {
  if (_ended) return true;
  if (!_listening)
    if (auto* manager = TutorialManager::Instance()) {
      _listening = true;
      manager->OnTutorialStepMade.AddListener(
          [this](int32_t, int32_t step) { _reported = std::max(_reported, step); }, "LessonDriver");
    }
  TutorialProccessor* processor = TutorialProccessor::Instance();
  Tut_Scenario* lesson = processor ? processor->CurrentLesson() : nullptr;
  // Kept after the lesson is gone: no lesson with a total above 0 means it has ended, while no
  // lesson and a total of 0 means it has not been seen yet.
  if (lesson) _total = lesson->totalStepsNumber;
  // The lesson hands itself back to the manager, which may load the menu scene at once.
  const bool gone = !lesson && _total > 0;
  if (gone || (processor && processor->Ended())) {
    _ended = true;
    // Done means that a step number past the total was reported: with 12 steps, 13 must have come.
    _completed = _total > 0 && _reported > _total;
    Print("lesson " + std::to_string(_lesson) + (_completed ? ": done after " : ": ended after ") +
          std::to_string(_lastStep) + " steps, " + std::to_string(_taps) + " taps (" +
          std::to_string(_refused) + " refused)");
    return true;
  }
  if (!lesson) return false;
  const int32_t step = processor->CurrentStep();
  if (step != _lastStep) {
    _lastStep = step;
    _tried.clear();
    _lastText.clear();
  }
  const std::string text = DialogueText(*lesson);
  if (!text.empty() && text != _lastText) {
    _lastText = text;
    Print("step " + std::to_string(step) + ": " + text);
  }
  // Tested after the dialogue is read, so text that changes during a pause is still printed.
  if (ui::InputPending() || _table.Settling() || engine::Time::time() < _waitUntil) return false;

  // What the overlay offers: the choices of the step, a pointer's target, the next button.
  std::vector<screen::ScreenButton> choices, targets, next;
  for (const screen::ScreenButton& button : screen::TappableButtons()) {
    if (!screen::IsUnder(button.object, &lesson->gameObject())) continue;
    if (button.name == "NextButton")
      next.push_back(button);
    else if (button.name == "Target")
      targets.push_back(button);
    else if (button.name != "b_close")
      choices.push_back(button);
  }
  auto tryOnce = [&](const std::string& key) {
    const std::string full = std::to_string(step) + ":" + key;
    if (_tried.count(full)) return false;
    // A second try in the same step means the first did not move it on: choices A and B tapped in
    // turn count one refusal.
    if (!_tried.empty()) ++_refused;
    _tried.insert(full);
    return true;
  };
  // A choice was taken and the lesson shows its next button: go on.
  if (!next.empty() && !_tried.empty()) {
    Tap(next.front().object, "next");
    return false;
  }
  for (const auto& choice : choices)
    if (tryOnce(choice.name)) {
      Print("  tap " + choice.label);
      Tap(choice.object, choice.label);
      return false;
    }
  if (!targets.empty()) {
    Print("  tap " + targets.front().label);
    Tap(targets.front().object, targets.front().label);
    return false;
  }
  if (!next.empty()) {
    Tap(next.front().object, "next");
    return false;
  }
  const std::vector<engine::GameObject*> cards = TableAutoPlayer::PlayableCards();
  for (engine::GameObject* card : cards) {
    const std::string face = TableAutoPlayer::FaceOf(card);
    const std::string full = std::to_string(step) + ":" + face;
    if (_tried.count(full)) continue;
    const std::string done = _table.PlayCard(card);
    // The first tap on a card raises it, so it is marked as tried once PlayCard says it was
    // played; until then the next frames can pick the same card again.
    if (done == "play card") {
      tryOnce(face);
      ++_taps;
      Print("  play " + face);
    }
    _waitUntil = engine::Time::time() + kBetweenTaps;
    return false;
  }
  // Every choice was tried and refused: try them again.
  if (!choices.empty() || !cards.empty()) _tried.clear();
  return false;
}

}  // namespace app::autoplay
