#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "foundation/menu.h"
#include "foundation/singleton.h"

namespace ui {
class Button;
class Label;
class Panel;
}  // namespace ui

// The helper character's text at a chosen place, over an optional dimming, with copies of
// menu objects lifted above the dimming so that they stand out.
class HelperDialogueMenu : public Menu {
 public:
  using DialogueButtonClicked = std::function<void()>;
  engine::Ref<ui::Label> l_content;
  engine::Ref<ui::Button> b_fullScreenNext;
  engine::Ref<engine::Transform> tHighlightParent;
  engine::Ref<ui::Panel> p_dialogueText;
  engine::Ref<engine::GameObject> goBlackBg;
  engine::Ref<engine::Transform> tTextContent;
  int32_t _mainPanelDepth = 0;

  void Start() override;
  void InitContent(const std::string& content, engine::Vector3 contentLocation, bool enableBlackBg,
                   bool enableClose, DialogueButtonClicked defaultNextBtnClickDel);
  // Lifts a copy of the object; with a callback, the copy's button (closing the menu first
  // when `includeClosing`) calls it.
  engine::GameObject* ShowAndHighlightObject(engine::GameObject* toBeHighlighted,
                                             bool includeClosing, DialogueButtonClicked del);
  // The copy under tHighlightParent, its panels moved above the menu's; `maxDepth` gets the
  // highest depth.
  engine::GameObject* HighlightObject(engine::GameObject* originalObject, int32_t& maxDepth);
  void HideWhileOpen();
  void ResetAll();
  void DisableFullScreenDummyBtn();
  // The lifted copies now shown.
  std::vector<engine::GameObject*> Highlighted() const;

 private:
  // A lifted object: where it came from and the depths it had. The engine makes no copies
  // of objects, so the object itself is lifted and put back by ResetAll.
  struct Lifted {
    engine::Ref<engine::GameObject> object;
    engine::Ref<engine::Transform> parent;
    int32_t siblingIndex = 0;
    std::vector<std::pair<engine::Ref<ui::Panel>, int32_t>> depths;
    engine::Ref<ui::Button> button;
    uint64_t handler = 0;
  };
  std::vector<Lifted> _lifted;
  uint64_t _nextHandler = 0;
};

// A four-step walkthrough of the main menu through the helper dialogue.
class TutMainMenuScenario : public SceneSingleton<TutMainMenuScenario> {
 public:
  static constexpr int32_t STEPS_NUMBER = 4;
  static constexpr std::string_view STEP_KEY_PREFIX = "TUT_MM_S";
  std::vector<engine::Ref<engine::GameObject>> StepsHighlightObjects;
  engine::Vector3 DefaultDialogueLocation{0, -0.5f, 0};
  engine::Vector3 UpperDialogueLocation{0, 0.5f, 0};
  engine::Ref<HelperDialogueMenu> cmp_DialogueMenu;

  void Start() override;
  void StartTutorial() {
    _running = true;
    RunStep(1);
  }
  void RunStep(int32_t stepNum);
  void EndTutorial() {}
  int32_t StepsRun() const { return _stepsRun; }
  // From StartTutorial until the last step's dialogue is closed.
  bool Running() const { return _running; }

 private:
  engine::Routine Step(int32_t stepNum);
  int32_t _stepsRun = 0;
  bool _running = false;
};
