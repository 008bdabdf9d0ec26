/*
 * Two repeating calls run side by side: FillStep moves currentSeconds and redraws the ring, while
 * CountSecond counts whole seconds and starts the warning. Begin resets both, and each cancels
 * itself at targetSeconds.
 */
#include "table/turn_timer.h"

#include <algorithm>

#include "table/table_audio.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {
constexpr std::string_view kFill = "FillStep";
constexpr std::string_view kCounter = "CountSecond";
}  // namespace

void TurnTimer::Begin(int32_t seconds) {
  // Undoes the warning colour that an earlier turn may have left.
  if (ui::TweenColor* tween = colorTweener.get()) tween->SetEnabled(false);
  if (ui::Sprite* sprite = s_timerSprite.get()) sprite->color = engine::Color::white();
  CancelInvoke(kFill);
  CancelInvoke(kCounter);
  targetSeconds = static_cast<float>(std::max(seconds, 0));
  currentSeconds = 0;
  Redraw();
  InvokeRepeating(std::string(kFill), animCountRate, animCountRate, [this] { FillStep(); });
  secondsCounter = 0;
  // The counter's first step is now; the next ones follow each second.
  CountSecond();
  // For 0 or 1 seconds the first step has already reached the target, so no repeat is started.
  if (targetSeconds > float(secondsCounter))
    InvokeRepeating(std::string(kCounter), 1, 1, [this] { CountSecond(); });
}

void TurnTimer::FillStep() {
  // The tolerance absorbs float rounding from adding many small steps; the value then snaps to the
  // exact target.
  if (currentSeconds >= targetSeconds - 0.02f) {
    CancelInvoke(kFill);
    currentSeconds = targetSeconds;
  } else {
    currentSeconds += animCountRate;
  }
  Redraw();
}

void TurnTimer::Redraw() {
  ui::Sprite* sprite = s_timerSprite.get();
  if (!sprite) return;
  // Also avoids dividing by zero, and lets Stop empty the ring by setting currentSeconds to 0.
  if (targetSeconds == 0 || currentSeconds == 0) {
    sprite->SetFillAmount(0);
    return;
  }
  // With 5 of 20 seconds gone the fill is 1 - 5/20 = 0.75.
  float fill = 1 - currentSeconds / targetSeconds;
  if (fill <= 0.005f) {
    fill = 0;
    if (ui::TweenColor* tween = colorTweener.get()) {
      tween->SetEnabled(false);
      sprite->color = tween->to;
    }
  }
  sprite->SetFillAmount(fill);
}

void TurnTimer::CountSecond() {
  ++secondsCounter;
  if (targetSeconds <= float(secondsCounter)) {
    CancelInvoke(kCounter);
    return;
  }
  const float left = targetSeconds - float(secondsCounter);
  // Exact comparison works because both sides are whole numbers. With 10 seconds the counter
  // reaches 7 here, leaving 3.
  if (left == kWarningSeconds)
    if (ui::TweenColor* tween = colorTweener.get(); tween && !tween->enabled())
      tween->PlayForward();
  if (left <= kWarningSeconds && enableWarningSound) TableAudio::PlaySFX("turnTimerWarning");
}

// Sets the elapsed time, not the time left; the ring shows it at the next FillStep, and
// secondsCounter is unchanged.
void TurnTimer::UpdateValue(int32_t seconds) {
  currentSeconds = static_cast<float>(seconds);
}

void TurnTimer::Stop() {
  CancelInvoke(kFill);
  CancelInvoke(kCounter);
  currentSeconds = 0;
  Redraw();
}

bool TurnTimer::IsCounting() const {
  return IsInvoking(kCounter) || IsInvoking(kFill);
}
