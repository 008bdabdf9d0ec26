#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game_object.h"
#include "foundation/custom_delegates.h"

class Reward;
namespace ui {
class Button;
class Label;
}  // namespace ui

// A wheel of slices that turns for a number of rounds and slows down onto a chosen rotation:
// the spinning part the wheel screens are built on. Angles are degrees about z; the wheel
// turns toward negative angles, so slice i sits under the handle at -(i + 0.5) x the degrees
// per slice.
class SpinWheelBase : public engine::Component {
 public:
  // ---- scene settings
  // One label per slice, in slice order.
  std::vector<engine::Ref<ui::Label>> Items;
  int32_t SpinRounds = 5;
  // Degrees per second at full speed and at the end of the slowing down.
  float SpinSpeed = 720;
  float MinSpinSpeed = 40;
  engine::Ref<engine::GameObject> Wheel;
  engine::Ref<engine::GameObject> Handle;
  std::vector<engine::Ref<ui::Button>> SpinButtons;

  // ---- run-time state
  int32_t SelectedItem = 0;
  float FinalRotation = 0;
  bool IsSpinning = false;
  bool IsFinalPhase = false;
  int32_t SpinCount = 0;
  // Degrees turned since the spin started.
  float Rotated = 0;
  bool TickSoundPlayed = false;

  float DegreesPerSlice() const;
  // The wheel's angle about z, in (-360, 0].
  float WheelAngle() const;

  void Update() override;

  virtual void Spin();
  // The end of a spin: the wheel rests on the final rotation and the buttons come back.
  virtual void OnFinishedSpin();

 protected:
  void SetWheelAngle(float degrees);
};

// The wheel of the wheel screens: it stops where the back end's result says, never where the
// turning happens to end.
class CustomSpinWheelManager : public SpinWheelBase {
 public:
  CustomDelegates::EmptyDelegate onFinishedSpinning;

  // Turns the wheel to the slice; del runs once when it stops. While a spin runs, a new
  // call replaces the callback and the stored target, and the running spin still stops
  // where it was set to stop.
  void Spin(int32_t resultItemIndex, CustomDelegates::EmptyDelegate del);
  // Writes the amount of reward i into the label of slice i.
  void InitItems(const std::vector<std::shared_ptr<Reward>>& rewards);

  void Spin() override;
  void OnFinishedSpin() override;
};
