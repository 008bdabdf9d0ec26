/*
 * Sends the match requests to the game server and turns each answer into what the caller's
 * delegate takes: an error, a room, a status or a rebuilt challenge. Event requests go through
 * SendEvent, while listing and joining call the client directly. Most handlers use Read to split
 * an answer into an error and its script data. The parsing helpers throw DataError on missing or
 * unknown values, and the handlers catch it, so it reaches a delegate as ERR_000 or, for a listed
 * room, only the log. A running match is rebuilt in order: room and status, then the Challenge,
 * then its hands, bids or table.
 */
#include "match/challenge_gs_requests.h"

#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/data_error.h"
#include "data/enum_names.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "foundation/game_helper.h"
#include "match/bidding_data.h"
#include "match/challenge.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/gameplay_data.h"
#include "match/player.h"
#include "match/room_info.h"
#include "services/gs/client.h"
#include "services/gs/request_data.h"
#include "services/gs/response.h"
#include "services/locator.h"

namespace {

using CustomDelegates::ErrorResult;

// Without a client the callback runs at once, before this function returns, with an answer built
// here that carries a "notInitialised" error. The caller's handler therefore still runs, but its
// delegate may be called while the request method is still on the stack.
void SendEvent(const GS::EventRequest& request, GS::ResponseCallback onResponse) {
  auto gs = services::Locator::Find<GS::Client>();
  if (!gs) {
    engine::Debug::LogWarning("GS: " + request.eventKey() + " without a client");
    onResponse(GS::Response(R"({"error":{"error":"notInitialised"}})",
                            R"({"error":"notInitialised"})", ""));
    return;
  }
  gs->Send(request, std::move(onResponse));
}

// The answer's error (none on success) and its script data (empty when absent); a
// successful answer resets the request time-out when `resets`.
std::pair<ErrorResult, GSData> Read(const GS::Response& response, bool resets) {
  ErrorResult error = JSONDataFetcher::GetErrorMsgCode(response);
  if (!error && resets) ConnectionManager::ResetRequestTimeOut();
  auto data = GS::ScriptData(response);
  // Absent script data becomes an empty object, so handlers can look up keys without a null check
  // and simply find them missing.
  return {std::move(error), data ? GSData(data->BaseData()) : GSData(std::string("{}"))};
}

// Throws when the key is absent, null or not readable as a 32-bit integer. Null is tested on its
// own, whatever ToInt32 gives for it. The message says "missing" in all three cases, so a logged
// one can also mean a value of the wrong type.
int32_t RequiredInt(const BCGSData& data, std::string_view key) {
  const BCGSValue* v = data.Find(key);
  auto n = v ? v->ToInt32() : std::nullopt;
  if (!v || v->IsNull() || !n) throw DataError("\"" + std::string(key) + "\" missing");
  return *n;
}

// The bag's JSON text is parsed under a temporary key "x", then its top-level members are copied
// one by one, so {"a":1} ends up as member a and not as x.a. A bag that is not a JSON object gives
// empty request data.
GS::RequestData ToRequestData(const BCGSData& bag) {
  GS::RequestData out;
  out.SetJson("x", bag.JSON());
  GS::RequestData object;
  const auto& j = out.Json()["x"];
  if (j.is_object())
    for (const auto& [k, v] : j.items()) object.SetJson(k, v.dump());
  return object;
}

// A creation of one of the older back end's own games: room and status, or an error.
void CreateGame(const GS::EventRequest& request, CustomDelegates::ChallengeRoomErrorDelegate del) {
  SendEvent(request, [del](const GS::Response& response) {
    auto [error, data] = Read(response, true);
    std::shared_ptr<RoomInfo> room;
    ChallengeStatus status = ChallengeStatus::None;
    if (!error) {
      try {
        // Starts empty so that FillNewGameCreationData takes the id from the answer; it passes it
        // on to the room parser, and this copy is not used afterwards.
        std::string id;
        room = ChallengeGSRequests::FillNewGameCreationData(data, id, status);
      } catch (const DataError& e) {
        engine::Debug::LogError(std::string("A game creation answer cannot be read: ") + e.what());
        error = Error(ErrorType::VantrelError, "ERR_000");
        room = nullptr;
        status = ChallengeStatus::None;
      }
    }
    // The delegate may be empty: the request is still sent and a good answer still resets the
    // time-out.
    if (del) del(error, room, status);
  });
}

// For requests where only success or failure matters: the script data is read and dropped, and the
// delegate gets an empty error on success. With `resets` false a good answer leaves the request
// time-out alone.
void DefaultRequest(const GS::EventRequest& request, bool resets,
                    CustomDelegates::DefaultErrorDelegate del) {
  SendEvent(request, [del, resets](const GS::Response& response) {
    auto [error, data] = Read(response, resets);
    if (del) del(error);
  });
}

// Throws without a "roomInfo", so callers run it inside their try block. It hands the parser no
// scores, unlike FillNewGameCreationData, which passes 0 and 0.
std::shared_ptr<RoomInfo> RoomOf(const GSData& data, const std::string& id) {
  auto bag = data.GetBCGSData("roomInfo");
  if (!bag) throw DataError("no \"roomInfo\"");
  return JSONDataFetcher::JSONToRoomProp(*bag, id);
}

std::string LocalUserLoaderId() {
  return LocalUserLoader::User ? LocalUserLoader::User->ID : std::string();
}

// True while the player is inside a match or the manager's syncing flag is set; without a manager
// it is false.
bool Resyncing() {
  auto* manager = ChallengeManager::Instance();
  return manager && (manager->IsPlayerInsideChallenge() || manager->SyncingStateFlag);
}

}  // namespace

