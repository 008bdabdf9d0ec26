#pragma once

#include "foundation/singleton.h"
#include "progression/leagues/league_promotion_data.h"

namespace Leagues {

// The leagues feature's manager. Only what the real-time events need is here so far: the
// promotion event the leagues screens show a promotion from.
class LeaguesManager : public Singleton<LeaguesManager> {
 public:
  LeaguePromotionUE OnLeaguePromotion;
};

}  // namespace Leagues
