/*
 * Finds or creates a match through the back end's lobby service and follows it until the game room
 * server is known. PlayGame sends the search at once or when the real-time channel connects; the
 * answers then arrive as lobby events, which LobbyLogic hands to the ProcessLobbyCall_ methods. A
 * member event builds the room info, and the room-ready event stores the server data and creates
 * the TurnBasedService. LobbyLogic::RoomCreationPending is the shared gate: the request sets it,
 * and room-ready, refusal or giving up clears it. The running match is also saved as a back-end
 * record, from which LobbyLogic can resume it.
 */
#include "match/lobby.h"

#include <nlohmann/json.hpp>

#include "account/equips.h"
#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/rtt_service_handler.h"
#include "account/statistics.h"
#include "account/user.h"
#include "data/bc_json_serilaizer.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "engine/log.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_info.h"
#include "match/turn_based_service.h"
#include "services/braincloud/client.h"

namespace {

constexpr std::string_view kOtherUserCxId = "55555:aaa-bbb-ccc-ddd:asdfjkl";

std::string FailureText(int status, int reasonCode, const std::string& error) {
  return "Failed | " + std::to_string(status) + "  " + std::to_string(reasonCode) + "  " + error;
}

// Follows the keys from object to object and returns a pointer into the given document, so the
// result must not outlive it. A missing key or a step through something that is not an object
// gives null. A JSON null under the last key still counts as found, which is why callers test the
// type too.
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

// Integers become text, so a port given as 9000 or as "9000" reads the same. A missing key, a
// boolean, a fraction, an object or a JSON null gives an empty string, so callers cannot tell
// absent from empty.
std::string TextAt(const Json& json, std::initializer_list<std::string_view> keys) {
  const Json* v = Path(json, keys);
  if (!v) return {};
  if (v->is_string()) return v->get<std::string>();
  if (v->is_number_integer()) return std::to_string(v->get<int64_t>());
  return {};
}

// Throws instead of choosing a default, so that MEMBER_JOIN gives up on the event rather than
// build a room from invented settings. A JSON boolean is not a number and is refused; a fraction
// is cut, 2.7 giving 2.
int32_t RequiredInt(const Json& settings, std::string_view key) {
  const Json* v = Path(settings, {key});
  if (!v || !v->is_number())
    throw DataError("lobby settings: \"" + std::string(key) + "\" missing");
  return v->get<int32_t>();
}

}  // namespace

Lobby::Lobby(std::shared_ptr<LobbyData> instanceData)
    : InstanceData(std::move(instanceData)), _selectedInvitSeat(-1) {
  // A null argument becomes a default LobbyData, so the other methods use InstanceData without
  // testing it.
  if (!InstanceData) InstanceData = std::make_shared<LobbyData>();
  // The client is taken once, here, so BCWrapperRef must be filled before the lobby is
  // constructed, as LobbyLogic::CreateLobbyByGameType does. It may be null; users of Bc() test for
  // that.
  _bc = InstanceData->BCWrapperRef;
}

Lobby::~Lobby() {
  StopWaitingForRTT();
}

BrainCloud::Client* Lobby::Bc() const {
  return _bc.get();
}

// Keeps at most one listener per lobby: an earlier one is removed first, so asking twice still
// sends one request. MatchmakingLobby::CallCreateLobbyRequest removes it after the request, so a
// later reconnect does not start another search.
void Lobby::CallOnRTTConnected(void (Lobby::*method)()) {
  auto* rtt = BrainCloud::RTTServiceHandler::Instance();
  if (!rtt) {
    engine::Debug::LogError("VANTREL_LOG: no real-time handler to wait for");
    return;
  }
  StopWaitingForRTT();
  // A weak pointer keeps the listener from prolonging the lobby's life. It needs a lobby owned by
  // a shared_ptr; for any other object it would be empty and the listener would do nothing.
  std::weak_ptr<Lobby> weak = weak_from_this();
  _rttToken = rtt->OnRTTConnected.AddListener(
      [weak, method] {
        if (auto self = weak.lock()) (self.get()->*method)();
      },
      "LobbyWaitsForRTT");
}

