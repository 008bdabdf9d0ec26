/*
 * Turns lobby JSON into a room's settings and seated players, and writes them back as the settings
 * object. Settings entries and lobby member records are first reshaped into one common player
 * object, which the shared converter then turns into a Player. Update drives the reading: settings
 * first, then the member list merged into PlayersData, then a pass that separates players sharing
 * a seat. The seat helpers work on PlayersData directly, where a player's list position is
 * unrelated to the seat number. Team ids are derived from seats when the settings are written.
 */
#include "match/room_info.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/equips.h"
#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "data/json_fields.h"
#include "engine/log.h"
#include "foundation/gs_constants.h"
#include "match/player.h"
#include "social/photos/album_photo.h"

namespace {

// The fallback is static because a reference is returned. A player without a user therefore
// compares equal to an empty id.
const std::string& IdOf(const Player& player) {
  static const std::string kNone;
  return player.User ? player.User->ID : kNone;
}

// A number of an object as the lobby JSON holds it: 0 when missing or not a number.
int32_t NumberOf(const Json& object, std::string_view key) {
  if (!jsonfields::Has(object, key)) return 0;
  return jsonfields::AsInt32(object.at(key)).value_or(0);
}

std::string TextOf(const Json& object, std::string_view key) {
  return jsonfields::OptString(object, key).value_or("");
}

// Seats alternate between the teams, so seats 0 and 2 are partners against 1 and 3. Seat -1 has no
// team, which the player object writes as a null "teamID".
std::optional<std::string> TeamOfSeat(int32_t seat) {
  if (seat == 0 || seat == 2) return std::string(GSConstants::TEAM_1_ID);
  if (seat == 1 || seat == 3) return std::string(GSConstants::TEAM_2_ID);
  return std::nullopt;
}

// A player from a player object, through the player converter that both back ends share.
std::shared_ptr<Player> PlayerOf(const Json& playerObject) {
  // The object is written out as text because the converter takes a BCGSData bag. Callers catch
  // what an unreadable player throws, so one bad record does not stop the rest.
  return JSONDataFetcher::JSONToPlayer(BCGSData(jsonfields::ToText(playerObject)));
}

}  // namespace

RoomInfo::RoomInfo(::GameType gameType) : GameType(gameType) {}

RoomInfo::RoomInfo(std::string id, ::GameType gameType) : ID(std::move(id)), GameType(gameType) {}

RoomInfo::RoomInfo(std::string id, ::GameType gameType, std::string name, std::string password,
                   int32_t playSpeed, int32_t backgroundIndex, int32_t isFreePlay)
    : Name(std::move(name)),
      ID(std::move(id)),
      Password(std::move(password)),
      PlaySpeed(playSpeed),
      GameType(gameType),
      IsFreePlay(isFreePlay),
      BackgroundIndex(backgroundIndex) {}

// The player list is assigned in the body because a delegating constructor cannot also initialize
// members.
RoomInfo::RoomInfo(std::string id, ::GameType gameType, std::string name, std::string password,
                   int32_t playSpeed, int32_t backgroundIndex, int32_t isFreePlay,
                   std::vector<std::shared_ptr<Player>> playersData)
    : RoomInfo(std::move(id), gameType, std::move(name), std::move(password), playSpeed,
               backgroundIndex, isFreePlay) {
  PlayersData = std::move(playersData);
}

RoomInfo::RoomInfo(std::string id, ::GameType gameType, std::string name, std::string password,
                   int32_t playSpeed, int32_t backgroundIndex, int32_t isFreePlay,
                   std::string ownerId, std::array<int32_t, 2> scores)
    : RoomInfo(std::move(id), gameType, std::move(name), std::move(password), playSpeed,
               backgroundIndex, isFreePlay) {
  OwnerID = std::move(ownerId);
  Scores = scores;
}

RoomInfo::~RoomInfo() = default;

// ---- player objects

