#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/material_tween_animation.h"
#include "ui/curve.h"
#include "ui/tween.h"

namespace ui {
class Animator;
class MeshRenderer;
class CanvasGroup;
class Panel;
class ProgressBar;
class Sprite;
class Texture;
class Toggle;
class TweenAlpha;
class TweenPosition;
class TweenScale;
class TweenTransform;
class Widget;
struct Material;
struct Texture2D;
}  // namespace ui

// Tweens the value of the slider on its object.
class SliderTween : public engine::Component {
 public:
  float _startValue = 0;
  float _endValue = 1;
  bool _setValueAtTweenStart = false;
  bool _relative = false;
  ui::AnimationCurve _animationCurve = ui::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float _tweenDuration = 0.2f;
  float _tweenDelay = 0;
  int _loops = 1;
  ui::LoopType _loopType = ui::LoopType::Restart;

  // A new tween replaces the one in flight.
  void TweenSlider();
  ui::ProgressBar* TargetSlider() const;

 private:
  ui::Tween _tween;
};

// One look of a toggle's sprite: which sizes and alpha it tweens to, and how.
struct ToggleTween {
  float tweenDuration = 0.2f;
  float tweenDelay = 0;
  ui::AnimationCurve tweenCurve = ui::AnimationCurve::EaseInOut(0, 0, 1, 1);
  bool tweenWidth = false;
  int32_t targetWidth = 0;
  bool tweenHeight = false;
  int32_t targetHeight = 0;
  bool tweenAlpha = false;
  int32_t targetAlpha = 0;
};

// Tweens a sprite between two looks as its toggle switches.
class UI_ToggleDoTweener : public engine::Component {
 public:
  engine::Ref<ui::Toggle> toggle;
  engine::Ref<ui::Widget> widget;
  ToggleTween activatedTween;
  ToggleTween deactivatedTween;
  uint64_t onToggleValueDel = 0;

  void Start() override;
  void TweenSpriteByToggleValue();
  // Shows the look of a state at once.
  void ApplyLook(bool on);

 private:
  std::vector<ui::Tween> _tweens;
};

// Plays a material tween definition on fresh copies of its material, on every target of
// its object, each time the object becomes active.
class UI_MaterialTweener : public engine::Component {
 public:
  MaterialTweenAnimation _materialAnimation;
  // The targets: a sprite (either toolkit's picture), a mesh renderer and a texture widget.
  engine::Ref<ui::Sprite> _sprite;
  engine::Ref<ui::MeshRenderer> _spriteRenderer;
  engine::Ref<ui::Texture> _image;
  bool isUISprite = false;
  bool isSpriteRenderer = false;
  bool isImage = false;
  bool isDisabled = false;

  void OnEnable() override;
  void OnDisable() override;
  // The copies made at the last activation, in target order.
  const std::vector<std::shared_ptr<ui::Material>>& copies() const { return _copies; }

 private:
  void PlayOn(const std::shared_ptr<ui::Material>& material);
  std::vector<std::shared_ptr<ui::Material>> _copies;
  std::vector<std::string> _ids;
  int _generation = 0;
};

// Gives every target of its object its own copy of a material.
class UI_MaterialInstanceSetter : public engine::Component {
 public:
  std::shared_ptr<ui::Material> material;
  engine::Ref<ui::Sprite> _sprite;
  engine::Ref<ui::MeshRenderer> _spriteRenderer;
  engine::Ref<ui::Texture> _image;

  void Start() override;
};

// Fades its object in, keeps it shown for a while and fades it out again.
class UI_DisplayAlphaTweener : public engine::Component {
 public:
  ui::AnimationCurve curve = ui::AnimationCurve::EaseInOut(0, 0, 1, 1);
  float displayDuration = 2;
  float tweenDuration = 0.3f;
  float startDelay = 0;
  engine::Ref<ui::TweenAlpha> tweenAlphaComp;

  void Start() override;
  // A second display restarts the shown time rather than adding a second fade-out.
  void Display();
  void PlayBack();
};

// The slide of the side panels: an animator state and a position tween.
class UI_RightPopupAnim : public engine::Component {
 public:
  engine::Ref<ui::Animator> animPopup;
  engine::Ref<ui::TweenPosition> twnPopup;

  void Awake() override;
  void AnimateToggle(bool toOpen);
  void OnTweenFinish(std::function<void()> action);
};

// The pointing hand of the main-menu walkthroughs.
class UI_HandPointer : public engine::Component {
 public:
  engine::Ref<ui::Widget> wgdt_Parent;
  engine::Ref<ui::TweenTransform> _tweenTransform;
  engine::Ref<ui::TweenScale> _tweenScale;

  void Start() override;
  // A later call replaces a pending one.
  void Display(float delay);
  void EnableParentAlpha();
};

// Drives a float parameter of an animator with a value (a slider's, a drag's).
class UI_AnimationByFloat : public engine::Component {
 public:
  engine::Ref<ui::Animator> anim;
  std::string floatString;

  void AnimateOnSliderValue(float value);
};

struct AnimEvntOfDelegatesEntity {
  int32_t FrameNumber = 0;
  std::vector<std::function<void()>> FrameDelegates;
};

struct DelegateOfAnimEventsEntity {
  std::vector<int32_t> FrameNumbers;
  std::function<void()> FrameDelegate;
};

// Runs the callbacks listed for the frames an animation reports.
class AnimEventsHandler : public engine::Component {
 public:
  std::vector<AnimEvntOfDelegatesEntity> FrameOfDelegates;
  std::vector<DelegateOfAnimEventsEntity> DelegateOfFrames;
  std::map<int32_t, std::vector<std::function<void()>>> dict_EventKeysMap;

  void Start() override;
  void CallEvent(int32_t frameNumber);
};

// Keeps the own alpha of a fade group (the canvas group of its object) equal to the alpha
// of the widget-toolkit panel that governs the object's parent.
class UIRendererPanelController : public engine::Component {
 public:
  bool UpdatePanelAlpha = true;
  engine::Ref<ui::CanvasGroup> nestedFadeGroup;
  engine::Ref<ui::Panel> rendererPanel;

  void Start() override;
  void Update() override;
  void FindPanel();
};

// Shows the render texture whose name is the display sprite's sprite name, once.
class UI_RenderTextureSetter : public engine::Component {
 public:
  engine::Ref<ui::Sprite> s_displaySprite;
  engine::Ref<ui::Texture> t_renderTexture;
  std::vector<std::shared_ptr<ui::Texture2D>> renderTextures;
  bool isRenderTextureSet = false;

  void Update() override;
  void SetRenderTexture();
};
