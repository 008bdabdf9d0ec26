/*
 * Prepares a masked input and passes the typed text to the caller. The caller's event, not the
 * confirm button, closes the popup, so it can stay up while the password is checked.
 */
#include "foundation/password_popup.h"

#include "foundation/arabic_fixer.h"
#include "foundation/arabic_helper.h"
#include "ui/controls.h"
#include "ui/widget.h"

void PasswordPopup::Awake() {
  if (tf_password) {
    tf_password->isPassword = true;
    // Captured once here, so that InitPopupData can put the same colour back at each use.
    if (tf_password->label) inactiveInuptColor = tf_password->label->color;
  }
}

void PasswordPopup::InitPopupData(engine::Event<>& ueOnComplete, const std::string& content,
                                  CustomDelegates::StringDelegate del) {
  ResetUIContent();
  if (tf_password) {
    tf_password->isPassword = true;
    tf_password->SetValue("", false);
    if (tf_password->label) tf_password->label->color = inactiveInuptColor;
  }
  ueOnComplete.AddListener(
      this, [this] { DelayedClose(); }, "DelayedClose");
  ArabicHelper::DisableLocalizatioTerm(l_content.get());
  // The content is finished text rather than a key; empty content shows DEFAULT_TEXT.
  if (l_content) l_content->SetText(ArabicFixer::Fix(content.empty() ? DEFAULT_TEXT : content));
  edOnClickConfirm->Add(
      [this, del] {
        // Read at the click, so the delegate gets the text as typed by then, or an empty string
        // without an input field.
        if (del) del(tf_password ? tf_password->value() : std::string());
      },
      "actionDelegate");
  edOnClickCancel->Add([this] { Close(); }, "Close");
}
