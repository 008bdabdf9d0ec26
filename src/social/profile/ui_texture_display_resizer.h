#pragma once

#include <memory>

#include "engine/game_object.h"
#include "engine/math.h"

namespace ui {
class Texture;
struct Texture2D;
}  // namespace ui

namespace Social::Photos {

// Fits a downloaded picture into a box: inside it (fitInSize) or covering it.
class UI_TextureDisplayResizer : public engine::Component {
 public:
  engine::Vector2 maxDimensions{249, 249};
  engine::Ref<ui::Texture> t_photo;
  bool fitInSize = true;

  void SetTextureAndUpdateDimensions(std::shared_ptr<ui::Texture2D> image);
  // Clears the picture and switches the widget's object off and on again.
  void ResetData();
};

}  // namespace Social::Photos
