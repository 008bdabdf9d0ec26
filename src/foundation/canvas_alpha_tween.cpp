/*
 * Sets a canvas group's alpha and raycast blocking when the object wakes, then fades the alpha on
 * open and close. Awake applies the starting state directly, without a tween. OpenCanvas and
 * CloseCanvas switch raycasts first, choose shared or per-direction timing through the GetTween
 * helpers, and pass it to FadeTo, which holds the one running fade.
 */
#include "foundation/canvas_alpha_tween.h"

#include <vector>

#include "ui/tween_animation.h"
#include "ui/widget.h"

void CanvasAlphaTween::Awake() {
  if (_isTweenAnimation && _animObject) {
    std::vector<ui::TweenAnimation*> anims = _animObject->GetComponents<ui::TweenAnimation>();
    // The first tween supplies the open position and the second the closed one; where a tween or
    // its end transform is missing, the position already stored in the field is used.
    if (anims.size() > 0 && anims[0]->endValueTransform)
      _openEndPostion = anims[0]->endValueTransform->position();
    if (anims.size() > 1 && anims[1]->endValueTransform)
      _closeEndPostion = anims[1]->endValueTransform->position();
    _animObject->transform().SetPosition(_menuAwakeState == MenuState::Open ? _openEndPostion
                                                                            : _closeEndPostion);
  }
  if (_controlCanvasRaycasts) SetRaycasts(false);
  if (_setMenuInitialState && !_dontHideOnClosing) {
    if (ui::CanvasGroup* group = TargetCanvas())
      group->alpha = _menuAwakeState == MenuState::Closed ? _closedValue : _openedValue;
  }
  if (_controlCanvasRaycasts) SetRaycasts(_menuAwakeState == MenuState::Open);
}

void CanvasAlphaTween::OpenCanvas() {
  if (_controlCanvasRaycasts) SetRaycasts(true);
  ui::CanvasGroup* group = TargetCanvas();
  if (!group) return;
  // With the flag set, the alpha jumps to the closed value first, so an open that interrupts a
  // half-finished close still starts from there.
  if (_setValueAtTweenStart) group->alpha = _closedValue;
  FadeTo(_openedValue, GetTweenDuration(_openDuration), GetTweenDelay(_openDelay),
         GetTweenCurve(_openCurve));
}

void CanvasAlphaTween::CloseCanvas() {
  // Done before the early return, so a menu that stays visible on closing still stops blocking
  // raycasts.
  if (_controlCanvasRaycasts) SetRaycasts(false);
  if (_dontHideOnClosing) return;
  ui::CanvasGroup* group = TargetCanvas();
  if (!group) return;
  if (_setValueAtTweenStart) group->alpha = _openedValue;
  FadeTo(_closedValue, GetTweenDuration(_closeDuration), GetTweenDelay(_closeDelay),
         GetTweenCurve(_closeCurve));
}

// Only stores the state. Awake is what applies it, so calling this later moves and fades nothing.
void CanvasAlphaTween::SetMenuAwakeState(bool isOpen) {
  _menuAwakeState = isOpen ? MenuState::Open : MenuState::Closed;
}

float CanvasAlphaTween::GetTweenDuration(float setDuration) const {
  return _separteDuration ? setDuration : _tweenDuration;
}

float CanvasAlphaTween::GetTweenDelay(float setDelay) const {
  return _separteDelay ? setDelay : _tweenDelay;
}

const ui::AnimationCurve& CanvasAlphaTween::GetTweenCurve(
    const ui::AnimationCurve& setCurve) const {
  return _separteCurves ? setCurve : _animationCurve;
}

ui::CanvasGroup* CanvasAlphaTween::TargetCanvas() const {
  return GetComponent<ui::CanvasGroup>();
}

void CanvasAlphaTween::SetRaycasts(bool on) {
  if (ui::CanvasGroup* group = TargetCanvas()) group->blocksRaycasts = on;
}

void CanvasAlphaTween::FadeTo(float alpha, float duration, float delay,
                              const ui::AnimationCurve& curve) {
  // The group is dereferenced unchecked below; both callers have already returned if there is
  // none.
  ui::CanvasGroup* group = TargetCanvas();
  // The old tween is killed before its handle is overwritten, since afterwards _fade could no
  // longer reach it.
  _fade.Kill();
  _fade = ui::tweens::Fade(*group, alpha, duration);
  _fade.SetDelay(delay).SetEase(curve).SetLoops(_loops, _loopType);
}
