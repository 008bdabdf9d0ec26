#include "ui/tween_animation.h"

#include "engine/log.h"
#include "ui/widget.h"

namespace ui {

engine::Vector3 TweenAnimation::EndPosition() const {
  if (useTargetAsV3 && endValueTransform) {
    return animationType == Type::LocalMove ? endValueTransform->localPosition()
                                            : endValueTransform->position();
  }
  return endValueV3;
}

void TweenAnimation::CreateTween() {
  tween_.Kill();
  created_ = true;
  engine::Transform& t = transform();
  switch (animationType) {
    case Type::None:
      tween_ = Tween();
      return;
    case Type::Move:
      tween_ = tweens::Move(t, EndPosition(), duration);
      break;
    case Type::LocalMove:
      tween_ = tweens::LocalMove(t, EndPosition(), duration);
      break;
    case Type::Rotate:
      tween_ = tweens::Rotate(t, endValueV3, duration);
      break;
    case Type::LocalRotate:
      tween_ = tweens::LocalRotate(t, endValueV3, duration);
      break;
    case Type::Scale:
      tween_ = tweens::Scale(t, endValueV3, duration);
      break;
    case Type::Color:
      if (auto* w = GetComponent<Widget>()) tween_ = tweens::Color(*w, endValueColor, duration);
      break;
    case Type::Fade:
      if (auto* g = GetComponent<CanvasGroup>())
        tween_ = tweens::Fade(*g, endValueFloat, duration);
      else if (auto* w = GetComponent<Widget>())
        tween_ = tweens::Fade(*w, endValueFloat, duration);
      else if (auto* p = GetComponent<Panel>())
        tween_ = tweens::Fade(*p, endValueFloat, duration);
      break;
  }
  if (!tween_.valid()) {
    engine::Debug::LogWarning("TweenAnimation: nothing to animate on " + name());
    return;
  }
  tween_.SetDelay(delay)
      .SetLoops(loops, loopType)
      .SetRelative(isRelative)
      .SetAutoKill(autoKill)
      .SetUpdate(ignoreTimeScale)
      .SetId(id);
  if (useEaseCurve)
    tween_.SetEase(easeCurve);
  else
    tween_.SetEase(easeType);
  engine::Ref<TweenAnimation> self(this);
  tween_.OnComplete([self] {
    if (self)
      if (Callbacks list = self->onComplete) list->Execute();
  });
  tween_.OnStart([self] {
    if (self)
      if (Callbacks list = self->onStart) list->Execute();
  });
  if (isFrom) tween_.From();
  tween_.Pause();
}

void TweenAnimation::RecreateTweenAndPlay() {
  CreateTween();
  tween_.Play();
}

void TweenAnimation::Play() {
  if (!created_ || !tween_.IsActive()) CreateTween();
  tween_.Play();
}
void TweenAnimation::PlayForward() {
  if (!created_ || !tween_.IsActive()) CreateTween();
  tween_.PlayForward();
}
void TweenAnimation::PlayBackwards() {
  if (!created_ || !tween_.IsActive()) CreateTween();
  tween_.PlayBackwards();
}
void TweenAnimation::Restart() {
  if (!created_ || !tween_.IsActive()) CreateTween();
  tween_.Restart();
}
void TweenAnimation::Rewind() {
  tween_.Rewind();
}
void TweenAnimation::Complete() {
  tween_.Complete();
}
void TweenAnimation::Kill() {
  tween_.Kill();
}

void TweenAnimation::Start() {
  if (created_) return;
  CreateTween();
  if (autoPlay) tween_.Play();
}

void TweenAnimation::OnDestroy() {
  tween_.Kill();
}

void TweenAnimation::Describe(std::ostream& out) const {
  out << (tween_.IsPlaying() ? " playing" : " idle");
}

}  // namespace ui
