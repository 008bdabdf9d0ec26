#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/interaction_type.h"
#include "data/match_enums.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "match/lobby.h"
#include "services/hook.h"
#include "table/cheating_data.h"

class RoomInfo;
class TurnBasedService;
class VGood;
namespace BrainCloud {
class Client;
}

namespace Gameplay {

// Owner of the current lobby of the newer back end and of the room-server connection of
// the current match: creates the lobby that fits the game type, routes the real-time
// lobby events to it, sends the local player's in-match operations over the room socket
// and brings a running match back after the connection or the app's focus was lost.
class LobbyLogic : public Singleton<LobbyLogic> {
 public:
  std::shared_ptr<Lobby> LobbyInstance;
  std::shared_ptr<::TurnBasedService> TurnBasedService;
  bool RoomCreationPending = false;
  // Scene setting: no focus-regain check.
  bool _disableOutOfFocus = false;
  // Local milliseconds at which the app last lost focus.
  std::optional<int64_t> outOfFocusTime;
  // Makes the private-room lobby; set by the private rooms. Without it no such lobby is
  // made (logged).
  static services::Hook<std::shared_ptr<Lobby>(std::shared_ptr<LobbyData>)> RoomBasedLobbyFactory;

  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focus) override;

  static std::shared_ptr<BrainCloud::Client> BCClient();

  // ---- lobby start and membership
  void Play(std::shared_ptr<LobbyData> lobbyData);
  void CreateLobbyByGameType(std::shared_ptr<LobbyData> lobbyData);
  void Req_Join(const std::string& lobbyID, int32_t seatIndex, const std::string& password);

  // ---- in-match operations
  void SendBidSubmit(BiddingType bidType, CardColor hukumColor);
  void SendCardPlaySubmit(int32_t cardHandIndex, const std::vector<int32_t>& selectedProjects);
  void SendTEmojie(const VGood& tEmojiRef, int32_t targetIndex,
                   CustomDelegates::IntegerErrorDelegate del);
  void SendExpression(InteractionType type, const std::string& expressionID,
                      CustomDelegates::IntegerErrorDelegate del);
  void SendSawaSubmit(int32_t sawaTakerIndex);
  void SendCheatCalled(int32_t cheatCallerIndex);
  void SendCheatUpdate(const CheatingData& cheatingData);
  void SendKaydhaSubmit(const CheatingData& cheatingData);

  // ---- leaving and cleaning
  void SendLeaveGame(bool dontDeleteLobby, bool callLeaveGameFromSocket);
  void CleanSocketAndChallenge();
  void CleanLobby();
  void CloseSocket();

  // ---- resync
  void Resync(bool loadMainMenu);
  void ResumeResync();
  // The resync's ask for the state could not be made: the match is given up.
  void GiveUpResync();
  // A resync has asked for the game state and it has not come yet.
  bool AwaitingGameState() const { return _awaitingGameState; }
  // Whether the room socket of a resync that lost its connection before the state came
  // may try again (a few times in a row, then the match is given up as before).
  bool MayRetryResync() const { return _resyncAttempts < kResyncAttempts; }
  void OnGameStateReceived();
  static constexpr int32_t kResyncAttempts = 5;
  void CheckIfImInsideGame();
  void DelayedCheckIfImInsideLobby();
  void ListenToRTTReconnectToResync();
  void ResyncIfInsideGameScene();

  // ---- game start
  void HandleGameInited(GameType chalType, std::shared_ptr<RoomInfo> roomInfo);
  void UpdateOrOpenVsAndLoadGameScene(GameType chalType, ChallengeStatus chalStatus,
                                      std::shared_ptr<RoomInfo> roomInfo);

  // ---- real-time lobby events
  void HandleRttLobbyCallBack(const std::string& jsonResponse);

 private:
  void LeaveLobbyOnBackEnd();
  void OnRunningGameRecords(const std::string& jsonResponse);
  void ReadRunningGameRecords();
  void CheckIfImInsideGameAfterConnect();
  void SetInsideGameCheckWaiting(bool waiting);
  static Json CheatingDataObject(const CheatingData& cheatingData);

  bool _waitingForRttToCheck = false;
  bool _waitingForRttToResync = false;
  bool _awaitingGameState = false;
  int32_t _resyncAttempts = 0;
  // Lobbies this client has left: their late events are not for the current lobby.
  std::set<std::string> _leftLobbyIds;
};

}  // namespace Gameplay
