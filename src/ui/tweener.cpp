/*
 * Moves a factor between 0 and 1 over time and turns it into a property value on the object.
 * Update uses up the delay, adds the frame's share of the duration and applies the style; Sample
 * then shapes the factor with the method and curve and passes it to the concrete tween's OnUpdate,
 * which blends the ends. Play, Finish and ResetToBeginning share the factor, direction and started
 * flag with Update, so a running tween can turn round midway. The Begin functions read the
 * object's present value before they call PlayForward, which may write to the object at once.
 */
#include "ui/tweener.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/time.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace ui {

namespace {
// Set only while Finished runs callbacks; a tween that finishes inside another's callback puts the
// outer one back afterwards.
Tweener* g_current = nullptr;
constexpr float kPi = 3.14159265358979323846f;

// At t = 0.5 EaseIn gives about 0.29 and EaseOut about 0.71. EaseInOut takes a full sine wave off
// the straight line, so 0.25 becomes about 0.09 while 0.5 stays 0.5.
float ApplyMethod(Tweener::Method m, float t) {
  switch (m) {
    case Tweener::Method::Linear:
      return t;
    case Tweener::Method::EaseIn:
      return 1 - std::sin(0.5f * kPi * (1 - t));
    case Tweener::Method::EaseOut:
      return std::sin(0.5f * kPi * t);
    case Tweener::Method::EaseInOut:
      return t - std::sin(2 * kPi * t) / (2 * kPi);
    case Tweener::Method::BounceIn:
      return EaseValue(Ease::InBounce, t);
    case Tweener::Method::BounceOut:
      return EaseValue(Ease::OutBounce, t);
  }
  return t;
}
}  // namespace

// The early returns avoid float rounding: from 1e8 to 1 the difference rounds to -1e8, and the sum
// would give 0 instead of 1. An eased value outside 0 to 1, which a curve may give, extrapolates
// past the ends.
float TweenLerp(float from, float to, float eased, int atEnd) {
  if (atEnd == 0 && eased == 0) return from;
  if (atEnd == 1 && eased == 1) return to;
  return from + (to - from) * eased;
}
engine::Vector3 TweenLerp(engine::Vector3 from, engine::Vector3 to, float eased, int atEnd) {
  return {TweenLerp(from.x, to.x, eased, atEnd), TweenLerp(from.y, to.y, eased, atEnd),
          TweenLerp(from.z, to.z, eased, atEnd)};
}
engine::Color TweenLerp(engine::Color from, engine::Color to, float eased, int atEnd) {
  return {TweenLerp(from.r, to.r, eased, atEnd), TweenLerp(from.g, to.g, eased, atEnd),
          TweenLerp(from.b, to.b, eased, atEnd), TweenLerp(from.a, to.a, eased, atEnd)};
}

// ---------------------------------------------------------------------------------
// Tweener

Tweener* Tweener::current() {
  return g_current;
}

void Tweener::Play(bool forward) {
  _direction = forward ? 1 : -1;
  // An idle tween counts its delay afresh; a running one keeps its remaining delay. The factor is
  // kept in both cases, so a change of direction continues from the present value.
  if (!enabled() || !_started) {
    _started = false;
    SetEnabled(true);
  }
  _playFrame = engine::Time::frameCount();
  if (!_started) {
    _started = true;
    _delayLeft = delay;
  }
  // While a delay remains nothing is written, so the object keeps its look until Update has used
  // the delay up.
  if (_delayLeft <= 0) Sample(_factor, false);
}

// Clearing the started flag makes the whole delay count again on the next play or update. The
// enabled state is left as it is.
void Tweener::ResetToBeginning() {
  _started = false;
  _factor = _direction < 0 ? 1.0f : 0.0f;
  Sample(_factor, false);
}

void Tweener::Toggle() {
  if (_factor > 0)
    _direction = -_direction;
  else
    _direction = _direction > 0 ? 1 : -1;
  Play(_direction > 0);
}

// Ignores the style, so this also ends a Loop or PingPong tween and runs its callbacks.
void Tweener::Finish() {
  _factor = _direction > 0 ? 1.0f : 0.0f;
  Sample(_factor, true);
  Finished();
}

// Stores the factor without showing it; the object changes at the next Sample.
void Tweener::SetTweenFactor(float f) {
  _factor = engine::Mathf::Clamp01(f);
}

void Tweener::Sample(float factor, bool isFinished) {
  float t = engine::Mathf::Clamp01(factor);
  float eased = animationCurve.empty() ? ApplyMethod(method, t)
                                       : animationCurve.Evaluate(ApplyMethod(method, t));
  // The ends bypass the easing method, whose sines may miss 0 or 1 by a rounding error. A curve
  // still has its say there.
  if (t <= 0 || t >= 1) {
    float m = t >= 1 ? 1.0f : 0.0f;
    eased = animationCurve.empty() ? m : animationCurve.Evaluate(m);
  }
  // Judged by the eased value, not the factor: a curve that returns to 0 at its end reports 0 at
  // factor 1, and the tween then shows `from`.
  int atEnd = -1;
  if (eased == 0)
    atEnd = 0;
  else if (eased == 1)
    atEnd = 1;
  (void)isFinished;
  OnUpdate(eased, atEnd);
}

