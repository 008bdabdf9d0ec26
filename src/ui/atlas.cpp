/*
 * Finds and stores sprites by a linear scan over names; GetSprite returns a pointer into
 * spriteList, so adding a sprite may invalidate it.
 */
#include "ui/atlas.h"

namespace ui {

const AtlasSprite* Atlas::GetSprite(std::string_view spriteName) const {
  for (const auto& sprite : spriteList)
    if (sprite.name == spriteName) return &sprite;
  return nullptr;
}

void Atlas::SetSprite(AtlasSprite sprite) {
  for (auto& existing : spriteList)
    if (existing.name == sprite.name) {
      existing = std::move(sprite);
      return;
    }
  spriteList.push_back(std::move(sprite));
}

}  // namespace ui
