/*
 * Animates waiting indicators. TweenFilledScale raises its sprite's fill on a repeating step that
 * runs while the object is enabled, and UI_LoadingSpriteEffect just starts a slider tween.
 */
#include "foundation/tween_filled_scale.h"

#include <algorithm>

#include "ui/tweener.h"
#include "ui/widget.h"

void TweenFilledScale::Start() {
  s_Image = GetComponent<ui::Sprite>();
}

void TweenFilledScale::OnEnable() {
  if (!s_Image) s_Image = GetComponent<ui::Sprite>();
  if (loopOnEnable) DisplayLoopFilling(from, to, duration);
}

void TweenFilledScale::OnDisable() {
  CancelInvoke("Step");
}

void TweenFilledScale::DisplayLoopFilling(float from_, float to_, float duration_) {
  from = from_;
  to = to_;
  duration = duration_;
  // Without this, a second call would leave two repeats running and double the pace.
  CancelInvoke("Step");
  InvokeRepeating("Step", 0.1f, 0.1f, [this] { Step(); });
  Step();
}

void TweenFilledScale::Step() {
  if (!s_Image) return;
  // Compared with a tolerance: steps of 0.1 / duration rarely land on `to` exactly, and
  // without it a `to` below 1 would never restart.
  if (s_Image->fillAmount() >= to - 1e-4f) s_Image->SetFillAmount(from);
  // `duration` is the time for a whole fill from 0 to 1: 1.5 s adds about 0.067 per step, or 15
  // steps. A duration of zero or less fills it in one step.
  const float step = duration > 0 ? 0.1f / duration : 1.0f;
  s_Image->SetFillAmount(std::min(1.0f, s_Image->fillAmount() + step));
}

void UI_LoadingSpriteEffect::Awake() {
  sprite = GetComponent<ui::Sprite>();
}

void UI_LoadingSpriteEffect::OnEnable() {
  StartLoading();
}

void UI_LoadingSpriteEffect::StartLoading() {
  if (auto* tween = GetComponent<ui::TweenSlider>()) tween->PlayForward();
}
