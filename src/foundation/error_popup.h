#pragma once

#include <string>
#include <string_view>

#include <functional>
#include <optional>
#include <string>

#include "foundation/error.h"
#include "foundation/ui_popup.h"

// Shows a request's error. Text from outside services is shown as it is (a time-out as
// "ERR_146"); the app's and the newer back end's errors are keys, with their detail line.
class ErrorPopup : public UIPopup {
 public:
  engine::Ref<ui::Label> l_additionalContent;

  // The message shown for an error that no language has a text for.
  static constexpr std::string_view kGeneralErrorTerm = "ERR_007";

  void InitPopupData(const std::optional<Error>& content, const std::string& confirmButtonText,
                     std::function<void()> confirmAction);
  // The term shown for an error's content: the content itself when the current language
  // has a text for it, else the general message.
  static std::string ShownTerm(const std::string& term);
};
