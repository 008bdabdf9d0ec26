/*
 * Moves a menu between closed and open through a chain of named timed calls. Open sets IsOpen and
 * leads to ResumeOpening, which activates the objects, schedules the animation and raises
 * OnOpeningComplete. Close leaves IsOpen true until ResumeClosing runs at the end of the closing
 * time, so a pending close is recognised by its call name and not by the flag.
 */
#include "foundation/menu.h"

#include <cmath>

#include "engine/type_name.h"
#include "foundation/canvas_alpha_tween.h"
#include "foundation/ui_ngui_blocker.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace detail {

// Ends in the closed state by running ResumeClosing, which also empties both completion events, so
// listeners added before this step are lost.
void MenuProtocol::Awake() {
  MenuName = engine::ShortTypeName(typeid(*this));
  _anim = goAnimObject ? goAnimObject->GetComponent<ui::Animator>() : nullptr;
  BindCloseButtons();
  ResumeClosing();
  if (_enableInAwake) Open();
}

void MenuProtocol::BindCloseButtons() {
  if (btn_closeFromAnyWhere)
    btn_closeFromAnyWhere->onClick.AddListener(
        this, [this] { Close(); }, "Close");
}

void MenuProtocol::Open() {
  // Reopening during a pending close: both closing steps are cancelled and IsOpen is cleared,
  // otherwise the next test would treat the menu as open and return.
  if (IsInvoking("ResumeClosing")) {
    CancelInvoke("ResumeClosing");
    CancelInvoke("_AnimateClosing");
    IsOpen = false;
  } else if (IsOpen) {
    return;
  }
  IsOpen = true;
  if (IsWidgetMenu()) ShowOwnObject();
  ScheduleOpenStep();
}

void MenuProtocol::ScheduleOpenStep() {
  // openDelay counts only with an animator; without one the opening completes inside Open, so
  // OnOpeningComplete listeners must already be registered.
  if (_anim)
    Invoke("ResumeOpening", openDelay, [this] { ResumeOpening(); });
  else
    ResumeOpening();
}

void MenuProtocol::ResumeOpening() {
  if (goAnimObject) goAnimObject->SetActive(true);
  if (goBackground) goBackground->SetActive(true);
  // The trigger has its own delay after this step: with openDelay 0.2 and openAnimDelayOverrite
  // 0.1 it fires 0.3 s after Open, while OnOpeningComplete was raised at 0.2.
  if (_anim) Invoke("AnimateOpening", openAnimDelayOverrite, [this] { AnimateOpening(); });
  if (auto* fade = GetComponent<CanvasAlphaTween>()) fade->OpenCanvas();
  if (_blockNGUIOnOpen)
    if (auto* blocker = UI_NGUIBlocker::Find()) blocker->Open();
  OnOpeningComplete.Invoke();
}

void MenuProtocol::AnimateOpening() {
  if (!_anim) return;
  if (enableAnimRebind) _anim->Rebind();
  _anim->speed = 1;
  _anim->SetTrigger("open");
}

void MenuProtocol::Close() {
  if (!IsOpen) return;
  const ui::AnimationClip* clip = nullptr;
  if (_anim && _anim->runtimeAnimatorController())
    clip = _anim->runtimeAnimatorController()->FindClip("Close");
  if (clip) {
    // A multiplier of 0 would make the closing time infinite; it counts as 1.
    const float divisor = closeSpeedMultiplier == 0 ? 1.0f : float(closeSpeedMultiplier);
    // A positive override replaces the clip time. Otherwise a 0.5 s clip with multiplier 2 takes
    // 0.25 s, so closeDelay 0.1 puts the trigger at 0.1 and ResumeClosing at 0.35.
    const float animTime =
        closeAnimDelayOverrite > 0 ? closeAnimDelayOverrite : std::fabs(clip->length / divisor);
    Invoke("_AnimateClosing", closeDelay, [this] { _AnimateClosing(); });
    Invoke("ResumeClosing", closeDelay + animTime, [this] { ResumeClosing(); });
  } else {
    Invoke("ResumeClosing", closeDelay, [this] { ResumeClosing(); });
  }
}

