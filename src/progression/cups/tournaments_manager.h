#pragma once

#include <cstdint>

#include "foundation/singleton.h"

namespace Cups {

// The cups feature's manager. Only what the cup table needs is here so far: it is told
// that the local player's cup match is over.
class TournamentsManager : public Singleton<TournamentsManager> {
 public:
  int32_t gamesFinished = 0;

  void RegisterGameFinish() { ++gamesFinished; }
};

}  // namespace Cups
