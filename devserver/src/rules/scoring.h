#pragma once

#include <array>
#include <vector>

#include "rules/projects.h"
#include "rules/rules_config.h"

namespace devserver::rules {

enum class RoundEnd {
  Played,      // all eight tricks played, or a true Sawa claim took the rest
  FalseSawa,   // the claimant's side fouled
  CheatRight,  // the offender's side loses the round
  CheatWrong,  // the caller's side loses the round
};

// Everything a round's score depends on. Arrays are by team index (0 "team_1", 1 "team_2").
struct RoundTally {
  bool sun = false;
  int factor = 1;  // 1 plain, 2 Double, 3 Three, 4 Four, 5 Kahwa
  int taker_team = 0;
  std::array<int, 2> card_points{};  // points of the cards taken, without the last-trick bonus
  std::array<int, 2> ground{};       // the last trick's 10
  std::array<int, 2> tricks{};
  std::array<std::vector<Project>, 2> declared;  // every project each team declared
  int project_team = -1;                         // the team whose projects count, -1 for none
  std::array<bool, 2> baloot{};
};

// The round's score sheet, as the score table shows it.
struct RoundScore {
  std::array<int, 2> points{};   // card points taken, without the last trick's 10
  std::array<int, 2> grounds{};  // the last trick's 10
  std::array<int, 2> sums{};     // points + ground + counted projects + Baloot, before rounding
  std::array<std::vector<Project>, 2> projects;  // the projects counted for each team
  std::array<int, 2> rounded_sums{};             // game points the round adds to the match
  std::array<bool, 2> balots{};
  bool contract_won = false;
  int winner_team = -1;  // the team the round went to
  int kaboot_team = -1;
  int factor = 1;
  RoundEnd end = RoundEnd::Played;
};

// Card points in game points. Sun: each total to the nearest ten (one ending in 5 as it is),
// then x 2 / 10. Hokum: / 10 to the nearest point, a half rounded down, and of two totals
// ending in 6 the higher rounded down. `raw` includes the last trick's 10 and sums to 130
// (Sun) or 162 (Hokum), so the two give 26 or 16. Totals must not be negative.
std::array<int, 2> CardGamePoints(std::array<int, 2> raw, bool sun);

// The multiplier a doubling factor puts on the round's points; Kahwa scores plainly since it
// decides the match instead.
int PointsMultiplier(int factor);

RoundScore ScorePlayedRound(const RulesConfig& rules, const RoundTally& tally);

// A foul (false Sawa, cheat call) gives `winner_team` the round's full points with its own
// declared projects, multiplied; Baloot stays with whoever scored it.
RoundScore ScoreFoul(const RoundTally& tally, int winner_team, RoundEnd end);

}  // namespace devserver::rules
