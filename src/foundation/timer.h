#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"
#include "data/time_span.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace ui {
class Label;
class Sprite;
}  // namespace ui

enum class TimerDisplayType : int32_t { DdHhMmSs = 0, DotsSeperated = 1, OnlySeconds = 2 };
inline constexpr EnumEntry<TimerDisplayType> kTimerDisplayTypeNames[] = {
    ENUM_ENTRY(TimerDisplayType, DdHhMmSs),
    ENUM_ENTRY(TimerDisplayType, DotsSeperated),
    ENUM_ENTRY(TimerDisplayType, OnlySeconds),
};
constexpr std::span<const EnumEntry<TimerDisplayType>> EnumEntries(TimerDisplayType) {
  return kTimerDisplayTypeNames;
}

// The countdown and count-up label of remaining-time displays. It steps once a second;
// each step's value is worked out from the instant the count started on the engine's
// clock, so a late frame or a paused app never makes the display drift.
class Timer : public engine::Component {
 public:
  // Settings of the scene object.
  TimerDisplayType DisplayType = TimerDisplayType::DdHhMmSs;
  // The single label showing the whole duration (the toolkit's, else the canvas one);
  // with neither, the four split labels show days, hours, minutes and seconds.
  engine::Ref<ui::Label> l_timer;
  engine::Ref<ui::Label> tmp_timer;
  engine::Ref<ui::Label> l_days;
  engine::Ref<ui::Label> l_hours;
  engine::Ref<ui::Label> l_minutes;
  engine::Ref<ui::Label> l_seconds;
  bool enableNearExpiryColor = false;
  int32_t hoursToExpiry = 0;
  engine::Ref<ui::Sprite> s_icon;
  engine::Color defaultColor = engine::Color::white();
  engine::Color expiryColor = engine::Color::red();

  // Counts `span` down, one second at once and one every second after; stops showing a
  // zero duration once the remaining seconds are at most `maxSeconds`. Restarts a running
  // count-down.
  void StartCountingDown(TimeSpan span, int32_t maxSeconds = 0);
  // Counts up from zero, one second at once and one every second after.
  void StartCountingUp();
  // Ends both counts; the value becomes zero and the display keeps what it showed.
  void StopCounting();
  // Shows a zero duration.
  void ResetUI();

  const TimeSpan& CurrentSpanValue() const { return _currentSpanValue; }
  bool IsCountingDown() const { return IsInvoking(kCountDown); }
  bool IsCountingUp() const { return IsInvoking(kCountUp); }

 protected:
  void UpdateTimerLabel(const TimeSpan& span);
  void UpdateTimerColor();

 private:
  static constexpr const char* kCountDown = "CountDown";
  static constexpr const char* kCountUp = "CountUp";

  void CountDown();
  void CountUp();
  // Whole steps since `startMs`, robust to a step that runs a little late or early.
  static int64_t StepsSince(int64_t startMs);

  TimeSpan _currentSpanValue;
  int32_t _maxSeconds = 0;
  TimeSpan _countDownFrom;
  int64_t _countDownStartMs = 0;
  int64_t _countUpStartMs = 0;
};

// A leaderboard header's timer: renewable boards show their countdown, one-off boards
// their other header part.
class LeaderboardTimer : public Timer {
 public:
  engine::Ref<engine::GameObject> goRenewable;
  engine::Ref<engine::GameObject> goNonRenewable;

  void UpdateData(TimeSpan span, bool isRenewable);
};
