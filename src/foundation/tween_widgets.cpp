/*
 * Small components that animate what sits on or near their scene object through tweens, animators
 * and materials. Those that can be triggered again first cancel the tweens or delayed calls of the
 * previous run, so that two runs don't compete for one value. The material components work on
 * copies and leave the assigned material unchanged. The last two don't animate but poll every
 * frame, copying a panel's alpha or looking for a texture.
 */
#include "foundation/tween_widgets.h"

#include <string>

#include "engine/log.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/mesh.h"
#include "ui/tweener.h"
#include "ui/widget.h"

// ---- SliderTween

ui::ProgressBar* SliderTween::TargetSlider() const {
  return GetComponent<ui::ProgressBar>();
}

void SliderTween::TweenSlider() {
  ui::ProgressBar* slider = TargetSlider();
  if (!slider) return;
  // Set before the tween is made, so that it runs from this value; with the flag off it starts
  // from wherever the slider stands.
  if (_setValueAtTweenStart) slider->SetValue(_startValue);
  _tween.Kill();
  _tween = ui::tweens::Value(*slider, _endValue, _tweenDuration);
  _tween.SetLoops(_loops, _loopType)
      .SetDelay(_tweenDelay)
      .SetEase(_animationCurve)
      .SetRelative(_relative);
}

// ---- UI_ToggleDoTweener

void UI_ToggleDoTweener::ApplyLook(bool on) {
  // Looked up here as well as in Start, so the look can be applied before Start has run.
  if (!widget) widget = engine::Ref<ui::Widget>(GetComponent<ui::Sprite>());
  if (!widget) return;
  const ToggleTween& t = on ? activatedTween : deactivatedTween;
  if (t.tweenWidth) widget->width = t.targetWidth;
  if (t.tweenHeight) widget->height = t.targetHeight;
  if (t.tweenAlpha) widget->SetAlpha(static_cast<float>(t.targetAlpha));
}

void UI_ToggleDoTweener::Start() {
  if (!widget) widget = engine::Ref<ui::Widget>(GetComponent<ui::Sprite>());
  if (!toggle) return;
  // The first look is applied without animation; only later changes of the toggle are tweened.
  ApplyLook(toggle->value());
  onToggleValueDel = toggle->onChange->Add(
      this, [this] { TweenSpriteByToggleValue(); }, "TweenSpriteByToggleValue");
}

void UI_ToggleDoTweener::TweenSpriteByToggleValue() {
  if (!toggle || !widget) return;
  const bool on = toggle->value();
  const ToggleTween& t = on ? activatedTween : deactivatedTween;
  // The opposite state supplies the start values. With a width of 100 when on and 60 when off,
  // switching on sets 60 and tweens to 100, even if the last tween was stopped halfway. Whether a
  // property is tweened at all depends on the state being entered.
  const ToggleTween& o = on ? deactivatedTween : activatedTween;
  // A switch back before the last tweens ended replaces them.
  for (ui::Tween& tween : _tweens) tween.Kill();
  _tweens.clear();
  ui::Widget& w = *widget;
  auto shape = [&](ui::Tween tween) {
    tween.SetEase(t.tweenCurve).SetDelay(t.tweenDelay).SetAutoKill(true);
    // Kept so that the next switch can kill it.
    _tweens.push_back(tween);
  };
  if (t.tweenWidth) {
    w.width = o.targetWidth;
    shape(ui::tweens::Width(w, static_cast<float>(t.targetWidth), t.tweenDuration));
  }
  if (t.tweenHeight) {
    w.height = o.targetHeight;
    shape(ui::tweens::Height(w, static_cast<float>(t.targetHeight), t.tweenDuration));
  }
  if (t.tweenAlpha) {
    w.SetAlpha(static_cast<float>(o.targetAlpha));
    shape(ui::tweens::Fade(w, static_cast<float>(t.targetAlpha), t.tweenDuration));
  }
}

// ---- UI_MaterialTweener

