/*
 * Sets a photo's texture and sizes its widget against the box, keeping the image's proportions.
 */
#include "social/profile/ui_texture_display_resizer.h"

#include "ui/widget.h"

namespace Social::Photos {

void UI_TextureDisplayResizer::SetTextureAndUpdateDimensions(std::shared_ptr<ui::Texture2D> image) {
  ui::Texture* photo = t_photo.get();
  if (!photo) return;
  photo->mainTexture = image;
  // A null image still clears the texture but keeps the widget's size; the size check also keeps
  // zero out of the divisions below.
  if (!image || image->width <= 0 || image->height <= 0) return;
  const float w = float(image->width), h = float(image->height);
  const float boxW = maxDimensions.x, boxH = maxDimensions.y;
  const bool fits = h <= boxH && w <= boxW;
  const bool landscape = w > h;
  float width = w, height = h;
  if (fitInSize) {
    // An image that already fits keeps its own size. In the default box, 498 x 166 becomes 249 x
    // 83.
    if (!fits) {
      if (landscape) {
        width = boxW;
        height = boxW * h / w;
      } else {
        height = boxH;
        width = boxH * w / h;
      }
    }
  } else if (landscape) {
    // Covering the default box, 498 x 166 becomes 747 x 249.
    height = boxH;
    width = boxH * w / h;
  } else {
    width = boxW;
    height = boxW * h / w;
  }
  photo->SetDimensions(engine::Mathf::RoundToInt(width), engine::Mathf::RoundToInt(height));
}

void UI_TextureDisplayResizer::ResetData() {
  if (ui::Texture* photo = t_photo.get()) photo->mainTexture.reset();
  gameObject().SetActive(false);
  gameObject().SetActive(true);
}

}  // namespace Social::Photos