void ChallengeGSRequests::GSReq_PlayNow(int32_t ticketId,
                                        CustomDelegates::ChallengeRoomErrorDelegate del) {
  SendEvent(GS::EventRequest("action_PlayNow").Set("ticketID", ticketId),
            [del](const GS::Response& response) {
              auto [error, data] = Read(response, false);
              std::shared_ptr<RoomInfo> room;
              ChallengeStatus status = ChallengeStatus::None;
              if (!error) {
                try {
                  std::string id;
                  room = FillNewGameCreationData(data, id, status);
                  // Play now needs a seat in the answer as well; one without "seatIndex" is
                  // treated as unreadable even when its room parsed.
                  room->ReservedSeatIndex = RequiredInt(data, "seatIndex");
                } catch (const DataError& e) {
                  engine::Debug::LogError(std::string("Play now: ") + e.what());
                  error = Error(ErrorType::VantrelError, "ERR_000");
                  // A missing "seatIndex" throws after the room and status have been filled, so
                  // both are put back here. Otherwise the delegate would get an error together
                  // with a usable room.
                  room = nullptr;
                  status = ChallengeStatus::None;
                }
              }
              if (del) del(error, room, status);
            });
}

void ChallengeGSRequests::GSReq_CreateTrainingGame(
    const RoomInfo& miniInfo, CustomDelegates::ChallengeRoomErrorDelegate del) {
  CreateGame(GS::EventRequest("action_CreateTrainingGame")
                 .Set("roomInfo", ToRequestData(JSONDataFetcher::MiniRoomInfoToJSON(miniInfo))),
             std::move(del));
}

void ChallengeGSRequests::GSReq_PlayArenaGame(CustomDelegates::ChallengeRoomErrorDelegate del) {
  CreateGame(GS::EventRequest("action_ArenaPlayGame"), std::move(del));
}

void ChallengeGSRequests::GSReq_CreateWelcomeGame(CustomDelegates::ChallengeRoomErrorDelegate del) {
  CreateGame(GS::EventRequest("action_CreateWelcomeGame"), std::move(del));
}