// Can be called repeatedly, since without a token it returns at once. The token is cleared even if
// the handler no longer exists, because there is then no list to remove it from.
void Lobby::StopWaitingForRTT() {
  if (!_rttToken) return;
  if (auto* rtt = BrainCloud::RTTServiceHandler::Instance())
    rtt->OnRTTConnected.RemoveListener(_rttToken);
  _rttToken = {};
}

void Lobby::PlayGame() {
  if (auto* manager = ChallengeManager::Instance())
    manager->OnMatchSearchStarted.Invoke(InstanceData->GameType);
  MatchShell::UpdateVsScreen(VsTransitions::MatchSearchStarted, nullptr, InstanceData->VsTitle);
  auto* bc = Bc();
  // The lobby's events come back over the real-time channel, so the search goes out directly only
  // when the channel is enabled and has a connection id. Otherwise it waits for the connect event.
  if (bc && !bc->realTime().ConnectionId().empty() && bc->realTime().IsEnabled()) {
    CallCreateLobbyRequest();
    return;
  }
  engine::Debug::Log(std::string("VANTREL_LOG: real-time enabled: ") +
                     (bc && bc->realTime().IsEnabled() ? "true" : "false") + ", connection id: " +
                     (bc && !bc->realTime().ConnectionId().empty() ? "present" : "none"));
  if (auto* rtt = BrainCloud::RTTServiceHandler::Instance()) {
    // The listener is added before connecting, so that a connection made at once is not missed.
    CallOnRTTConnected(&Lobby::CallCreateLobbyRequest);
    rtt->EnableOrConnectRTT();
  }
}

void Lobby::Join(const std::string& lobbyID, int32_t seatIndex, const std::string& password) {
  // These values are stored before anything is sent because CallJoinRequest takes no arguments and
  // may run only later, from the connect event.
  ID = lobbyID;
  _selectedInvitSeat = seatIndex;
  _joinPassword = password;
  auto* bc = Bc();
  if (bc && bc->realTime().IsEnabled()) {
    CallJoinRequest();
    return;
  }
  if (auto* rtt = BrainCloud::RTTServiceHandler::Instance()) {
    CallOnRTTConnected(&Lobby::CallJoinRequest);
    rtt->EnableOrConnectRTT();
  }
}

// The base class ignores these events and a lobby kind overrides the ones it needs.
// MatchmakingLobby leaves ROOM_ASSIGNED, STARTING and MEMBER_LEFT as they are here.
void Lobby::ProcessLobbyCall_MEMBER_JOIN(const BCGSData&, const Json&) {}
void Lobby::ProcessLobbyCall_ROOM_ASSIGNED(const BCGSData&, const Json&) {}
void Lobby::ProcessLobbyCall_STARTING(const BCGSData&, const Json&) {}
void Lobby::ProcessLobbyCall_MEMBER_LEFT(const BCGSData&, const Json&) {}
void Lobby::ProcessLobbyCall_DISBANDED(const BCGSData&, const Json&) {}
void Lobby::ProcessLobbyCall_JOIN_FAIL(const BCGSData&, const Json&) {}

void Lobby::ProcessLobbyCall_SETTINGS_UPDATE(const BCGSData&, const Json& json) {
  ID = TextAt(json, {"data", "lobbyId"});
  const Json* settings = Path(json, {"data", "lobby", "settings"});
  if (!_roomInfo || !settings) return;
  // Update takes the settings in two forms, so the JSON is written back to text to fill the
  // BCGSData one.
  BCGSData settingsBag(settings->dump());
  _roomInfo->Update(&settingsBag, settings, nullptr);
}

void Lobby::ProcessLobbyCall_ROOM_READY(const BCGSData& data, const Json& json) {
  HandleRoomReady(data, json);
}

