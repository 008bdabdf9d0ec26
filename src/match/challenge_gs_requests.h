#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/match_enums.h"
#include "foundation/custom_delegates.h"

class Challenge;
class GameData;
class GSData;
class GSUnityEvent;
class RoomInfo;
namespace GS {
class EventRequest;
class Response;
}  // namespace GS

// The match flow's requests on the older back end: its own games (training, arena, the
// welcome game), rooms, in-match actions, the refetch of lost match messages and the
// listing of a running match. Every request calls its delegate once, on the main thread,
// with an error (none on success; an unanswered request ends with the client's time-out
// error) and its results.
class ChallengeGSRequests {
 public:
  using GSDataList = std::vector<std::shared_ptr<GSData>>;
  using LostMsgsRetrievedDel =
      std::function<void(std::vector<std::shared_ptr<Challenge>> chalObjs,
                         std::vector<std::vector<GSUnityEvent*>> lostMsgsEvents,
                         std::vector<std::vector<std::shared_ptr<GameData>>> lostGameDataObjs,
                         std::shared_ptr<GSDataList> lostMsgsGSObject)>;
  using ListChallengeErrorDelegate =
      std::function<void(const CustomDelegates::ErrorResult& errorMsg,
                         std::shared_ptr<Challenge> challenge, int32_t lastMsgPriority)>;

  static void GSReq_PlayNow(int32_t ticketId, CustomDelegates::ChallengeRoomErrorDelegate del);
  static void GSReq_CreateTrainingGame(const RoomInfo& miniInfo,
                                       CustomDelegates::ChallengeRoomErrorDelegate del);
  static void GSReq_CreateNewRoom(const RoomInfo& miniInfo,
                                  CustomDelegates::RoomInfoErrorDelegate del);
  // Sends nothing and never calls back inside a challenge or while a match is resynced.
  static void GSReq_GetRoomsList(int32_t maxItemsCount, int32_t pageOffset,
                                 CustomDelegates::RoomsListErrorDelegate del);
  static void GSReq_ChangeSeat(const std::string& challengeId, int32_t newSeatIndex,
                               int32_t localPlayerIndex,
                               CustomDelegates::ChallengeRoomErrorDelegate del);
  static void GSReq_ChangeRoomProps(const RoomInfo& changedRoomInfo,
                                    CustomDelegates::RoomInfoErrorDelegate del);
  static void GSReq_GameInvitationReply(const std::string& challengeID, int32_t seatIndex,
                                        bool isAccepted, const std::string& invitorID,
                                        CustomDelegates::ChallengeRoomErrorDelegate del);
  static void GSReq_RemoveUserAction(const std::string& kickedPlayerID, const std::string& chalID,
                                     CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_ForceRemovePlayer(const std::string& playerIdToRemove,
                                      const std::string& chalId,
                                      CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_StartGameAction(const RoomInfo& roomInfo, const std::string& chalID,
                                    CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_Bid(const std::string& chalID, BiddingType bidType, CardColor hukumColor,
                        CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_PlayCard(const std::string& chalID, int32_t cardHandIndex,
                             const std::vector<int32_t>& selectedProjects,
                             CustomDelegates::DefaultErrorDelegate del);
  // Sawa, cheat calls and Kaydha of the older back end's own games: the event and its
  // attributes ("challengeID" is added).
  static void GSReq_MatchAction(const std::string& eventKey, const std::string& chalID,
                                const GS::EventRequest& attributes,
                                CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_SendEmojiToPlayers(int32_t emojiIndex, int32_t targetIndex,
                                       const std::string& challengeID, int32_t localPlayerSeat,
                                       CustomDelegates::IntegerErrorDelegate del);
  static void GSReq_SendExpression(const std::string& expressionID, const std::string& challengeID,
                                   int32_t localPlayerSeat,
                                   CustomDelegates::IntegerErrorDelegate del);
  static void GSReq_LostMsgGetRequest(const std::string& challengeID,
                                      const std::vector<int32_t>& lostPriorityNumS,
                                      LostMsgsRetrievedDel del);
  static void GSReq_PlayArenaGame(CustomDelegates::ChallengeRoomErrorDelegate del);
  static void GSReq_CreateWelcomeGame(CustomDelegates::ChallengeRoomErrorDelegate del);
  static void GSReq_SkipWelcomeGame(const std::string& challengeID,
                                    CustomDelegates::DefaultErrorDelegate del);
  static void GSReq_DoubleRankPointsReward(CustomDelegates::DefaultErrorDelegate del);
  // The user's running challenge of the type: none (and -1) when there is none.
  static void GSReq_ListChallenge(GameType chalType, ListChallengeErrorDelegate del);
  static void GSReq_JoinRoomRequest(const std::string& challengeId, int32_t seatIndex,
                                    const std::string& enteredPassword,
                                    CustomDelegates::ChallengeRoomErrorDelegate del);

  // ---- answers
  // The room of a creation answer (its "roomInfo" with the id, scores 0 and 0); an empty
  // `challengeID` is taken from the answer's "challengeID". Throws DataError.
  static std::shared_ptr<RoomInfo> FillNewGameCreationData(const GSData& reponseScriptData,
                                                           std::string& challengeID);
  // The same, and the status of its required "chalStatus".
  static std::shared_ptr<RoomInfo> FillNewGameCreationData(const GSData& reponseScriptData,
                                                           std::string& challengeID,
                                                           ChallengeStatus& challengeStatus);
  // The first instance whose "state" is "ISSUED"; null when none is.
  static std::shared_ptr<GSData> GetIssuedChallenge(const GSDataList& chalList);
  // A resumed match from its state; throws DataError where a required value is missing.
  static void FillSyncedChallangeData(Challenge& challenge, const GSData& objData,
                                      const std::string& challengeID);
};