void ChallengeGSRequests::GSReq_CreateNewRoom(const RoomInfo& miniInfo,
                                              CustomDelegates::RoomInfoErrorDelegate del) {
  SendEvent(GS::EventRequest("action_newRoom")
                .Set("roomInfo", ToRequestData(JSONDataFetcher::MiniRoomInfoToJSON(miniInfo))),
            [del](const GS::Response& response) {
              auto [error, data] = Read(response, true);
              std::shared_ptr<RoomInfo> room;
              if (!error) {
                try {
                  std::string id;
                  // This overload reads no status, so an answer without "chalStatus" is still
                  // accepted. If it throws, the assignment has not happened and the room stays
                  // null.
                  room = FillNewGameCreationData(data, id);
                } catch (const DataError& e) {
                  error = Error(ErrorType::VantrelError, "ERR_000");
                  engine::Debug::LogError(std::string("A new room: ") + e.what());
                }
              } else {
                engine::Debug::LogError("Challenge couldn't be created: " + response.ErrorsJson());
              }
              if (del) del(error, room);
            });
}

void ChallengeGSRequests::GSReq_GetRoomsList(int32_t maxItemsCount, int32_t pageOffset,
                                             CustomDelegates::RoomsListErrorDelegate del) {
  // Inside a match or during a sync nothing is sent and the delegate is not called at all, not
  // even with an error, so a caller cannot count on an answer.
  if (Resyncing()) return;
  SendEvent(GS::EventRequest("action_GetRoomsList")
                .Set("states", std::vector<std::string>{"ISSUED"})
                .Set("pageItemsCount", maxItemsCount)
                .Set("pageOffset", pageOffset),
            [del](const GS::Response& response) {
              auto [error, data] = Read(response, true);
              std::vector<std::shared_ptr<RoomInfo>> rooms;
              if (!error) {
                // An answer without "Rooms" is no error; the delegate gets an empty list.
                if (auto list = data.GetGSDataList("Rooms")) {
                  for (const auto& element : *list) {
                    // The try block sits inside the loop so that one unreadable room is logged and
                    // skipped while the others are still listed.
                    try {
                      // Fewer than two scores, or none, leave both at 0; from a longer list the
                      // first two count, so 120, 80, 5 gives 120 and 80.
                      std::array<int32_t, 2> scores{0, 0};
                      if (auto s = element->GetIntList("scores"); s && s->size() >= 2)
                        scores = {(*s)[0], (*s)[1]};
                      rooms.push_back(JSONDataFetcher::JSONToRoomProp(
                          *element, element->GetString("challengeID").value_or(""), scores));
                    } catch (const DataError& e) {
                      engine::Debug::LogWarning(std::string("A listed room: ") + e.what());
                    }
                  }
                }
              }
              if (del) del(error, rooms);
            });
}

// "seatIndex" carries the seat the player leaves and "newSeatIndex" the one wanted; swapping them
// would ask for the opposite move.
void ChallengeGSRequests::GSReq_ChangeSeat(const std::string& challengeId, int32_t newSeatIndex,
                                           int32_t localPlayerIndex,
                                           CustomDelegates::ChallengeRoomErrorDelegate del) {
  SendEvent(GS::EventRequest("action_changeSeat")
                .Set("challengeID", challengeId)
                .Set("seatIndex", localPlayerIndex)
                .Set("newSeatIndex", newSeatIndex),
            [del, challengeId](const GS::Response& response) {
              auto [error, data] = Read(response, true);
              std::shared_ptr<RoomInfo> room;
              ChallengeStatus status = ChallengeStatus::None;
              if (!error) {
                try {
                  room = RoomOf(data, challengeId);
                  // Set here and not read from the answer: a room that parsed counts as Pending,
                  // and on an error the status stays None.
                  status = ChallengeStatus::Pending;
                } catch (const DataError& e) {
                  error = Error(ErrorType::VantrelError, "ERR_000");
                  engine::Debug::LogError(std::string("Change seat: ") + e.what());
                }
              }
              if (del) del(error, room, status);
            });
}

