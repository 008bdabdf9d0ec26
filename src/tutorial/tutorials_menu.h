#pragma once

#include "foundation/menu.h"

// The training and tutorials menu.
class TutorialsMenu : public Menu {
 public:
  // The base opening; its list of lessons joins it with the tutorial menus.
  void Open() override { Menu::Open(); }
};
