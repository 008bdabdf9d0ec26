#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// One partnership: "team_1" holds seats 0 and 2 and "team_2" seats 1 and 3, unless the
// room seats its first player on "team_2".
struct Team {
  Team() = default;
  Team(std::string id, int32_t firstPlayerIndex, int32_t secondPlayerIndex)
      : ID(std::move(id)),
        FirstPlayerIndex(firstPlayerIndex),
        SecondPlayerIndex(secondPlayerIndex) {}

  std::string ID;
  int32_t FirstPlayerIndex = -1;
  int32_t SecondPlayerIndex = -1;
  int32_t Score = 0;
  // The card indexes the team took, as the server reports them at the end of a round.
  std::vector<int32_t> CardStack;

  // The score of the team that holds the seat, then the other team's. A seat that neither
  // of the (first two) teams holds has no side: both scores read 0 and a warning is logged.
  static std::array<int32_t, 2> GetScores(int32_t seat, std::span<const Team> teams);

  bool operator==(const Team&) const = default;
};
