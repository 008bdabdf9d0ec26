#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "data/match_enums.h"
#include "foundation/typed_events.h"
#include "match/project.h"
#include "match/round_score_data.h"

// The trick-play state of the current round. Seat numbers index Projects and
// TableByOrder; a seat outside 0 to 3 is logged and touches neither.
class GameplayData {
 public:
  static constexpr int32_t kNoCard = -1;

  int32_t MainBidderIndex = -1;
  int32_t BidCardTaker = -1;
  CardColor Trump = CardColor::None;  // None in Sun
  int32_t DoubleFactor = 1;
  // Per seat, the projects declared with that seat's last card.
  std::array<ProjectsList, 4> Projects{};
  // Position in the hand of the last card played.
  int32_t LastPlayedHandCardIndex = -1;
  int32_t LastTurnPlayerIndex = -1;
  bool LastPlayerHasBaloot = false;
  bool LastPlayerHasEkka = false;
  int32_t TrickWinnerIndex = -1;
  int32_t TricksCounter = 0;
  ::RoundScoreData RoundScoreData;
  // Per team index, the team's points so far in the round.
  std::array<int32_t, 2> StackScores{0, 0};
  // Per seat, the card that seat has on the table in the current trick; -1 for none.
  std::array<int32_t, 4> TableByOrder{kNoCard, kNoCard, kNoCard, kNoCard};

  // A round starts: the bidding's outcome, and the cards already on the table when a full
  // state is synced (none otherwise). Every seat's projects are emptied.
  void Init(int32_t mainBidder, int32_t bidCardTaker, CardColor trump, int32_t doubleFactor,
            std::optional<std::array<int32_t, 4>> tableByOrder = std::nullopt);
  // A card was played: the seat's project list is replaced by the given projects (empty
  // when none were declared).
  void UpdateCardPlay(int32_t lastTurnPlayer, int32_t lastPlayedHandCard, bool lastBaloot,
                      bool lastEkka, int32_t tricksCounter, const ProjectsList* projectsObjs);
  // A trick ended: the table is cleared. The first two stack scores are taken; missing
  // ones read 0 (logged).
  void UpdateTrickEnd(int32_t trickWinner, std::span<const int32_t> stackScores);
  void UpdateRoundEnd(const ::RoundScoreData& roundScoreData);
  // A member-wise copy with its own table and project slots.
  std::shared_ptr<GameplayData> DeepCopy() const;
};
