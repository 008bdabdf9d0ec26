#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace ui {

struct Texture2D;

// Where one sprite lies in its atlas's picture, in pixels, x from the left edge and y from
// the top row down.
struct AtlasSprite {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  engine::Rect rect() const { return {float(x), float(y), float(width), float(height)}; }
};

// A sheet of sprites as the widget toolkit keeps it: the picture and the rectangle of each
// named sprite in it. Meshes built from atlas sprites map these rectangles to texture
// coordinates themselves.
class Atlas {
 public:
  std::string name;
  std::shared_ptr<Texture2D> texture;
  std::vector<AtlasSprite> spriteList;

  // The sprite of that name, or null.
  const AtlasSprite* GetSprite(std::string_view spriteName) const;
  bool HasSprite(std::string_view spriteName) const { return GetSprite(spriteName) != nullptr; }
  // Adds a sprite, replacing one of the same name.
  void SetSprite(AtlasSprite sprite);
};

}  // namespace ui
