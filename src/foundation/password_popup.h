#pragma once

#include <string>

#include "engine/event.h"
#include "engine/math.h"
#include "foundation/custom_delegates.h"
#include "foundation/ui_popup.h"

namespace ui {
class InputField;
}

// Asks for a room's password. The input is masked; confirming hands the typed text to the
// delegate and leaves the popup open until the caller raises its event.
class PasswordPopup : public UIPopup {
 public:
  static constexpr const char* DEFAULT_TEXT = "من فضلك أدخل كلمة المرور";

  engine::Ref<ui::InputField> tf_password;
  engine::Color inactiveInuptColor = engine::Color::white();

  // Replaces the menu creation step: captures the input label's colour.
  void Awake() override;
  void InitPopupData(engine::Event<>& ueOnComplete, const std::string& content,
                     CustomDelegates::StringDelegate del);
};
