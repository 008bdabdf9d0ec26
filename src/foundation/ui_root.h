#pragma once

#include "engine/game_object.h"

// Marks the root of a scene's widget-toolkit interface: where popups and other loaded
// views are placed.
class UIRoot : public engine::Component {
 public:
  // The UI root of the active scene (not of the objects kept across loads), or null.
  static engine::Transform* Current();
};
