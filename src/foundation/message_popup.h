#pragma once

#include <functional>
#include <string>

#include "foundation/custom_delegates.h"
#include "foundation/ui_popup.h"

// A plain message; either button closes it.
class MessagePopup : public UIPopup {
 public:
  void InitPopupData(const std::string& content, int contentLines);
};

// A message that must be acknowledged: only its confirm button acts. With `enableClose`
// false it stays on screen after the action.
class ForcedMessagePopup : public UIPopup {
 public:
  void InitPopupData(const std::string& content, const std::string& buttonContent,
                     CustomDelegates::EmptyDelegate del, bool enableClose);
};
