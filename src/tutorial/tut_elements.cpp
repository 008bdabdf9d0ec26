/*
 * Shows, hides and animates the pieces a lesson lays over the table, and turns taps on them into
 * lesson events. Show and Hide lead to the shared fade-or-activate pair in TutElement, which also
 * keeps the shown flag; the card charts add a coroutine that pops their cards in. Next buttons
 * report to TutorialProccessor, while choices report a branch name to the callback last given to
 * InitContent.
 */
#include "tutorial/tut_elements.h"

#include "engine/log.h"
#include "foundation/arabic_helper.h"
#include "tutorial/tutorial_proccessor.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

// Hide is virtual, so an element with its own Hide, such as the Hokum chart, runs that one here.
void TutElement::Awake() {
  Hide();
}

void TutElement::Show() {
  AnimateShow();
}

void TutElement::Hide() {
  AnimateHide();
}

// Both halves are needed: the flag stays true when a parent is deactivated, and the object can
// stay active while faded out.
bool TutElement::IsShown() const {
  return _shown && gameObject().activeInHierarchy();
}

// A widget takes precedence over hideByDeavctivating, which counts only when there is none; with
// neither, just the flag changes.
void TutElement::AnimateShow() {
  _shown = true;
  if (ui::Widget* widget = _elementWidget.get()) {
    if (auto* tween = widget->gameObject().GetComponent<ui::TweenAlpha>())
      tween->PlayForward();
    else
      widget->SetAlpha(1);
    // Undoes the deactivation that AnimateHide gives a widget with a button.
    widget->gameObject().SetActive(true);
  } else if (hideByDeavctivating) {
    gameObject().SetActive(true);
  }
}

void TutElement::AnimateHide() {
  _shown = false;
  if (ui::Widget* widget = _elementWidget.get()) {
    if (auto* tween = widget->gameObject().GetComponent<ui::TweenAlpha>())
      tween->PlayReverse();
    else
      widget->SetAlpha(0);
    // Faded out, it takes no touch.
    if (widget->gameObject().GetComponent<ui::Button>()) widget->gameObject().SetActive(false);
  } else if (hideByDeavctivating) {
    gameObject().SetActive(false);
  }
}

// The key is kept even without a label, so Content() answers either way. Passing enableNext as
// false also hides an arrow left on by the text before.
void TutDialogue::InitContent(const std::string& content, bool enableNext) {
  _content = content;
  if (ui::Label* label = l_dialogueContent.get())
    ArabicHelper::AssignKeyToLabel(label, content, MAX_CRC_PER_LINE);
  if (engine::GameObject* next = goNext.get()) next->SetActive(enableNext);
}

void TutDialogue::EnableNext() {
  if (engine::GameObject* next = goNext.get()) next->SetActive(true);
}

void TutAvatar::Start() {
  if (!_originalParent) _originalParent = transform().parent();
}

// Does nothing without a highlight parent or when already highlighted. The original parent is
// recorded before the move, in case Start has not run yet; recorded afterwards it would be the
// highlight parent, and Unhighlight could not put the avatar back.
void TutAvatar::Highlight() {
  engine::Transform* to = tHighlightParent.get();
  if (!to || _highlighted) return;
  if (!_originalParent) _originalParent = transform().parent();
  transform().SetParent(to, true);
  gameObject().SetActive(false);
  gameObject().SetActive(true);
  if (auto* tween = gameObject().GetComponent<ui::TweenScale>()) tween->PlayForward();
  _highlighted = true;
}

void TutAvatar::Unhighlight() {
  engine::Transform* back = _originalParent.get();
  if (!back || !_highlighted) return;
  transform().SetParent(back, true);
  gameObject().SetActive(false);
  gameObject().SetActive(true);
  if (auto* tween = gameObject().GetComponent<ui::TweenScale>()) tween->PlayReverse();
  _highlighted = false;
}

void UI_TutNextButton::Start() {
  if (!b_nextButton) b_nextButton = gameObject().GetComponent<ui::Button>();
  ui::Button* button = b_nextButton.get();
  if (!button) {
    engine::Debug::LogError("There is no UI button component on this object!");
    return;
  }
  button->onClick->Add(
      this, [this] { OnClickNext(); }, "OnClickNext");
}

void UI_TutNextButton::OnClickNext() {
  if (auto* processor = TutorialProccessor::Instance()) processor->OnTutorialNextReady.Invoke();
}

void UI_TutNextButton::EnableButton(bool enable, const std::string&) {
  if (ui::Button* button = b_nextButton.get()) button->SetIsEnabled(enable);
}

