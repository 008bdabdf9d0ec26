/*
 * Moves the loading bar towards a target by a repeating timer that runs until the bar's value
 * reaches it, then stops and raises OnLoadingAmountFinished. A new target given meanwhile changes
 * only the step and the goal of the timer already running.
 */
#include "foundation/ui_progress_bar_fill_animator.h"

#include <algorithm>

#include "foundation/splash_events_holder.h"
#include "ui/controls.h"

void UI_ProgressBarFillAnimator::StartLoadingFillAmount(int32_t fillAmountPercentage) {
  const float target = totalFillValue == 0
                           ? 1.0f
                           : std::min(float(fillAmountPercentage) / float(totalFillValue), 1.0f);
  // Spreads the way from 0 to the target over totalTime: for 50 of 100, 0.1 * 0.5 / 3 is about
  // 0.0167, or 30 steps in 3 s. Without a time, one step does it.
  stepFillAmount = totalTime > 0 ? fillRate * target / totalTime : target;
  _newValue = target;
  if (!IsInvoking("UpdateFillAmount")) {
    // Scheduled before the first step runs, so a first step that already reaches the
    // target can stop it.
    InvokeRepeating("UpdateFillAmount", fillRate, fillRate, [this] { UpdateFillAmount(); });
    UpdateFillAmount();
  }
}

void UI_ProgressBarFillAnimator::UpdateFillAmount() {
  if (!pb_progressBar) {
    CancelInvoke("UpdateFillAmount");
    return;
  }
  pb_progressBar->SetValue(pb_progressBar->value() + stepFillAmount);
  if (pb_progressBar->value() >= _newValue) {
    CancelInvoke("UpdateFillAmount");
    OnLoadingAmountFinished.Invoke();
  }
}

void UI_ProgressBarFillAnimator::JumpToEnd(bool instant) {
  if (instant) {
    _newValue = 1;
    // A timer still running finds the target reached at its next step and finishes as usual.
    if (pb_progressBar) pb_progressBar->SetValue(1);
  } else {
    StartLoadingFillAmount(100);
  }
  SplashEventsHolder::Raise(&SplashEventsHolder::OnLoadingBarCompleted);
}

void UI_ProgressBarFillAnimator::CacheNewValue(int32_t newValue, int32_t TotalValue) {
  _newValue = TotalValue == 0 ? 1.0f : std::min(float(newValue) / float(TotalValue), 1.0f);
}

void UI_ProgressBarFillAnimator::OnDestroy() {
  CancelInvoke("UpdateFillAmount");
}
