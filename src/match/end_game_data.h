#pragma once

#include <string>
#include <vector>

#include "data/match_enums.h"
#include "foundation/typed_events.h"

// The result of a finished match.
class EndGameData {
 public:
  EndGameData(::GameType challengeType, ::GameType roomGameType)
      : ChallengeType(challengeType), GameType(roomGameType) {}

  // The match's game type and the room's.
  ::GameType ChallengeType;
  ::GameType GameType;
  // "team_1" or "team_2"; empty until the match ends.
  std::string WinnerTeamID;
  // Per player in seat order, what the match granted and what it consumed; empty lists
  // when the server sends no per-player data.
  std::vector<RewardsList> PlayersRewards;
  std::vector<RewardsList> PlayersConsumes;

  void Init(std::string winnerTeamId, std::vector<RewardsList> rewards,
            std::vector<RewardsList> consumes) {
    WinnerTeamID = std::move(winnerTeamId);
    PlayersRewards = std::move(rewards);
    PlayersConsumes = std::move(consumes);
  }
};