void ChallengeGSRequests::GSReq_ChangeRoomProps(const RoomInfo& changedRoomInfo,
                                                CustomDelegates::RoomInfoErrorDelegate del) {
  // The handler keeps its own copy of the id, because the caller's room object may be gone by the
  // time the answer arrives.
  const std::string id = changedRoomInfo.ID;
  SendEvent(GS::EventRequest("action_ChangeRoomProps")
                .Set("roomInfo", ToRequestData(JSONDataFetcher::RoomInfoToJSON(changedRoomInfo))),
            [del, id](const GS::Response& response) {
              auto [error, data] = Read(response, true);
              std::shared_ptr<RoomInfo> room;
              if (!error) {
                try {
                  room = RoomOf(data, id);
                } catch (const DataError& e) {
                  error = Error(ErrorType::VantrelError, "ERR_000");
                  engine::Debug::LogError(std::string("Room settings: ") + e.what());
                }
              }
              if (del) del(error, room);
            });
}

void ChallengeGSRequests::GSReq_GameInvitationReply(
    const std::string& challengeID, int32_t seatIndex, bool isAccepted,
    const std::string& invitorID, CustomDelegates::ChallengeRoomErrorDelegate del) {
  SendEvent(GS::EventRequest("action_GameInvitReply")
                .Set("challengeID", challengeID)
                .Set("seatIndex", seatIndex)
                .Set("acceptedNumber", isAccepted ? 1 : 0)
                .Set("senderID", invitorID),
            [=](const GS::Response& response) {
              auto [error, data] = Read(response, false);
              std::shared_ptr<RoomInfo> room;
              ChallengeStatus status = ChallengeStatus::None;
              // Read when the answer arrives, not when the reply was sent, so the comparison uses
              // whoever is signed in then.
              const auto& user = LocalUserLoaderId();
              // True when the local user is the sender named in the reply. The check for an empty
              // id keeps a missing user from matching an empty sender id.
              const bool localInvited = !user.empty() && user == invitorID;
              // Accepting someone else's invitation gives the room with status Pending. When the
              // local user is the sender, the room comes with status None, accepted or not.
              // Declining someone else's invitation parses nothing, so the delegate gets no room,
              // status None and no error.
              if (!error && (isAccepted || localInvited)) {
                try {
                  room = RoomOf(data, challengeID);
                  status = isAccepted && !localInvited ? ChallengeStatus::Pending
                                                       : ChallengeStatus::None;
                } catch (const DataError& e) {
                  error = Error(ErrorType::VantrelError, "ERR_000");
                  engine::Debug::LogError(std::string("Invitation reply: ") + e.what());
                }
              }
              if (del) del(error, room, status);
            });
}

void ChallengeGSRequests::GSReq_RemoveUserAction(const std::string& kickedPlayerID,
                                                 const std::string& chalID,
                                                 CustomDelegates::DefaultErrorDelegate del) {
  DefaultRequest(GS::EventRequest("action_removePlayer")
                     .Set("challengeID", chalID)
                     .Set("playerIDToRemove", kickedPlayerID),
                 true, std::move(del));
}

// Sends the same two fields as GSReq_RemoveUserAction and handles the answer the same way; only
// the event key differs.
void ChallengeGSRequests::GSReq_ForceRemovePlayer(const std::string& playerIdToRemove,
                                                  const std::string& chalId,
                                                  CustomDelegates::DefaultErrorDelegate del) {
  DefaultRequest(GS::EventRequest("action_ForceRemovePlayer")
                     .Set("challengeID", chalId)
                     .Set("playerIDToRemove", playerIdToRemove),
                 true, std::move(del));
}

// Success brings only an empty error; any room data in the answer is not passed on.
void ChallengeGSRequests::GSReq_StartGameAction(const RoomInfo& roomInfo, const std::string& chalID,
                                                CustomDelegates::DefaultErrorDelegate del) {
  DefaultRequest(GS::EventRequest("action_startGame")
                     .Set("challengeID", chalID)
                     .Set("roomInfo", ToRequestData(JSONDataFetcher::MiniRoomInfoToJSON(roomInfo))),
                 true, std::move(del));
}