bool Lobby::HandleRoomReady(const BCGSData&, const Json& json) {
  auto* logic = Gameplay::LobbyLogic::Instance();
  // Room-ready counts only while a request is pending. A repeated event, or one that comes after
  // the search was given up, therefore cannot replace the running TurnBasedService.
  if (!logic || !logic->RoomCreationPending) {
    engine::Debug::Log("VANTREL_LOG: a room-ready event without a pending request, ignored");
    return false;
  }
  MatchShell::UpdateVsScreen(VsTransitions::MatchLocked, nullptr, InstanceData->VsTitle);
  // The port is looked up under the key "8667/tcp" in the ports object; the value found there, not
  // the number in the key, is the port to connect to.
  RoomServerData = RoomServerDTO(TextAt(json, {"data", "connectData", "address"}),
                                 TextAt(json, {"data", "connectData", "ports", "8667/tcp"}),
                                 TextAt(json, {"data", "passcode"}));
  const std::string lobbyId = TextAt(json, {"data", "lobbyId"});
  // The old service is closed explicitly before it is replaced, since another holder of the shared
  // pointer could otherwise keep its socket open.
  if (logic->TurnBasedService) logic->TurnBasedService->CloseSocket();
  logic->TurnBasedService = std::make_shared<TurnBasedService>(
      _bc ? _bc->StoredProfileId() : std::string(), lobbyId, RoomServerData);
  // The gate closes before the listeners run, so that a listener already sees the search as
  // finished.
  logic->RoomCreationPending = false;
  if (auto* manager = ChallengeManager::Instance()) {
    // An exception from a listener is logged and goes no further. The room is ready all the same,
    // and the caller must still get true in order to save the record.
    try {
      manager->OnRoomReady.Invoke(lobbyId);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("On Room Ready Event Error: ") + e.what());
    }
  }
  return true;
}

void Lobby::SaveLobbyDataInBC() {
  // Needs the ID, which is set by MEMBER_JOIN or SETTINGS_UPDATE, and room server data that is
  // already filled; MatchmakingLobby calls it after HandleRoomReady for that reason.
  if (!ID || _gameSaveCalled) return;
  auto* bc = Bc();
  if (!bc) return;
  // LobbyLogic::OnRunningGameRecords reads these same keys to rebuild the lobby, so a key renamed
  // here must be renamed there. The record lives 1800000 ms, which is 30 minutes.
  BCGSMap record;
  record.insert_or_assign("lobbyId", BCGSValue(*ID));
  record.insert_or_assign("ticketIndex", BCGSValue(InstanceData->TicketIndex));
  record.insert_or_assign("gameType", BCGSValue(std::string(EnumToString(InstanceData->GameType))));
  record.insert_or_assign("ipAddress", BCGSValue(RoomServerData.IPAddress));
  record.insert_or_assign("port", BCGSValue(RoomServerData.Port));
  record.insert_or_assign("passcode", BCGSValue(RoomServerData.PassCode));
  bc->entities().Create(
      kLobbyRecordType, Utilities::Json::BCJsonSerilaizer::Serialize(record), "{\"other\":0}",
      kLobbyRecordTimeToLiveMs, true,
      // The answer repeats the record, pass code included: it is not logged.
      [](const std::string&) { engine::Debug::Log("VANTREL_LOG: the lobby record was written"); },
      [](int status, int reasonCode, const std::string& error) {
        engine::Debug::LogWarning("VANTREL_LOG: " + FailureText(status, reasonCode, error));
      });
  // Set when the request is handed over, not when it succeeds, so a refused write is not repeated
  // by this lobby.
  _gameSaveCalled = true;
}

// Every way out enables the play buttons again: no client or user, success, and failure. The
// callbacks capture nothing, so they may arrive after the lobby is gone.
void Lobby::DeleteLobbyDataOnCloud() {
  auto bc = Gameplay::LobbyLogic::BCClient();
  const auto& user = LocalUserLoader::User;
  if (!bc || !user) {
    MatchShell::SetEnablePlayButtons(true);
    return;
  }
  bc->entities().DeleteByCriteria(
      kLobbyRecordType, Json{{"ownerId", user->ID}},
      [](const std::string& answer) {
        engine::Debug::Log("VANTREL_LOG: Success | " + answer);
        MatchShell::SetEnablePlayButtons(true);
      },
      [](int status, int reasonCode, const std::string& error) {
        engine::Debug::LogWarning("VANTREL_LOG: " + FailureText(status, reasonCode, error));
        MatchShell::SetEnablePlayButtons(true);
      });
}

// ---- matchmaking lobbies

MatchmakingLobby::MatchmakingLobby(std::shared_ptr<LobbyData> instanceData, Parameters parameters)
    : Lobby(std::move(instanceData)), _parameters(std::move(parameters)) {}

