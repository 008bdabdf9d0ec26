#pragma once

#include <functional>
#include <string>

#include "engine/event.h"
#include "foundation/ui_popup.h"

// A waiting indicator with a message. It closes 1 s after the caller raises the event it
// was shown with. It opens and closes without animation and starts as its template is.
class LoadingPopup : public UIPopup {
 public:
  static constexpr const char* DEFAULT_TEXT_KEY = "MSG_PLEASE_WAIT";

  engine::Ref<engine::GameObject> goLoadingSprite;

  // Replaces the menu creation step: only the spinner is hidden.
  void Awake() override;
  void InitPopupData(engine::Event<>& ueOnComplete, const std::string& content,
                     std::function<void()> cancelAction);
  void Display(float delay) override;
};