// The bid and the colour travel as enum names, so renaming a member of either enum changes what
// the server receives. The colour is sent with every bid, whatever its type.
void ChallengeGSRequests::GSReq_Bid(const std::string& chalID, BiddingType bidType,
                                    CardColor hukumColor,
                                    CustomDelegates::DefaultErrorDelegate del) {
  DefaultRequest(GS::EventRequest("action_bid")
                     .Set("challengeID", chalID)
                     .Set("biddingType", std::string(EnumToString(bidType)))
                     .Set("hukumColor", std::string(EnumToString(hukumColor))),
                 true, std::move(del));
}

// "selectedProjects" goes along with every card, also as an empty list when nothing is selected.
void ChallengeGSRequests::GSReq_PlayCard(const std::string& chalID, int32_t cardHandIndex,
                                         const std::vector<int32_t>& selectedProjects,
                                         CustomDelegates::DefaultErrorDelegate del) {
  DefaultRequest(GS::EventRequest("action_playCard")
                     .Set("challengeID", chalID)
                     .Set("cardHandIndex", cardHandIndex)
                     .Set("selectedProjects", selectedProjects),
                 true, std::move(del));
}

// Only the fields of `attributes` are used; its own event key is ignored in favour of `eventKey`.
void ChallengeGSRequests::GSReq_MatchAction(const std::string& eventKey, const std::string& chalID,
                                            const GS::EventRequest& attributes,
                                            CustomDelegates::DefaultErrorDelegate del) {
  GS::EventRequest request(eventKey);
  request.Set("challengeID", chalID);
  for (const auto& [k, v] : attributes.attributes().Json().items()) {
    // Integers and strings are copied and anything else is dropped silently: from
    // {"a":3,"b":true,"c":"x"} only a and c are sent. Integers are read as int32_t, so they have
    // to fit in 32 bits.
    if (v.is_number_integer())
      request.Set(k, v.get<int32_t>());
    else if (v.is_string())
      request.Set(k, v.get<std::string>());
  }
  DefaultRequest(request, true, std::move(del));
}

void ChallengeGSRequests::GSReq_SendEmojiToPlayers(int32_t emojiIndex, int32_t targetIndex,
                                                   const std::string& challengeID,
                                                   int32_t localPlayerSeat,
                                                   CustomDelegates::IntegerErrorDelegate del) {
  SendEvent(GS::EventRequest("action_SendEmoji")
                .Set("emojiIndex", emojiIndex)
                .Set("senderIndex", localPlayerSeat)
                .Set("targetIndex", targetIndex)
                .Set("challengeID", challengeID),
            [del, localPlayerSeat](const GS::Response& response) {
              auto [error, data] = Read(response, false);
              // The seat handed back is the one captured when sending, not one from the answer; -1
              // goes with an error.
              if (del) del(error, error ? -1 : localPlayerSeat);
            });
}

// Works like GSReq_SendEmojiToPlayers but names no target seat. Success does not reset the request
// time-out here either.
void ChallengeGSRequests::GSReq_SendExpression(const std::string& expressionID,
                                               const std::string& challengeID,
                                               int32_t localPlayerSeat,
                                               CustomDelegates::IntegerErrorDelegate del) {
  SendEvent(GS::EventRequest("action_SendExpression")
                .Set("challengeID", challengeID)
                .Set("expressionID", expressionID)
                .Set("senderIndex", localPlayerSeat),
            [del, localPlayerSeat](const GS::Response& response) {
              auto [error, data] = Read(response, false);
              if (del) del(error, error ? -1 : localPlayerSeat);
            });
}