// Without loaded statistics the answer is false, so an unknown history leads to a normal search.
// Leagues count their own games and other kinds use the play-now count: with 0 league games and 12
// play-now games, a leagues lobby is a first game and a play-now lobby is not.
bool MatchmakingLobby::IsFirstGame() const {
  if (!_parameters.hasFirstGameRule) return false;
  const auto& user = LocalUserLoader::User;
  if (!user || !user->Stats) return false;
  const int32_t games = InstanceData->GameType == GameType::leagues ? user->Stats->LeaguesGames
                                                                    : user->Stats->PlayNowGames;
  return games <= 0;
}

// The listener is removed after the request, so this serves both the direct call from PlayGame and
// the delayed one from the connect event.
void MatchmakingLobby::CallCreateLobbyRequest() {
  Req_FindOrCreateLobby();
  StopWaitingForRTT();
}

void MatchmakingLobby::CallJoinRequest() {
  engine::Debug::LogError("VANTREL_LOG: joining by id is not implemented for " +
                          _parameters.lobbyType + " lobbies");
}

void MatchmakingLobby::Req_FindOrCreateLobby() {
  auto* bc = Bc();
  if (!bc) {
    engine::Debug::LogError("VANTREL_LOG: no back-end client for the lobby request");
    return;
  }
  const auto& user = LocalUserLoader::User;
  const bool firstGame = IsFirstGame();
  const std::string password = firstGame ? std::string(RoomInfo::kFirstGamePassword) : "";
  std::string tierID = "tier_" + std::to_string(InstanceData->TicketIndex);
  // A league search replaces the ticket's tier with the user's league: TicketIndex 3 and
  // CurrentLeagueIndex 2 give "tier_2", and without statistics it is "tier_0".
  if (_parameters.tierFromLeague)
    tierID = "tier_" + std::to_string(user && user->Stats ? user->Stats->CurrentLeagueIndex : 0);

  // MEMBER_JOIN reads playSpeed, backgroundIndex and isFreePlay back with RequiredInt, so they
  // must stay numbers; this is why isFreePlay is 0 or 1 and not a boolean.
  Json settings = Json::object();
  settings["roomName"] = (user ? user->Name : std::string()) + "'s room";
  settings["password"] = password;
  settings["playSpeed"] = RoomInfo::kDefaultPlaySpeed;
  settings["gameType"] = std::string(EnumToString(InstanceData->GameType));
  settings["backgroundIndex"] = user && user->Equips ? user->Equips->RoomBgIndex : 0;
  settings["isFreePlay"] = _parameters.isFreePlay;
  settings["ownerID"] = user ? user->ID : std::string();
  settings["devOptions"] = user && user->IsTester ? MatchShell::DevOptionsObject() : Json(nullptr);

  Json extra = RoomInfo::CreatePlayerObjectDict(nullptr, 0, false);
  extra["tierID"] = tierID;

  BrainCloud::LobbyEntry entry;
  entry.lobbyType = _parameters.lobbyType;
  entry.rating = 50;
  if (_parameters.sendsOtherUserCxId) entry.otherUserCxIds = {std::string(kOtherUserCxId)};
  entry.isReady = true;
  entry.extra = BrainCloud::JsonText(extra);
  entry.teamCode = "";
  entry.settings = BrainCloud::JsonText(settings);

  MatchShell::OnScreenDebugLog("Finding Or Creating Lobby...");
  if (auto* manager = ChallengeManager::Instance())
    manager->CreateChallengeInstance(InstanceData->GameType);

  auto onSuccess = [](const std::string& answer) {
    MatchShell::OnScreenDebugLog("Success | " + answer);
  };
  // The type is copied because the failure may arrive after this lobby is destroyed, when
  // InstanceData can no longer be reached through it.
  const ::GameType type = InstanceData->GameType;
  const MatchmakingLobby* self = this;  // compared, never followed
  auto onFailure = [type, self](int status, int reasonCode, const std::string& error) {
    MatchShell::OnScreenDebugLog(FailureText(status, reasonCode, error), true);
    MatchShell::UpdateVsScreen(VsTransitions::ReadyToClose);
    // CleanLobby also cleans up the challenge, so the manager is called directly only when there
    // is no LobbyLogic.
    if (auto* logic = Gameplay::LobbyLogic::Instance()) {
      logic->RoomCreationPending = false;
      // A refused search leaves no lobby behind, unless a newer search has replaced it.
      if (logic->LobbyInstance.get() == self) logic->CleanLobby();
    } else if (auto* manager = ChallengeManager::Instance()) {
      manager->CleanUpChallnenge();
    }
    if (reasonCode == BrainCloud::ReasonCodes::kAppDisabled ||
        reasonCode == BrainCloud::ReasonCodes::kUnderMaintenance) {
      if (auto* cm = ConnectionManager::Instance()) cm->RedirectToMaintenanceScene();
    } else if (type == GameType::leagues) {
      // A refused league search (no energy left) is the user's to know.
      MatchShell::ShowError(Error(status, reasonCode, error));
    }
  };
  // A first game creates its own lobby under the first-game password and skips the search; every
  // other request may join an existing lobby that matches the filter.
  if (firstGame) {
    bc->lobbies().CreateLobby(entry, onSuccess, onFailure);
  } else {
    BrainCloud::LobbySearch search;
    search.maxSteps = _parameters.maxSteps;
    search.algo = BrainCloud::JsonText(Json{
        {"strategy", "ranged-absolute"}, {"alignment", "center"}, {"ranges", Json::array({1000})}});
    search.filter = BrainCloud::JsonText(Json{{"password", password}});
    search.searchSeconds = 4;
    bc->lobbies().FindOrCreateLobby(entry, search, onSuccess, onFailure);
  }
  // Opens the gate for HandleRoomReady and GiveUpSearch. The early return without a client leaves
  // it unchanged, since no room is then on its way.
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->RoomCreationPending = true;
}

