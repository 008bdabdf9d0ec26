/*
 * Fills the error popup from an optional error. InitPopupData resets the popup, attaches the close
 * handlers, then picks the text by error type: outside text directly, other errors as keys passed
 * through ShownTerm.
 */
#include "foundation/error_popup.h"

#include "engine/log.h"
#include "foundation/arabic_fixer.h"
#include "foundation/arabic_helper.h"
#include "services/localization.h"
#include "services/locator.h"
#include "ui/widget.h"

std::string ErrorPopup::ShownTerm(const std::string& term) {
  // A code the languages do not know (a back end's new reason code) is never shown raw:
  // the user reads the general message, the log keeps the code.
  auto localization = services::Locator::Find<services::ILocalization>();
  // Without a localization service nothing can be looked up, so the term is returned unchanged.
  if (!localization || localization->FindTranslation(term)) return term;
  engine::Debug::LogWarning("No text for the error " + term + "; showing " +
                            std::string(kGeneralErrorTerm));
  return std::string(kGeneralErrorTerm);
}

void ErrorPopup::InitPopupData(const std::optional<Error>& content,
                               const std::string& confirmButtonText,
                               std::function<void()> confirmAction) {
  ResetUIContent();
  edOnClickConfirm->Add([this] { Close(); }, "Close");
  edOnClickCancel->Add([this] { Close(); }, "Close");
  // Cleared on every call because only one branch below sets it; an earlier error's detail would
  // otherwise remain.
  if (l_additionalContent) l_additionalContent->SetText("");
  // With no error the method ends here: the caller's button text and confirmAction are not
  // applied, but both buttons still close the popup.
  if (!content) {
    ArabicHelper::DisableLocalizatioTerm(l_content.get());
    if (l_content) l_content->SetText("Unknown Error!");
    return;
  }
  if (!confirmButtonText.empty())
    ArabicHelper::AssignKeyToLabel(l_confirmText.get(), confirmButtonText);
  if (content->Type == ErrorType::OtherError) {
    // The search is case-sensitive: "request timeout" shows ERR_146, while "Timeout" is shown as
    // text.
    if (content->Content.find("timeout") != std::string::npos) {
      ArabicHelper::AssignKeyToLabel(l_content.get(), "ERR_146");
    } else {
      ArabicHelper::DisableLocalizatioTerm(l_content.get());
      if (l_content) l_content->SetText(ArabicFixer::Fix(content->Content));
    }
  } else {
    ArabicHelper::AssignKeyToLabel(l_content.get(), ShownTerm(content->Content));
    if (!content->AdditionalContent.empty() && l_additionalContent) {
      ArabicHelper::DisableLocalizatioTerm(l_additionalContent.get());
      l_additionalContent->SetText(content->AdditionalContent);
    }
  }
  // Logs the original content, even where the popup shows the general message.
  engine::Debug::LogError(content->Content);
  if (confirmAction) edOnClickConfirm->Add(std::move(confirmAction), "confirmAction");
}