void ChallengeGSRequests::GSReq_LostMsgGetRequest(const std::string& challengeID,
                                                  const std::vector<int32_t>& lostPriorityNumS,
                                                  LostMsgsRetrievedDel del) {
  // The number of priorities asked for is kept because the answer may hold a different number of
  // messages, and the lists given to the delegate are sized by the request.
  const size_t n = lostPriorityNumS.size();
  SendEvent(GS::EventRequest("action_GetLostMessages")
                .Set("challengeID", challengeID)
                .Set("lostPriorities", lostPriorityNumS),
            [del, n](const GS::Response& response) {
              // Bypasses Read: an error is only logged and never reaches the delegate, and the
              // request time-out is not touched.
              auto data = GS::ScriptData(response);
              std::shared_ptr<GSDataList> lost =
                  data ? data->GetGSDataList("lostMessages") : nullptr;
              if (response.HasErrors())
                engine::Debug::LogWarning("The lost messages could not be fetched");
              // The delegate runs on failure too. Asking for priorities 4, 5 and 7 gives it three
              // null challenges, three empty event lists and three empty data lists, plus the raw
              // messages, which are null when the answer has none.
              if (del)
                del(std::vector<std::shared_ptr<Challenge>>(n),
                    std::vector<std::vector<GSUnityEvent*>>(n),
                    std::vector<std::vector<std::shared_ptr<GameData>>>(n), lost);
            });
}

void ChallengeGSRequests::GSReq_SkipWelcomeGame(const std::string& challengeID,
                                                CustomDelegates::DefaultErrorDelegate del) {
  DefaultRequest(GS::EventRequest("play_SkipWelcomeGame").Set("challengeID", challengeID), false,
                 std::move(del));
}

void ChallengeGSRequests::GSReq_DoubleRankPointsReward(CustomDelegates::DefaultErrorDelegate del) {
  DefaultRequest(GS::EventRequest("play_DoubleRankPointsReward"), false, std::move(del));
}

void ChallengeGSRequests::GSReq_ListChallenge(GameType chalType, ListChallengeErrorDelegate del) {
  auto gs = services::Locator::Find<GS::Client>();
  // Defined before the client is checked so that a missing client and a real answer go through the
  // same handling.
  auto onResponse = [del, chalType](const GS::Response& response) {
    ErrorResult error = JSONDataFetcher::GetErrorMsgCode(response);
    if (error) {
      // This code is reported just like having no running match: no error, no challenge and
      // priority -1. Other errors are logged and passed on.
      if (error->Content == "ERR_413") {
        if (del) del(std::nullopt, nullptr, -1);
        return;
      }
      engine::Debug::LogError("Listing the running challenge failed: " + response.ErrorsJson());
      if (del) del(error, nullptr, -1);
      return;
    }
    ConnectionManager::ResetRequestTimeOut();
    // The instances stand at the top level of the answer, so the whole body is read here; each
    // instance carries its own "scriptData".
    GSData body(response.JSON());
    auto list = body.GetGSDataList("challengeInstances");
    auto issued = list ? GetIssuedChallenge(*list) : nullptr;
    if (!issued) {
      if (del) del(std::nullopt, nullptr, -1);
      return;
    }
    try {
      std::string id = issued->GetString("challengeId").value_or("");
      auto state = issued->GetGSData("scriptData");
      if (!state) throw DataError("a running challenge without its state");
      ChallengeStatus status = ChallengeStatus::None;
      auto room = FillNewGameCreationData(*state, id, status);
      // An absent counter gives -1, but one that is present and unreadable throws and fails the
      // whole listing.
      const int32_t priority = state->ContainsKey("msgsPriorityCounter")
                                   ? RequiredInt(*state, "msgsPriorityCounter")
                                   : -1;
      // The constructor seats the room while the status is still Pending and so builds no seat
      // map. FillSyncedChallangeData sets the room again under the real status, and that second
      // call builds the map and the hand positions.
      auto challenge = std::make_shared<Challenge>(chalType, room, status);
      // Pending and Matching challenges are delivered with the room alone; no turn, hands or bids
      // are read for them.
      if (status != ChallengeStatus::Pending && status != ChallengeStatus::Matching)
        FillSyncedChallangeData(*challenge, *state, id);
      if (del) del(std::nullopt, challenge, priority);
    } catch (const DataError& e) {
      engine::Debug::LogError(std::string("A running challenge cannot be read: ") + e.what());
      if (del) del(Error(ErrorType::VantrelError, "ERR_000"), nullptr, -1);
    }
  };
  if (!gs) {
    onResponse(GS::Response(R"({"error":{"error":"notInitialised"}})",
                            R"({"error":"notInitialised"})", ""));
    return;
  }
  gs->ListChallenges(EnumToString(chalType), "ISSUED", 50, 0, std::move(onResponse));
}

