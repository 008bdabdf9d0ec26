#pragma once

#include "engine/game_object.h"
#include "engine/math.h"

namespace ui {
class Label;
class ProgressBar;
}  // namespace ui

// A bar with its figures: current against max, in the toolkit's inline colour markup, and
// a full look once current reaches max.
class UI_ProgBarWithValue : public engine::Component {
 public:
  engine::Ref<ui::ProgressBar> pb_bar;
  engine::Ref<engine::GameObject> goFullFG;
  engine::Ref<ui::Label> l_value;
  engine::Ref<ui::Label> l_currentValue;
  engine::Ref<ui::Label> l_maxValue;
  engine::Color valueColor = engine::Color::white();
  engine::Color maxColor = engine::Color::white();
  engine::Color fullColor = engine::Color::white();

  void UpdateValue(float currentValue, float maxValue, bool updateText);
  void UpdateText(float currentValue, float maxValue);
  void UpdateValueJustCurrent(float currentValue, float maxValue);

  // The shortest decimal form: whole numbers without a point.
  static std::string FormatNumber(float value);
  // "[RRGGBBAA]": the toolkit's colour markup.
  static std::string ColourTag(engine::Color colour);

 private:
  void SetBar(float currentValue, float maxValue);
};
