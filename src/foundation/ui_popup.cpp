/*
 * Rebinds a popup's two click lists and times its opening and closing. ResetUIContent must run
 * before a filler adds its clicks, and it undoes the cancel lock that DelayedClose sets.
 */
#include "foundation/ui_popup.h"

#include "ui/controls.h"

void UIPopup::ResetUIContent() {
  if (b_cancel) b_cancel->SetIsEnabled(true);
  edOnClickCancel->Clear();
  edOnClickConfirm->Clear();
}

void UIPopup::Display(float delay) {
  BindButtons();
  ScheduleOpen(delay);
}

void UIPopup::BindButtons() {
  if (b_cancel) b_cancel->onClick = edOnClickCancel;
  if (b_confirm) b_confirm->onClick = edOnClickConfirm;
}

void UIPopup::ScheduleOpen(float delay) {
  Invoke("Open", delay, [this] { Open(); });
}

void UIPopup::DelayedClose() {
  if (b_cancel) b_cancel->SetIsEnabled(false);
  Invoke("Close", 1.0f, [this] { Close(); });
}
