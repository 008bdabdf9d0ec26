/*
 * Makes the player objects that fill a room's "playersData". ComputerPlayerObject derives a look
 * from one number, so the same pick gives the same player again, and finishes with PlaceOnSeat,
 * which the room also applies to its members' own objects.
 */
#include "room/computer_players.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "rules/card.h"
#include "rules/names.h"

namespace devserver::room {
namespace {

constexpr std::array<std::string_view, 12> kNames = {
    "Abu Fahad", "Um Salem", "Abu Nasser", "Um Khalid", "Saad",  "Noura",
    "Turki",     "Reem",     "Faisal",     "Hessa",     "Majed", "Lulwa"};

}  // namespace

void PlaceOnSeat(Json& player, int seat) {
  // Setting a key on a JSON text or number would throw, so such a value is replaced by an empty
  // object first.
  if (!player.is_object()) player = Json::object();
  player["teamID"] = std::string(rules::TeamId(rules::TeamOf(seat)));
  player["isDummy"] = 0;
  player["seatIndex"] = seat;
}

Json ComputerPlayerObject(const std::string& player_id, int seat, uint64_t pick) {
  // For example, pick 25 gives name 25 % 12 = 1 ("Um Salem"), avatar 25 % 20 + 1 = 6 and level 25
  // % 30 + 1 = 26.
  Json p = {{"playerId", player_id},
            {"playerName", std::string(kNames[pick % kNames.size()])},
            {"shortCode", ""},
            {"avatarIndex", static_cast<int>(pick % 20) + 1},
            {"frameIndex", -1},
            {"chatBubbleBgIndex", 0},
            {"badgeIndex", -1},
            {"nameEffectIndex", -1},
            {"level", static_cast<int>(pick % 30) + 1},
            {"profilePictureID", nullptr},
            {"rankPoints", 0},
            {"cupWeeklyPoints", 0},
            {"cupMonthlyPoints", 0},
            {"cupKelvorPoints", 0},
            {"currentLeagueIndex", 0},
            {"aiType", "aiBots"}};
  PlaceOnSeat(p, seat);
  return p;
}

}  // namespace devserver::room