void MatchmakingLobby::ProcessLobbyCall_MEMBER_JOIN(const BCGSData&, const Json& json) {
  // Once the lobby has an ID, further joins change nothing here; the room info is built a single
  // time.
  if (ID) return;
  const std::string lobbyId = TextAt(json, {"data", "lobbyId"});
  const std::string typeName = TextAt(json, {"data", "lobby", "lobbyTypeDef", "lobbyTypeId"});
  auto type = EnumParse<GameType>(typeName);
  if (!type) {
    engine::Debug::LogWarning("VANTREL_LOG: a lobby of an unknown type: " + typeName);
    type = InstanceData->GameType;
  }
  const Json* settings = Path(json, {"data", "lobby", "settings"});
  if (!settings || !settings->is_object()) {
    engine::Debug::LogError("VANTREL_LOG: a member joined a lobby without settings");
    return;
  }
  std::shared_ptr<::RoomInfo> room;
  try {
    std::vector<std::shared_ptr<Player>> players;
    if (const Json* members = Path(json, {"data", "lobby", "members"});
        members && members->is_array()) {
      for (const auto& member : *members) {
        // Each member is read in its own try block, so one unreadable entry costs that player and
        // not the whole room.
        try {
          Json object = RoomInfo::CreatePlayerObjectDictFromMemberData(member);
          players.push_back(JSONDataFetcher::JSONToPlayer(BCGSData(object.dump())));
        } catch (const std::exception& e) {
          engine::Debug::LogWarning(std::string("VANTREL_LOG: a lobby member left out: ") +
                                    e.what());
        }
      }
    }
    room = std::make_shared<::RoomInfo>(
        lobbyId, *type, TextAt(*settings, {"roomName"}), TextAt(*settings, {"password"}),
        RequiredInt(*settings, "playSpeed"), RequiredInt(*settings, "backgroundIndex"),
        RequiredInt(*settings, "isFreePlay"), std::move(players));
  } catch (const DataError& e) {
    engine::Debug::LogError(std::string("VANTREL_LOG: the lobby cannot be read: ") + e.what());
    return;
  }
  // ID and room info are set only after the room was built. If the settings were unreadable, ID
  // stays unset and the next MEMBER_JOIN can try again.
  ID = lobbyId;
  _roomInfo = room;
  if (auto* manager = ChallengeManager::Instance())
    manager->OnMatchMakingInited(_roomInfo, _parameters.reportedType, ChallengeStatus::Matching);
}

void MatchmakingLobby::ProcessLobbyCall_ROOM_READY(const BCGSData& data, const Json& json) {
  // HandleRoomReady must come first: it fills the server data that is saved next, and its false
  // keeps a stray event from writing a record or ending the onboarding.
  if (!HandleRoomReady(data, json)) return;
  SaveLobbyDataInBC();
  if (_parameters.endsHomeOnboarding) MatchShell::EndHomeOnboarding(false);
}