void Tweener::Update() {
  if (_playFrame == engine::Time::frameCount()) return;  // played during this frame
  const auto& ts = engine::Engine::Current().timeState();
  double dt = ignoreTimeScale ? ts.unscaledDeltaTime : ts.deltaTime;
  if (!_started) {
    _started = true;
    _delayLeft = delay;
  }
  if (_delayLeft > 0) {
    _delayLeft -= dt;
    if (_delayLeft > 1e-6) return;
    // The part of the frame beyond the delay goes into the motion: with 0.02 s left and a 0.05 s
    // frame, the tween advances by 0.03 s.
    dt = -_delayLeft;
    _delayLeft = 0;
  }
  double f = _factor;
  if (duration <= 0)
    f = _direction > 0 ? 1.0 : 0.0;
  else
    f += dt / duration * _direction;
  // The rounding of summed frame steps should not cost an extra frame at the end.
  if (_direction > 0 && f >= 1 - 1e-6 && f < 1) f = 1;
  if (_direction < 0 && f <= 1e-6 && f > 0) f = 0;

  if (style == Style::Loop) {
    // Keeps the fraction, so 1.25 goes on at 0.25 and, in reverse, -0.25 at 0.75. Exactly 1 is not
    // wrapped, so the end value can be shown.
    if (f > 1) f -= std::floor(f);
    if (f < 0) f -= std::floor(f);
  } else if (style == Style::PingPong) {
    // Reflects at the ends until the factor is in range, since a long frame may cross several: 2.5
    // becomes -0.5, then 0.5, moving forward again.
    while (f > 1 || f < 0) {
      if (f > 1) {
        f = 2 - f;
        _direction = -1;
      } else {
        f = -f;
        _direction = 1;
      }
    }
  }
  if (style == Style::Once && (_direction > 0 ? f >= 1 : f <= 0)) {
    _factor = _direction > 0 ? 1.0f : 0.0f;
    Sample(_factor, true);
    Finished();
    return;
  }
  _factor = static_cast<float>(f);
  Sample(_factor, false);
}

void Tweener::Finished() {
  // The tween is stopped before its callbacks run, so a callback can play it again without being
  // undone here.
  _started = false;
  SetEnabled(false);
  engine::Ref<Tweener> self(this);
  Tweener* saved = g_current;
  g_current = this;
  // The local handle keeps this run on the same list even if a callback assigns another one to
  // onFinished.
  if (Callbacks list = onFinished) list->Execute();
  g_current = saved;
  (void)self;
}

void Tweener::Describe(std::ostream& out) const {
  out << " factor=" << FormatFloat(_factor) << (_direction > 0 ? " forward" : " reverse");
}

// ---------------------------------------------------------------------------------
// Concrete tweens

template <class T>
static T* BeginTween(engine::GameObject& object, float duration) {
  // A reused component keeps its other settings, such as method, delay and onFinished. Setting the
  // factor does not touch the object, so callers can still read the present value for `from`.
  T* t = object.GetComponent<T>();
  if (!t) t = object.AddComponent<T>();
  t->duration = duration;
  t->SetTweenFactor(0);
  t->style = Tweener::Style::Once;
  return t;
}

engine::Vector3 TweenPosition::value() const {
  return worldSpace ? transform().position() : transform().localPosition();
}
void TweenPosition::SetValue(engine::Vector3 v) {
  if (worldSpace)
    transform().SetPosition(v);
  else
    transform().SetLocalPosition(v);
}
void TweenPosition::OnUpdate(float e, int atEnd) {
  SetValue(TweenLerp(from, to, e, atEnd));
}
TweenPosition* TweenPosition::Begin(engine::GameObject& object, float duration,
                                    engine::Vector3 pos) {
  auto* t = BeginTween<TweenPosition>(object, duration);
  // Read in the space that worldSpace selects, and `pos` is applied in that same space; a reused
  // tween keeps its earlier choice.
  t->from = t->value();
  t->to = pos;
  t->PlayForward();
  return t;
}

void TweenScale::OnUpdate(float e, int atEnd) {
  transform().SetLocalScale(TweenLerp(from, to, e, atEnd));
}
TweenScale* TweenScale::Begin(engine::GameObject& object, float duration, engine::Vector3 scale) {
  auto* t = BeginTween<TweenScale>(object, duration);
  t->from = object.transform().localScale();
  t->to = scale;
  t->PlayForward();
  return t;
}

