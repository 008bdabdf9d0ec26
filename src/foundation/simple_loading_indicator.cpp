/*
 * Shows a spinner while the caller works: InitPopupData listens to the caller's completion event,
 * Display turns the spinner on, and the event runs DelayedClose, which closes the popup after the
 * stored delay.
 */
#include "foundation/simple_loading_indicator.h"

#include "ui/controls.h"

void SimpleLoadingIndicator::Awake() {
  UIPopup::Awake();
  if (goLoadingSprite) goLoadingSprite->SetActive(false);
}

void SimpleLoadingIndicator::InitPopupData(engine::Event<>& ueOnComplete, float delay) {
  ResetUIContent();
  _closeDelay = delay;
  ueOnComplete.AddListener(
      this, [this] { DelayedClose(); }, "DelayedClose");
}

void SimpleLoadingIndicator::Display(float delay) {
  UIPopup::Display(delay);
  if (goLoadingSprite) goLoadingSprite->SetActive(true);
}

void SimpleLoadingIndicator::DelayedClose() {
  if (b_cancel) b_cancel->SetIsEnabled(false);
  Invoke("Close", _closeDelay, [this] { Close(); });
}
