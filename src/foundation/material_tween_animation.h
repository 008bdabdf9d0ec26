#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "ui/curve.h"
#include "ui/tween.h"

namespace ui {
struct Material;
}

enum class TweenType : int32_t { Float = 0, Color = 1, Vector = 2, Int = 3 };

// One property tween played on a copy of a material.
struct MaterialTweener {
  std::string _materialID;
  TweenType _type = TweenType::Float;
  float _startValueFloat = 0;
  float _endValueFloat = 1;
  engine::Color _startValueColor{0, 0, 0, 0};
  engine::Color _endValueColor{0, 0, 0, 0};
  engine::Vector3 _startValueVector;
  engine::Vector3 _endValueVector;
  int32_t _startValueInt = 0;
  int32_t _endValueInt = 1;
  ui::AnimationCurve _tweenCurve;
  float _tweenDuration = 3.0f;
  float _tweenStartDelay = 2.0f;
  int32_t _Loops = 1;
  ui::LoopType _LoopType = ui::LoopType::Restart;
};

// A base material and the property tweens the material tweener widget plays on its copy.
class MaterialTweenAnimation {
 public:
  std::shared_ptr<ui::Material> material;
  std::vector<MaterialTweener> _TweenObjects;
};
