#pragma once

#include "foundation/menu.h"

// The menu of the priority-menu queue that invites a brand-new user into the welcome game.
class VizudoWelcomeMenu : public Menu {
 public:
  bool insideMenuScene = false;

  // Without a signed-in user, or while the user has played no welcome game.
  bool IsEligableToOpen() override;
};
