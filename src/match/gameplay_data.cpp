/*
 * Keeps the state of a round as successive events overwrite it: Init opens the round,
 * UpdateCardPlay and UpdateTrickEnd follow the play, and UpdateRoundEnd stores the score. Each
 * method writes only its own group of fields, so the others keep their last values.
 */
#include "match/gameplay_data.h"

#include <string>

#include "engine/log.h"

namespace {
bool IsSeat(int32_t seat) {
  return seat >= 0 && seat < 4;
}
}  // namespace

// Stack scores, the trick counter and the last-card fields are left alone; UpdateRoundEnd is what
// zeroes the counter.
void GameplayData::Init(int32_t mainBidder, int32_t bidCardTaker, CardColor trump,
                        int32_t doubleFactor, std::optional<std::array<int32_t, 4>> tableByOrder) {
  MainBidderIndex = mainBidder;
  BidCardTaker = bidCardTaker;
  Trump = trump;
  DoubleFactor = doubleFactor;
  TableByOrder = tableByOrder.value_or(std::array<int32_t, 4>{kNoCard, kNoCard, kNoCard, kNoCard});
  Projects = {};
}

void GameplayData::UpdateCardPlay(int32_t lastTurnPlayer, int32_t lastPlayedHandCard,
                                  bool lastBaloot, bool lastEkka, int32_t tricksCounter,
                                  const ProjectsList* projectsObjs) {
  LastTurnPlayerIndex = lastTurnPlayer;
  LastPlayedHandCardIndex = lastPlayedHandCard;
  LastPlayerHasBaloot = lastBaloot;
  LastPlayerHasEkka = lastEkka;
  TricksCounter = tricksCounter;
  // Checked before the cast, since -1 as size_t would index far outside Projects. The last-card
  // fields above are already stored by then.
  if (!IsSeat(lastTurnPlayer)) {
    engine::Debug::LogWarning("A card was played from seat " + std::to_string(lastTurnPlayer) +
                              ", which is no seat; its projects are not kept");
    return;
  }
  Projects[size_t(lastTurnPlayer)] = projectsObjs ? *projectsObjs : ProjectsList{};
}

void GameplayData::UpdateTrickEnd(int32_t trickWinner, std::span<const int32_t> stackScores) {
  TrickWinnerIndex = trickWinner;
  if (stackScores.size() != 2)
    engine::Debug::LogWarning("A trick ended with " + std::to_string(stackScores.size()) +
                              " stack scores instead of 2");
  // One score {12} is stored as {12, 0}; three scores {5, 7, 9} as {5, 7}.
  for (size_t i = 0; i < 2; ++i) StackScores[i] = i < stackScores.size() ? stackScores[i] : 0;
  TableByOrder = {kNoCard, kNoCard, kNoCard, kNoCard};
}

void GameplayData::UpdateRoundEnd(const ::RoundScoreData& roundScoreData) {
  RoundScoreData = roundScoreData;
  TricksCounter = 0;
}

std::shared_ptr<GameplayData> GameplayData::DeepCopy() const {
  // Relies on the copy constructor, so a new value field is copied automatically, but a pointer
  // field would be shared.
  return std::make_shared<GameplayData>(*this);
}
