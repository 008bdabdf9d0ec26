#pragma once

// Internals of the tweening face, shared by the tween runner and the configured
// animation component.

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "ui/curve.h"
#include "ui/tween.h"

namespace ui::detail {

struct TweenCore {
  virtual ~TweenCore() = default;

  // Settings.
  double delay = 0;
  double duration = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool useCurve = false;
  AnimationCurve curve;
  bool relative = false;
  bool autoKill = true;
  bool ignoreTimeScale = false;
  std::string id;
  bool hasTarget = false;
  engine::Ref<engine::Object> target;
  engine::Ref<engine::GameObject> owner;  // the target's object, for kills by object
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill, onRewind;

  // State.
  bool killed = false;
  bool playing = true;
  bool backwards = false;
  bool delayDone = false;
  double delayElapsed = 0;
  bool started = false;
  double position = 0;  // seconds into the loops, delay excluded
  bool nested = false;  // run by a sequence
  bool completeFired = false;
  int enteredLoop = -1;  // sequences: the loop whose start has run
  int64_t createdFrame = 0;

  double FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * std::max(loops, 1);
  }
  bool TargetGone() const { return hasTarget && !target; }
  bool Complete() const { return position >= FullDuration() && !backwards; }

  // Captures the start values when the tween first runs.
  virtual void Startup() {}
  // Shows the tween at `to` seconds (loops included), having been at `from`.
  virtual void Apply(double from, double to, bool fireNested) = 0;

  // Moves a top-level tween by one frame.
  void Advance(double dt);
  // Moves the playhead, running the callbacks of what it crosses.
  void GotoPosition(double to, bool fire);
  // For a child of a sequence: its time since its slot on the timeline began.
  void GotoNested(double t, bool fire);
  void EnsureStarted(bool fire);
  void DoComplete();
  void DoKill(bool complete);
  virtual void KillChildren() {}
  // Forgets progress (position, completion), as a restart does.
  virtual void ResetState();
  // Loop index and time in loop for a position.
  void Split(double pos, int& loop, double& local) const;
  float EasedAt(double local, int loop) const;
};

struct ValueTween : TweenCore {
  int channels = 1;
  std::function<std::array<float, 4>()> get;
  std::function<void(const std::array<float, 4>&)> set;
  std::array<float, 4> given{}, start{}, end{};
  bool fromApplied = false;

  void Startup() override;
  void Apply(double from, double to, bool fireNested) override;
  void ApplyFrom();
};

struct SequenceCore : TweenCore {
  struct Item {
    double at = 0;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
  };
  std::vector<Item> items;
  double lastAppendedAt = 0;

  double ItemEnd(const Item& item) const;
  void Recompute();
  void Startup() override {}
  void Apply(double from, double to, bool fireNested) override;
  // Runs the timeline of one loop between two local times.
  void Timeline(double a, double b, bool includeStart, bool fire);
  void ResetChildren();
  void KillChildren() override;
  void ResetState() override;
};

void Register(const std::shared_ptr<TweenCore>& core);
std::shared_ptr<ValueTween> MakeValueTween(int channels, std::function<std::array<float, 4>()> get,
                                           std::function<void(const std::array<float, 4>&)> set,
                                           std::array<float, 4> to, float duration);

}  // namespace ui::detail
