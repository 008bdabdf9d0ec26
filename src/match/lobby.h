#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "data/match_enums.h"
#include "engine/event.h"
#include "match/room_server_dto.h"
#include "services/json.h"

class BCGSData;
class RoomInfo;
class User;
namespace BrainCloud {
class Client;
}

enum class LobbyStage : int32_t {
  PENDING = 0,
  ROOM_ASSIGNED = 1,
  ROOM_READY = 2,
  STARTING = 3,
  DISBANDED = 4,
};
inline constexpr EnumEntry<LobbyStage> kLobbyStageNames[] = {
    ENUM_ENTRY(LobbyStage, PENDING),    ENUM_ENTRY(LobbyStage, ROOM_ASSIGNED),
    ENUM_ENTRY(LobbyStage, ROOM_READY), ENUM_ENTRY(LobbyStage, STARTING),
    ENUM_ENTRY(LobbyStage, DISBANDED),
};
constexpr std::span<const EnumEntry<LobbyStage>> EnumEntries(LobbyStage) {
  return kLobbyStageNames;
}

// What a lobby is created from; filled by the caller of LobbyLogic::Play.
struct LobbyData {
  std::shared_ptr<BrainCloud::Client> BCWrapperRef;
  // Play-now and quick play-now: the room tier of the ticket; cups: the cup kind.
  int32_t TicketIndex = 0;
  ::GameType GameType = GameType::playNow;
  // Private rooms: the user to invite once the room exists.
  std::shared_ptr<User> InvitedUser;
  LobbyStage Stage = LobbyStage::PENDING;
  // The versus screen's title key.
  std::string VsTitle;
};

// A lobby of the newer back end's lobby service, which finds or creates the match, reports
// members, settings and the room through real-time lobby events, and names the game room
// server once it is ready. Lobbies are shared objects (std::shared_ptr); callbacks of the
// back end and of the real-time handler reach a lobby only while it still exists.
class Lobby : public std::enable_shared_from_this<Lobby> {
 public:
  static constexpr std::string_view kLobbyRecordType = "lobbiesUserData";
  static constexpr int64_t kLobbyRecordTimeToLiveMs = 1800000;

  explicit Lobby(std::shared_ptr<LobbyData> instanceData);
  virtual ~Lobby();
  Lobby(const Lobby&) = delete;
  Lobby& operator=(const Lobby&) = delete;

  std::shared_ptr<LobbyData> InstanceData;
  std::optional<std::string> ID;
  RoomServerDTO RoomServerData;
  const std::shared_ptr<::RoomInfo>& RoomInfo() const { return _roomInfo; }

  virtual void PlayGame();
  virtual void CallCreateLobbyRequest() = 0;
  virtual void ProcessLobbyCall_MEMBER_JOIN(const BCGSData& data, const Json& json);
  virtual void ProcessLobbyCall_ROOM_READY(const BCGSData& data, const Json& json);
  virtual void ProcessLobbyCall_ROOM_ASSIGNED(const BCGSData& data, const Json& json);
  virtual void ProcessLobbyCall_SETTINGS_UPDATE(const BCGSData& data, const Json& json);
  virtual void ProcessLobbyCall_STARTING(const BCGSData& data, const Json& json);
  virtual void ProcessLobbyCall_MEMBER_LEFT(const BCGSData& data, const Json& json);
  virtual void ProcessLobbyCall_DISBANDED(const BCGSData& data, const Json& json);
  virtual void ProcessLobbyCall_JOIN_FAIL(const BCGSData& data, const Json& json);
  virtual void CallJoinRequest() = 0;
  // The room server started the game of this lobby's room.
  virtual void OnGameInited(const std::shared_ptr<::RoomInfo>&) {}

  void Join(const std::string& lobbyID, int32_t seatIndex, const std::string& password);
  // Writes the user's record of this lobby's running match, once per lobby.
  void SaveLobbyDataInBC();
  // Deletes every lobby record of the user.
  static void DeleteLobbyDataOnCloud();
  // Runs `method` of this lobby on the next connection of the real-time channel (once).
  void CallOnRTTConnected(void (Lobby::*method)());
  void StopWaitingForRTT();

 protected:
  BrainCloud::Client* Bc() const;
  // The room-ready steps every lobby takes; false when the event is not awaited.
  bool HandleRoomReady(const BCGSData& data, const Json& json);

  std::shared_ptr<::RoomInfo> _roomInfo;
  std::shared_ptr<BrainCloud::Client> _bc;
  int32_t _selectedInvitSeat = -1;
  std::string _joinPassword;
  bool _gameSaveCalled = false;

 private:
  engine::ListenerToken _rttToken;
};

// The four matchmaking lobbies differ only in their request parameters.
class MatchmakingLobby : public Lobby {
 public:
  struct Parameters {
    std::string lobbyType;
    // The statistics of the first-game rule; none for lobbies without the rule.
    bool hasFirstGameRule = false;
    int32_t maxSteps = 1;
    bool sendsOtherUserCxId = false;
    int32_t isFreePlay = 0;
    bool tierFromLeague = false;
    ::GameType reportedType = GameType::playNow;
    bool endsHomeOnboarding = false;
  };

  MatchmakingLobby(std::shared_ptr<LobbyData> instanceData, Parameters parameters);

  void CallCreateLobbyRequest() override;
  void ProcessLobbyCall_MEMBER_JOIN(const BCGSData& data, const Json& json) override;
  void ProcessLobbyCall_ROOM_READY(const BCGSData& data, const Json& json) override;
  // A lobby that ends or cannot be joined before its room is ready ends the search.
  void ProcessLobbyCall_DISBANDED(const BCGSData& data, const Json& json) override;
  void ProcessLobbyCall_JOIN_FAIL(const BCGSData& data, const Json& json) override;
  void CallJoinRequest() override;
  void Req_FindOrCreateLobby();

  const Parameters& parameters() const { return _parameters; }
  // Whether this request is the user's first game of the lobby's kind.
  bool IsFirstGame() const;

 private:
  bool GiveUpSearch(std::string_view why);
  Parameters _parameters;
};

class PlayNowLobby : public MatchmakingLobby {
 public:
  explicit PlayNowLobby(std::shared_ptr<LobbyData> instanceData);
};
class QuickPlayNowLobby : public MatchmakingLobby {
 public:
  explicit QuickPlayNowLobby(std::shared_ptr<LobbyData> instanceData);
};
class LeaguesLobby : public MatchmakingLobby {
 public:
  explicit LeaguesLobby(std::shared_ptr<LobbyData> instanceData);
};
class CupLobby : public MatchmakingLobby {
 public:
  explicit CupLobby(std::shared_ptr<LobbyData> instanceData);
};