void MenuProtocol::_AnimateClosing() {
  if (!_anim) return;
  if (enableAnimRebind) _anim->Rebind();
  _anim->SetTrigger("close");
}

void MenuProtocol::ResumeClosing() {
  // Cleared before the events are raised, so closing listeners see a closed menu. Both listener
  // lists are emptied below, so each opening needs its listeners added again.
  IsOpen = false;
  if (goAnimObject && !_dontDisableAnimObject) goAnimObject->SetActive(false);
  if (goBackground) goBackground->SetActive(false);
  if (IsWidgetMenu()) {
    if (!_dontHideOnClosing) HideOwnObject();
    if (auto* fade = GetComponent<CanvasAlphaTween>()) fade->CloseCanvas();
  } else if (!_dontHideOnClosing) {
    if (auto* fade = GetComponent<CanvasAlphaTween>()) fade->CloseCanvas();
  }
  if (_blockNGUIOnOpen)
    if (auto* blocker = UI_NGUIBlocker::Find()) blocker->Close();
  OnOpeningComplete.RemoveAllListeners();
  OnClosingComplete.Invoke();
  OnClosingComplete.RemoveAllListeners();
}

void MenuProtocol::DisplayOpenAnimation(float delay) {
  SetOwnAlpha(0);
  CancelInvoke("ResumeOpening");
  // The object is switched off at `delay` and back on by ResumeOpening 0.3 s later; a delay of 1
  // gives 1.0 and 1.3.
  Invoke("DisableAnimObject", delay, [this] { DisableAnimObject(); });
  Invoke("ResumeOpening", delay + 0.3f, [this] { ResumeOpening(); });
}

void MenuProtocol::DisplayOpenAnimation() {
  if (!_anim) return;
  if (enableAnimRebind) _anim->Rebind();
  _anim->speed = 1;
  _anim->SetTrigger("open");
}

void MenuProtocol::DisplayCloseAnimation() {
  if (_anim) _anim->SetTrigger("close");
}

void MenuProtocol::DisableAnimObject() {
  if (goAnimObject && !_dontDisableAnimObject) goAnimObject->SetActive(false);
  // Restores the alpha that DisplayOpenAnimation(float) set to 0.
  SetOwnAlpha(1);
}

void MenuProtocol::ResetAnimator() {
  if (_anim) _anim->Play("Idle");
}

void MenuProtocol::SetOwnAlpha(float alpha) {
  if (IsWidgetMenu()) {
    if (auto* panel = GetComponent<ui::Panel>()) panel->alpha = alpha;
    if (auto* widget = GetComponent<ui::Widget>()) widget->SetAlpha(alpha);
  } else if (auto* group = GetComponent<ui::CanvasGroup>()) {
    group->alpha = alpha;
  }
}

void MenuProtocol::ShowOwnObject() {
  // A tween takes precedence, then the panel, then the widget; just the first one found is driven,
  // unlike SetOwnAlpha, which sets panel and widget together.
  if (auto* tween = GetComponent<ui::TweenAlpha>())
    tween->PlayForward();
  else if (auto* panel = GetComponent<ui::Panel>())
    panel->alpha = 1;
  else if (auto* widget = GetComponent<ui::Widget>())
    widget->SetAlpha(1);
}

void MenuProtocol::HideOwnObject() {
  if (auto* tween = GetComponent<ui::TweenAlpha>())
    tween->PlayReverse();
  else if (auto* panel = GetComponent<ui::Panel>())
    panel->alpha = 0;
  else if (auto* widget = GetComponent<ui::Widget>())
    widget->SetAlpha(0);
}

}  // namespace detail

void Menu::BindCloseButtons() {
  // The base call keeps the canvas button bound as well; Awake reaches this override through the
  // virtual call.
  MenuProtocol::BindCloseButtons();
  if (b_closeFromAnyWhere)
    b_closeFromAnyWhere->onClick->Add(
        this, [this] { Close(); }, "Close");
}
