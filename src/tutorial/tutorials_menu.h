#pragma once

#include "engine/game_object.h"

// The training and tutorials menu.
class TutorialsMenu : public engine::Component {
 public:
  // Shows the menu; its list of lessons joins it with the tutorial menus.
  virtual void Open() { gameObject().SetActive(true); }
};
