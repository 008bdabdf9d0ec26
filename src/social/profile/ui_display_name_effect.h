#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace ui {
class Label;
}

// Writes a display name in the label of the equipped name effect; label 0 is the plain
// name, and an effect label takes its placement from the base label.
class UI_DisplayNameEffect : public engine::Component {
 public:
  int32_t baseLabelIndex = 0;
  std::vector<engine::Ref<ui::Label>> effectLabels;

  void UpdateDisplayName(int32_t effectIndex, const std::string& displayName);
};
