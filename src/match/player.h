#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/match_enums.h"
#include "engine/object.h"

class User;
class Hand;
class UI_Player;

// One seat of a room or match. Players are shared (std::shared_ptr): the room's list, the
// challenge's seats and every event record of the match hold the same objects, so binding
// a player to its seat widget and hand on the table is seen by all of them.
class Player {
 public:
  Player() = default;
  Player(std::shared_ptr<::User> user, int32_t seatIndex, std::string teamId, bool isDummy)
      : User(std::move(user)), SeatIndex(seatIndex), TeamID(std::move(teamId)), IsDummy(isDummy) {}

  std::shared_ptr<::User> User;
  // The server's seat, 0 to 3; -1 for a player without a seat.
  int32_t SeatIndex = -1;
  // Where the seat is drawn on this phone; SOUTH until the match sets it.
  PlayerPos HandPos = PlayerPos::SOUTH;
  // The table's hand and seat widget of this seat; empty until the match is on the table.
  engine::Ref<Hand> HandComp;
  engine::Ref<UI_Player> UiComponent;
  // "team_1" or "team_2"; empty for a player without a seat.
  std::string TeamID;
  // A placeholder, not a member of the room.
  bool IsDummy = false;

  // 0 for "team_1", 1 for "team_2": the team id's last digit minus 1. An id that does not
  // end in a digit (an unseated player's empty id) gives -1.
  int32_t TeamIndex() const;
};
