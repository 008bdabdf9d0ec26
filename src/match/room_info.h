#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/bcgs_data.h"
#include "data/match_enums.h"
#include "services/json.h"

class Player;
class User;

// One room: its settings and its seated players. Private rooms and matchmaking rooms both
// use it. Rooms are shared (std::shared_ptr): the lobby, the rooms screens and the match
// built on the room hold the same object, and a lobby update changes it in place.
//
// Two JSON objects are written from it: the settings object ("roomName", "password",
// "playSpeed", "gameType", "backgroundIndex", "isFreePlay", "ownerID", "playersData",
// "lobbyEntityId") and the player object (see CreatePlayerObjectDict), which is both an
// entry of the settings' "playersData" and the extra data a member sends to its lobby.
class RoomInfo {
 public:
  // The marker password the back end gives a user's first match of a kind.
  static constexpr std::string_view kFirstGamePassword = "isFirstGame";
  static constexpr int32_t kDefaultPlaySpeed = 10;

  explicit RoomInfo(::GameType gameType);
  RoomInfo(std::string id, ::GameType gameType);
  RoomInfo(std::string id, ::GameType gameType, std::string name, std::string password,
           int32_t playSpeed, int32_t backgroundIndex, int32_t isFreePlay);
  RoomInfo(std::string id, ::GameType gameType, std::string name, std::string password,
           int32_t playSpeed, int32_t backgroundIndex, int32_t isFreePlay,
           std::vector<std::shared_ptr<Player>> playersData);
  RoomInfo(std::string id, ::GameType gameType, std::string name, std::string password,
           int32_t playSpeed, int32_t backgroundIndex, int32_t isFreePlay, std::string ownerId,
           std::array<int32_t, 2> scores);
  ~RoomInfo();

  // The custom entity that records the room's lobby on the back end.
  std::string LobbyEntityID;
  std::string Name;
  // The lobby's identifier.
  std::string ID;
  // Empty for an open room.
  std::string Password;
  // Seconds a player has for a turn (rooms offer 5, 10 and 15).
  int32_t PlaySpeed = kDefaultPlaySpeed;
  ::GameType GameType = GameType::playNow;
  // 1 free play, 0 restricted play.
  int32_t IsFreePlay = 0;
  // -1 when none was chosen.
  int32_t BackgroundIndex = -1;
  std::string OwnerID;
  // "team_1" first.
  std::array<int32_t, 2> Scores{0, 0};
  ChallengeStatus Status = ChallengeStatus::Pending;
  // The seated players, in the order read.
  std::vector<std::shared_ptr<Player>> PlayersData;
  // A seat held for the local user; no flow sets it yet.
  int32_t ReservedSeatIndex = 0;
  // Developer options attached to a room the local user creates.
  BCGSMap DevOptionsDict;

  bool IsFirstGame() const { return Password == kFirstGamePassword; }

  // Reads the lobby's settings and/or member list into the room. The settings are read
  // only when both views of them are given (the bag and the JSON of the same object); an
  // empty leaving-player id names nobody. Settings without a known "gameType" keep the
  // room's game type (logged). Members that cannot be read are left out (logged).
  void Update(const BCGSData* settingsBCGSData, const Json* settingsJsonData,
              const Json* membersJsonData, std::string_view leavingPlayerID = {});

  // The settings object, keys in the order above, with one player object per entry of
  // PlayersData (team derived from the seat).
  Json ConsructSettingsObject() const;

  // The player object: "playerId", "playerName", "shortCode", "avatarIndex", "frameIndex",
  // "chatBubbleBgIndex", "badgeIndex", "nameEffectIndex", "level", "profilePictureID" (the
  // picture's address or null), "rankPoints", "cupWeeklyPoints", "cupMonthlyPoints",
  // "cupKelvorPoints", "currentLeagueIndex", "aiType", "teamID" (given, else derived from
  // the seat: "team_1" for 0 and 2, "team_2" for 1 and 3, null otherwise), "isDummy" (0 or
  // 1) and "seatIndex" (left out for seat -1). It never carries an e-mail. A null user
  // means the signed-in user.
  static Json CreatePlayerObjectDict(std::shared_ptr<User> user, int32_t seatIndex, bool isDummy,
                                     std::optional<std::string> teamId = std::nullopt);
  // A settings entry as a player object (the team from the entry's "team", else "teamID").
  static Json CreatePlayerObjectDictFromSettings(const Json& entry);
  // A lobby member record ("profileId", "name", "pic", "team", "cxId", "extra") as a player
  // object; nothing from the member's extra data beyond the player object's own keys.
  static Json CreatePlayerObjectDictFromMemberData(const Json& member);

  // The lowest seat nobody holds; -1 when all four are held.
  int32_t GetFirstAvailableSeat() const;
  // The seat of the first player with that user id; 0 when there is none.
  int32_t GetSeatIndexOfPlayerID(std::string_view id) const;
  // The list position of the first player on the seat; -1 when there is none.
  int32_t GetIndexInPlayersDataSOfPlayerWithSeat(int32_t seat) const;
  void RemovePlayerWithID(std::string_view playerId);
  // With assureIsDummy, only a dummy is removed from the seat.
  void RemovePlayerWithSeatIndex(int32_t seat, bool assureIsDummy);
  // Appends the player to an empty list; replaces the first player on the seat.
  void UpdatePlayersData(int32_t seat, std::shared_ptr<Player> player);
  // The "cxId" of the member with that profile id in the members last read together with
  // settings; empty when there is none.
  std::string GetConnectionIdOfPlayer(std::string_view playerID) const;
  // Moves every player that shares a seat with a different user onto a free seat.
  void CleanUpDuplicateSeats();

 private:
  std::shared_ptr<const Json> _membersJson;
};
