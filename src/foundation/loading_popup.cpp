/*
 * Ties a waiting popup to a caller's completion event, with an optional cancel button; the spinner
 * is hidden on waking and shown by Display.
 */
#include "foundation/loading_popup.h"

#include "foundation/arabic_helper.h"
#include "ui/controls.h"

void LoadingPopup::Awake() {
  if (goLoadingSprite) goLoadingSprite->SetActive(false);
}

void LoadingPopup::InitPopupData(engine::Event<>& ueOnComplete, const std::string& content,
                                 std::function<void()> cancelAction) {
  ResetUIContent();
  ueOnComplete.AddListener(
      this, [this] { DelayedClose(); }, "DelayedClose");
  ArabicHelper::AssignKeyToLabel(l_content.get(), content.empty() ? DEFAULT_TEXT_KEY : content);
  if (cancelAction) {
    if (b_cancel) b_cancel->gameObject().SetActive(true);
    // Cancelling closes the popup by itself, so the caller's action need not do it.
    edOnClickCancel->Add([this] { Close(); }, "Close");
    edOnClickCancel->Add(std::move(cancelAction), "cancelAction");
  } else if (b_cancel) {
    // Hidden explicitly, as an earlier use may have left the button showing.
    b_cancel->gameObject().SetActive(false);
  }
}

void LoadingPopup::Display(float delay) {
  UIPopup::Display(delay);
  if (goLoadingSprite) goLoadingSprite->SetActive(true);
}
