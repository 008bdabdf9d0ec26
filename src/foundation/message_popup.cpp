/*
 * Fills the two message popups from text keys and attaches their button actions. Neither method
 * opens the popup, so the caller displays it afterwards.
 */
#include "foundation/message_popup.h"

#include "foundation/arabic_helper.h"

void MessagePopup::InitPopupData(const std::string& content, int contentLines) {
  ResetUIContent();
  ArabicHelper::AssignKeyToLabel(l_content.get(), content, contentLines);
  edOnClickConfirm->Add([this] { Close(); }, "Close");
  edOnClickCancel->Add([this] { Close(); }, "Close");
}

void ForcedMessagePopup::InitPopupData(const std::string& content, const std::string& buttonContent,
                                       CustomDelegates::EmptyDelegate del, bool enableClose) {
  ResetUIContent();
  ArabicHelper::AssignKeyToLabel(l_content.get(), content);
  ArabicHelper::AssignKeyToLabel(l_confirmText.get(), buttonContent);
  if (enableClose) edOnClickConfirm->Add([this] { Close(); }, "Close");
  // Independent of the closing action: with `enableClose` false the delegate runs and the popup
  // stays, and an empty delegate is not added.
  if (del) edOnClickConfirm->Add(std::move(del), "actionDelegate");
}
