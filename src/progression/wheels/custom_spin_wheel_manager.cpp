/*
 * Turns a wheel of equal slices so that it stops on a result chosen beforehand. Spin works out the
 * final angle and resets the counters; Update then adds to the degrees turned each frame, slows
 * over the last turn and sets the exact angle at the end. The distance turned is counted upwards
 * while the wheel's angle runs negative. The derived manager adds the result's index and a
 * delegate that runs once the wheel has stopped.
 */
#include "progression/wheels/custom_spin_wheel_manager.h"

#include <cmath>
#include <sstream>

#include "engine/log.h"
#include "engine/time.h"
#include "progression/reward.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// The last turn before the stop is where the wheel slows from full to its least speed.
constexpr float kSlowingDegrees = 360;

}  // namespace

float SpinWheelBase::DegreesPerSlice() const {
  return Items.empty() ? 360.0f : 360.0f / static_cast<float>(Items.size());
}

// Brings the angle into the range above -360 up to 0, the direction in which the wheel turns: 30
// becomes -330, and -30 stays.
float SpinWheelBase::WheelAngle() const {
  if (!Wheel) return 0;
  float z = std::fmod(Wheel->transform().localEulerAngles().z, 360.0f);
  if (z > 0) z -= 360.0f;
  return z;
}

void SpinWheelBase::SetWheelAngle(float degrees) {
  if (Wheel) Wheel->transform().SetLocalEulerAngles({0, 0, std::fmod(degrees, 360.0f)});
}

void SpinWheelBase::Spin() {
  if (Items.size() < 3) {
    engine::Debug::Log("Minimum Items Count Is 3.");
    return;
  }
  if (SpinRounds < 3) {
    engine::Debug::Log("Minimum Spin Count Is 3.");
    return;
  }
  // The least speed must be above 0, or the wheel would slow towards the stop without reaching it.
  if (SpinSpeed <= 0 || MinSpinSpeed <= 0) {
    engine::Debug::Log("Negative speed or 0 value will not work.");
    return;
  }
  for (auto& button : SpinButtons)
    if (button) button->SetIsEnabled(false);
  SetWheelAngle(0);
  if (Handle) Handle->transform().SetLocalEulerAngles({0, 0, 0});
  const float perSlice = DegreesPerSlice();
  // Aims at the middle of the slice. With 8 slices of 45 degrees, item 2 gives -22.5 - 90 =
  // -112.5.
  FinalRotation = -0.5f * perSlice - perSlice * static_cast<float>(SelectedItem);
  SpinCount = 0;
  Rotated = 0;
  TickSoundPlayed = false;
  IsSpinning = true;
  IsFinalPhase = false;
}

void SpinWheelBase::Update() {
  if (!IsSpinning) return;
  // FinalRotation is negative, so subtracting it adds distance: 5 rounds to -112.5 make 1912.5
  // degrees, which is the same wheel position as -112.5.
  const float total = 360.0f * static_cast<float>(SpinRounds) - FinalRotation;
  const float remaining = total - Rotated;
  float speed = SpinSpeed;
  if (remaining <= kSlowingDegrees) {
    IsFinalPhase = true;
    // Falls linearly with the distance left: from 500 to 50, at 180 degrees before the stop, the
    // speed is 275.
    speed =
        MinSpinSpeed + (SpinSpeed - MinSpinSpeed) * std::fmax(remaining, 0.0f) / kSlowingDegrees;
  }
  const float step = speed * engine::Time::deltaTime();
  // A long frame could overshoot, so the last step lands on the exact angle instead of adding up
  // rounding errors.
  if (step >= remaining) {
    Rotated = total;
    SetWheelAngle(FinalRotation);
    OnFinishedSpin();
    return;
  }
  const int32_t sliceBefore = static_cast<int32_t>(Rotated / DegreesPerSlice());
  Rotated += step;
  // True for a frame that enters another slice, as from 44 to 46 degrees with slices of 45.
  // Crossing several slices in one frame still gives a single tick.
  TickSoundPlayed = static_cast<int32_t>(Rotated / DegreesPerSlice()) != sliceBefore;
  SpinCount = static_cast<int32_t>(Rotated / 360.0f);
  SetWheelAngle(-Rotated);
}

void SpinWheelBase::OnFinishedSpin() {
  IsSpinning = false;
  IsFinalPhase = false;
  for (auto& button : SpinButtons)
    if (button) button->SetIsEnabled(true);
}

void CustomSpinWheelManager::Spin(int32_t resultItemIndex, CustomDelegates::EmptyDelegate del) {
  onFinishedSpinning = std::move(del);
  if (IsSpinning || IsFinalPhase) {
    SelectedItem = resultItemIndex;
    return;
  }
  if (resultItemIndex < 0 || resultItemIndex >= static_cast<int32_t>(Items.size())) {
    // A slice the wheel does not have: the result stands, the wheel just does not turn.
    engine::Debug::LogWarning("CustomSpinWheelManager: no slice " +
                              std::to_string(resultItemIndex));
    // The delegate runs before this call returns, so the caller must have its own state ready
    // beforehand.
    OnFinishedSpin();
    return;
  }
  SelectedItem = resultItemIndex;
  Spin();
}

void CustomSpinWheelManager::Spin() {
  SpinWheelBase::Spin();
}

// Rewards and labels are paired by index, and the shorter list sets the end. A pair with a missing
// part is skipped and its label keeps its text.
void CustomSpinWheelManager::InitItems(const std::vector<std::shared_ptr<Reward>>& rewards) {
  for (size_t i = 0; i < rewards.size() && i < Items.size(); ++i) {
    if (!Items[i] || !rewards[i] || !rewards[i]->Entity) continue;
    std::ostringstream amount;
    // A double of 100 streams as "100", where std::to_string would give "100.000000".
    amount << rewards[i]->Entity->Amount;
    Items[i]->SetText(amount.str());
  }
}

void CustomSpinWheelManager::OnFinishedSpin() {
  // The base goes first, so that a delegate starting another spin finds the wheel already marked
  // as stopped.
  SpinWheelBase::OnFinishedSpin();
  // The delegate is moved out and the member cleared before the call. Clearing it afterwards would
  // wipe a delegate stored by a new spin started from within.
  if (auto del = std::move(onFinishedSpinning)) {
    onFinishedSpinning = nullptr;
    del();
  }
}