void TutBiddingPopup::Show() {
  AnimateShow();
  if (UI_TutNextButton* target = targetBtn.get()) {
    target->gameObject().SetActive(true);
    if (auto* tween = target->gameObject().GetComponent<ui::TweenScale>()) tween->Toggle();
  }
}

void TutCardsOrder::Start() {
  if (ui::Button* close = b_close.get())
    close->onClick->Add(
        this, [this] { Hide(); }, "Hide");
}

// The close button is enabled again here because DisableClose may have turned it off during an
// earlier showing.
void TutCardsOrder::Show() {
  AnimateShow();
  if (ui::Button* close = b_close.get()) close->SetIsEnabled(true);
  if (gameObject().activeInHierarchy()) StartCoroutine(AnimateCards(), "AnimateCards");
}

void TutCardsOrder::DisableClose() {
  if (ui::Button* close = b_close.get()) close->SetIsEnabled(false);
}

// Each card starts 0.05 seconds after the one before, so the last of eight starts 0.35 seconds
// after the first.
engine::Routine TutCardsOrder::AnimateCards() {
  engine::Transform* grid = tCardsGrid.get();
  if (!grid) co_return;
  for (auto* tween : grid->gameObject().GetComponentsInChildren<ui::TweenScale>(true)) {
    tween->ResetToBeginning();
    tween->PlayForward();
    co_await engine::WaitForSeconds(0.05);
  }
}

void TutCardsHukkumOrder::Start() {
  if (ui::Button* close = b_close.get())
    close->onClick->Add(
        this, [this] { Hide(); }, "Hide");
}

void TutCardsHukkumOrder::Show() {
  AnimateShow();
  if (ui::Button* close = b_close.get()) close->SetIsEnabled(true);
  if (gameObject().activeInHierarchy()) StartCoroutine(AnimateCards(), "AnimateCards");
}

// The chart's animation has no end of its own, so hiding must stop it, by the same name Show
// started it under.
void TutCardsHukkumOrder::Hide() {
  AnimateHide();
  StopCoroutine("AnimateCards");
}

void TutCardsHukkumOrder::DisableClose() {
  if (ui::Button* close = b_close.get()) close->SetIsEnabled(false);
}

void TutCardsHukkumOrder::AnimateCardChanges() {
  // The Hokum values of the jack and the nine of trump.
  if (ui::Label* jack = l_spadeJ.get()) jack->SetText("20");
  if (ui::Label* nine = l_spade9.get()) nine->SetText("14");
}

// One pass with the default rates and eight cards takes 2 seconds, then 1 for each card, then 5,
// so 15 in all. Without a grid the two outer waits remain, so the loop still yields.
engine::Routine TutCardsHukkumOrder::AnimateCards() {
  while (true) {
    AnimateCardChanges();
    co_await engine::WaitForSeconds(animatingRate + 1);
    if (engine::Transform* grid = tHukkumCardsGrid.get())
      for (auto* tween : grid->gameObject().GetComponentsInChildren<ui::TweenScale>(true)) {
        tween->ResetToBeginning();
        tween->PlayForward();
        co_await engine::WaitForSeconds(animatingRate);
      }
    co_await engine::WaitForSeconds(animLoopEvery);
  }
}

void TutCardsOrderBtn::DisableHandPointer() {
  if (engine::GameObject* hand = goHand.get()) hand->SetActive(false);
}

// The buttons are wired once, on the first call, and their handler reads _chosen on the tap; that
// is how a later call swaps the callback without adding a second listener.
void TutChoice::InitContent(Chosen chosen, bool enable) {
  _chosen = std::move(chosen);
  if (!_wired) {
    _wired = true;
    for (auto& [branch, ref] : choices) {
      ui::Button* button = ref.get();
      if (!button) continue;
      const std::string name = branch;
      button->onClick->Add(
          this,
          [this, name] {
            // Disabled before the callback runs, so a callback that enables the choices has the
            // last word.
            if (disableAfterRight && name == "right") EnableChoices(false);
            if (_chosen) _chosen(name);
          },
          "Choose");
    }
  }
  EnableChoices(enable);
}

void TutChoice::EnableChoices(bool enable) {
  for (auto& [branch, ref] : choices)
    if (ui::Button* button = ref.get()) button->SetIsEnabled(enable);
}

void TutProjectsExplain::ShowPhase2() {
  if (engine::GameObject* phase = goPhase2.get()) phase->SetActive(true);
}
