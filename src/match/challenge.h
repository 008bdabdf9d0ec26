#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "data/match_enums.h"
#include "data/ordered_map.h"
#include "match/bidding_data.h"
#include "match/end_game_data.h"
#include "match/gameplay_data.h"
#include "match/team.h"

class Player;
class RoomInfo;

// Where each seat is drawn on this phone, in the order built (the local seat first).
using PlayersPosMap = OrderedMap<int32_t, PlayerPos>;
// Per seat, the card indexes of the hand as the server lists them.
using PlayersHandsArray = std::array<std::vector<int32_t>, 4>;

// One match. Challenges are shared (std::shared_ptr): the challenge manager, the processor
// and the table read the same running challenge.
//
// Sharing: the room and the players are shared with the room (a player bound to the table
// is the room's player too); the teams, hands and seat map are the challenge's own values,
// so an event record or a snapshot that copies them keeps what they were.
class Challenge {
 public:
  // Every field empty: no room, no bidding, gameplay or end-of-game data.
  Challenge();
  // A match for a room: the room is assigned (its players seated; no seat map yet, the
  // status still being Pending), then the type and status are set, fresh bidding, gameplay
  // and end-of-game data are made, and the teams are formed (see Teams).
  Challenge(GameType type, std::shared_ptr<::RoomInfo> roomInfo, ChallengeStatus status);
  ~Challenge();

  const std::shared_ptr<::RoomInfo>& RoomInfo() const { return _roomInfo; }
  // Replaces the room and reseats its players: Players by seat (a later entry for a seat
  // replaces an earlier one; seats outside 0 to 3 are logged and left out), LocalPlayer (the
  // signed-in user's entry, or an unseated dummy of the signed-in user), and, unless the
  // local player has no seat or the status is Pending, the seat map; while Bidding or
  // Playing each player's HandPos follows the map.
  void SetRoomInfo(std::shared_ptr<::RoomInfo> roomInfo);

  std::shared_ptr<Player> LocalPlayer;
  GameType Type = GameType::playNow;
  ChallengeStatus Status = ChallengeStatus::Pending;
  // By seat; an empty seat is null.
  std::array<std::shared_ptr<Player>, 4> Players{};
  // Index 0 is "team_1". When the room's first listed player is on "team_2", "team_1" holds
  // seats 1 and 3 and "team_2" seats 0 and 2; otherwise "team_1" holds 0 and 2.
  std::array<Team, 2> Teams{};
  PlayersHandsArray PlayersHands{};
  // The seats whose turn timer runs now.
  std::vector<int32_t> CountingPlayerIndexes;
  // Positions in the local hand that may be played on this turn.
  std::vector<int32_t> AvailableCards;
  bool RoundStarted = false;
  std::shared_ptr<::BiddingData> BiddingData;
  std::shared_ptr<::GameplayData> GameplayData;
  std::shared_ptr<::EndGameData> EndGameData;
  bool InCheatingPhase = false;
  // Empty until the local player has a seat.
  PlayersPosMap PlayersMap;

  // The snapshot the message queue keeps with a queued message: its own bidding and
  // gameplay data (and copies of every array); room, players and end-of-game data shared.
  std::shared_ptr<Challenge> DeepCopy() const;
  // A member-wise copy: bidding, gameplay and end-of-game data shared with this one.
  std::shared_ptr<Challenge> ShallowCopy() const;

  // The player on a seat; null for an empty seat or a seat outside 0 to 3.
  std::shared_ptr<Player> PlayerAt(int32_t seat) const;

 private:
  std::shared_ptr<::RoomInfo> _roomInfo;
};
