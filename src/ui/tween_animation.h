#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/math.h"
#include "ui/callback_list.h"
#include "ui/curve.h"
#include "ui/describe.h"
#include "ui/tween.h"

namespace ui {

// A tween set up in the editor: what to animate on this object, to which end value, and
// how. It builds its tween when it starts (playing it when `autoPlay`), and can be
// rebuilt with new settings and replayed.
class TweenAnimation : public engine::Component, public Describable {
 public:
  enum class Type { None, Move, LocalMove, Rotate, LocalRotate, Scale, Color, Fade };

  Type animationType = Type::None;
  float duration = 1;
  float delay = 0;
  Ease easeType = Ease::OutQuad;
  bool useEaseCurve = false;
  AnimationCurve easeCurve;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool isRelative = false;
  bool isFrom = false;
  bool autoPlay = true;
  bool autoKill = true;
  bool ignoreTimeScale = false;
  std::string id;

  float endValueFloat = 0;
  engine::Vector3 endValueV3;
  engine::Color endValueColor = engine::Color::white();
  // When set (and `useTargetAsV3`), the end value is this transform's position.
  engine::Ref<engine::Transform> endValueTransform;
  bool useTargetAsV3 = false;

  Callbacks onComplete = MakeCallbacks();
  Callbacks onStart = MakeCallbacks();

  // Builds the tween from the settings (killing an earlier one), paused.
  void CreateTween();
  void RecreateTween() { CreateTween(); }
  void RecreateTweenAndPlay();
  void Play();
  void PlayForward();
  void PlayBackwards();
  void Restart();
  void Rewind();
  void Complete();
  void Kill();
  const Tween& tween() const { return _tween; }
  // The end position the settings give (the transform's when one is set).
  engine::Vector3 EndPosition() const;

  void Start() override;
  void OnDestroy() override;
  void Describe(std::ostream& out) const override;

 private:
  Tween _tween;
  bool _created = false;
};

}  // namespace ui