// Returns whether a search was really ended, so that JOIN_FAIL shows an error only in that case.
// After the room is ready the match goes on through the room server, and the event is ignored.
bool MatchmakingLobby::GiveUpSearch(std::string_view why) {
  auto* logic = Gameplay::LobbyLogic::Instance();
  if (!logic || !logic->RoomCreationPending) {
    engine::Debug::Log("VANTREL_LOG: lobby " + std::string(why) +
                       " after its room was ready, ignored");
    return false;
  }
  engine::Debug::LogWarning("VANTREL_LOG: lobby " + std::string(why) + "; the search ends");
  logic->RoomCreationPending = false;
  // CleanLobby drops LobbyLogic's pointer to this lobby. The event dispatcher holds its own copy
  // during the call, which keeps the object alive until this method returns.
  logic->CleanLobby();
  MatchShell::UpdateVsScreen(VsTransitions::ReadyToClose);
  return true;
}

void MatchmakingLobby::ProcessLobbyCall_DISBANDED(const BCGSData&, const Json&) {
  GiveUpSearch("disbanded");
}

void MatchmakingLobby::ProcessLobbyCall_JOIN_FAIL(const BCGSData&, const Json& json) {
  const Json* code = Path(json, {"data", "reason", "code"});
  if (!GiveUpSearch("join failed")) return;
  // An integer code becomes part of the error key, 42 giving "ERR_42"; a missing or other code
  // gives "ERR_JOIN_FAIL".
  MatchShell::ShowError(
      code && code->is_number_integer()
          ? Error(ErrorType::BrainCloud, "ERR_" + std::to_string(code->get<int64_t>()))
          : Error(ErrorType::BrainCloud, "ERR_JOIN_FAIL"));
}

namespace {
// The only kind besides leagues with the first-game rule; its tier comes from the ticket.
MatchmakingLobby::Parameters PlayNowParameters() {
  MatchmakingLobby::Parameters p;
  p.lobbyType = "playNow";
  p.hasFirstGameRule = true;
  p.maxSteps = 1;
  p.sendsOtherUserCxId = true;
  p.isFreePlay = 0;
  p.reportedType = GameType::playNow;
  return p;
}
// Has no first-game rule, so it always searches and never creates a lobby of its own directly.
MatchmakingLobby::Parameters QuickPlayNowParameters() {
  MatchmakingLobby::Parameters p;
  p.lobbyType = "quickPlayNow";
  p.maxSteps = 1;
  p.isFreePlay = 0;
  p.reportedType = GameType::quickPlayNow;
  return p;
}
// Takes the tier from the user's current league, so the ticket index does not affect its tierID.
MatchmakingLobby::Parameters LeaguesParameters() {
  MatchmakingLobby::Parameters p;
  p.lobbyType = "leagues";
  p.hasFirstGameRule = true;
  p.maxSteps = 0;
  p.sendsOtherUserCxId = true;
  p.isFreePlay = 1;
  p.tierFromLeague = true;
  p.reportedType = GameType::leagues;
  p.endsHomeOnboarding = true;
  return p;
}
// The ticket index, here the cup kind, still forms the tierID, since tierFromLeague stays false.
MatchmakingLobby::Parameters CupParameters() {
  MatchmakingLobby::Parameters p;
  p.lobbyType = "cup";
  p.maxSteps = 0;
  p.isFreePlay = 1;
  p.reportedType = GameType::cup;
  p.endsHomeOnboarding = true;
  return p;
}
}  // namespace

PlayNowLobby::PlayNowLobby(std::shared_ptr<LobbyData> instanceData)
    : MatchmakingLobby(std::move(instanceData), PlayNowParameters()) {}
QuickPlayNowLobby::QuickPlayNowLobby(std::shared_ptr<LobbyData> instanceData)
    : MatchmakingLobby(std::move(instanceData), QuickPlayNowParameters()) {}
LeaguesLobby::LeaguesLobby(std::shared_ptr<LobbyData> instanceData)
    : MatchmakingLobby(std::move(instanceData), LeaguesParameters()) {}
CupLobby::CupLobby(std::shared_ptr<LobbyData> instanceData)
    : MatchmakingLobby(std::move(instanceData), CupParameters()) {}
