#pragma once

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

  void InitPopupData(const std::optional<Error>& content, const std::string& confirmButtonText,
                     std::function<void()> confirmAction);
};
