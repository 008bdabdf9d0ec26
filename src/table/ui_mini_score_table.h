#pragma once

#include <array>
#include <cstdint>

#include "engine/game_object.h"

namespace ui {
class Label;
}

// The small score board on the table: the card points of the running round and the game
// totals, the local team's first.
class UI_MiniScoreTable : public engine::Component {
 public:
  engine::Ref<ui::Label> l_ourScore;
  engine::Ref<ui::Label> l_theirScore;
  engine::Ref<ui::Label> l_ourTotalScore;
  engine::Ref<ui::Label> l_theirTotalScore;

  void UpdateScoresBoard(int32_t ourScore, int32_t theirScore, int32_t ourTotalScore,
                         int32_t theirTotalScore);
  void UpdateStackScores(int32_t ourScore, int32_t theirScore);
  void ResetScoresBoard();
};

// The points of each round of a game, at most kMaxRounds of them.
struct TableRoundScore {
  static constexpr int32_t kMaxRounds = 100;
  int32_t roundsPlayed = 0;
  std::array<int32_t, kMaxRounds> team1{};
  std::array<int32_t, kMaxRounds> team2{};

  // Records the next round; false (logged, nothing written) once kMaxRounds are held.
  bool AddScore(int32_t team1Score, int32_t team2Score);
};
