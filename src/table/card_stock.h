#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/game_object.h"
#include "engine/math.h"

namespace ui {
struct Material;
}

// The card geometry and material settings of a table, set in the scene.
class CardStock : public engine::Component {
 public:
  static constexpr float MinSize = 0.01f;

  int32_t Smooth = 0;
  // Sprite names of the atlas.
  std::string Back;
  std::string Paper;
  // Card width and height in world units.
  engine::Vector2 Size{0.25f, 0.4f};
  float CornerSize = 0;
  engine::Vector2 Border{};
  std::shared_ptr<ui::Material> DefaultMaterial;
  // Build a back face.
  bool TwoSided = true;
  // The tint of a card the player marked twice.
  engine::Color DoubleHighlightColor{1, 0.92f, 0.016f, 1};

  // Clamps the settings into a buildable shape and says which sprite names are missing.
  void Validate();
};
