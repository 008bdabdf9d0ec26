/*
 * Binds the confirm, cancel and No buttons to one yes/no delegate, where cancel and No both answer
 * false. A request first fills the popup through InitPopupData, and Display then decides whether
 * No is visible before the base popup opens.
 */
#include "foundation/question_popup.h"

#include "foundation/arabic_helper.h"
#include "ui/controls.h"
#include "ui/layout.h"

void QuestionPopup::ResetUIContent() {
  UIPopup::ResetUIContent();
  edOnClickCNo->Clear();
}

void QuestionPopup::InitPopupData(const std::string& content, CustomDelegates::BoolDelegate del,
                                  int contentLines, engine::Event<>* OnForceCancel) {
  // Callbacks are added, not replaced, so without this reset one press of No would also answer the
  // previous request.
  ResetUIContent();
  ArabicHelper::AssignKeyToLabel(l_content.get(), content, contentLines);
  auto answer = [this, del](bool value) {
    return [this, del, value] {
      // Closing comes first, so a delegate that asks a new question through this same popup does
      // not have it closed again.
      Close();
      if (del) del(value);
    };
  };
  edOnClickConfirm->Add(answer(true), "Confirm");
  edOnClickCancel->Add(answer(false), "Cancel");
  edOnClickCNo->Add(answer(false), "No");
  if (OnForceCancel)
    OnForceCancel->AddListener(
        this, [this] { Close(); }, "Close");
}

void QuestionPopup::Display(float delay, bool displayNoButton) {
  if (b_no) {
    b_no->onClick = edOnClickCNo;
    b_no->gameObject().SetActive(displayNoButton);
    Invoke("RepositionButtons", 0.2f, [this] {
      if (g_feedbackButtons) g_feedbackButtons->Reposition();
    });
  }
  UIPopup::Display(delay);
}
