#pragma once

#include <memory>

#include "foundation/ui_popup.h"

namespace ui {
class Texture;
struct Texture2D;
}  // namespace ui

// A photo shown full screen, fitted into its frame; closing lets go of the picture.
class PhotoPopup : public UIPopup {
 public:
  engine::Ref<ui::Texture> t_photo;
  // The frame the photo must fit in, in widget units.
  int maxWidth = 900;
  int maxHeight = 900;

  void InitPopupData(std::shared_ptr<ui::Texture2D> texture);
  void Close() override;
};
