#pragma once

#include "engine/game_object.h"

namespace ui {
class Sprite;
}

// A looping fill for waiting indicators: the sprite's fill climbs from `from` to `to` in
// steps every 0.1 s and starts again.
class TweenFilledScale : public engine::Component {
 public:
  engine::Ref<ui::Sprite> s_Image;
  float duration = 1.5f;
  float from = 0;
  float to = 1;
  bool loopOnEnable = true;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void DisplayLoopFilling(float from, float to, float duration);

 private:
  void Step();
};

// A loading effect that plays the slider tween of its object when shown.
class UI_LoadingSpriteEffect : public engine::Component {
 public:
  engine::Ref<ui::Sprite> sprite;
  int index = 0;

  void Awake() override;
  void OnEnable() override;
  void StartLoading();
};
