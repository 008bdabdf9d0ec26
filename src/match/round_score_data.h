#pragma once

#include <array>
#include <cstdint>

#include "foundation/typed_events.h"
#include "match/project.h"

// The score sheet of a finished round; index 0 is "team_1", 1 is "team_2". Until a round
// ends every number reads 0, every flag false and every project list is empty.
struct RoundScoreData {
  std::array<int32_t, 2> Points{};
  std::array<int32_t, 2> Grounds{};
  std::array<int32_t, 2> Sums{};
  std::array<ProjectsList, 2> TeamProjects{};
  // What the score board shows.
  std::array<int32_t, 2> RoundedSums{};
  std::array<bool, 2> Balots{};
  // The bidding side made its contract.
  bool ContractResultWon = false;

  bool operator==(const RoundScoreData&) const = default;
};