void UI_MaterialTweener::OnEnable() {
  isDisabled = false;
  // Every enable makes new copies, so the animation starts again from the assigned material's
  // values.
  _copies.clear();
  _sprite = engine::Ref<ui::Sprite>(GetComponent<ui::Sprite>());
  _spriteRenderer = engine::Ref<ui::MeshRenderer>(GetComponent<ui::MeshRenderer>());
  _image = engine::Ref<ui::Texture>(GetComponent<ui::Texture>());
  isUISprite = static_cast<bool>(_sprite);
  isSpriteRenderer = static_cast<bool>(_spriteRenderer);
  isImage = static_cast<bool>(_image);
  if (!_materialAnimation.material) return;
  // One copy for each component found, so their tweens don't write to the same material.
  auto copy = [&] {
    auto m = ui::Material::Instantiate(*_materialAnimation.material);
    _copies.push_back(m);
    return m;
  };
  if (_sprite) {
    _sprite->material = copy();
    PlayOn(_sprite->material);
  }
  if (_spriteRenderer) {
    auto m = copy();
    // Only the first slot is replaced; further materials of the renderer stay.
    if (_spriteRenderer->sharedMaterials.empty())
      _spriteRenderer->sharedMaterials.push_back(m);
    else
      _spriteRenderer->sharedMaterials[0] = m;
    PlayOn(m);
  }
  if (_image) {
    _image->material = copy();
    PlayOn(_image->material);
  }
}

// Starts all configured tweens on one material under a shared id, which OnDisable uses to kill
// them. The counter keeps ids apart between materials and enables: instance 42 at generation 3
// gives "material:42:3".
void UI_MaterialTweener::PlayOn(const std::shared_ptr<ui::Material>& material) {
  const std::string id =
      "material:" + std::to_string(GetInstanceID()) + ":" + std::to_string(_generation++);
  _ids.push_back(id);
  // The tweens must not keep the material alive. Once it is gone, the getters return a zero value
  // and the setters do nothing.
  std::weak_ptr<ui::Material> weak = material;
  for (const MaterialTweener& t : _materialAnimation._TweenObjects) {
    const std::string prop = t._materialID;
    ui::Tween tween;
    switch (t._type) {
      case TweenType::Float:
        // The start value goes in before the tween is made, because the tween reads its starting
        // point through the getter.
        material->SetFloat(prop, t._startValueFloat);
        tween = ui::tweens::To(
            [weak, prop] {
              auto m = weak.lock();
              return m ? m->GetFloat(prop) : 0.0f;
            },
            [weak, prop](float v) {
              if (auto m = weak.lock()) m->SetFloat(prop, v);
            },
            t._endValueFloat, t._tweenDuration);
        break;
      case TweenType::Int:
        // Tweened through the float property, so it passes through fractions between the two whole
        // numbers; the `ints` entry keeps the start value.
        material->ints[prop] = t._startValueInt;
        material->SetFloat(prop, static_cast<float>(t._startValueInt));
        tween = ui::tweens::To(
            [weak, prop] {
              auto m = weak.lock();
              return m ? m->GetFloat(prop) : 0.0f;
            },
            [weak, prop](float v) {
              if (auto m = weak.lock()) m->SetFloat(prop, v);
            },
            static_cast<float>(t._endValueInt), t._tweenDuration);
        break;
      case TweenType::Color:
        material->SetColor(prop, t._startValueColor);
        tween = ui::tweens::To(
            [weak, prop] {
              auto m = weak.lock();
              return m ? m->GetColor(prop) : engine::Color{};
            },
            [weak, prop](engine::Color v) {
              if (auto m = weak.lock()) m->SetColor(prop, v);
            },
            t._endValueColor, t._tweenDuration);
        break;
      case TweenType::Vector:
        material->vectors[prop] = t._startValueVector;
        tween = ui::tweens::To(
            [weak, prop] {
              auto m = weak.lock();
              return m ? m->vectors[prop] : engine::Vector3{};
            },
            [weak, prop](engine::Vector3 v) {
              if (auto m = weak.lock()) m->vectors[prop] = v;
            },
            t._endValueVector, t._tweenDuration);
        break;
    }
    tween.SetId(id).SetLoops(t._Loops, t._LoopType).SetDelay(t._tweenStartDelay);
    // An empty curve leaves the tween's own default ease in place.
    if (!t._tweenCurve.empty()) tween.SetEase(t._tweenCurve);
  }
}

