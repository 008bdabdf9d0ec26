#pragma once

#include <string>

#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/ui_popup.h"

namespace ui {
class Grid;
}

// A yes/no question; the answer goes to the delegate of the latest request only.
class QuestionPopup : public UIPopup {
 public:
  engine::Ref<ui::Button> b_no;
  engine::Ref<ui::Grid> g_feedbackButtons;
  ui::Callbacks edOnClickCNo = ui::MakeCallbacks();

  void ResetUIContent() override;
  // `OnForceCancel`, when given, closes the popup without an answer when raised.
  void InitPopupData(const std::string& content, CustomDelegates::BoolDelegate del,
                     int contentLines, engine::Event<>* OnForceCancel);
  void Display(float delay, bool displayNoButton);
  using UIPopup::Display;
};
