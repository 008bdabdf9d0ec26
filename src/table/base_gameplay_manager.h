#pragma once

#include "foundation/singleton.h"

// The table's gameplay manager, one per game scene, with a subclass per game type. It
// listens to every match event of the challenge processor and shows it on the table; the
// match flow calls the two resynchronisation steps below.
class BaseGameplayManager : public SceneSingleton<BaseGameplayManager> {
 public:
  // Rebuilds the table from the current challenge, then tells the processor the game can
  // start. Each game type's table provides it.
  virtual void SyncGameState() {}
  // Leaves the table for the menu so that a resynchronisation can run from there. Each
  // game type's table provides it.
  virtual void SyncOutOfFocus() {}
};
