#pragma once

#include "engine/event.h"
#include "foundation/ui_popup.h"

// A small spinner that closes its own delay after the caller raises its event.
class SimpleLoadingIndicator : public UIPopup {
 public:
  engine::Ref<engine::GameObject> goLoadingSprite;
  float _closeDelay = 0;

  void Awake() override;
  void InitPopupData(engine::Event<>& ueOnComplete, float delay);
  void Display(float delay) override;
  void DelayedClose() override;
};
