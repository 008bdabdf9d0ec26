/*
 * Finds the team that holds a seat and returns its score first, then the other team's.
 */
#include "match/team.h"

#include "engine/log.h"
#include "foundation/game_helper.h"

std::array<int32_t, 2> Team::GetScores(int32_t seat, std::span<const Team> teams) {
  const int32_t own = GameHelper::GetTeamIndexOfPlayerIndex(seat, teams);
  const int32_t other = GameHelper::GetOtherTeamIndex(own);
  // Must precede the indexing below, where a negative index would become a huge size_t.
  if (own < 0 || teams.size() < 2) {
    engine::Debug::LogWarning("No team holds seat " + std::to_string(seat) +
                              "; its scores read as 0");
    return {0, 0};
  }
  return {teams[size_t(own)].Score, teams[size_t(other)].Score};
}
