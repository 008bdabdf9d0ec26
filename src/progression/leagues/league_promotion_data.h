#pragma once

#include <memory>
#include <vector>

#include "data/league_rank_type.h"
#include "engine/event.h"

class Reward;

namespace Leagues {

// The server moved the user from one league rank to another, with what the move grants.
struct LeaguePromotopnData {
  LeaguePromotopnData() = default;
  LeaguePromotopnData(LeagueRankType oldLeague, LeagueRankType newLeague,
                      std::vector<std::shared_ptr<Reward>> rewards)
      : OldLeague(oldLeague), NewLeague(newLeague), Rewards(std::move(rewards)) {}

  LeagueRankType OldLeague = LeagueRankType::none;
  LeagueRankType NewLeague = LeagueRankType::none;
  std::vector<std::shared_ptr<Reward>> Rewards;
};

class LeaguePromotionUE : public engine::Event<const LeaguePromotopnData&> {};

}  // namespace Leagues
