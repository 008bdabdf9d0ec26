#pragma once

#include "foundation/singleton.h"
#include "foundation/typed_events.h"

// The finger-soccer mini-game's face to the rest of the app: what the game's own scenes
// report when a match ends.
class MiniGamesManager : public Singleton<MiniGamesManager> {
 public:
  // A finger-soccer match ended; true when the player won it.
  BoolUE OnSoccerGameFinished;
};
