#pragma once

#include <cstdint>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"

namespace ui {
class ProgressBar;
}

// The logo screen's loading bar: it moves in steps every `fillRate` seconds so that a
// whole bar takes `totalTime`, up to the target it was given.
class UI_ProgressBarFillAnimator : public engine::Component {
 public:
  engine::Ref<ui::ProgressBar> pb_progressBar;
  float totalTime = 3;
  float fillRate = 0.1f;
  int32_t totalFillValue = 100;
  engine::Event<> OnLoadingAmountFinished;
  float stepFillAmount = 0;
  float _newValue = 0;
  bool playOnStart = true;
  std::string finishDisplaySpriteName;

  void StartLoadingFillAmount(int32_t fillAmountPercentage);
  void UpdateFillAmount();
  void JumpToEnd(bool instant);
  void CacheNewValue(int32_t newValue, int32_t TotalValue);
  void OnDestroy() override;
};
