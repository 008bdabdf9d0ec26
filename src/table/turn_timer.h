#pragma once

#include <cstdint>

#include "engine/game_object.h"

namespace ui {
class Sprite;
class TweenColor;
}  // namespace ui

// A seat's circular turn timer: the ring empties over the given seconds, and in the last
// three seconds it takes the warning colour and, when enabled, ticks with a warning sound.
class TurnTimer : public engine::Component {
 public:
  static constexpr float kWarningSeconds = 3;

  bool enableWarningSound = true;
  // A filled sprite.
  engine::Ref<ui::Sprite> s_timerSprite;
  float currentSeconds = 0;
  float targetSeconds = 0;
  float animCountRate = 0.02f;
  // Optional: plays forward into the warning colour.
  engine::Ref<ui::TweenColor> colorTweener;
  int32_t secondsCounter = 0;

  // Starts the ring over `seconds` (none below zero).
  void Begin(int32_t seconds);
  void UpdateValue(int32_t seconds);
  // Stops the ring, empty.
  void Stop();
  bool IsCounting() const;

 private:
  void FillStep();
  void CountSecond();
  void Redraw();
};