Json RoomInfo::CreatePlayerObjectDict(std::shared_ptr<User> user, int32_t seatIndex, bool isDummy,
                                      std::optional<std::string> teamId) {
  // A null user becomes the signed-in user, so callers writing somebody else's seat must check for
  // null first, as ConsructSettingsObject does. With nobody signed in, an empty user keeps the
  // object's shape intact.
  if (!user) user = LocalUserLoader::User;
  if (!user) {
    engine::Debug::LogWarning("A player object was written without a user");
    user = std::make_shared<User>(std::string());
  }
  // Users whose equips or statistics are absent are written with default values, so the keys are
  // present either way.
  const Equips equips = user->Equips ? *user->Equips : Equips();
  const Statistics stats = user->Stats ? *user->Stats : Statistics();
  if (!teamId) teamId = TeamOfSeat(seatIndex);

  Json object = Json::object();
  object["playerId"] = user->ID;
  object["playerName"] = user->Name;
  object["shortCode"] = user->ShortCode;
  object["avatarIndex"] = equips.AvatarIndex;
  object["frameIndex"] = equips.FrameIndex;
  object["chatBubbleBgIndex"] = equips.ChatBubbleBgIndex;
  object["badgeIndex"] = equips.BadgeIndex;
  object["nameEffectIndex"] = equips.NameEffectIndex;
  object["level"] = user->Level;
  object["profilePictureID"] = user->ProfilePic ? Json(user->ProfilePic->Url) : Json(nullptr);
  object["rankPoints"] = stats.RankPoints;
  object["cupWeeklyPoints"] = stats.CupWeeklyPoints;
  object["cupMonthlyPoints"] = stats.CupMonthlyPoints;
  object["cupKelvorPoints"] = stats.CupKelvorPoints;
  object["currentLeagueIndex"] = stats.CurrentLeagueIndex;
  object["aiType"] = std::string(EnumToString(user->AIType));
  object["teamID"] = teamId ? Json(*teamId) : Json(nullptr);
  object["isDummy"] = isDummy ? 1 : 0;
  // Seat -1 means no seat, and its key is left out. Both readers below take a missing "seatIndex"
  // as 0, so an unseated player does not come back as -1.
  if (seatIndex != -1) object["seatIndex"] = seatIndex;
  return object;
}

// Copies known keys only and fills gaps with empty text or 0, giving the converter the same keys
// that CreatePlayerObjectDict writes.
Json RoomInfo::CreatePlayerObjectDictFromSettings(const Json& entry) {
  Json object = Json::object();
  for (const char* key : {"playerId", "playerName", "shortCode"}) object[key] = TextOf(entry, key);
  object["level"] = NumberOf(entry, "level");
  object["profilePictureID"] = TextOf(entry, "profilePictureID");
  for (const char* key : {"avatarIndex", "frameIndex", "chatBubbleBgIndex", "badgeIndex",
                          "nameEffectIndex", "rankPoints", "cupWeeklyPoints", "cupMonthlyPoints",
                          "cupKelvorPoints", "currentLeagueIndex"})
    object[key] = NumberOf(entry, key);
  object["aiType"] = TextOf(entry, "aiType");
  object["seatIndex"] = NumberOf(entry, "seatIndex");
  object["isDummy"] = NumberOf(entry, "isDummy");
  // The lobby's entries carry the team under "team"; entries this client wrote carry it
  // under "teamID", which is read when "team" is absent so a room read back keeps its teams.
  object["teamID"] =
      jsonfields::Has(entry, "team") ? TextOf(entry, "team") : TextOf(entry, "teamID");
  return object;
}

// Identity, picture and team come from the member record itself, while level, looks and points
// come from the "extra" object the member sent. A missing or malformed "extra" yields zeros and
// empty texts instead of a failure.
Json RoomInfo::CreatePlayerObjectDictFromMemberData(const Json& member) {
  // A named object lets the reference below bind to either choice without copying the JSON.
  static const Json kNoExtra = Json::object();
  const Json& extra = jsonfields::Has(member, "extra") && member.at("extra").is_object()
                          ? member.at("extra")
                          : kNoExtra;
  Json object = Json::object();
  object["profilePictureID"] = TextOf(member, "pic");
  object["playerId"] = TextOf(member, "profileId");
  object["playerName"] = TextOf(member, "name");
  object["teamID"] = TextOf(member, "team");
  // A lobby member is a real player, whatever its extra data says about "isDummy".
  object["isDummy"] = 0;
  for (const char* key : {"avatarIndex", "frameIndex", "chatBubbleBgIndex", "badgeIndex"})
    object[key] = NumberOf(extra, key);
  object["shortCode"] = TextOf(extra, "shortCode");
  for (const char* key : {"level", "nameEffectIndex", "rankPoints", "cupWeeklyPoints",
                          "cupMonthlyPoints", "cupKelvorPoints", "currentLeagueIndex"})
    object[key] = NumberOf(extra, key);
  object["aiType"] = TextOf(extra, "aiType");
  object["seatIndex"] = NumberOf(extra, "seatIndex");
  return object;
}

