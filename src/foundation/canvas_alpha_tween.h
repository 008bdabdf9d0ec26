#pragma once

#include "engine/game_object.h"
#include "engine/math.h"
#include "ui/curve.h"
#include "ui/tween.h"

namespace ui {
class CanvasGroup;
}

// Fades the canvas group of its object when a menu opens or closes, and optionally
// switches the group's input blocking with it.
class CanvasAlphaTween : public engine::Component {
 public:
  enum class MenuState { Open = 0, Closed = 1 };

  bool _setMenuInitialState = false;
  bool _controlCanvasRaycasts = false;
  MenuState _menuAwakeState = MenuState::Closed;
  bool _isTweenAnimation = false;
  // Carries two configured tweens: the first animates opening, the second closing.
  engine::Ref<engine::GameObject> _animObject;
  float _closedValue = 0;
  float _openedValue = 1;
  bool _setValueAtTweenStart = false;
  bool _dontHideOnClosing = false;
  ui::AnimationCurve _animationCurve = ui::AnimationCurve::EaseInOut(0, 0, 1, 1);
  bool _separteCurves = false;
  ui::AnimationCurve _openCurve = ui::AnimationCurve::EaseInOut(0, 0, 1, 1);
  ui::AnimationCurve _closeCurve = ui::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float _tweenDuration = 0.2f;
  bool _separteDuration = false;
  float _openDuration = 0.2f;
  float _closeDuration = 0.2f;
  float _tweenDelay = 0;
  bool _separteDelay = false;
  float _openDelay = 0;
  float _closeDelay = 0;
  int _loops = 1;
  ui::LoopType _loopType = ui::LoopType::Restart;
  engine::Vector3 _openEndPostion;
  engine::Vector3 _closeEndPostion;

  void Awake() override;

  void OpenCanvas();
  void CloseCanvas();
  void SetMenuAwakeState(bool isOpen);

  float GetTweenDuration(float setDuration) const;
  float GetTweenDelay(float setDelay) const;
  const ui::AnimationCurve& GetTweenCurve(const ui::AnimationCurve& setCurve) const;
  ui::CanvasGroup* TargetCanvas() const;

 private:
  void SetRaycasts(bool on);
  void FadeTo(float alpha, float duration, float delay, const ui::AnimationCurve& curve);
  // The fade in flight: a new open or close replaces it, so a slow opening fade can never
  // finish after a later close and leave a closed menu visible.
  ui::Tween _fade;
};