void UI_MaterialTweener::OnDisable() {
  // The tweens don't belong to this object's widgets, so they have to be ended by id; a looping
  // one would otherwise go on.
  for (const std::string& id : _ids) ui::tweens::KillById(id);
  _ids.clear();
  isDisabled = true;
}

// ---- UI_MaterialInstanceSetter

void UI_MaterialInstanceSetter::Start() {
  if (!material) return;
  _sprite = engine::Ref<ui::Sprite>(GetComponent<ui::Sprite>());
  _spriteRenderer = engine::Ref<ui::MeshRenderer>(GetComponent<ui::MeshRenderer>());
  _image = engine::Ref<ui::Texture>(GetComponent<ui::Texture>());
  // Each component gets its own copy, so a later change to one doesn't show on the others.
  if (_sprite) _sprite->material = ui::Material::Instantiate(*material);
  if (_spriteRenderer) {
    auto m = ui::Material::Instantiate(*material);
    if (_spriteRenderer->sharedMaterials.empty())
      _spriteRenderer->sharedMaterials.push_back(m);
    else
      _spriteRenderer->sharedMaterials[0] = m;
  }
  if (_image) _image->material = ui::Material::Instantiate(*material);
}

// ---- UI_DisplayAlphaTweener

void UI_DisplayAlphaTweener::Start() {
  // A tween assigned beforehand keeps its own settings; the curve, delay and duration here apply
  // only to one created below.
  if (tweenAlphaComp) return;
  auto* tween = gameObject().AddComponent<ui::TweenAlpha>();
  // Switched off while it is being set up, so that it doesn't play before Display asks for it.
  tween->SetEnabled(false);
  tween->from = 0.0f;
  tween->to = 1.0f;
  tween->animationCurve = curve;
  tween->delay = startDelay;
  tween->duration = tweenDuration;
  tweenAlphaComp = engine::Ref<ui::TweenAlpha>(tween);
}

void UI_DisplayAlphaTweener::Display() {
  // Display may come before Start; the later Start then finds the tween and returns.
  if (!tweenAlphaComp) Start();
  tweenAlphaComp->PlayForward();
  // A repeated Display restarts the wait, so the earlier call can't fade it out too soon.
  CancelInvoke("PlayBack");
  // The wait counts from this call and not from the end of the fade in. With a start delay of 0.5
  // s, a fade of 0.3 s and a display time of 2 s, it is fully visible for about 1.2 s.
  Invoke("PlayBack", displayDuration, [this] { PlayBack(); });
}

void UI_DisplayAlphaTweener::PlayBack() {
  if (tweenAlphaComp) tweenAlphaComp->PlayReverse();
}

// ---- UI_RightPopupAnim

void UI_RightPopupAnim::Awake() {
  if (!animPopup) animPopup = engine::Ref<ui::Animator>(GetComponent<ui::Animator>());
  if (!twnPopup) twnPopup = engine::Ref<ui::TweenPosition>(GetComponent<ui::TweenPosition>());
  // Places the popup at the closed end of the slide, where the first opening starts.
  if (twnPopup) transform().SetLocalPosition(twnPopup->from);
}

void UI_RightPopupAnim::AnimateToggle(bool toOpen) {
  // The same clip plays in both directions; opening and closing differ only in the direction of
  // the position tween.
  if (animPopup) animPopup->Play("MoveSoft");
  if (!twnPopup) return;
  if (toOpen)
    twnPopup->PlayForward();
  else
    twnPopup->PlayReverse();
}

void UI_RightPopupAnim::OnTweenFinish(std::function<void()> action) {
  if (twnPopup) twnPopup->onFinished->Add(this, std::move(action), "OnTweenFinish");
}

// ---- UI_HandPointer

void UI_HandPointer::Start() {
  if (wgdt_Parent) wgdt_Parent->SetAlpha(0);
}