Json RoomInfo::ConsructSettingsObject() const {
  Json players = Json::array();
  for (const auto& player : PlayersData) {
    // Skipped because CreatePlayerObjectDict would put the signed-in user in place of a null one
    // and seat that user twice.
    if (!player || !player->User) {
      engine::Debug::LogWarning("A room player without a user was left out of the settings");
      continue;
    }
    // No team is passed, so it follows the current seat: a player moved from seat 0 to seat 1 is
    // written with the second team.
    players.push_back(CreatePlayerObjectDict(player->User, player->SeatIndex, player->IsDummy));
  }
  Json settings = Json::object();
  settings["roomName"] = Name;
  settings["password"] = Password;
  settings["playSpeed"] = PlaySpeed;
  settings["gameType"] = std::string(EnumToString(GameType));
  settings["backgroundIndex"] = BackgroundIndex;
  settings["isFreePlay"] = IsFreePlay;
  settings["ownerID"] = OwnerID;
  settings["playersData"] = std::move(players);
  settings["lobbyEntityId"] = LobbyEntityID;
  return settings;
}

// ---- reading lobby data

void RoomInfo::Update(const BCGSData* settingsBCGSData, const Json* settingsJsonData,
                      const Json* membersJsonData, std::string_view leavingPlayerID) {
  // A local pointer lets a malformed list count as no list at all, while the settings are still
  // read.
  const Json* members = membersJsonData;
  if (members && !members->is_array()) {
    engine::Debug::LogWarning("A room's member list is not a list; the members were not read");
    members = nullptr;
  }

  // A new player list, read entry by entry; a seat already taken in it goes to the first
  // seat free in the current list.
  const auto rebuild = [&](const Json& entries, Json (*toPlayerObject)(const Json&)) {
    std::vector<std::shared_ptr<Player>> list;
    for (const auto& entry : entries) {
      if (!entry.is_object()) continue;
      std::shared_ptr<Player> player;
      try {
        player = PlayerOf(toPlayerObject(entry));
      } catch (const std::exception& e) {
        // Only this entry is lost; the remaining players are still read.
        engine::Debug::LogError(std::string("An unreadable room player was left out: ") + e.what());
        continue;
      }
      const bool taken = std::any_of(list.begin(), list.end(), [&](const auto& other) {
        return other->SeatIndex == player->SeatIndex;
      });
      if (taken) player->SeatIndex = GetFirstAvailableSeat();
      list.push_back(std::move(player));
    }
    // Swapped in after the loop, so seat lookups made while reading still see the previous
    // players.
    PlayersData = std::move(list);
  };

  // The plain fields are read from the bag and "playersData" from the JSON view, which is why both
  // are needed.
  if (settingsBCGSData && settingsJsonData) {
    const BCGSData& settings = *settingsBCGSData;
    const auto gameTypeName = settings.GetString("gameType");
    if (auto type = gameTypeName ? EnumParse<::GameType>(*gameTypeName) : std::nullopt)
      GameType = *type;
    else
      engine::Debug::LogWarning("Room settings without a known \"gameType\"; the room keeps " +
                                std::string(EnumToString(GameType)));
    // Unlike the game type, these fields do not keep their earlier values when missing: an absent
    // "playSpeed" gives 0, not the default of 10. ID, LobbyEntityID and Scores are left untouched.
    Name = settings.GetString("roomName").value_or("");
    Password = settings.GetString("password").value_or("");
    PlaySpeed = settings.GetInt("playSpeed").value_or(0);
    BackgroundIndex = settings.GetInt("backgroundIndex").value_or(0);
    OwnerID = settings.GetString("ownerID").value_or("");
    IsFreePlay = settings.GetInt("isFreePlay").value_or(0);

    // The member list takes precedence over the settings' "playersData", which is read only when
    // no usable member list came along.
    if (members) {
      // Copied because the caller owns the JSON, and GetConnectionIdOfPlayer searches it after
      // Update has returned.
      _membersJson = std::make_shared<const Json>(*members);
      // A rebuild drops whoever is not a member, invited dummies included. When a player is
      // leaving, the current list is kept instead and only changed by the merge below.
      if (leavingPlayerID.empty()) rebuild(*members, &CreatePlayerObjectDictFromMemberData);
    } else if (jsonfields::Has(*settingsJsonData, "playersData") &&
               settingsJsonData->at("playersData").is_array()) {
      rebuild(settingsJsonData->at("playersData"), &CreatePlayerObjectDictFromSettings);
    }
  }

  // Merges members into the current list. Listed players keep their seats, unknown members are
  // appended, and players absent from the member list stay, so a dummy can go on holding its seat.
  if (members) {
    if (!leavingPlayerID.empty()) RemovePlayerWithID(leavingPlayerID);
    for (const auto& member : *members) {
      if (!member.is_object()) continue;
      const std::string id = TextOf(member, "profileId");
      auto listed = std::find_if(PlayersData.begin(), PlayersData.end(),
                                 [&](const auto& p) { return p && IdOf(*p) == id; });
      // An invited user who has joined stops being a dummy here, and the picture is renewed from
      // the member record.
      if (listed != PlayersData.end()) {
        (*listed)->IsDummy = false;
        if ((*listed)->User)
          (*listed)->User->ProfilePic =
              std::make_shared<Social::Photos::AlbumPhoto>(id, TextOf(member, "pic"));
        continue;
      }
      try {
        PlayersData.push_back(PlayerOf(CreatePlayerObjectDictFromMemberData(member)));
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("An unreadable room member was left out: ") + e.what());
      }
    }
  }

  // Needed on the merge path too, because appended members keep the seat they sent, even one
  // already held.
  CleanUpDuplicateSeats();
}

