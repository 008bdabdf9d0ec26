#include "foundation/photo_popup.h"

#include <algorithm>

#include "ui/widget.h"

void PhotoPopup::InitPopupData(std::shared_ptr<ui::Texture2D> texture) {
  ResetUIContent();
  edOnClickCancel->Add([this] { Close(); }, "Close");
  if (!t_photo) return;
  t_photo->mainTexture = texture;
  if (!texture || texture->width <= 0 || texture->height <= 0) return;
  // Pixel-perfect first, then limited to the frame with the aspect kept: landscape photos
  // by width, portrait ones by height.
  int w = texture->width, h = texture->height;
  if (w >= h && w > maxWidth) {
    h = std::max(1, int(double(h) * maxWidth / w));
    w = maxWidth;
  } else if (h > w && h > maxHeight) {
    w = std::max(1, int(double(w) * maxHeight / h));
    h = maxHeight;
  }
  t_photo->SetDimensions(w, h);
}

void PhotoPopup::Close() {
  UIPopup::Close();
  if (t_photo) t_photo->mainTexture.reset();
}
