/*
 * Turns the settings on a component into one paused tween on its own object and forwards playback
 * calls to it. Start, or an earlier play call, builds the tween; the play and restart calls build
 * a new one whenever the current one is no longer active, while rewind, complete and kill act only
 * on what already exists.
 */
#include "ui/tween_animation.h"

#include "engine/log.h"
#include "ui/widget.h"

namespace ui {

engine::Vector3 TweenAnimation::EndPosition() const {
  // The position is read once, when the tween is built, so a target that moves later is not
  // followed.
  if (useTargetAsV3 && endValueTransform) {
    return animationType == Type::LocalMove ? endValueTransform->localPosition()
                                            : endValueTransform->position();
  }
  return endValueV3;
}

void TweenAnimation::CreateTween() {
  // Without this, an earlier tween still running would compete with the new one for the same
  // value.
  _tween.Kill();
  _created = true;
  engine::Transform& t = transform();
  switch (animationType) {
    case Type::None:
      _tween = Tween();
      return;
    case Type::Move:
      _tween = tweens::Move(t, EndPosition(), duration);
      break;
    case Type::LocalMove:
      _tween = tweens::LocalMove(t, EndPosition(), duration);
      break;
    case Type::Rotate:
      _tween = tweens::Rotate(t, endValueV3, duration);
      break;
    case Type::LocalRotate:
      _tween = tweens::LocalRotate(t, endValueV3, duration);
      break;
    case Type::Scale:
      _tween = tweens::Scale(t, endValueV3, duration);
      break;
    case Type::Color:
      if (auto* w = GetComponent<Widget>()) _tween = tweens::Color(*w, endValueColor, duration);
      break;
    case Type::Fade:
      // The first match wins: an object with both a CanvasGroup and a Widget fades only the group.
      if (auto* g = GetComponent<CanvasGroup>())
        _tween = tweens::Fade(*g, endValueFloat, duration);
      else if (auto* w = GetComponent<Widget>())
        _tween = tweens::Fade(*w, endValueFloat, duration);
      else if (auto* p = GetComponent<Panel>())
        _tween = tweens::Fade(*p, endValueFloat, duration);
      break;
  }
  if (!_tween.valid()) {
    engine::Debug::LogWarning("TweenAnimation: nothing to animate on " + name());
    return;
  }
  _tween.SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetRelative(isRelative)
      .SetAutoKill(autoKill)
      .SetUpdate(ignoreTimeScale)
      .SetId(id);
  if (useEaseCurve)
    _tween.SetEase(easeCurve);
  else
    _tween.SetEase(easeType);
  // The callbacks test this reference before use, and read the list when they fire, so a list
  // assigned after the build still counts.
  engine::Ref<TweenAnimation> self(this);
  _tween.OnComplete([self] {
    if (self)
      if (Callbacks list = self->onComplete) list->Execute();
  });
  _tween.OnStart([self] {
    if (self)
      if (Callbacks list = self->onStart) list->Execute();
  });
  // From moves the object at once, even if nothing plays yet: at x = 0 with end value 100, it
  // jumps to 100 and later tweens back to 0.
  if (isFrom) _tween.From();
  _tween.Pause();
}

void TweenAnimation::RecreateTweenAndPlay() {
  CreateTween();
  _tween.Play();
}

void TweenAnimation::Play() {
  // With autoKill on, a finished tween is inactive, so playing again rebuilds it from the current
  // settings.
  if (!_created || !_tween.IsActive()) CreateTween();
  _tween.Play();
}
void TweenAnimation::PlayForward() {
  if (!_created || !_tween.IsActive()) CreateTween();
  _tween.PlayForward();
}
void TweenAnimation::PlayBackwards() {
  if (!_created || !_tween.IsActive()) CreateTween();
  _tween.PlayBackwards();
}
void TweenAnimation::Restart() {
  if (!_created || !_tween.IsActive()) CreateTween();
  _tween.Restart();
}
void TweenAnimation::Rewind() {
  _tween.Rewind();
}
void TweenAnimation::Complete() {
  _tween.Complete();
}
void TweenAnimation::Kill() {
  _tween.Kill();
}

void TweenAnimation::Start() {
  // A play call made before Start has already built the tween; rebuilding here would discard its
  // progress.
  if (_created) return;
  CreateTween();
  if (autoPlay) _tween.Play();
}

void TweenAnimation::OnDestroy() {
  _tween.Kill();
}

void TweenAnimation::Describe(std::ostream& out) const {
  out << (_tween.IsPlaying() ? " playing" : " idle");
}

}  // namespace ui
