/*
 * Owns the current lobby and the connection to its game room, and steers both from the search to
 * the end of the match. Play creates a lobby by game type and starts it; real-time events are
 * filtered here and passed to that lobby, which creates the TurnBasedService when the room is
 * ready. The Send methods then pass the player's moves to the room through that service. After a
 * restart or a reconnect, Resync opens a new connection from the stored server data and asks for
 * the game state. LobbyInstance, TurnBasedService and RoomCreationPending are shared with the
 * lobby classes, so the cleaning methods must keep them in step.
 */
#include "match/lobby_logic.h"

#include <nlohmann/json.hpp>

#include "account/local_user_loader.h"
#include "account/rtt_service_handler.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "foundation/error.h"
#include "foundation/general_events_holder.h"
#include "match/base_challenge_processor.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/match_shell.h"
#include "match/room_info.h"
#include "match/turn_based_service.h"
#include "services/braincloud/client.h"
#include "services/locator.h"
#include "store/vgood.h"
#include "table/ui_game_play_manager.h"

namespace Gameplay {

namespace {

std::string FailureText(int status, int reasonCode, const std::string& error) {
  return "Failed | " + std::to_string(status) + "  " + std::to_string(reasonCode) + "  " + error;
}

// The enum name becomes part of the title key: the name playNow gives "VS_TITLE_playNow". Renaming
// a game type therefore changes the key that is looked up.
std::string VsTitleOf(GameType type) {
  return "VS_TITLE_" + std::string(EnumToString(type));
}

}  // namespace

// Private-room lobbies come from a replaceable hook. The default makes none and returns null, so
// code that creates a lobby must test LobbyInstance before using it.
services::Hook<std::shared_ptr<Lobby>(std::shared_ptr<LobbyData>)>
    LobbyLogic::RoomBasedLobbyFactory{
        "LobbyLogic::RoomBasedLobbyFactory",
        [](std::shared_ptr<LobbyData>) -> std::shared_ptr<Lobby> {
          engine::Debug::LogError("VANTREL_LOG: private rooms are not available");
          return nullptr;
        }};

// Looked up anew on each call and possibly null, so callers test the result before each use.
std::shared_ptr<BrainCloud::Client> LobbyLogic::BCClient() {
  return services::Locator::Find<BrainCloud::Client>();
}

void LobbyLogic::Start() {
  // Only the active instance subscribes; a duplicate would otherwise handle each event a second
  // time. Any of the four sources may be absent, in which case its events are simply not heard.
  if (!IsInstance()) return;
  if (auto* cm = ConnectionManager::Instance())
    cm->OnInternetDisconnected.AddListener(this, &LobbyLogic::CleanSocketAndChallenge,
                                           "CleanSocketAndChallenge");
  if (auto* events = GeneralEventsHolder::Instance())
    events->OnMainMenuSceneStarted.AddListener(this, &LobbyLogic::DelayedCheckIfImInsideLobby,
                                               "DelayedCheckIfImInsideLobby");
  if (auto* rtt = BrainCloud::RTTServiceHandler::Instance())
    rtt->OnRTTLobbyCallBack.AddListener(this, &LobbyLogic::HandleRttLobbyCallBack,
                                        "HandleRttLobbyCallBack");
  if (auto* manager = ChallengeManager::Instance())
    manager->GameInited.AddListener(this, &LobbyLogic::HandleGameInited, "HandleGameInited");
}

void LobbyLogic::OnDestroy() {
  if (!IsInstance()) return;
  // The lobby may outlive this object through another shared pointer, so its wait for the
  // connection is ended explicitly and not left to its destructor.
  if (LobbyInstance) LobbyInstance->StopWaitingForRTT();
  CloseSocket();
}

// ---- lobby start and membership

void LobbyLogic::Play(std::shared_ptr<LobbyData> lobbyData) {
  CreateLobbyByGameType(std::move(lobbyData));
  // LobbyInstance is null here if the private-room hook made no lobby.
  if (LobbyInstance) LobbyInstance->PlayGame();
}

void LobbyLogic::CreateLobbyByGameType(std::shared_ptr<LobbyData> lobbyData) {
  if (!lobbyData) return;
  // Must be set before the lobby is made, because the Lobby constructor copies the client from it.
  lobbyData->BCWrapperRef = BCClient();
  // The old lobby stops waiting before it is replaced. If something else still held it, the next
  // connection would otherwise send its request beside that of the new lobby.
  if (LobbyInstance) LobbyInstance->StopWaitingForRTT();
  switch (lobbyData->GameType) {
    case GameType::playNow:
      LobbyInstance = std::make_shared<PlayNowLobby>(lobbyData);
      break;
    case GameType::quickPlayNow:
      LobbyInstance = std::make_shared<QuickPlayNowLobby>(lobbyData);
      break;
    case GameType::leagues:
      LobbyInstance = std::make_shared<LeaguesLobby>(lobbyData);
      break;
    case GameType::cup:
      LobbyInstance = std::make_shared<CupLobby>(lobbyData);
      break;
    case GameType::roomBased:
      LobbyInstance = RoomBasedLobbyFactory(lobbyData);
      break;
    default:
      engine::Debug::LogWarning("VANTREL_LOG: no lobby for " +
                                std::string(EnumToString(lobbyData->GameType)));
      break;
  }
}

void LobbyLogic::Req_Join(const std::string& lobbyID, int32_t seatIndex,
                          const std::string& password) {
  // An invitation does not displace a lobby that is already there, whether it is searching or in a
  // match; the user gets an error instead.
  if (LobbyInstance) {
    MatchShell::ShowError(Error(ErrorType::VantrelError, 205));
    return;
  }
  auto data = std::make_shared<LobbyData>();
  data->GameType = GameType::roomBased;
  data->VsTitle = VsTitleOf(GameType::roomBased);
  CreateLobbyByGameType(data);
  if (LobbyInstance) LobbyInstance->Join(lobbyID, seatIndex, password);
}

// ---- in-match operations

void LobbyLogic::SendBidSubmit(BiddingType bidType, CardColor hukumColor) {
  // Without a room connection the bid is dropped without a word to the caller, as are card plays,
  // sawa and cheat messages. Emojis and expressions report back through their delegate.
  if (!TurnBasedService) return;
  Json data = Json::object();
  // Bid type and colour travel as their enum names, so renaming an enum value changes the message.
  data["biddingType"] = std::string(EnumToString(bidType));
  data["hukumColor"] = std::string(EnumToString(hukumColor));
  TurnBasedService->SendData("SUBMIT_BIDDING", data);
}

void LobbyLogic::SendCardPlaySubmit(int32_t cardHandIndex,
                                    const std::vector<int32_t>& selectedProjects) {
  if (!TurnBasedService) return;
  Json data = Json::object();
  data["cardHandIndex"] = cardHandIndex;
  data["selectedProjects"] = selectedProjects;
  TurnBasedService->SendData("SUBMIT_CARD_PLAY", data);
}

namespace {
// Gives -1 when no challenge is running, and the Send methods pass that value on as the sender.
int32_t LocalSeat() {
  auto* processor = ChallengeManager::Processor();
  return processor ? processor->LocalPlayerSeatIndex() : -1;
}
}  // namespace

void LobbyLogic::SendTEmojie(const VGood& tEmojiRef, int32_t targetIndex,
                             CustomDelegates::IntegerErrorDelegate del) {
  // Without a room the caller still hears back, so that it does not wait for nothing.
  if (!TurnBasedService) {
    if (del) del(Error(ErrorType::OtherError, "no room to send to"), -1);
    return;
  }
  const int32_t sender = LocalSeat();
  // An emoji whose index cannot be found is still sent, with -1 as its index; the exception does
  // not stop the throw.
  int32_t emojiIndex = -1;
  try {
    emojiIndex = tEmojiRef.IndexByCategory();
  } catch (const std::exception& e) {
    engine::Debug::LogWarning(std::string("A thrown emoji without an index: ") + e.what());
  }
  Json data = Json::object();
  data["type"] = "tEmojie";
  data["emojiIndex"] = emojiIndex;
  data["senderIndex"] = sender;
  data["targetIndex"] = targetIndex;
  // A throw that did not leave uses nothing up.
  if (!TurnBasedService->SendData("SUBMIT_INTERACTION", data)) {
    if (del) del(Error(ErrorType::OtherError, "the throw was not sent"), sender);
    return;
  }
  // Listeners hear of the throw only after it was sent, and the delegate comes last with no error.
  // On each path the delegate, if given, is called exactly once.
  if (auto* manager = ChallengeManager::Instance())
    manager->OnGameplayInteraction.Invoke(InteractionType::tEmojie, tEmojiRef.ID, tEmojiRef.Name);
  if (del) del(std::nullopt, sender);
}

void LobbyLogic::SendExpression(InteractionType type, const std::string& expressionID,
                                CustomDelegates::IntegerErrorDelegate del) {
  if (!TurnBasedService) {
    if (del) del(Error(ErrorType::OtherError, "no room to send to"), -1);
    return;
  }
  const int32_t sender = LocalSeat();
  Json data = Json::object();
  data["type"] = std::string(EnumToString(type));
  data["expressionID"] = expressionID;
  data["senderIndex"] = sender;
  // Follows the same rule as SendTEmojie: a failed send reports an error with the sender's seat
  // and raises no interaction event.
  if (!TurnBasedService->SendData("SUBMIT_INTERACTION", data)) {
    if (del) del(Error(ErrorType::OtherError, "the expression was not sent"), sender);
    return;
  }
  if (auto* manager = ChallengeManager::Instance())
    manager->OnGameplayInteraction.Invoke(type, expressionID, expressionID);
  if (del) del(std::nullopt, sender);
}

void LobbyLogic::SendSawaSubmit(int32_t sawaTakerIndex) {
  if (!TurnBasedService) return;
  TurnBasedService->SendData("SUBMIT_SAWA", Json{{"sawaTaker", sawaTakerIndex}});
}

void LobbyLogic::SendCheatCalled(int32_t cheatCallerIndex) {
  if (!TurnBasedService) return;
  TurnBasedService->SendData("SUBMIT_CHEAT_CALL", Json{{"cheatCallerIndex", cheatCallerIndex}});
}

// Shared by the cheat update and the kaydha message, so a change here alters both. The cheating
// type goes out as a number, unlike the bid type, so reordering that enum changes the meaning of
// the messages.
Json LobbyLogic::CheatingDataObject(const CheatingData& c) {
  Json data = Json::object();
  data["cheatCallerIndex"] = c.CheatCallerIndex;
  data["cheaterIndex"] = c.CheaterIndex;
  data["cheatingType"] = static_cast<int32_t>(c.CheatingType);
  data["cheatTrickIndex"] = c.CheatTrickIndex;
  data["cheatCardIndex"] = c.CheatCardIndex;
  data["proofCardIndex"] = c.ProofCardIndex;
  return data;
}

void LobbyLogic::SendCheatUpdate(const CheatingData& cheatingData) {
  if (!TurnBasedService) return;
  TurnBasedService->SendData("SUBMIT_CHEAT_UPDATE", CheatingDataObject(cheatingData));
}

void LobbyLogic::SendKaydhaSubmit(const CheatingData& cheatingData) {
  if (!TurnBasedService) return;
  TurnBasedService->SendData("SUBMIT_KAYDHA", CheatingDataObject(cheatingData));
}

// ---- leaving and cleaning

void LobbyLogic::LeaveLobbyOnBackEnd() {
  if (!LobbyInstance || !LobbyInstance->ID) return;
  // Remembered so that HandleRttLobbyCallBack drops events of this lobby that are still on their
  // way. Noted even when there is no client to send the leave request.
  _leftLobbyIds.insert(*LobbyInstance->ID);
  if (auto bc = BCClient()) bc->lobbies().LeaveLobby(*LobbyInstance->ID);
}

// Leaves the match on the user's wish. The first flag keeps the stored record, so that the match
// can still be found later; the second also tells the room server. RoomCreationPending is not
// touched, so a caller that ends a search must clear it.
void LobbyLogic::SendLeaveGame(bool dontDeleteLobby, bool callLeaveGameFromSocket) {
  // Comes first because it reads the lobby's ID, which is lost once LobbyInstance is reset.
  LeaveLobbyOnBackEnd();
  if (TurnBasedService) {
    // LEAVE_GAME has to go out before the socket is closed on the next step.
    if (callLeaveGameFromSocket) TurnBasedService->SendData("LEAVE_GAME", Json::object());
    TurnBasedService->CloseSocket();
  }
  if (!dontDeleteLobby) Lobby::DeleteLobbyDataOnCloud();
  if (LobbyInstance) LobbyInstance->StopWaitingForRTT();
  LobbyInstance.reset();
  TurnBasedService.reset();
}

// Runs when the internet connection is lost. Unlike SendLeaveGame it does not delete the stored
// record, so a later check from the main menu can still find the match.
void LobbyLogic::CleanSocketAndChallenge() {
  LeaveLobbyOnBackEnd();
  CloseSocket();
  if (LobbyInstance) LobbyInstance->StopWaitingForRTT();
  LobbyInstance.reset();
  RoomCreationPending = false;
  MatchShell::OnScreenDebugLog("Cleaning up the challenge");
  if (auto* manager = ChallengeManager::Instance()) manager->CleanUpChallnenge();
  MatchShell::UpdateVsScreen(VsTransitions::ReadyToClose);
}

// Clears the local state after a search has ended without a room. It sends no leave request and
// deletes no record; MatchmakingLobby calls it when the lobby was refused, disbanded or could not
// be joined.
void LobbyLogic::CleanLobby() {
  if (auto* manager = ChallengeManager::Instance()) manager->CleanUpChallnenge();
  MatchShell::SetEnablePlayButtons(true);
  if (LobbyInstance) LobbyInstance->StopWaitingForRTT();
  LobbyInstance.reset();
  CloseSocket();
}

// Does nothing when there is no service, so the cleaning paths can call it freely. The service is
// closed before the pointer is dropped, because other holders may keep the object alive.
void LobbyLogic::CloseSocket() {
  if (!TurnBasedService) return;
  TurnBasedService->CloseSocket();
  TurnBasedService.reset();
}

// ---- resync

void LobbyLogic::Resync(bool loadMainMenu) {
  // Rebuilds the room connection from the lobby's stored server data. The old socket and challenge
  // go first, so that nothing of the former state mixes with the state the server sends. Without a
  // lobby it stops after this cleaning.
  CloseSocket();
  auto* manager = ChallengeManager::Instance();
  if (manager) {
    manager->CleanUpChallnenge();
    if (loadMainMenu) manager->LoadMainMenu();
  }
  if (!LobbyInstance) return;
  // A reference into the lobby, so LobbyInstance must not be reset before the new service has been
  // built from it.
  const RoomServerDTO& server = LobbyInstance->RoomServerData;
  engine::Debug::Log("VANTREL_LOG: resyncing lobby " + LobbyInstance->ID.value_or("(none)") +
                     " on " + server.IPAddress + ":" + server.Port);
  auto bc = BCClient();
  _awaitingGameState = true;
  ++_resyncAttempts;
  // A second resync within the second of waiting cancels the first question, so that one GET_STATE
  // is sent and not two.
  CancelInvoke("ResumeResync");
  // The leading :: is needed because the member TurnBasedService hides the class of the same name
  // inside this class.
  TurnBasedService = std::make_shared<::TurnBasedService>(
      bc ? bc->StoredProfileId() : std::string(), LobbyInstance->ID.value_or(""), server);
  // The state is asked for one second after the service is created. If the message cannot be sent
  // then, ResumeResync gives the match up.
  Invoke("ResumeResync", 1.0f, [this] { ResumeResync(); });
}

void LobbyLogic::OnGameStateReceived() {
  _awaitingGameState = false;
  _resyncAttempts = 0;
}

void LobbyLogic::ResumeResync() {
  // A true result means only that the question was sent; _awaitingGameState stays set until
  // OnGameStateReceived clears it.
  if (TurnBasedService && TurnBasedService->SendData("GET_STATE", Json::object())) return;
  GiveUpResync();
}

void LobbyLogic::GiveUpResync() {
  engine::Debug::LogWarning("VANTREL_LOG: the game state cannot be asked for; giving the match up");
  _awaitingGameState = false;
  _resyncAttempts = 0;
  // The lobby is left while its ID is still known. The record is then deleted too, since the next
  // main menu check would otherwise find the same match and try it again; that deletion also
  // enables the play buttons.
  LeaveLobbyOnBackEnd();
  Lobby::DeleteLobbyDataOnCloud();
  CloseSocket();
  if (LobbyInstance) LobbyInstance->StopWaitingForRTT();
  LobbyInstance.reset();
}

void LobbyLogic::DelayedCheckIfImInsideLobby() {
  // Started by each main menu scene; the check itself runs two seconds later.
  Invoke("CheckIfImInsideGame", 2.0f, [this] { CheckIfImInsideGame(); });
}

// The flag mirrors whether the listener is registered, so repeated calls with the same value
// neither add it twice nor remove it twice. Without a handler neither the flag nor the listener
// changes.
void LobbyLogic::SetInsideGameCheckWaiting(bool waiting) {
  auto* rtt = BrainCloud::RTTServiceHandler::Instance();
  if (!rtt) return;
  if (waiting && !_waitingForRttToCheck) {
    engine::Ref<LobbyLogic> self(this);
    rtt->OnRTTConnected.AddListener(this, &LobbyLogic::CheckIfImInsideGameAfterConnect,
                                    "CheckIfImInsideGame");
    _waitingForRttToCheck = true;
  } else if (!waiting && _waitingForRttToCheck) {
    rtt->OnRTTConnected.RemoveListener(this, &LobbyLogic::CheckIfImInsideGameAfterConnect);
    _waitingForRttToCheck = false;
  }
}

// Reads the records directly instead of going through CheckIfImInsideGame, which would still see
// HasSuccessfullyConnected as false and start waiting again.
void LobbyLogic::CheckIfImInsideGameAfterConnect() {
  // The handler records its first connection only after raising the event.
  SetInsideGameCheckWaiting(false);
  ReadRunningGameRecords();
}

void LobbyLogic::CheckIfImInsideGame() {
  auto* rtt = BrainCloud::RTTServiceHandler::Instance();
  // Until the first successful connection the check is put off to the connect event. If there is
  // no handler at all, the records are read right away.
  if (rtt && !rtt->HasSuccessfullyConnected) {
    SetInsideGameCheckWaiting(true);
    return;
  }
  SetInsideGameCheckWaiting(false);
  ReadRunningGameRecords();
}

void LobbyLogic::ReadRunningGameRecords() {
  auto bc = BCClient();
  const auto& user = LocalUserLoader::User;
  // The play buttons are enabled whenever no match can be resumed; returning without this could
  // leave the user unable to start one.
  if (!bc || !user) {
    MatchShell::SetEnablePlayButtons(true);
    return;
  }
  Json context = Json::object();
  context["pagination"] = Json{{"rowsPerPage", 50}, {"pageNumber", 1}};
  context["searchCriteria"] = Json{{"ownerId", user->ID}};
  Json sort = Json::object();
  sort["createdAt"] = 1;
  sort["updatedAt"] = -1;
  context["sortCriteria"] = sort;
  // The answer may come after this object is destroyed, so the callback holds a Ref and tests it.
  // The failure callback uses static calls only and needs no such check.
  engine::Ref<LobbyLogic> self(this);
  bc->entities().GetPage(
      Lobby::kLobbyRecordType, context,
      // The answer holds the room's pass code: it is not logged.
      [self](const std::string& answer) {
        if (self) self->OnRunningGameRecords(answer);
      },
      [](int status, int reasonCode, const std::string& error) {
        engine::Debug::LogWarning("VANTREL_LOG: " + FailureText(status, reasonCode, error));
        MatchShell::SetEnablePlayButtons(true);
      });
}

void LobbyLogic::OnRunningGameRecords(const std::string& jsonResponse) {
  // Parsing without exceptions turns malformed text into a value that is not an object, so it ends
  // in the same branch as an empty answer: no match, buttons enabled.
  Json answer = Json::parse(jsonResponse, nullptr, false);
  const Json* results = nullptr;
  if (answer.is_object() && answer.contains("data") && answer["data"].is_object() &&
      answer["data"].contains("results"))
    results = &answer["data"]["results"];
  const int64_t count = results && results->contains("count") && (*results)["count"].is_number()
                            ? (*results)["count"].get<int64_t>()
                            : 0;
  const Json* items = results && results->contains("items") ? &(*results)["items"] : nullptr;
  // Both the reported count and the list itself must show a record, because the first item is read
  // without a further check.
  if (count <= 0 || !items || !items->is_array() || items->empty()) {
    MatchShell::SetEnablePlayButtons(true);
    return;
  }
  // Only the first record is considered, whatever the number on the page.
  const Json& first = (*items)[0];
  const Json* data = first.is_object() && first.contains("data") ? &first["data"] : nullptr;
  // Accepts strings and integers, so a port stored as 9000 or "9000" gives the same text. It
  // tolerates a missing data object, which lets the game type be read before data is tested.
  auto text = [&](const char* key) -> std::string {
    if (!data || !data->contains(key)) return {};
    const Json& v = (*data)[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return {};
  };
  auto type = EnumParse<GameType>(text("gameType"));
  if (!data || !type) {
    engine::Debug::LogWarning("VANTREL_LOG: a lobby record that cannot be read");
    MatchShell::SetEnablePlayButtons(true);
    return;
  }
  if (LobbyInstance) {
    // A search started meanwhile is not replaced by the older match.
    engine::Debug::LogWarning("VANTREL_LOG: a lobby record found while another lobby runs");
    return;
  }
  // Rebuilds what the caller of Play would have supplied, using the keys written by
  // Lobby::SaveLobbyDataInBC.
  auto lobbyData = std::make_shared<LobbyData>();
  lobbyData->GameType = *type;
  lobbyData->TicketIndex = data->contains("ticketIndex") && (*data)["ticketIndex"].is_number()
                               ? (*data)["ticketIndex"].get<int32_t>()
                               : 0;
  lobbyData->VsTitle = VsTitleOf(*type);
  CreateLobbyByGameType(lobbyData);
  // LobbyInstance was null before the call, so null here means that no lobby could be made for the
  // recorded type.
  if (!LobbyInstance) {
    MatchShell::SetEnablePlayButtons(true);
    return;
  }
  // The ID and the server data must be in place before Resync, which reads both. PlayGame is not
  // called, since the room exists already and no search is wanted.
  LobbyInstance->ID = text("lobbyId");
  LobbyInstance->RoomServerData = RoomServerDTO(text("ipAddress"), text("port"), text("passcode"));
  Resync(false);
}

void LobbyLogic::ListenToRTTReconnectToResync() {
  auto* rtt = BrainCloud::RTTServiceHandler::Instance();
  // The flag keeps one listener however often this is called before the next connection.
  if (!rtt || _waitingForRttToResync) return;
  rtt->OnRTTConnected.AddListener(this, &LobbyLogic::ResyncIfInsideGameScene,
                                  "ResyncIfInsideGameScene");
  _waitingForRttToResync = true;
}

void LobbyLogic::ResyncIfInsideGameScene() {
  // The listener serves one connection only. It is removed whether or not a resync follows, and
  // the next one needs a new call to ListenToRTTReconnectToResync.
  if (auto* rtt = BrainCloud::RTTServiceHandler::Instance())
    rtt->OnRTTConnected.RemoveListener(this, &LobbyLogic::ResyncIfInsideGameScene);
  _waitingForRttToResync = false;
  // The presence of a UIGamePlayManager is taken as the sign that the game scene is open.
  if (UIGamePlayManager::Instance()) {
    engine::Debug::Log("inside gamescene, Resyncing ...");
    Resync(false);
  } else {
    engine::Debug::Log("outside gamescene, will not resync ...");
  }
}

// ---- game start

void LobbyLogic::HandleGameInited(GameType chalType, std::shared_ptr<RoomInfo> roomInfo) {
  // The event's type and the lobby's own type must both be roomBased, so a private-room event
  // cannot reach a matchmaking lobby that is current at that moment.
  if (chalType == GameType::roomBased && LobbyInstance &&
      LobbyInstance->InstanceData->GameType == GameType::roomBased)
    LobbyInstance->OnGameInited(roomInfo);
  // The status passed is Initing, so a leagues game always resets its matchmaking on this path;
  // with Bidding or Playing the reset is skipped.
  UpdateOrOpenVsAndLoadGameScene(chalType, ChallengeStatus::Initing, std::move(roomInfo));
}

void LobbyLogic::UpdateOrOpenVsAndLoadGameScene(GameType chalType, ChallengeStatus chalStatus,
                                                std::shared_ptr<RoomInfo> roomInfo) {
  MatchShell::UpdateVsScreen(VsTransitions::GameLoaded, std::move(roomInfo), VsTitleOf(chalType));
  if (chalStatus != ChallengeStatus::Bidding && chalStatus != ChallengeStatus::Playing &&
      chalType == GameType::leagues)
    MatchShell::ResetLeaguesMatchmaking();
  if (auto* manager = ChallengeManager::Instance()) manager->LoadGameScene();
}

// ---- real-time lobby events

void LobbyLogic::HandleRttLobbyCallBack(const std::string& jsonResponse) {
  if (!LobbyInstance) return;
  // Parsed without exceptions, so malformed text is logged and dropped here instead of throwing
  // into the handler that raised the event.
  Json json = Json::parse(jsonResponse, nullptr, false);
  if (!json.is_object()) {
    engine::Debug::LogWarning("VANTREL_LOG: a lobby event that is not JSON");
    return;
  }
  BCGSData bag(jsonResponse);
  const std::string operation = json.contains("operation") && json["operation"].is_string()
                                    ? json["operation"].get<std::string>()
                                    : "";
  std::string lobbyId;
  if (json.contains("data") && json["data"].is_object() && json["data"].contains("lobbyId") &&
      json["data"]["lobbyId"].is_string())
    lobbyId = json["data"]["lobbyId"].get<std::string>();
  // Late events of a lobby left earlier, or of another lobby, are not for this one.
  if (!lobbyId.empty() &&
      (_leftLobbyIds.contains(lobbyId) || (LobbyInstance->ID && *LobbyInstance->ID != lobbyId))) {
    engine::Debug::Log("VANTREL_LOG: " + operation + " of another lobby ignored");
    return;
  }
  auto lobby = LobbyInstance;  // a handler may end the lobby
  // An operation that matches none of the names is dropped silently.
  if (operation == "MEMBER_JOIN")
    lobby->ProcessLobbyCall_MEMBER_JOIN(bag, json);
  else if (operation == "MEMBER_LEFT")
    lobby->ProcessLobbyCall_MEMBER_LEFT(bag, json);
  else if (operation == "ROOM_ASSIGNED")
    lobby->ProcessLobbyCall_ROOM_ASSIGNED(bag, json);
  else if (operation == "ROOM_READY")
    lobby->ProcessLobbyCall_ROOM_READY(bag, json);
  else if (operation == "SETTINGS_UPDATE")
    lobby->ProcessLobbyCall_SETTINGS_UPDATE(bag, json);
  else if (operation == "STARTING")
    lobby->ProcessLobbyCall_STARTING(bag, json);
  else if (operation == "DISBANDED")
    lobby->ProcessLobbyCall_DISBANDED(bag, json);
  else if (operation == "JOIN_FAIL")
    lobby->ProcessLobbyCall_JOIN_FAIL(bag, json);
}

// ---- focus

void LobbyLogic::OnApplicationFocus(bool focus) {
  if (!IsInstance() || !LobbyInstance || _disableOutOfFocus) return;
  const int64_t now = engine::Clock::LocalNowMs();
  // Milliseconds become seconds with the fraction kept: 12500 ms away gives 12.5. Without a
  // recorded loss of focus it is 0, so the search goes on.
  const double secondsAway = outOfFocusTime ? double(now - *outOfFocusTime) / 1000.0 : 0.0;
  if (!focus) {
    outOfFocusTime = now;
    return;
  }
  if (engine::SceneManager::GetActiveScene().name != "MenuScene") return;
  const bool privateRoom = LobbyInstance->InstanceData->GameType == GameType::roomBased;
  // A private room counts as searching once its stage has moved past PENDING, the other kinds
  // while a room is still awaited.
  const bool searching =
      privateRoom ? LobbyInstance->InstanceData->Stage != LobbyStage::PENDING : RoomCreationPending;
  // Exactly 10 seconds still keeps the search; it ends only after more than that.
  if (secondsAway <= 10 || !searching) return;
  MatchShell::UpdateVsScreen(VsTransitions::ReadyToClose);
  // Deletes the stored record and, if a room connection exists, sends LEAVE_GAME over it before
  // closing.
  SendLeaveGame(false, true);
  if (auto* manager = ChallengeManager::Instance()) {
    manager->CleanUpChallnenge();
    manager->LoadMainMenu();
  }
  // SendLeaveGame leaves this flag set, and a room-ready event would still be accepted for the
  // next lobby if it were not cleared.
  RoomCreationPending = false;
}

}  // namespace Gameplay