// Angles are not taken the short way round: from 350 to 10 passes through 180 at the middle.
void TweenRotation::OnUpdate(float e, int atEnd) {
  transform().SetLocalEulerAngles(TweenLerp(from, to, e, atEnd));
}

namespace {
// The first of widget, panel and canvas group among the object's components.
engine::Component* AlphaTarget(const engine::GameObject& g) {
  // Component order decides when an object has more than one of these, and reading and writing
  // both go through here, so they use the same one.
  for (auto& c : g.components()) {
    engine::Component* p = c.get();
    if (dynamic_cast<Widget*>(p) || dynamic_cast<Panel*>(p) || dynamic_cast<CanvasGroup*>(p))
      return p;
  }
  return nullptr;
}
}  // namespace

float TweenAlpha::value() const {
  engine::Component* c = AlphaTarget(gameObject());
  if (auto* w = dynamic_cast<Widget*>(c)) return w->alpha();
  if (auto* p = dynamic_cast<Panel*>(c)) return p->alpha;
  if (auto* g = dynamic_cast<CanvasGroup*>(c)) return g->alpha;
  return 1;
}
// Without a target nothing is written, yet the tween still runs its time and finishes.
void TweenAlpha::SetValue(float a) {
  engine::Component* c = AlphaTarget(gameObject());
  if (auto* w = dynamic_cast<Widget*>(c))
    w->SetAlpha(a);
  else if (auto* p = dynamic_cast<Panel*>(c))
    p->alpha = a;
  else if (auto* g = dynamic_cast<CanvasGroup*>(c))
    g->alpha = a;
}
void TweenAlpha::OnUpdate(float e, int atEnd) {
  SetValue(TweenLerp(from, to, e, atEnd));
}
TweenAlpha* TweenAlpha::Begin(engine::GameObject& object, float duration, float alpha) {
  auto* t = BeginTween<TweenAlpha>(object, duration);
  t->from = t->value();
  t->to = alpha;
  t->PlayForward();
  return t;
}

void TweenColor::OnUpdate(float e, int atEnd) {
  if (auto* w = GetComponent<Widget>()) w->color = TweenLerp(from, to, e, atEnd);
}
TweenColor* TweenColor::Begin(engine::GameObject& object, float duration, engine::Color color) {
  auto* t = BeginTween<TweenColor>(object, duration);
  auto* w = object.GetComponent<Widget>();
  t->from = w ? w->color : engine::Color::white();
  t->to = color;
  t->PlayForward();
  return t;
}

// Rounds to whole pixels, halves away from zero: 100 to 103 at 0.5 is 101.5 and gives 102.
void TweenWidth::OnUpdate(float e, int atEnd) {
  if (auto* w = GetComponent<Widget>())
    w->width = static_cast<int>(
        std::lround(TweenLerp(static_cast<float>(from), static_cast<float>(to), e, atEnd)));
}

void TweenHeight::OnUpdate(float e, int atEnd) {
  if (auto* w = GetComponent<Widget>())
    w->height = static_cast<int>(
        std::lround(TweenLerp(static_cast<float>(from), static_cast<float>(to), e, atEnd)));
}

void TweenSlider::OnUpdate(float e, int atEnd) {
  float v = TweenLerp(from, to, e, atEnd);
  // What it drives is looked up once, not on every frame of a running (often looping) tween.
  if (!_bar && !_sprite) {
    // The bar wins over the sprite. While neither is found the search repeats, so one added later
    // is picked up.
    _bar = GetComponent<ProgressBar>();
    _sprite = _bar ? nullptr : GetComponent<Sprite>();
  }
  if (_bar)
    _bar->SetValue(v);
  else if (_sprite)
    _sprite->SetFillAmount(v);
}

void TweenTransform::OnUpdate(float e, int atEnd) {
  engine::Transform& self = transform();
  engine::Transform* target = to.get();
  if (!target) return;
  // Captured once and kept, so later plays start from this first pose rather than from where the
  // object stands then.
  if (!_captured && !from) {
    _captured = true;
    _startPos = self.position();
    _startRot = self.rotation();
    _startScale = self.localScale();
  }
  engine::Transform* f = from.get();
  engine::Vector3 p0 = f ? f->position() : _startPos;
  engine::Quaternion r0 = f ? f->rotation() : _startRot;
  engine::Vector3 s0 = f ? f->localScale() : _startScale;
  // The target's pose is read on each update, so a moving target is followed. Position and
  // rotation are in world space, scale is local.
  self.SetPosition(TweenLerp(p0, target->position(), e, atEnd));
  if (includeRotation) {
    if (atEnd == 1)
      self.SetRotation(target->rotation());
    else if (atEnd == 0)
      self.SetRotation(r0);
    else
      self.SetRotation(engine::Quaternion::Slerp(r0, target->rotation(), e));
  }
  if (includeScale) self.SetLocalScale(TweenLerp(s0, target->localScale(), e, atEnd));
}

}  // namespace ui
