/*
 * Writes the running round's and the game's scores to four labels, skipping any that is unset, and
 * appends each round's points to a fixed-size record. A full update passes the round figures
 * through the stack update, and a reset is a full update with zeros.
 */
#include "table/ui_mini_score_table.h"

#include <string>

#include "engine/log.h"
#include "ui/widget.h"

namespace {
void Write(ui::Label* label, int32_t value) {
  if (label) label->SetText(std::to_string(value));
}
}  // namespace

void UI_MiniScoreTable::UpdateScoresBoard(int32_t ourScore, int32_t theirScore,
                                          int32_t ourTotalScore, int32_t theirTotalScore) {
  UpdateStackScores(ourScore, theirScore);
  Write(l_ourTotalScore.get(), ourTotalScore);
  Write(l_theirTotalScore.get(), theirTotalScore);
}

void UI_MiniScoreTable::UpdateStackScores(int32_t ourScore, int32_t theirScore) {
  Write(l_ourScore.get(), ourScore);
  Write(l_theirScore.get(), theirScore);
}

void UI_MiniScoreTable::ResetScoresBoard() {
  UpdateScoresBoard(0, 0, 0, 0);
}

bool TableRoundScore::AddScore(int32_t team1Score, int32_t team2Score) {
  if (roundsPlayed < 0 || roundsPlayed >= kMaxRounds) {
    engine::Debug::LogWarning("The round-score record is full; round " +
                              std::to_string(roundsPlayed + 1) + " is not recorded");
    return false;
  }
  // roundsPlayed is both the count and the next free index: with 3 rounds held, the next goes to
  // index 3 of both arrays.
  team1[size_t(roundsPlayed)] = team1Score;
  team2[size_t(roundsPlayed)] = team2Score;
  ++roundsPlayed;
  return true;
}
