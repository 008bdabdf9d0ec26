/*
 * Shows a helper text over a dimming and makes scene objects stand out by moving them under a
 * highlight parent and raising their panel depths. What was moved is recorded in _lifted, and
 * ResetAll uses that record to put the objects back. InitContent calls ResetAll first, so an
 * object has to be highlighted after the text is set, not before. The walkthrough runs on top of
 * this as one coroutine per step, and the button callback of a step starts the next.
 */
#include "tutorial/helper_dialogue_menu.h"

#include <algorithm>

#include "engine/engine.h"
#include "foundation/arabic_helper.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

// Plays the panel's alpha tween forwards or backwards when it has one; otherwise the text appears
// or vanishes at once.
void FadeText(ui::Panel* panel, bool in) {
  if (!panel) return;
  if (auto* tween = panel->gameObject().GetComponent<ui::TweenAlpha>())
    tween->Play(in);
  else
    panel->alpha = in ? 1.0f : 0.0f;
}

}  // namespace

void HelperDialogueMenu::Start() {
  // The highlight depths are reckoned from this value, which stays 0 when the menu has no panel of
  // its own.
  if (auto* panel = gameObject().GetComponent<ui::Panel>()) _mainPanelDepth = panel->depth;
}

void HelperDialogueMenu::InitContent(const std::string& content, engine::Vector3 contentLocation,
                                     bool enableBlackBg, bool enableClose,
                                     DialogueButtonClicked defaultNextBtnClickDel) {
  // Objects lifted for the previous text go back to their places before the new one is shown.
  ResetAll();
  FadeText(p_dialogueText.get(), true);
  if (ui::Label* label = l_content.get()) ArabicHelper::AssignKeyToLabel(label, content);
  if (engine::GameObject* bg = goBlackBg.get()) bg->SetActive(enableBlackBg);
  if (engine::Transform* text = tTextContent.get()) text->SetLocalPosition(contentLocation);
  ui::Button* next = b_fullScreenNext.get();
  if (!next) return;
  // The same button serves one text after another, so the earlier callback must go, or a press
  // would run both.
  next->onClick->Clear();
  // The button covers the screen, so it is shown when a press has something to do: close the menu,
  // run the callback, or both.
  const bool shown = enableClose || static_cast<bool>(defaultNextBtnClickDel);
  next->gameObject().SetActive(shown);
  if (!shown) return;
  next->onClick->Add(
      this,
      [this, enableClose, defaultNextBtnClickDel] {
        // Closing comes first, so a menu opened by the callback is not closed again by the same
        // press.
        if (enableClose) Close();
        if (defaultNextBtnClickDel) defaultNextBtnClickDel();
      },
      "Next");
}

// The menu stays open and lifted objects stay raised; the next InitContent puts them back.
void HelperDialogueMenu::HideWhileOpen() {
  FadeText(p_dialogueText.get(), false);
  if (engine::GameObject* bg = goBlackBg.get()) bg->SetActive(false);
}

engine::GameObject* HelperDialogueMenu::HighlightObject(engine::GameObject* original,
                                                        int32_t& maxDepth) {
  // Set before the checks, so the caller gets a usable depth even when nothing is lifted.
  maxDepth = _mainPanelDepth;
  engine::Transform* parent = tHighlightParent.get();
  if (!original || !parent) return nullptr;
  Lifted lifted;
  lifted.object = engine::Ref<engine::GameObject>(original);
  // Parent and sibling index are read before the move, since afterwards they would describe the
  // highlight parent.
  lifted.parent = original->transform().parent();
  lifted.siblingIndex = original->transform().GetSiblingIndex();
  original->transform().SetParent(parent, true);
  int32_t offset = 0;
  bool offsetFound = false;
  for (ui::Panel* panel : original->GetComponentsInChildren<ui::Panel>(true)) {
    // The old depth is noted even for a panel that is left as it is, so that restoring needs no
    // special case.
    lifted.depths.emplace_back(engine::Ref<ui::Panel>(panel), panel->depth);
    if (panel->depth > _mainPanelDepth) {
      maxDepth = std::max(maxDepth, panel->depth);
      continue;
    }
    if (!offsetFound && panel->depth != _mainPanelDepth) {
      // The first panel lower than the menu fixes the shift for the rest, which keeps their
      // spacing. With the menu at 10 and panels at 3 and 5, the offset is 7 and they become 11 and
      // 13; a panel already at 12 is left alone.
      offset = _mainPanelDepth - panel->depth;
      offsetFound = true;
    }
    panel->depth += offset + 1;
    maxDepth = std::max(maxDepth, panel->depth);
  }
  // An object without a panel of its own is drawn in the highlight parent's panel.
  if (lifted.depths.empty()) {
    auto* panel = original->AddComponent<ui::Panel>();
    panel->depth = _mainPanelDepth + 1;
    // The -1 marks a panel added here, which ResetAll destroys instead of giving it a depth back.
    lifted.depths.emplace_back(engine::Ref<ui::Panel>(panel), -1);
    maxDepth = std::max(maxDepth, panel->depth);
  }
  _lifted.push_back(std::move(lifted));
  return original;
}

