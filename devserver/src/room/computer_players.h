#pragma once

#include <string>

#include "room/room_json.h"

namespace devserver::room {

// The player object of a computer player on a seat, as "playersData" lists it: "aiType"
// "aiBots", a made-up name and look chosen by `pick`, the seat and its team.
Json ComputerPlayerObject(const std::string& player_id, int seat, uint64_t pick);

// Sets the keys a room owns in a member's player object: the seat, its team and no dummy.
void PlaceOnSeat(Json& player, int seat);

}  // namespace devserver::room