void ChallengeGSRequests::GSReq_JoinRoomRequest(const std::string& challengeId, int32_t seatIndex,
                                                const std::string& enteredPassword,
                                                CustomDelegates::ChallengeRoomErrorDelegate del) {
  auto gs = services::Locator::Find<GS::Client>();
  auto onResponse = [del, challengeId](const GS::Response& response) {
    auto [error, data] = Read(response, true);
    std::shared_ptr<RoomInfo> room;
    if (!error) {
      try {
        // Starts as the id being joined, so FillNewGameCreationData keeps it and does not look for
        // one in the answer.
        std::string id = challengeId;
        room = FillNewGameCreationData(data, id);
      } catch (const DataError& e) {
        error = Error(ErrorType::VantrelError, "ERR_000");
        engine::Debug::LogError(std::string("Join room: ") + e.what());
      }
    }
    // The status is None even on success, since no status is read from a join answer; callers have
    // to judge by the error and the room.
    if (del) del(error, room, ChallengeStatus::None);
  };
  if (!gs) {
    onResponse(GS::Response(R"({"error":{"error":"notInitialised"}})",
                            R"({"error":"notInitialised"})", ""));
    return;
  }
  gs->JoinChallenge(
      challengeId,
      JSONDataFetcher::CreateRequestData({"seatIndex", "password"}, {seatIndex, enteredPassword}),
      std::move(onResponse));
}

// ---- answers

std::shared_ptr<RoomInfo> ChallengeGSRequests::FillNewGameCreationData(
    const GSData& reponseScriptData, std::string& challengeID) {
  // An id the caller already has wins over the one in the answer. The found id is written back
  // through the reference; if the answer has none it stays empty, which is not an error.
  if (challengeID.empty()) challengeID = reponseScriptData.GetString("challengeID").value_or("");
  auto bag = reponseScriptData.GetBCGSData("roomInfo");
  if (!bag) throw DataError("no \"roomInfo\"");
  return JSONDataFetcher::JSONToRoomProp(*bag, challengeID, std::array<int32_t, 2>{0, 0});
}

std::shared_ptr<RoomInfo> ChallengeGSRequests::FillNewGameCreationData(
    const GSData& reponseScriptData, std::string& challengeID, ChallengeStatus& challengeStatus) {
  // The status is written last, so if anything throws the caller's status keeps its value, though
  // an empty id may already have been filled in.
  auto room = FillNewGameCreationData(reponseScriptData, challengeID);
  auto status = EnumFromValue<ChallengeStatus>(RequiredInt(reponseScriptData, "chalStatus"));
  if (!status) throw DataError("unknown \"chalStatus\"");
  challengeStatus = *status;
  return room;
}

// Returns the first issued entry, in list order. Null entries and entries without a state are
// passed over, and null means that none is issued.
std::shared_ptr<GSData> ChallengeGSRequests::GetIssuedChallenge(const GSDataList& chalList) {
  for (const auto& c : chalList)
    if (c && c->GetString("state").value_or("") == "ISSUED") return c;
  return nullptr;
}

