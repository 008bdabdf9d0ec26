#pragma once

#include <cstdint>

#include "foundation/singleton.h"
#include "progression/leagues/league_promotion_data.h"

namespace Leagues {

// The leagues feature's manager. Only what the real-time events and the leagues table need
// is here so far: the promotion event the leagues screens show a promotion from, and the
// count of the local player's finished leagues matches.
class LeaguesManager : public Singleton<LeaguesManager> {
 public:
  LeaguePromotionUE OnLeaguePromotion;
  int32_t gamesFinished = 0;

  // The local player's leagues match is over (played out, left or kicked).
  void RegisterGameFinish() { ++gamesFinished; }
};

}  // namespace Leagues
