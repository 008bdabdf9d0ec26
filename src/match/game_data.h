#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/match_enums.h"
#include "foundation/typed_events.h"
#include "match/challenge.h"
#include "match/project.h"
#include "match/round_score_data.h"
#include "match/team.h"
#include "table/cheating_data.h"
#include "table/trick_record.h"

class EndGameData;
class Player;

using PlayersArray = std::array<std::shared_ptr<Player>, 4>;
using TeamsArray = std::array<Team, 2>;

// The record of one match event: the processor builds one per sub-event of a server
// update and the table reads it. `players` and `playersMap` in a record are the
// challenge's at the time it was built: the array and the map are copies, the players
// themselves the shared objects.
class GameData {
 public:
  virtual ~GameData() = default;

  // When the message arrived, in engine ticks (see the processor); 0 when unknown.
  int64_t arrivalTicks = 0;
  // The server's "msgPriority" of the message that carried it.
  int32_t priority = 0;
};

class GameStartedData : public GameData {
 public:
  std::shared_ptr<Player> localPlayer;
  // The room's table background.
  int32_t BackgroundIndex = -1;
  TeamsArray teams{};
};

class DeckCreatedData : public GameData {
 public:
  PlayersArray players{};
  PlayersPosMap playersMap;
  PlayersHandsArray playersHand{};
  int32_t biddingCardIndex = -1;
  int32_t dealerIndex = -1;
  int32_t nextBidderIndex = -1;
};

class CounterOnPlayerData : public GameData {
 public:
  ChallengeStatus status = ChallengeStatus::None;
  // The seats whose turn timer runs.
  std::vector<int32_t> playersWithCounter;
  // The decoded bidding stage.
  int32_t stageNum = -1;
  // Seconds left on the turn timer; -1 until set.
  float timeSecondsLeft = -1.0f;
  int32_t nextDoubleFactor = 1;
  // The doubling question is the choice between an open and a closed double.
  bool openedClosedQuestion = false;
  PlayersArray players{};
  PlayersPosMap playersMap;
};

class BidUpdatedData : public GameData {
 public:
  PlayersPosMap playersMap;
  BiddingType bidType = BiddingType::None;
  int32_t stageNum = -1;
  int32_t bidderIndex = -1;
  int32_t dealerIndex = -1;
  // A CardColor name, or "None".
  std::string hukumColor;
};

class UpForBidData : public GameData {
 public:
  // BiddingType names.
  std::vector<std::string> availableOptions;
  // The local player's turn timer.
  std::shared_ptr<CounterOnPlayerData> counterData;
};

class RoundStartedData : public GameData {
 public:
  PlayersHandsArray hands{};
  int32_t gameMainBidder = -1;
  int32_t bidCardTaker = -1;
  CardColor trump = CardColor::None;
  int32_t doubleFactor = 1;
  int32_t nextBidderIndex = -1;
  // The projects the local player may declare.
  ProjectsList availableProjects;
  PlayersArray players{};
  PlayersPosMap playersMap;
};

class UpForTurnData : public GameData {
 public:
  // Positions in the hand that may be played.
  std::vector<int32_t> availableCards;
  bool sawaAvailable = false;
  std::shared_ptr<CounterOnPlayerData> counterData;
};

class CardPlayedData : public GameData {
 public:
  int32_t turnPlayer = -1;
  int32_t cardHandIndex = -1;
  // 0 for the first trick.
  int32_t tricksCounter = 0;
  bool hasBaloot = false;
  bool hasEkka = false;
  ProjectsList projects;
  // The same update also ends the trick: this is its fourth card.
  bool isLastTableCard = false;
  PlayersArray players{};
  PlayersPosMap playersMap;
};

class TrickEndedData : public GameData {
 public:
  int32_t trickWinner = -1;
  // Per team index.
  std::array<int32_t, 2> stackScores{0, 0};
  PlayersArray players{};
  TeamsArray teams{};
  bool sawaTaken = false;
};

class RoundFinishedData : public GameData {
 public:
  ::RoundScoreData roundScoreData;
  // The challenge's own record, shared: the end screen reads the rewards it holds.
  std::shared_ptr<::EndGameData> endGameData;
  TeamsArray teams{};
  int32_t bidCardTaker = -1;
  CardColor trump = CardColor::None;
  int32_t doubleFactor = 1;
  PlayersArray players{};
  PlayersPosMap playersMap;
  // The round's number in the match, from 1; 0 when the message did not say.
  int32_t roundNumber = 0;
  // A round that ended while the table was away, shown after a resynchronisation.
  bool missedRound = false;
  // Seconds the table keeps its board before the next event: a missed round that a newer
  // missed round follows is held so that each is seen; 0 otherwise.
  float holdSeconds = 0;
};

class SawaTakenData : public GameData {
 public:
  PlayersPosMap playersMap;
  PlayersHandsArray playersHand{};
  int32_t sawaTakerIndex = -1;
};

class CheatCalledData : public GameData {
 public:
  PlayersPosMap playersMap;
  int32_t cheatCallerIndex = -1;
  // The round's tricks; the cheat-call menu marks the chosen cards in these same records.
  std::vector<std::shared_ptr<TrickRecord>> trickRecords;
  // Seconds the choice stays open.
  int32_t cheatCallInterval = 0;
};

class CheatUpdateData : public GameData {
 public:
  PlayersPosMap playersMap;
  CheatingData cheatingData;
};

class CheatResultData : public GameData {
 public:
  PlayersPosMap playersMap;
  CheatingData cheatingData;
  // Seconds the result stays shown.
  int32_t cheatResultInterval = 0;
};
