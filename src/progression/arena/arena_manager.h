#pragma once

#include <cstdint>

#include "foundation/singleton.h"

namespace Arena {

// The arena feature's manager. Only what the arena table needs is here so far: it is told
// how each arena match of the run ended.
class ArenaManager : public Singleton<ArenaManager> {
 public:
  int32_t gamesWon = 0;
  int32_t gamesLost = 0;

  // The local player's arena match is over, won or lost (a leave counts as lost).
  void RegisterArenaGameFinish(bool isWin) { ++(isWin ? gamesWon : gamesLost); }
};

}  // namespace Arena
