/*
 * Runs a match room from its creation or joining until the game starts or the room is left or
 * closed. The Req_ methods send requests to the back end, and the ProcessLobbyCall_ methods handle
 * the events it sends; both work on the shared _roomInfo, which is then shown in the room menu and
 * often written back as the lobby's settings. Creating goes from PlayGame to Req_CreateLobby,
 * while joining goes from Req_JoinLobby to OnLobbyRead. Most requests need ID, so they do nothing
 * until the lobby is known. Answers arrive later, when the lobby may already have been dropped, so
 * callbacks that use it hold a weak pointer and lock it first. RoomRequests holds the invitation
 * calls, which need no lobby object.
 */
#include "match/room_based_lobby.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/rtt_service_handler.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/home_menu.h"
#include "foundation/menus_ref_cache.h"
#include "match/base_challenge_processor.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_info.h"
#include "match/rooms_menus.h"
#include "services/braincloud/client.h"

namespace {

// Walks down nested objects one key at a time and gives null as soon as a key is missing or the
// value is not an object. The result points into the given json, so it must not outlive it. A key
// that holds a JSON null still gives a pointer, which is why callers test the type too.
const Json* Path(const Json& json, std::initializer_list<std::string_view> keys) {
  const Json* at = &json;
  for (auto key : keys) {
    if (!at->is_object()) return nullptr;
    auto it = at->find(key);
    if (it == at->end()) return nullptr;
    at = &*it;
  }
  return at;
}

// Gives empty text for a missing key and for a value that is not a string: {"data":{"lobbyId":7}}
// read at data, lobbyId yields "". It also copes with an answer that failed to parse, since Path
// finds no object in it.
std::string TextAt(const Json& json, std::initializer_list<std::string_view> keys) {
  const Json* v = Path(json, keys);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Partners sit on alternate seats: 0 and 2 are team_1, 1 and 3 are team_2.
std::string TeamOfSeat(int32_t seat) {
  return seat % 2 == 0 ? "team_1" : "team_2";
}

std::string LocalId() {
  return LocalUserLoader::User ? LocalUserLoader::User->ID : std::string();
}

void LogFailure(int status, int reasonCode, const std::string& error) {
  engine::Debug::LogWarning("VANTREL_LOG: Failed | " + std::to_string(status) + "  " +
                            std::to_string(reasonCode) + "  " + error);
}

std::shared_ptr<BrainCloud::Client> Client() {
  return Gameplay::LobbyLogic::BCClient();
}

InsideRoomMenu* Inside() {
  return engine::FindObjectOfType<InsideRoomMenu>(true);
}

}  // namespace

RoomBasedLobby::RoomBasedLobby(std::shared_ptr<LobbyData> instanceData)
    : Lobby(std::move(instanceData)) {}

// Null when there is no lobby at all and also when the current lobby is of another kind, so
// callers need one test for both.
std::shared_ptr<RoomBasedLobby> RoomBasedLobby::Current() {
  auto* logic = Gameplay::LobbyLogic::Instance();
  return logic ? std::dynamic_pointer_cast<RoomBasedLobby>(logic->LobbyInstance) : nullptr;
}

// LocalId is empty while no user is loaded, and a room may not have its owner yet. Without the
// test for an empty OwnerID those two would compare equal and make the local user the owner.
bool RoomBasedLobby::IsLocalUserOwner() const {
  return _roomInfo && !_roomInfo->OwnerID.empty() && _roomInfo->OwnerID == LocalId();
}

// The room is requested at once if the real-time channel is enabled and already has a connection
// id. Otherwise the request is registered first and the connection started after it, so that a
// quick connection cannot come before the registration.
void RoomBasedLobby::PlayGame() {
  auto* bc = Bc();
  if (bc && bc->realTime().IsEnabled() && !bc->realTime().ConnectionId().empty()) {
    CallCreateLobbyRequest();
    return;
  }
  if (auto* rtt = BrainCloud::RTTServiceHandler::Instance()) {
    CallOnRTTConnected(&Lobby::CallCreateLobbyRequest);
    rtt->EnableOrConnectRTT();
  }
}

// Reached directly from PlayGame or through the real-time callback, so the wait is ended here in
// both cases, even if none was started.
void RoomBasedLobby::CallCreateLobbyRequest() {
  Req_CreateLobby();
  StopWaitingForRTT();
}

void RoomBasedLobby::CallJoinRequest() {
  Req_JoinLobby();
  StopWaitingForRTT();
}

void RoomBasedLobby::Req_CreateLobby() {
  auto* bc = Bc();
  const auto& user = LocalUserLoader::User;
  if (!bc || !user) {
    engine::Debug::LogError("VANTREL_LOG: no back-end client or user for the room");
    return;
  }
  const int32_t background = user->Equips ? user->Equips->RoomBgIndex : 0;
  auto room =
      std::make_shared<::RoomInfo>(std::string(), GameType::roomBased, "غرفة " + user->Name,
                                   std::string(), RoomInfo::kDefaultPlaySpeed, background, 1);
  room->OwnerID = user->ID;
  // Stored before the request goes out: a join event that arrives ahead of the answer finds this
  // room and updates it instead of making a new one.
  _roomInfo = room;

  // The challenge has to exist before the answer arrives, because the success callback initializes
  // its processor with the room. The failure callback cleans it up again.
  if (auto* manager = ChallengeManager::Instance())
    manager->CreateChallengeInstance(GameType::roomBased);
  BrainCloud::LobbyEntry entry;
  entry.lobbyType = std::string(EnumToString(GameType::roomBased));
  entry.rating = 50;
  entry.isReady = false;
  entry.extra = BrainCloud::JsonText(RoomInfo::CreatePlayerObjectDict(nullptr, 0, false));
  // Must agree with TeamOfSeat(0), as the owner takes seat 0.
  entry.teamCode = "team_1";
  entry.settings = BrainCloud::JsonText(room->ConsructSettingsObject());

  std::weak_ptr<Lobby> weak = weak_from_this();
  bc->lobbies().CreateLobby(
      entry,
      [weak](const std::string& answer) {
        // If the lobby was dropped while the request was under way, the answer is ignored.
        auto self = std::static_pointer_cast<RoomBasedLobby>(weak.lock());
        if (!self) return;
        const Json json = Json::parse(answer, nullptr, false);
        const std::string lobbyId = TextAt(json, {"data", "lobbyId"});
        self->ID = lobbyId;
        auto& room = self->_roomInfo;
        room->LobbyEntityID = TextAt(json, {"data", "createEntityResult", "data", "entityId"});
        room->ID = lobbyId;
        room->Scores = {0, 0};
        room->OwnerID = LocalId();
        // The owner sits on seat 0. A join heard on the real-time channel before this
        // answer came back keeps its seat: it was read from the lobby itself.
        std::vector<std::shared_ptr<Player>> players{
            std::make_shared<Player>(LocalUserLoader::User, 0, "team_1", false)};
        // Skips the local user, who is already in the new list, and anyone else on seat 0, which
        // belongs to the owner. If a guest on seat 2 was heard early, the result is the owner on 0
        // and the guest on 2.
        for (const auto& p : room->PlayersData)
          if (p && p->User && p->User->ID != LocalId() && p->SeatIndex != 0) players.push_back(p);
        room->PlayersData = std::move(players);
        if (auto* processor = ChallengeManager::Processor())
          processor->Initialize(room, ChallengeStatus::Pending);
        if (auto* rooms = MenusRefCache::GetMenu<RoomsMenu>()) rooms->OpenNewRoom(room);
        // Has to follow the lines that set ID and the players: the call does nothing without an
        // ID, and what it sends is built from the room as it stands now.
        self->Req_UpdateLobbySettings({});
        if (self->InstanceData->InvitedUser) {
          // A room opened in order to invite someone puts that person on seat 1, so on team_2,
          // opposite the owner. The null argument makes Req_InvitePlayer take
          // InstanceData->InvitedUser.
          self->_selectedInvitSeat = 1;
          self->Req_InvitePlayer(nullptr);
        }
      },
      [](int status, int reasonCode, const std::string& error) {
        LogFailure(status, reasonCode, error);
        if (auto* manager = ChallengeManager::Instance()) manager->CleanUpChallnenge();
        if (reasonCode == BrainCloud::ReasonCodes::kAppDisabled ||
            reasonCode == BrainCloud::ReasonCodes::kUnderMaintenance)
          if (auto* cm = ConnectionManager::Instance()) cm->RedirectToMaintenanceScene();
      });
  // Set as soon as the request has been handed over, without waiting for its answer.
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->RoomCreationPending = true;
}

// Joins in two steps: JoinLobby enters the lobby, then GetLobbyData reads its contents for
// OnLobbyRead to show. Both steps share one failure handler, so a refusal at either of them ends
// in JoinFailed.
void RoomBasedLobby::Req_JoinLobby() {
  auto* bc = Bc();
  if (!bc || !ID) return;
  MatchShell::ShowLoading(onJoiningEnded, "");
  Json extra = RoomInfo::CreatePlayerObjectDict(nullptr, _selectedInvitSeat, true);
  // The password travels in the player's extra data. A refusal because of it comes back as
  // kWrongPasswordReason, which JoinFailed tells apart.
  extra["password"] = _joinPassword;
  std::weak_ptr<Lobby> weak = weak_from_this();
  auto failed = [weak](int status, int reasonCode, const std::string& error) {
    LogFailure(status, reasonCode, "join refused");
    (void)error;
    if (auto self = std::static_pointer_cast<RoomBasedLobby>(weak.lock()))
      self->JoinFailed(status, reasonCode);
  };
  bc->lobbies().JoinLobby(
      *ID, true, BrainCloud::JsonText(extra), TeamOfSeat(_selectedInvitSeat), {},
      [weak, failed](const std::string&) {
        // The lobby may have been dropped, or may have lost its client or ID, between the two
        // steps; the read is then not sent.
        auto self = std::static_pointer_cast<RoomBasedLobby>(weak.lock());
        if (!self || !self->Bc() || !self->ID) return;
        if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->RoomCreationPending = true;
        self->Bc()->lobbies().GetLobbyData(
            *self->ID,
            [weak](const std::string& answer) {
              if (auto s = std::static_pointer_cast<RoomBasedLobby>(weak.lock()))
                s->OnLobbyRead(answer);
            },
            failed);
      },
      failed);
}

void RoomBasedLobby::OnLobbyRead(const std::string& answer) {
  const Json json = Json::parse(answer, nullptr, false);
  // A room that is already known is kept and updated; a new one is made only when there is none.
  if (!_roomInfo)
    _roomInfo = std::make_shared<::RoomInfo>(TextAt(json, {"data", "id"}), GameType::roomBased);
  if (const Json* settings = Path(json, {"data", "settings"}); settings && settings->is_object()) {
    // Update takes the settings in two forms, the bag and the raw json. The bag is a local that
    // ends with this block, so its pointer is good for this call only.
    BCGSData bag(settings->dump());
    _roomInfo->Update(&bag, settings, nullptr);
  }
  // Done after the settings are applied, because the settings carry the seats: the local player is
  // then placed on the chosen seat in the updated list.
  _roomInfo->UpdatePlayersData(_selectedInvitSeat,
                               std::make_shared<Player>(LocalUserLoader::User, _selectedInvitSeat,
                                                        TeamOfSeat(_selectedInvitSeat), false));
  if (auto* manager = ChallengeManager::Instance())
    manager->CreateChallengeInstance(GameType::roomBased);
  // Needs the challenge created just above, since the processor is looked up through the manager.
  if (auto* processor = ChallengeManager::Processor())
    processor->Initialize(_roomInfo, ChallengeStatus::Pending);
  if (auto* layer = StaticLayerMenu::Current()) layer->OnClickHome();
  if (auto* rooms = MenusRefCache::GetMenu<RoomsMenu>()) rooms->OpenNewRoom(_roomInfo);
  onJoiningEnded.Invoke();
}

// Ends the joining first, then shows the error, leaves the room view and cleans the lobby last.
// The callback that calls this holds a shared pointer, so the object lives until the method
// returns. Reasons other than the password show the status as the error number: status 400 gives
// VantrelError 400.
void RoomBasedLobby::JoinFailed(int status, int reasonCode) {
  onJoiningEnded.Invoke();
  // A wrong password has a message of its own.
  MatchShell::ShowError(reasonCode == kWrongPasswordReason
                            ? Error(ErrorType::VantrelError, 112)
                            : Error(ErrorType::VantrelError, status));
  CleanInsideRoomAndGoToRoomsList();
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->CleanLobby();
}

// Applies an event's settings and members to the room. When the event has no settings object, the
// members are still applied and the settings stay as they were. Without a room it does nothing.
void RoomBasedLobby::UpdateRoomFrom(const Json& json, const std::string& leavingPlayerID) {
  const Json* settings = Path(json, {"data", "lobby", "settings"});
  const Json* members = Path(json, {"data", "lobby", "members"});
  if (!_roomInfo) return;
  if (settings && settings->is_object()) {
    BCGSData bag(settings->dump());
    _roomInfo->Update(&bag, settings, members, leavingPlayerID);
  } else {
    _roomInfo->Update(nullptr, nullptr, members, leavingPlayerID);
  }
}

void RoomBasedLobby::ShowRoom(bool gameStarting) {
  if (auto* inside = Inside()) inside->UpdateRoomData(_roomInfo, gameStarting);
}

void RoomBasedLobby::ProcessLobbyCall_MEMBER_JOIN(const BCGSData&, const Json& json) {
  ID = TextAt(json, {"data", "lobbyId"});
  if (!_roomInfo) _roomInfo = std::make_shared<::RoomInfo>(*ID, GameType::roomBased);
  UpdateRoomFrom(json);
  ShowRoom(false);
  // Who answers a join depends on whose client this is. Say A owns the room, C is a member and B
  // joins: A's client writes the settings again if they already list B, B's client sends its own
  // view through the server script, and C's client just redraws.
  const Json* settings = Path(json, {"data", "lobby", "settings"});
  const std::string joining = TextAt(json, {"data", "member", "profileId"});
  if (settings && TextAt(*settings, {"ownerID"}) == LocalId()) {
    bool seated = false;
    if (const Json* players = Path(*settings, {"playersData"}); players && players->is_array())
      for (const auto& p : *players)
        if (p.is_object() && TextAt(p, {"playerId"}) == joining) seated = true;
    if (seated) Req_UpdateLobbySettings({});
  } else if (joining == LocalId()) {
    Req_ForceUpdateLobbySettings({});
  }
}

void RoomBasedLobby::ProcessLobbyCall_SETTINGS_UPDATE(const BCGSData& data, const Json& json) {
  Lobby::ProcessLobbyCall_SETTINGS_UPDATE(data, json);
  // The seats come from the settings, which their writer may have sent before the latest
  // join or leave reached the server (the owner writes them right after the room is
  // created and after every leave). Who is in the room is the member list the event
  // carries, read at the same moment: a member the settings do not seat keeps the seat
  // of its join, and a person who is no longer a member is not brought back (invited
  // seats and computer players are no members).
  const Json* members = Path(json, {"data", "lobby", "members"});
  // Without a proper member list nobody is removed, as a missing list does not mean an empty room.
  if (_roomInfo && members && members->is_array()) {
    std::vector<std::string> ids;
    for (const auto& m : *members)
      if (m.is_object()) ids.push_back(TextAt(m, {"profileId"}));
    auto& players = _roomInfo->PlayersData;
    // Only real people are checked against the members. With A, C, an invited B and a computer
    // player seated, and A and D as members, C is removed while A, B and the computer player stay.
    std::erase_if(players, [&](const std::shared_ptr<Player>& p) {
      return p && !p->IsDummy && p->User && p->User->AIType == AITypes::none &&
             std::find(ids.begin(), ids.end(), p->User->ID) == ids.end();
    });
    // Passes no settings, so this call works from the member list alone and does not apply the
    // settings a second time.
    _roomInfo->Update(nullptr, nullptr, members);
  }
  ShowRoom(false);
}

void RoomBasedLobby::ProcessLobbyCall_STARTING(const BCGSData&, const Json& json) {
  InstanceData->Stage = LobbyStage::STARTING;
  ID = TextAt(json, {"data", "lobbyId"});
  UpdateRoomFrom(json);
  ShowRoom(true);
  if (auto* manager = ChallengeManager::Instance()) {
    // The room is brought up to date before this, because listeners receive it as the argument.
    // MasterHitStart is raised ahead of OnGameStart.
    manager->MasterHitStart.Invoke(_roomInfo);
    manager->OnGameStart.Invoke(GameType::roomBased);
  }
}

void RoomBasedLobby::ProcessLobbyCall_ROOM_ASSIGNED(const BCGSData&, const Json&) {
  InstanceData->Stage = LobbyStage::ROOM_ASSIGNED;
}

void RoomBasedLobby::ProcessLobbyCall_ROOM_READY(const BCGSData& data, const Json& json) {
  InstanceData->Stage = LobbyStage::ROOM_READY;
  // Every member of a room takes its room, pending or not.
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->RoomCreationPending = true;
  // When HandleRoomReady returns false, the settings are not sent and the lobby data is not saved.
  if (!HandleRoomReady(data, json)) return;
  Req_UpdateLobbySettings({});
  SaveLobbyDataInBC();
}

void RoomBasedLobby::ProcessLobbyCall_MEMBER_LEFT(const BCGSData&, const Json& json) {
  const std::string leaving = TextAt(json, {"data", "member", "profileId"});
  // The local user's own departure ends the lobby here, and an owner is not told of having been
  // kicked. The return matters: the rest of the method is for members who stay and works on a room
  // this client has just left.
  if (leaving == LocalId()) {
    if (!IsLocalUserOwner()) MatchShell::ShowMessage("MSG_PLAYER_KICKED_FROM_ROOM");
    CleanInsideRoomAndGoToRoomsList();
    if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->CleanLobby();
    return;
  }
  if (_roomInfo) {
    _roomInfo->Update(nullptr, nullptr, Path(json, {"data", "lobby", "members"}), leaving);
    _roomInfo->RemovePlayerWithID(leaving);
  }
  ShowRoom(false);
  Req_UpdateLobbySettings({});
}

void RoomBasedLobby::ProcessLobbyCall_DISBANDED(const BCGSData&, const Json&) {
  InstanceData->Stage = LobbyStage::DISBANDED;
  // An owner who closes the room is taken back to the list by the answer to Req_LeaveGame, so this
  // event must not show the message or clean up a second time.
  if (IsLocalUserOwner()) return;
  MatchShell::ShowMessage("MSG_ROOM_IS_CLOSED");
  CleanInsideRoomAndGoToRoomsList();
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->CleanLobby();
}

void RoomBasedLobby::ProcessLobbyCall_JOIN_FAIL(const BCGSData&, const Json&) {
  InstanceData->Stage = LobbyStage::DISBANDED;
  // An owner keeps the room and just gets the end of joining raised. Anyone else, or a client
  // without a room, is told that it is closed and returns to the list.
  if (!_roomInfo || !IsLocalUserOwner()) {
    MatchShell::ShowMessage("MSG_ROOM_IS_CLOSED");
    CleanInsideRoomAndGoToRoomsList();
    // Cleaning the lobby drops this object: keep it until the event is raised.
    auto keep = shared_from_this();
    if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->CleanLobby();
    onJoiningEnded.Invoke();
    return;
  }
  onJoiningEnded.Invoke();
}

// Sends the whole room, not a single change, so _roomInfo must be up to date before the call. The
// callback runs on success alone; a failure is logged and the steps chained to it do not run.
// Without a client, ID or room nothing is sent.
void RoomBasedLobby::Req_UpdateLobbySettings(std::function<void()> successCallBack) {
  auto* bc = Bc();
  if (!bc || !ID || !_roomInfo) return;
  bc->lobbies().UpdateSettings(
      *ID, BrainCloud::JsonText(_roomInfo->ConsructSettingsObject()),
      [successCallBack](const std::string&) {
        if (successCallBack) successCallBack();
      },
      [](int status, int reasonCode, const std::string& error) {
        LogFailure(status, reasonCode, error);
      });
}

// Writes the same settings through a server script instead of the lobby service, naming the owner
// along with them. A client that has just joined uses it for a room it does not own.
void RoomBasedLobby::Req_ForceUpdateLobbySettings(std::function<void()> successCallBack) {
  auto* bc = Bc();
  if (!bc || !ID || !_roomInfo) return;
  Json args = {{"settings", _roomInfo->ConsructSettingsObject()},
               {"lobbyId", *ID},
               {"ownerId", _roomInfo->OwnerID}};
  bc->scripts().Run(
      "root/events/room/room_forceUpdateSettings", BrainCloud::JsonText(args),
      [successCallBack](const std::string&) {
        if (successCallBack) successCallBack();
      },
      [](int status, int reasonCode, const std::string& error) {
        LogFailure(status, reasonCode, error);
      });
}

// An absent name or password and a speed or background of -1 leave the old value; an empty text is
// a value and replaces it. With speed -1 and background 3, just the background changes. isFreePlay
// has no such mark and is written on each call, so callers must pass the current value to keep it.
void RoomBasedLobby::SendUpdatedRoomProperties(const std::optional<std::string>& newName,
                                               const std::optional<std::string>& newPassword,
                                               int32_t newPlaySpeed, int32_t newBackgroundIndex,
                                               int32_t isFreePlay,
                                               CustomDelegates::DefaultErrorDelegate del) {
  if (!_roomInfo) return;
  if (!IsLocalUserOwner()) {
    if (del) del(Error(ErrorType::VantrelError, 206));
    return;
  }
  if (newName) _roomInfo->Name = *newName;
  if (newPassword) _roomInfo->Password = *newPassword;
  if (newPlaySpeed != -1) _roomInfo->PlaySpeed = newPlaySpeed;
  if (newBackgroundIndex != -1) _roomInfo->BackgroundIndex = newBackgroundIndex;
  _roomInfo->IsFreePlay = isFreePlay;
  Req_UpdateLobbySettings({});
}

void RoomBasedLobby::CancelInvitation(int32_t seatIndex, bool assureIsDummy) {
  if (!_roomInfo) return;
  _roomInfo->RemovePlayerWithSeatIndex(seatIndex, assureIsDummy);
  Req_UpdateLobbySettings({});
}

void RoomBasedLobby::Req_StartGame(CustomDelegates::DefaultErrorDelegate del) {
  auto* bc = Bc();
  if (!bc || !ID) return;
  std::weak_ptr<Lobby> weak = weak_from_this();
  // The ready signal is sent from the success callback of the settings, so the server has the
  // final seats before the owner, who created the lobby as not ready, turns ready.
  Req_UpdateLobbySettings([weak, del] {
    auto self = std::static_pointer_cast<RoomBasedLobby>(weak.lock());
    if (!self || !self->Bc() || !self->ID) return;
    self->Bc()->lobbies().UpdateReady(
        *self->ID, true, BrainCloud::JsonText(RoomInfo::CreatePlayerObjectDict(nullptr, 0, false)),
        [del](const std::string&) {
          if (del) del(std::nullopt);
        },
        [del](int status, int reasonCode, const std::string& error) {
          LogFailure(status, reasonCode, error);
          if (del) del(Error(ErrorType::VantrelError, 211));
        });
  });
}

void RoomBasedLobby::Req_LeaveGame(CustomDelegates::DefaultErrorDelegate del) {
  auto* bc = Bc();
  // The owner closes the room for all through a script, and the local view is left once the script
  // has answered. Other members go through the branch below and do not wait for an answer.
  if (IsLocalUserOwner()) {
    if (!bc || !_roomInfo) return;
    bc->scripts().Run(
        "root/events/room/room_close", BrainCloud::JsonText(Json{{"lobbyId", _roomInfo->ID}}),
        [del](const std::string&) {
          CleanInsideRoomAndGoToRoomsList();
          if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->CleanLobby();
          if (del) del(std::nullopt);
        },
        [del](int status, int reasonCode, const std::string& error) {
          LogFailure(status, reasonCode, error);
          CleanInsideRoomAndGoToRoomsList();
          if (del) del(Error(ErrorType::BrainCloud, error));
        });
    return;
  }
  CleanInsideRoomAndGoToRoomsList();
  // CleanLobby may release the last reference to this object, so one is held until the method
  // returns. The leave message goes out before the lobby is cleaned.
  auto keep = shared_from_this();
  if (auto* logic = Gameplay::LobbyLogic::Instance()) {
    logic->SendLeaveGame(true, true);
    logic->CleanLobby();
  }
  if (del) del(std::nullopt);
}

void RoomBasedLobby::Req_KickPlayer(int32_t seatIndex) {
  auto* bc = Bc();
  if (!bc || !ID || !_roomInfo) return;
  // Goes from the seat to the player and then to the connection id, which is what RemoveMember
  // takes. An empty seat gives a negative index and ends the call.
  const int32_t at = _roomInfo->GetIndexInPlayersDataSOfPlayerWithSeat(seatIndex);
  if (at < 0) return;
  auto player = _roomInfo->PlayersData[static_cast<size_t>(at)];
  if (!player || !player->User) return;
  // Copied as text so that the callback does not depend on the player list, which may have changed
  // by then. The player is taken out locally after the server has confirmed the removal, so a
  // refused kick leaves the room as it was.
  const std::string playerId = player->User->ID;
  const std::string cxId = _roomInfo->GetConnectionIdOfPlayer(playerId);
  std::weak_ptr<Lobby> weak = weak_from_this();
  bc->lobbies().RemoveMember(
      *ID, cxId,
      [weak, playerId](const std::string&) {
        auto self = std::static_pointer_cast<RoomBasedLobby>(weak.lock());
        if (!self || !self->_roomInfo) return;
        self->_roomInfo->RemovePlayerWithID(playerId);
        self->Req_UpdateLobbySettings({});
      },
      [](int status, int reasonCode, const std::string& error) {
        LogFailure(status, reasonCode, error);
        MatchShell::ShowError(Error(ErrorType::VantrelError, 204));
      });
}

void RoomBasedLobby::Req_InvitePlayer(std::shared_ptr<User> invitedUser) {
  if (!invitedUser) invitedUser = InstanceData->InvitedUser;
  if (!invitedUser || !_roomInfo) return;
  // -1 means that no seat was chosen. The first free one is taken, and if it is still -1
  // afterwards the room is full and no invitation goes out.
  if (_selectedInvitSeat == -1) _selectedInvitSeat = _roomInfo->GetFirstAvailableSeat();
  if (_selectedInvitSeat == -1) return;
  // A person who is really in the room is not invited again, but a mere invitation does not block
  // a new one: its entry is removed and replaced. Someone invited to seat 1 and then to seat 3
  // ends up on seat 3 alone.
  for (const auto& p : _roomInfo->PlayersData)
    if (p && p->User && p->User->ID == invitedUser->ID && !p->IsDummy) return;
  _roomInfo->RemovePlayerWithID(invitedUser->ID);
  const int32_t seat = _selectedInvitSeat;
  _roomInfo->PlayersData.push_back(
      std::make_shared<Player>(invitedUser, seat, TeamOfSeat(seat), true));
  std::weak_ptr<Lobby> weak = weak_from_this();
  const std::string invitedId = invitedUser->ID;
  // The seat is stored in the lobby's settings before the invitation is sent, so the invited
  // person is already listed there when joining, which is what the owner's client looks for in the
  // join event.
  Req_UpdateLobbySettings([weak, invitedId, seat] {
    auto self = std::static_pointer_cast<RoomBasedLobby>(weak.lock());
    if (!self || !self->ID) return;
    RoomRequests::BCReq_InviteToRoom(*self->ID, LocalId(), invitedId, seat,
                                     [weak, invitedId](const CustomDelegates::ErrorResult& e) {
                                       // No error means that the invitation went out and the seat
                                       // stays reserved. On an error the reserved entry is removed
                                       // and the settings are written again, which frees the seat
                                       // for all members.
                                       if (!e) return;
                                       auto s =
                                           std::static_pointer_cast<RoomBasedLobby>(weak.lock());
                                       if (!s || !s->_roomInfo) return;
                                       s->_roomInfo->RemovePlayerWithID(invitedId);
                                       s->Req_UpdateLobbySettings({});
                                     });
  });
}

// Replaces the room on show with a blank one, so that the old name and players are not left in the
// menu, and then opens the list. It uses no member of the lobby, so callbacks that hold no lobby
// can call it.
void RoomBasedLobby::CleanInsideRoomAndGoToRoomsList() {
  if (auto* inside = Inside())
    inside->ShowRoom(std::make_shared<::RoomInfo>(std::string(), GameType::roomBased, "", "",
                                                  RoomInfo::kDefaultPlaySpeed, 0, 1));
  if (auto* rooms = engine::FindObjectOfType<RoomsMenu>(true)) rooms->OpenRoomsList();
}

// ---- invitations

namespace RoomRequests {

// A failure reaches the caller as a text key made from the reason code: 123 becomes "ERR_123". The
// argument names, including the spelling of recieverID, are part of the request to the script.
void BCReq_InviteToRoom(const std::string& lobbyID, const std::string& senderID,
                        const std::string& recieverID, int32_t seatIndex,
                        CustomDelegates::DefaultErrorDelegate del) {
  auto bc = Client();
  if (!bc) return;
  Json args = {{"lobbyID", lobbyID},
               {"senderID", senderID},
               {"recieverID", recieverID},
               {"seatIndex", seatIndex}};
  bc->scripts().Run(
      "root/events/room/room_invite", BrainCloud::JsonText(args),
      [del](const std::string&) {
        if (del) del(std::nullopt);
      },
      [del](int status, int reasonCode, const std::string& error) {
        engine::Debug::LogError("Failed | " + std::to_string(status) + "  " +
                                std::to_string(reasonCode) + "  " + error);
        if (del) del(Error(ErrorType::BrainCloud, "ERR_" + std::to_string(reasonCode)));
      });
}

void BCReq_DeclineRoomInvite(const LobbyInviteData& lobbyInvite, const std::string& recieverID,
                             CustomDelegates::DefaultErrorDelegate del) {
  auto bc = Client();
  if (!bc) return;
  Json args = {{"lobbyID", lobbyInvite.lobbyID},
               {"senderID", lobbyInvite.senderID},
               {"recieverID", recieverID},
               {"seatIndex", lobbyInvite.seatIndex}};
  // Serves both outcomes: a decline counts as finished whether or not the script succeeded, and
  // the caller gets no error either way.
  auto done = [del](auto&&...) {
    if (del) del(std::nullopt);
  };
  bc->scripts().Run(
      "root/events/room/room_decline", BrainCloud::JsonText(args),
      [done](const std::string&) { done(); }, [done](int, int, const std::string&) { done(); });
}

void BCReq_AcceptRoomInvite(const LobbyInviteData& lobbyInvite, const std::string& recieverID,
                            CustomDelegates::DefaultErrorDelegate del) {
  auto bc = Client();
  if (!bc) return;
  Json args = {{"lobbyID", lobbyInvite.lobbyID},
               {"senderID", lobbyInvite.senderID},
               {"recieverID", recieverID},
               {"seatIndex", lobbyInvite.seatIndex}};
  bc->scripts().Run(
      "root/events/room/room_accept", BrainCloud::JsonText(args),
      [del](const std::string& answer) {
        const Json json = Json::parse(answer, nullptr, false);
        // The script can run without trouble and still refuse the invitation, so the refusal is
        // looked for inside the answer. An error of type VANTREL_ERROR with code 112 is passed on
        // as VantrelError 112; a missing code or one that is not an integer becomes 0.
        const Json* error = Path(json, {"data", "response", "error"});
        if (error && error->is_object() && TextAt(*error, {"type"}) == "VANTREL_ERROR") {
          const Json* code = Path(*error, {"code"});
          const int32_t c = code && code->is_number_integer() ? code->get<int32_t>() : 0;
          if (del) del(Error(ErrorType::VantrelError, c));
          return;
        }
        if (del) del(std::nullopt);
      },
      [del](int, int, const std::string&) {
        if (del) del(std::nullopt);
      });
}

}  // namespace RoomRequests
