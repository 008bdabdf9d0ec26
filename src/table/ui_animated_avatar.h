#pragma once

#include <cstdint>

#include "engine/game_object.h"

// The animated avatar of a seat, on the root of every animated-avatar template.
class UI_AnimatedAvatar : public engine::Component {
 public:
  static constexpr float kDisableDelay = 0.05f;

  // The avatar number this instance shows.
  int32_t AvatarIndex = 0;
  bool _disableAfterAnimEnd = false;

  // With _disableAfterAnimEnd, deactivates the avatar's object shortly after.
  void HandleAnimationEnd();
};
