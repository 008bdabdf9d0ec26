// The room and lobby converters on any text: a room read from a settings object (the older
// back end's room or a lobby's settings), a lobby's settings and members read into a room,
// players and the cards on the ground read from the same text, and what is then written
// back for the server. A converter may refuse the text (DataError), nothing else.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/json_fields.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "fuzz/fuzz_check.h"
#include "match/player.h"
#include "match/room_info.h"

namespace {

// Sets up the process-wide state the converters may read: the logger, an engine held for as long
// as this object lives, and a signed-in user with a fixed id.
struct World {
  World() {
    engine::Logger::Instance().Capture(true, false);
    engine = std::make_unique<engine::Engine>(engine::Engine::Options{});
    LocalUserLoader::User = std::make_shared<User>("profile-0001");
  }
  std::unique_ptr<engine::Engine> engine;
};

// Runs the writers and seat lookups on a room and drops the results. Nothing is compared, so a
// failure shows as a crash or as an exception other than DataError.
void UseRoom(const RoomInfo& room) {
  (void)room.ConsructSettingsObject().dump();
  (void)JSONDataFetcher::MiniRoomInfoToJSON(room).ToString();
  (void)JSONDataFetcher::RoomInfoToJSON(room).ToString();
  (void)room.GetFirstAvailableSeat();
  // Seats run from -1 to 4 inclusive, so the lookup is also asked for a negative seat.
  for (int seat = -1; seat <= 4; ++seat) (void)room.GetIndexInPlayersDataSOfPlayerWithSeat(seat);
  for (const auto& p : room.PlayersData)
    if (p && p->User) (void)room.GetConnectionIdOfPlayer(p->User->ID);
}

// DataError counts as a refusal and ends this converter's turn; an exception of another type
// passes through and stops the fuzzer.
void Guarded(void (*fn)(const std::string&, const Json&), const std::string& text,
             const Json& json) {
  try {
    fn(text, json);
  } catch (const DataError&) {
  }
}

// Works from the raw text and ignores the parsed JSON, so it also gets text that is not valid
// JSON.
void AsRoom(const std::string& text, const Json&) {
  const BCGSData bag(text);
  auto room = JSONDataFetcher::JSONToRoomProp(bag, "room-fuzz", std::array{3, 11});
  if (!room) return;
  UseRoom(*room);
  (void)JSONDataFetcher::CreateTableFromGround(room->PlayersData,
                                               bag.GetObjectList("ground").get());
  // The writers run before and after this call, so they meet the seats as read and as cleaned up.
  room->CleanUpDuplicateSeats();
  UseRoom(*room);
}

void AsLobby(const std::string&, const Json& lobby) {
  if (!lobby.is_object()) return;
  RoomInfo room("lobby-fuzz", GameType::roomBased);
  // Without a "settings" key the whole object serves as the settings, so a bare settings object is
  // useful input too.
  const Json* settings = lobby.contains("settings") ? &lobby["settings"] : &lobby;
  const Json* members = lobby.contains("members") ? &lobby["members"] : nullptr;
  const BCGSData bag(jsonfields::ToText(*settings));
  room.Update(&bag, settings, members,
              lobby.contains("leaving") && lobby["leaving"].is_string()
                  ? lobby["leaving"].get<std::string>()
                  : std::string());
  UseRoom(room);
  // A second update of the same room, with members but no settings, follows the path where the
  // room keeps its earlier state.
  room.Update(nullptr, nullptr, members);
  room.CleanUpDuplicateSeats();
  UseRoom(room);
}

void AsPlayers(const std::string&, const Json& json) {
  const Json* list = &json;
  if (json.is_object() && json.contains("playersData")) list = &json["playersData"];
  // When both keys are present, "members" replaces "playersData".
  if (json.is_object() && json.contains("members")) list = &json["members"];
  if (!list->is_array()) return;
  for (const Json& entry : *list) {
    if (!entry.is_object()) continue;
    // Each converter has its own try block, so a refusal by one still lets the others see the same
    // entry.
    try {
      (void)RoomInfo::CreatePlayerObjectDictFromSettings(entry).dump();
    } catch (const DataError&) {
    }
    try {
      (void)RoomInfo::CreatePlayerObjectDictFromMemberData(entry).dump();
    } catch (const DataError&) {
    }
    try {
      if (auto p = JSONDataFetcher::JSONToPlayer(BCGSData(jsonfields::ToText(entry))))
        (void)RoomInfo::CreatePlayerObjectDict(p->User, p->SeatIndex, p->IsDummy).dump();
    } catch (const DataError&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The static makes the world once, however often this function is called, and it is never freed.
  static World* world = new World();
  (void)world;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LLVMFuzzerInitialize(nullptr, nullptr);
  engine::Logger::Instance().Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // With exceptions turned off, bad text gives a discarded value, which the check below keeps from
  // the JSON converters.
  const Json json = Json::parse(text, nullptr, false);
  Guarded(AsRoom, text, json);
  if (!json.is_discarded()) {
    Guarded(AsLobby, text, json);
    Guarded(AsPlayers, text, json);
  }
  return 0;
}
