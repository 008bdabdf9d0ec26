#pragma once

#include "engine/game_object.h"
#include "engine/math.h"
#include "ui/callback_list.h"
#include "ui/curve.h"
#include "ui/describe.h"

namespace ui {

class Widget;
class ProgressBar;
class Sprite;

// The widget toolkit's tweens: a component that animates one property of its object
// between `from` and `to`. It plays while it is enabled (so a fresh tween plays at once;
// builders that want it idle disable it), forward or in reverse. A tween of style Once
// stops on its end value, disables itself and runs `onFinished`, once per play; Loop and
// PingPong run until stopped. Time is unscaled unless `ignoreTimeScale` is turned off.
class Tweener : public engine::Component, public Describable {
 public:
  enum class Style { Once, Loop, PingPong };
  enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };

  Style style = Style::Once;
  Method method = Method::Linear;
  AnimationCurve animationCurve;  // applied after `method`; empty: straight
  float delay = 0;
  float duration = 1;
  bool ignoreTimeScale = true;
  int tweenGroup = 0;
  Callbacks onFinished = MakeCallbacks();

  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  // Back to the start of the current direction, showing it, without playing.
  void ResetToBeginning();
  // Plays in the other direction from where it is.
  void Toggle();
  // Jumps to the end of the current direction (finishing as a completed play would).
  void Finish();

  float tweenFactor() const { return _factor; }
  void SetTweenFactor(float f);
  bool isForward() const { return _direction > 0; }
  // The tween whose finished callbacks are running, or null.
  static Tweener* current();

  // Shows the tween at `factor`; at the ends the value is exactly `from` or `to`.
  void Sample(float factor, bool isFinished);
  void Update() override;
  void Describe(std::ostream& out) const override;

 protected:
  // `eased` is the curve's value; `atEnd` is 0 or 1 when exactly at an end, else -1.
  virtual void OnUpdate(float eased, int atEnd) = 0;

 private:
  void Finished();
  float _factor = 0;
  int _direction = 1;
  bool _started = false;
  double _delayLeft = 0;
  int64_t _playFrame = -1;
};

// Blends two values with the eased factor, landing exactly on the ends.
float TweenLerp(float from, float to, float eased, int atEnd);
engine::Vector3 TweenLerp(engine::Vector3 from, engine::Vector3 to, float eased, int atEnd);
engine::Color TweenLerp(engine::Color from, engine::Color to, float eased, int atEnd);

class TweenPosition : public Tweener {
 public:
  engine::Vector3 from, to;
  bool worldSpace = false;
  engine::Vector3 value() const;
  void SetValue(engine::Vector3 v);
  // Makes (or reuses) the tween on `object` from where it is to `pos`, and plays it.
  static TweenPosition* Begin(engine::GameObject& object, float duration, engine::Vector3 pos);

 protected:
  void OnUpdate(float eased, int atEnd) override;
};

class TweenScale : public Tweener {
 public:
  engine::Vector3 from{1, 1, 1}, to{1, 1, 1};
  static TweenScale* Begin(engine::GameObject& object, float duration, engine::Vector3 scale);

 protected:
  void OnUpdate(float eased, int atEnd) override;
};

// Euler angles in degrees, blended component by component.
class TweenRotation : public Tweener {
 public:
  engine::Vector3 from, to;

 protected:
  void OnUpdate(float eased, int atEnd) override;
};

// The alpha of the object's widget, panel or canvas group (the first of them on it).
class TweenAlpha : public Tweener {
 public:
  float from = 1, to = 1;
  float value() const;
  void SetValue(float a);
  static TweenAlpha* Begin(engine::GameObject& object, float duration, float alpha);

 protected:
  void OnUpdate(float eased, int atEnd) override;
};

// The colour of the object's widget.
class TweenColor : public Tweener {
 public:
  engine::Color from = engine::Color::white(), to = engine::Color::white();
  static TweenColor* Begin(engine::GameObject& object, float duration, engine::Color color);

 protected:
  void OnUpdate(float eased, int atEnd) override;
};

class TweenWidth : public Tweener {
 public:
  int from = 100, to = 100;

 protected:
  void OnUpdate(float eased, int atEnd) override;
};

class TweenHeight : public Tweener {
 public:
  int from = 100, to = 100;

 protected:
  void OnUpdate(float eased, int atEnd) override;
};

// The value of the object's slider or progress bar, or else the fill of its sprite.
class TweenSlider : public Tweener {
 public:
  float from = 0, to = 1;

 protected:
  void OnUpdate(float eased, int atEnd) override;

 private:
  engine::Ref<ProgressBar> _bar;
  engine::Ref<Sprite> _sprite;
};

// Moves (and turns and scales) the object from one transform's pose to another's; without
// `from`, from where the object was when the tween first ran.
class TweenTransform : public Tweener {
 public:
  engine::Ref<engine::Transform> from, to;
  bool includeRotation = true;
  bool includeScale = true;

 protected:
  void OnUpdate(float eased, int atEnd) override;

 private:
  bool _captured = false;
  engine::Vector3 _startPos, _startScale;
  engine::Quaternion _startRot;
};

}  // namespace ui
