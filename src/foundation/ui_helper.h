#pragma once

#include <memory>
#include <string_view>

#include "engine/math.h"

namespace ui {
struct Texture2D;
}

// Small helpers of the user interface.
namespace UIHelper {

// Every widget tween on the scene object with that tag plays forward.
void PlayTweensForward(std::string_view gameObjectName);

// A new picture of the part of `texture` that a sprite covers (`rect`, in pixels from the
// picture's top-left corner, truncated to whole pixels). Parts of the rectangle outside
// the picture stay transparent; a picture without pixels gives an empty one of that size.
std::shared_ptr<ui::Texture2D> ConvertSpriteToTexture2D(const ui::Texture2D& texture,
                                                        const engine::Rect& rect);

}  // namespace UIHelper
