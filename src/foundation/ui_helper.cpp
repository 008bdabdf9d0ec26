/*
 * Starts tweens found by tag, and cuts a rectangle out of an RGBA picture by copying its rows.
 */
#include "foundation/ui_helper.h"

#include <algorithm>
#include <cstring>

#include "engine/game_object.h"
#include "engine/log.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace UIHelper {

void PlayTweensForward(std::string_view gameObjectName) {
  engine::GameObject* object = engine::GameObject::FindWithTag(gameObjectName);
  if (!object) {
    engine::Debug::LogWarning("UIHelper: no object tagged " + std::string(gameObjectName));
    return;
  }
  for (ui::Tweener* tween : object->GetComponents<ui::Tweener>()) tween->PlayForward();
}

std::shared_ptr<ui::Texture2D> ConvertSpriteToTexture2D(const ui::Texture2D& texture,
                                                        const engine::Rect& rect) {
  // Sizes are range-checked before any arithmetic: a rectangle is scene data.
  constexpr float kMaxSide = 16384;
  // Converting a float beyond int's range is undefined, and the bounds also keep x + width within
  // int. 12.9 becomes 12 and -20000 becomes -16384.
  auto whole = [&](float v) { return int(std::clamp(v, -kMaxSide, kMaxSide)); };
  const int x = whole(rect.x), y = whole(rect.y);
  const int width = std::max(0, whole(rect.width)), height = std::max(0, whole(rect.height));
  auto out = std::make_shared<ui::Texture2D>();
  out->name = texture.name;
  out->width = width;
  out->height = height;
  // The copy below trusts width and height, so the buffer must hold exactly four bytes per pixel.
  const bool readable = texture.width > 0 && texture.height > 0 &&
                        texture.rgba.size() == size_t(texture.width) * texture.height * 4;
  if (!readable) {
    if (!texture.rgba.empty())
      engine::Debug::LogWarning("UIHelper: the picture " + texture.name + " cannot be read");
    return out;
  }
  // Zero-filled first, so pixels the loop skips stay transparent.
  out->rgba.assign(size_t(width) * height * 4, 0);
  for (int row = 0; row < height; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= texture.height) continue;
    // Clips the row to the picture: x = -2 and width = 5 on a picture 10 wide give from 0 to 3, so
    // three pixels land in output columns 2 to 4.
    const int from = std::max(x, 0), to = std::min(x + width, texture.width);
    if (from >= to) continue;
    std::memcpy(&out->rgba[(size_t(row) * width + (from - x)) * 4],
                &texture.rgba[(size_t(sy) * texture.width + from) * 4], size_t(to - from) * 4);
  }
  return out;
}

}  // namespace UIHelper