// ---- seats

int32_t RoomInfo::GetFirstAvailableSeat() const {
  // With seats 0, 1 and 3 held, the result is 2. Dummies count as holders, so an invited seat is
  // not given away.
  for (int32_t seat = 0; seat < 4; ++seat)
    if (GetIndexInPlayersDataSOfPlayerWithSeat(seat) == -1) return seat;
  return -1;
}

// Seat 0 is also a real seat, so a result of 0 does not show that the player is in the room.
int32_t RoomInfo::GetSeatIndexOfPlayerID(std::string_view id) const {
  for (const auto& player : PlayersData)
    if (player && IdOf(*player) == id) return player->SeatIndex;
  return 0;
}

// With players on seats 2 and 0 in that order, seat 0 gives position 1.
int32_t RoomInfo::GetIndexInPlayersDataSOfPlayerWithSeat(int32_t seat) const {
  for (size_t i = 0; i < PlayersData.size(); ++i)
    if (PlayersData[i] && PlayersData[i]->SeatIndex == seat) return int32_t(i);
  return -1;
}

// An empty id would match a player without a user, so Update checks for one before calling.
void RoomInfo::RemovePlayerWithID(std::string_view playerId) {
  auto it = std::find_if(PlayersData.begin(), PlayersData.end(),
                         [&](const auto& p) { return p && IdOf(*p) == playerId; });
  if (it != PlayersData.end()) PlayersData.erase(it);
}

// The dummy check spares a real player who has taken the seat since the invitation.
void RoomInfo::RemovePlayerWithSeatIndex(int32_t seat, bool assureIsDummy) {
  auto it = std::find_if(PlayersData.begin(), PlayersData.end(), [&](const auto& p) {
    return p && p->SeatIndex == seat && (!assureIsDummy || p->IsDummy);
  });
  if (it != PlayersData.end()) PlayersData.erase(it);
}

void RoomInfo::UpdatePlayersData(int32_t seat, std::shared_ptr<Player> player) {
  // Passed as a copy because the pointer is used again below. In a list that already has players,
  // an unheld seat leaves everything unchanged.
  if (PlayersData.empty()) PlayersData.push_back(player);
  const int32_t index = GetIndexInPlayersDataSOfPlayerWithSeat(seat);
  if (index != -1) PlayersData[size_t(index)] = std::move(player);
}

std::string RoomInfo::GetConnectionIdOfPlayer(std::string_view playerID) const {
  // Nothing is stored until settings and members have been read together. What is stored is an
  // array, since Update discards other shapes.
  if (!_membersJson) return {};
  for (const auto& member : *_membersJson)
    if (member.is_object() && TextOf(member, "profileId") == playerID)
      return TextOf(member, "cxId");
  return {};
}

// The entry being checked keeps its seat and the other player moves. Seats 0, 0, 0 become 0, 1, 0
// and then 2, 1, 0. Entries with the same user id are left together, and with all four seats held
// the moved player gets -1.
void RoomInfo::CleanUpDuplicateSeats() {
  for (size_t i = 0; i < PlayersData.size(); ++i) {
    const auto& entry = PlayersData[i];
    if (!entry) continue;
    for (const auto& other : PlayersData) {
      if (other && other->SeatIndex == entry->SeatIndex && IdOf(*other) != IdOf(*entry)) {
        other->SeatIndex = GetFirstAvailableSeat();
        // One move per entry is enough to go on, since later entries run their own check against
        // the updated seats.
        break;
      }
    }
  }
}