engine::GameObject* HelperDialogueMenu::ShowAndHighlightObject(engine::GameObject* toBeHighlighted,
                                                               bool includeClosing,
                                                               DialogueButtonClicked del) {
  int32_t maxDepth = 0;
  engine::GameObject* copy = HighlightObject(toBeHighlighted, maxDepth);
  if (!copy) return nullptr;
  // The text must stay above what is highlighted: with a highest depth of 13 and the text at 12,
  // the text moves to 14.
  if (ui::Panel* text = p_dialogueText.get())
    if (maxDepth >= text->depth) text->depth = maxDepth + 1;
  if (!del) return copy;
  // The object's own button is preferred to one among its children; with neither, the object is
  // highlighted but the callback is not attached.
  ui::Button* button = copy->GetComponent<ui::Button>();
  if (!button) button = copy->GetComponentInChildren<ui::Button>(true);
  if (!button) return copy;
  if (auto* toggle = copy->GetComponent<ui::Toggle>()) toggle->SetEnabled(false);
  // HighlightObject has just added this entry, as it does whenever it returns an object.
  Lifted& lifted = _lifted.back();
  lifted.button = engine::Ref<ui::Button>(button);
  // The handler's id is kept so that ResetAll can remove this listener and leave the button's own
  // ones in place.
  lifted.handler = button->onClick->Add(
      this,
      [this, includeClosing, del] {
        if (includeClosing) Close();
        del();
      },
      "HelperHighlight");
  return copy;
}

void HelperDialogueMenu::ResetAll() {
  for (Lifted& lifted : _lifted) {
    if (ui::Button* button = lifted.button.get()) button->onClick->Remove(lifted.handler);
    for (auto& [panel, depth] : lifted.depths)
      if (ui::Panel* p = panel.get()) {
        if (depth < 0)
          engine::Object::Destroy(p);
        else
          p->depth = depth;
      }
    engine::GameObject* object = lifted.object.get();
    engine::Transform* parent = lifted.parent.get();
    // An object or former parent destroyed in the meantime is passed over. The sibling index is
    // set last, as it counts within the restored parent.
    if (object && parent) {
      object->transform().SetParent(parent, true);
      object->transform().SetSiblingIndex(lifted.siblingIndex);
    }
  }
  // With the list empty, a second call changes nothing.
  _lifted.clear();
}

// Lasts until the next InitContent, which decides the button's visibility anew.
void HelperDialogueMenu::DisableFullScreenDummyBtn() {
  if (ui::Button* next = b_fullScreenNext.get()) next->gameObject().SetActive(false);
}

std::vector<engine::GameObject*> HelperDialogueMenu::Highlighted() const {
  std::vector<engine::GameObject*> out;
  for (const Lifted& lifted : _lifted)
    if (engine::GameObject* object = lifted.object.get()) out.push_back(object);
  return out;
}

void TutMainMenuScenario::Start() {
  if (!cmp_DialogueMenu) cmp_DialogueMenu = engine::FindObjectOfType<HelperDialogueMenu>(true);
}

void TutMainMenuScenario::RunStep(int32_t stepNum) {
  // This also ends the chain: the last step asks for step 5, which is out of range and starts
  // nothing.
  if (stepNum < 1 || stepNum > STEPS_NUMBER) return;
  StartCoroutine(Step(stepNum), "Step_" + std::to_string(stepNum));
}

engine::Routine TutMainMenuScenario::Step(int32_t stepNum) {
  ++_stepsRun;
  co_await engine::WaitForSeconds(stepNum == 1 ? 0.2 : 0.4);
  HelperDialogueMenu* menu = cmp_DialogueMenu.get();
  if (!menu) co_return;
  const std::string key = std::string(STEP_KEY_PREFIX) + std::to_string(stepNum);
  const bool last = stepNum == STEPS_NUMBER;
  // The callback runs at a later press, when the scenario or the dialogue may be gone, so both are
  // held as checked references.
  engine::Ref<TutMainMenuScenario> self(this);
  engine::Ref<HelperDialogueMenu> dialogue(menu);
  // Steps 1 to 3 fade the text and leave the menu open for the next one. At step 4 InitContent has
  // been told to close the menu, so the callback just marks the walkthrough as over.
  HelperDialogueMenu::DialogueButtonClicked next = [self, dialogue, stepNum, last] {
    if (!last)
      if (HelperDialogueMenu* m = dialogue.get()) m->HideWhileOpen();
    if (TutMainMenuScenario* s = self.get()) {
      if (last) s->_running = false;
      s->RunStep(stepNum + 1);
    }
  };
  // Step 3 puts its text at the upper location. The last step has no dimming and is the one whose
  // button closes the menu.
  menu->InitContent(key, stepNum == 3 ? UpperDialogueLocation : DefaultDialogueLocation, !last,
                    last, next);
  menu->Open();
  if (last) co_return;
  co_await engine::WaitForSeconds(0.5);
  // Steps count from 1 and the list from 0, so step 1 takes entry 0. A list shorter than the steps
  // leaves the later ones without a highlight.
  const size_t entry = size_t(stepNum - 1);
  if (entry < StepsHighlightObjects.size())
    if (HelperDialogueMenu* m = dialogue.get())
      m->ShowAndHighlightObject(StepsHighlightObjects[entry].get(), false, nullptr);
}