// Expects a challenge whose status is already set and whose bidding and gameplay data exist, as
// the three-argument constructor leaves it. A DataError can leave it half filled, so the caller
// has to drop it, as GSReq_ListChallenge does.
void ChallengeGSRequests::FillSyncedChallangeData(Challenge& challenge, const GSData& objData,
                                                  const std::string& challengeID) {
  auto roomBag = objData.GetBCGSData("roomInfo");
  if (!roomBag) throw DataError("a game state without a room");
  challenge.SetRoomInfo(
      JSONDataFetcher::JSONToRoomProp(*roomBag, challengeID, std::array<int32_t, 2>{0, 0}));
  // While Initing only the room is taken; neither turn nor hands are read.
  if (challenge.Status == ChallengeStatus::Initing) return;
  // A finished game's state carries no turn or hands.
  const bool running =
      challenge.Status == ChallengeStatus::Bidding || challenge.Status == ChallengeStatus::Playing;
  // While bidding or playing the key is required and its absence throws. In any other status it is
  // read only if present, so a finished game without it keeps an empty list.
  if (running || objData.ContainsKey("nextTurnTakerIndex"))
    challenge.CountingPlayerIndexes = {RequiredInt(objData, "nextTurnTakerIndex")};
  if (auto hands = objData.GetObjectList("currentHands"))
    challenge.PlayersHands = GameHelper::CreatePlayerHandsFromChallenge(*hands);
  if (challenge.Status == ChallengeStatus::Playing) {
    challenge.RoundStarted = true;
    // A missing trump counts as "None"; only a name that is no CardColor throws.
    auto trump = EnumParse<CardColor>(objData.GetString("gameTrump").value_or("None"));
    if (!trump) throw DataError("unknown \"gameTrump\"");
    // The parser takes a vector, so the seat array is copied into one. Seat order and null entries
    // for empty seats are kept, and the Player objects stay shared.
    std::vector<std::shared_ptr<Player>> players(challenge.Players.begin(),
                                                 challenge.Players.end());
    // The list from GetObjectList lives only until this statement ends, so the raw pointer is good
    // for this call alone. It is null when the state has no "ground".
    auto table =
        JSONDataFetcher::CreateTableFromGround(players, objData.GetObjectList("ground").get());
    challenge.GameplayData->Init(RequiredInt(objData, "gameMainBidderIndex"),
                                 RequiredInt(objData, "bidCardTakerIndex"), *trump,
                                 RequiredInt(objData, "doubleFactor"), table);
    // Teams[0] is "team_1" whichever seats it holds, so scores go by name and not by seat. A
    // listed team without a score gets 0; a team not listed keeps its own.
    if (auto teams = objData.GetBCGSData("teams")) {
      if (auto t1 = teams->GetBCGSData("team_1"))
        challenge.Teams[0].Score = t1->GetInt("score").value_or(0);
      if (auto t2 = teams->GetBCGSData("team_2"))
        challenge.Teams[1].Score = t2->GetInt("score").value_or(0);
    }
    // Only the value 1 turns the phase on; an absent flag or any other number turns it off.
    challenge.InCheatingPhase = objData.GetInt("cheatingFlag").value_or(0) == 1;
  } else if (challenge.Status == ChallengeStatus::Bidding) {
    challenge.BiddingData->Init(RequiredInt(objData, "biddingCardIndex"),
                                RequiredInt(objData, "dealerIndex"),
                                RequiredInt(objData, "nextTurnTakerIndex"));
    // The stage is required only when "bidData" is there; without that key the stage and the last
    // bidder keep their initial -1.
    if (objData.ContainsKey("bidData")) {
      const int32_t stage = RequiredInt(objData, "biddingStageNum");
      auto bid = objData.GetBCGSData("bidData");
      // An empty "bidData" means nobody has bid yet as far as this state tells, so just the stage
      // is stored. Otherwise the bidder is restored too, with the bid as None, which keeps
      // UpdateBidAct from looking up a colour.
      if (bid && bid->BaseData() && !bid->BaseData()->empty())
        challenge.BiddingData->UpdateBidAct(stage, RequiredInt(*bid, "playerIndex"),
                                            BiddingType::None, "");
      else
        challenge.BiddingData->UpdateStage(stage);
    }
    // Replaces the turn taken from "nextTurnTakerIndex" above, so a bidding state has to carry
    // both keys; the timer follows this one.
    challenge.CountingPlayerIndexes = {RequiredInt(objData, "nextBidTakerIndex")};
  }
}
