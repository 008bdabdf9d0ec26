/*
 * Turns a frame index into a sprite name and gives it to the main frame and its copy, then tells
 * listeners.
 */
#include "social/profile/ui_frame.h"

#include <cstdio>

#include "ui/widget.h"

void UI_Frame::OnEnable() {
  if (_inited) return;
  _inited = true;
  if (auto* main = s_mainFrame.get()) main->spriteName = "None";
  if (auto* copy = s_duplicateFilled.get()) copy->spriteName = "None";
}

void UI_Frame::UpdateSprite(int32_t frameIndex) {
  // Marks the frame as set, so that a first OnEnable coming later does not overwrite it with
  // "None".
  _inited = true;
  std::string name = "None";
  if (frameIndex != -1) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(frameIndex));
    name = frameNamePrefix + digits;
  }
  ui::Sprite* main = s_mainFrame.get();
  if (main) main->spriteName = name;
  if (ui::Sprite* copy = s_duplicateFilled.get()) {
    copy->spriteName = name;
    if (main) copy->SetDimensions(main->width, main->height);
    // An index without an entry, -1 included, leaves the copy's fill as it was.
    if (frameIndex >= 0 && size_t(frameIndex) < fillAmounts.size())
      copy->SetFillAmount(fillAmounts[size_t(frameIndex)]);
  }
  OnSpriteUpdated.Invoke(frameIndex);
}
