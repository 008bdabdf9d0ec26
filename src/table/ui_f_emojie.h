#pragma once

#include <string>

#include "engine/event.h"
#include "engine/game_object.h"

class UI_Avatar;
namespace ui {
class TweenAlpha;
}

// The face-emoji sprite of a seat with a still avatar.
class UI_fEmojie : public engine::Component {
 public:
  engine::Ref<ui::TweenAlpha> spriteTweener;
  engine::Ref<UI_Avatar> s_fEmojie;
  // Seconds; the seat fades its avatar for as long while an emoji shows.
  float DisplayDuration = 1.5f;

  // Shows the emoji with the alpha tween played toggled (its direction flips each time).
  void Display(const std::string& fEmojieID);
  // Shows the emoji until the caller raises `EndFaceEmojieDisplay`.
  void Display(const std::string& fEmojieID, engine::Event<>& EndFaceEmojieDisplay);
};
