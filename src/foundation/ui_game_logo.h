#pragma once

#include "engine/event.h"
#include "engine/game_object.h"

namespace ui {
class Animator;
}

// A logo of the start-up screen that closes itself when its animation allows.
class UI_GameLogo : public engine::Component {
 public:
  engine::Event<> OnAnimationCanClose;
  engine::Ref<ui::Animator> animLogo;

  void Start() override;
  // The "close" animation, then the logo's object goes 1.1 s later.
  void Close();
};
