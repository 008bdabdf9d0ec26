/*
 * Runs the once-a-second counts and writes them to the labels. Starting a count stores its start
 * instant, takes the first step directly and then schedules the repeats; each step recomputes the
 * value instead of changing the last one. Both counts share `_currentSpanValue`, and each has its
 * own start instant and repeat name.
 */
#include "foundation/timer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/time.h"
#include "foundation/game_helper.h"
#include "ui/widget.h"

namespace {
// The sign is written apart because %02d counts it in the width: -5 would come out as "-5" instead
// of "-05".
std::string AtLeastTwoDigits(int32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%02d", v < 0 ? "-" : "", std::abs(v));
  return buf;
}
}  // namespace

int64_t Timer::StepsSince(int64_t startMs) {
  int64_t elapsed = engine::Clock::UtcNowMs() - startMs;
  if (elapsed < 0) return 0;  // the clock was set back: start again from the first step
  // Rounds to the nearest second, so a tick at 990 ms still counts as step 1; 1499 ms gives 1 and
  // 1500 ms gives 2.
  return (elapsed + 500) / 1000;
}

void Timer::StartCountingDown(TimeSpan span, int32_t maxSeconds) {
  _currentSpanValue = span;
  _maxSeconds = maxSeconds;
  _countDownFrom = span;
  _countDownStartMs = engine::Clock::UtcNowMs();
  CancelInvoke(kCountDown);
  CountDown();
  // The first step may already have ended the count, as with a span of 1 s and a limit of 0. Its
  // CancelInvoke came too early to stop a repeat scheduled here, hence the check.
  if (_currentSpanValue.TotalSeconds() > _maxSeconds)
    InvokeRepeating(kCountDown, 1.0f, 1.0f, [this] { CountDown(); });
}

void Timer::CountDown() {
  // The extra second makes the first step visible at once: a span of 10 s shows 9 immediately and
  // 8 a second later.
  _currentSpanValue = _countDownFrom - TimeSpan(0, 0, StepsSince(_countDownStartMs) + 1);
  if (_currentSpanValue.TotalSeconds() <= _maxSeconds) {
    UpdateTimerLabel(TimeSpan::Zero());
    CancelInvoke(kCountDown);
    return;
  }
  UpdateTimerLabel(_currentSpanValue);
  UpdateTimerColor();
}

void Timer::StartCountingUp() {
  _currentSpanValue = TimeSpan::Zero();
  _countUpStartMs = engine::Clock::UtcNowMs();
  CancelInvoke(kCountUp);
  CountUp();
  InvokeRepeating(kCountUp, 1.0f, 1.0f, [this] { CountUp(); });
}

void Timer::CountUp() {
  _currentSpanValue = TimeSpan(0, 0, StepsSince(_countUpStartMs) + 1);
  UpdateTimerLabel(_currentSpanValue);
}

void Timer::StopCounting() {
  CancelInvoke(kCountDown);
  CancelInvoke(kCountUp);
  _currentSpanValue = TimeSpan::Zero();
}

void Timer::ResetUI() {
  UpdateTimerLabel(TimeSpan::Zero());
}

void Timer::UpdateTimerLabel(const TimeSpan& span) {
  // A single label takes precedence; the split labels are written only when neither single label
  // is set.
  if (l_timer || tmp_timer) {
    std::string text;
    switch (DisplayType) {
      case TimerDisplayType::DdHhMmSs:
        text = GameHelper::GetTimeSpanInFormat_D_H_M(span);
        break;
      case TimerDisplayType::DotsSeperated:
        text = GameHelper::GetTimeSpanInFormat_DotsSeparated(span);
        break;
      case TimerDisplayType::OnlySeconds:
        text = GameHelper::GetTimeSpanInFormat_OnlySeconds(span);
        break;
    }
    (l_timer ? l_timer : tmp_timer)->SetText(std::move(text));
    return;
  }
  if (l_days) l_days->SetText(AtLeastTwoDigits(span.Days()));
  if (l_hours) l_hours->SetText(AtLeastTwoDigits(span.Hours()));
  if (l_minutes) l_minutes->SetText(AtLeastTwoDigits(span.Minutes()));
  if (l_seconds) l_seconds->SetText(AtLeastTwoDigits(span.Seconds()));
}

void Timer::UpdateTimerColor() {
  if (!enableNearExpiryColor) return;
  // Exactly `hoursToExpiry` hours left already takes the expiry colour.
  engine::Color color = _currentSpanValue.TotalHours() > hoursToExpiry ? defaultColor : expiryColor;
  if (l_timer) l_timer->color = color;
  if (s_icon) s_icon->color = color;
}

void LeaderboardTimer::UpdateData(TimeSpan span, bool isRenewable) {
  if (goRenewable) goRenewable->SetActive(isRenewable);
  if (goNonRenewable) goNonRenewable->SetActive(!isRenewable);
  if (isRenewable) StartCountingDown(span, 0);
}
