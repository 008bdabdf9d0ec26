#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/game_object.h"
#include "engine/math.h"
#include "ui/curve.h"

namespace ui {

class Widget;
class Panel;
class CanvasGroup;
class Sprite;
class ProgressBar;

enum class LoopType { Restart, Yoyo, Incremental };

namespace detail {
struct TweenCore;
}

// A running value tween or sequence of the tweening face. Tweens start on the frame after
// they are made (after their delay), run on the engine clock, end exactly on their end
// value and then call their completion callback once; unless auto-kill is turned off they
// are then killed. A tween whose target object is destroyed is killed silently.
//
// Handles are cheap to copy and share one tween; an empty or killed handle is inactive
// and every call on it does nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}

  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  Tween& SetEase(const AnimationCurve& curve);
  // -1 loops forever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the value at the start.
  Tween& SetRelative(bool relative = true);
  Tween& SetAutoKill(bool autoKill = true);
  // True: the tween runs on unscaled time.
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetId(std::string id);
  Tween& SetTarget(engine::Object* target);
  // Swaps the ends: jumps to the given value now and tweens back to the present one.
  Tween& From();

  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);
  Tween& OnRewind(std::function<void()> fn);

  void Play();
  void Pause();
  void PlayForward();
  void PlayBackwards();
  void Restart(bool includeDelay = true);
  // Back to the start, paused.
  void Rewind();
  // Jumps to the end, running the completion callback.
  void Complete();
  // Stops the tween for good; with `complete` it first jumps to the end as Complete does.
  void Kill(bool complete = false);
  // Jumps to a time (seconds, loops included) without the completion callback.
  void Goto(float seconds, bool andPlay = false);

  bool valid() const { return static_cast<bool>(_core); }
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  float Duration(bool includeLoops = true) const;
  float Elapsed(bool includeLoops = true) const;
  int CompletedLoops() const;
  float delay() const;
  const std::string& id() const;

  const std::shared_ptr<detail::TweenCore>& core() const { return _core; }
  bool operator==(const Tween& o) const { return _core == o._core; }

 protected:
  std::shared_ptr<detail::TweenCore> _core;
};

// Tweens and callbacks laid out on one timeline. A tween added to a sequence is run by
// the sequence only.
class Sequence : public Tween {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

  Sequence& Append(Tween t);            // after everything so far
  Sequence& Join(Tween t);              // together with the last appended one
  Sequence& Prepend(Tween t);           // before everything, pushing the rest later
  Sequence& Insert(float at, Tween t);  // at a time, overlapping as it may
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float at, std::function<void()> fn);
  Sequence& PrependCallback(std::function<void()> fn);
};

namespace tweens {

Tween Move(engine::Transform& t, engine::Vector3 to, float duration);
Tween MoveX(engine::Transform& t, float to, float duration);
Tween MoveY(engine::Transform& t, float to, float duration);
Tween LocalMove(engine::Transform& t, engine::Vector3 to, float duration);
Tween LocalMoveX(engine::Transform& t, float to, float duration);
Tween LocalMoveY(engine::Transform& t, float to, float duration);
Tween Scale(engine::Transform& t, engine::Vector3 to, float duration);
Tween Scale(engine::Transform& t, float to, float duration);
// Euler angles in degrees, blended component by component.
Tween Rotate(engine::Transform& t, engine::Vector3 to, float duration);
Tween LocalRotate(engine::Transform& t, engine::Vector3 to, float duration);

Tween Fade(CanvasGroup& group, float to, float duration);
Tween Fade(Widget& widget, float to, float duration);  // labels, sprites, textures
Tween Fade(Panel& panel, float to, float duration);
Tween Color(Widget& widget, engine::Color to, float duration);
Tween Width(Widget& widget, float to, float duration);
Tween Height(Widget& widget, float to, float duration);
Tween FillAmount(Sprite& sprite, float to, float duration);
Tween Value(ProgressBar& bar, float to, float duration);

// Any value through a getter and a setter.
Tween To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween To(std::function<engine::Vector3()> get, std::function<void(engine::Vector3)> set,
         engine::Vector3 to, float duration);
Tween To(std::function<engine::Color()> get, std::function<void(engine::Color)> set,
         engine::Color to, float duration);

Sequence NewSequence();

// Kills the tweens whose target is `target` or a component of it; returns how many.
int Kill(const engine::Object* target, bool complete = false);
int KillAll(bool complete = false);
// Kills the tweens given this id (SetId): tweens of things that are not scene objects,
// such as the properties of a material.
int KillById(std::string_view id, bool complete = false);
int Complete(const engine::Object* target);
// Tweens of that target (or one of its components) still alive.
int TweensOf(const engine::Object* target);
int ActiveCount();

}  // namespace tweens
}  // namespace ui
