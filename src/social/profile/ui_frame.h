#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/typed_events.h"

namespace ui {
class Sprite;
}

// Draws an equipped frame by index: frameNamePrefix + the index in at least two digits,
// "None" for -1; an optional copy of it is drawn partly filled.
class UI_Frame : public engine::Component {
 public:
  std::string frameNamePrefix = "frame_";
  engine::Ref<ui::Sprite> s_mainFrame;
  engine::Ref<ui::Sprite> s_duplicateFilled;
  // The copy's fill amount, by frame index.
  std::vector<float> fillAmounts;
  // Raised with the frame index after every update.
  IntUE OnSpriteUpdated;

  void OnEnable() override;
  void UpdateSprite(int32_t frameIndex);

 private:
  bool _inited = false;
};
