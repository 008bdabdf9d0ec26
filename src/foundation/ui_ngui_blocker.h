#pragma once

#include "engine/game_object.h"
#include "foundation/openable.h"

// The scene's screen-wide input catcher of the widget toolkit: shown while a menu that
// blocks the input below it is open. It shows and hides through the panel of its object;
// the object's screen-covering collider does the catching.
class UI_NGUIBlocker : public engine::Component, public IOpenable {
 public:
  void Open() override;
  void Close() override;
  // The blocker of the loaded scenes, or null.
  static UI_NGUIBlocker* Find();
};