void UI_HandPointer::Display(float delay) {
  // Drops a pending call from an earlier Display, which could show the pointer before the new
  // delay is over.
  CancelInvoke("EnableParentAlpha");
  Invoke("EnableParentAlpha", delay, [this] { EnableParentAlpha(); });
  for (ui::Tweener* tween :
       std::initializer_list<ui::Tweener*>{_tweenTransform.get(), _tweenScale.get()}) {
    if (!tween) continue;
    // The movement starts 0.2 s after the pointer appears: with a delay of 1 s it shows at 1 s and
    // moves at 1.2 s.
    tween->delay = delay + 0.2f;
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void UI_HandPointer::EnableParentAlpha() {
  if (wgdt_Parent) wgdt_Parent->SetAlpha(1);
}

// ---- UI_AnimationByFloat

void UI_AnimationByFloat::AnimateOnSliderValue(float value) {
  if (anim) anim->SetFloat(floatString, value);
}

// ---- AnimEventsHandler

void AnimEventsHandler::Start() {
  // Merges both lists into one map by frame, cleared first so that a second run doesn't double the
  // calls. For a frame named in both, the callbacks of FrameOfDelegates run first. A frame listed
  // twice in one entry calls its delegate twice.
  dict_EventKeysMap.clear();
  for (const AnimEvntOfDelegatesEntity& entry : FrameOfDelegates) {
    auto& list = dict_EventKeysMap[entry.FrameNumber];
    list.insert(list.end(), entry.FrameDelegates.begin(), entry.FrameDelegates.end());
  }
  for (const DelegateOfAnimEventsEntity& entry : DelegateOfFrames)
    for (int32_t frame : entry.FrameNumbers)
      dict_EventKeysMap[frame].push_back(entry.FrameDelegate);
}

void AnimEventsHandler::CallEvent(int32_t frameNumber) {
  auto it = dict_EventKeysMap.find(frameNumber);
  if (it == dict_EventKeysMap.end()) {
    engine::Debug::Log("There is no event key in the dictionary with this value:" +
                       std::to_string(frameNumber) + "! ok? ok!");
    return;
  }
  if (it->second.empty()) {
    engine::Debug::Log("The event key is in the dictionary but has no event delgates! ok? ok!");
    return;
  }
  // A copy: a callback may change the map.
  std::vector<std::function<void()>> calls = it->second;
  // Empty callbacks are skipped because calling an empty std::function throws.
  for (auto& call : calls)
    if (call) call();
}

// ---- UIRendererPanelController

void UIRendererPanelController::Start() {
  nestedFadeGroup = engine::Ref<ui::CanvasGroup>(GetComponent<ui::CanvasGroup>());
  // Without a canvas group there is nothing to drive, so no panel is looked for and Update does
  // nothing.
  if (nestedFadeGroup) FindPanel();
}

void UIRendererPanelController::FindPanel() {
  engine::Transform* parent = transform().parent();
  if (!parent) return;
  // The search starts at the parent, so a panel on this object itself is not the one followed.
  rendererPanel =
      engine::Ref<ui::Panel>(parent->gameObject().GetComponentInParent<ui::Panel>(true));
}

void UIRendererPanelController::Update() {
  if (rendererPanel && nestedFadeGroup && UpdatePanelAlpha)
    nestedFadeGroup->alpha = rendererPanel->alpha;
}

// ---- UI_RenderTextureSetter

void UI_RenderTextureSetter::Update() {
  // Tries again each frame until a texture has been assigned, then stops following the sprite's
  // name.
  if (!isRenderTextureSet) SetRenderTexture();
}

void UI_RenderTextureSetter::SetRenderTexture() {
  if (!s_displaySprite || !t_renderTexture) return;
  const std::string& name = s_displaySprite->spriteName;
  // Leaves the flag unset when the right texture is already showing, so a later change of the
  // sprite's name is still picked up.
  if (t_renderTexture->mainTexture && t_renderTexture->mainTexture->name == name) return;
  // The loop runs to the end, so of several textures with the same name the last one is used. With
  // no match the current texture stays and the next frame tries again.
  for (const auto& texture : renderTextures) {
    if (!texture || texture->name != name) continue;
    t_renderTexture->mainTexture = texture;
    isRenderTextureSet = true;
  }
}
