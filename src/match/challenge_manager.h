#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/match_enums.h"
#include "data/ordered_map.h"
#include "engine/event.h"
#include "engine/scene_manager.h"
#include "foundation/custom_delegates.h"
#include "foundation/scenes.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "match/challenge_jobs_queue.h"
#include "match/room_ticket_dto.h"

class BaseChallengeProcessor;
class Player;
class Challenge;
class GSData;
class RoomInfo;
namespace BrainCloud {
class Client;
}

// One game type's processor template and the scene its games are played in.
struct ChallengeDataItem {
  GameType Type = GameType::playNow;
  // Builds a scene object carrying a BaseChallengeProcessor (or a subclass) and its
  // PriorityMsgsQueue.
  engine::Prefab pfb_ChallengeInstance;
  Scenes TargetScene = Scenes::GameScene;
};

// Owner of the one online game at a time: creates the processor that fits the game type,
// takes over a running game after a resync, loads the game scene, holds the room-tier
// tickets of the server's configuration and runs the main-thread job queue through which
// the room-server socket hands its messages over. It also holds the match-wide events.
class ChallengeManager : public Singleton<ChallengeManager> {
 public:
  // ---- settings
  std::vector<ChallengeDataItem> ChallengesData = DefaultChallengesData();
  // The processors of the game types this client plays, each on its own object.
  static std::vector<ChallengeDataItem> DefaultChallengesData();

  // ---- state
  OrderedMap<GameType, ChallengeDataItem> ChallengesDataDict;
  engine::Ref<BaseChallengeProcessor> ChallengeProcessor;
  bool SyncingStateFlag = false;
  std::vector<RoomTicketDTO> RoomsTicketsDataCache;
  int32_t _challengeTypeCursor = -1;
  int32_t PlayAgainFlag = -1;
  std::shared_ptr<ChallengeJobsQueue> jobsQueue = std::make_shared<ChallengeJobsQueue>();

  // ---- events
  ChalTypeRoomInfoEvent GameInited;
  ChalTypeRoomInfoEvent RoomInfoUpdated;
  RoomInfoEvent MasterHitStart;
  StringIntUE ExpressionReceived;
  GameInviteEvent GameInvitation;
  GameInviteEvent GameInvitationDeclined;
  ResyncReasonUE OnGameResyncCalled;
  GameTypeUE OnGameStart;
  GameTypeUE OnMatchSearchStarted;
  GameTypeRoomTierBoolUE OnGameStartByRoomTier;
  GameTypeRoomTierUE OnLeaveFinishedGame;
  GameTypeRoomTierBoolUE OnGameEnd;
  GameInteractionUE OnGameplayInteraction;
  engine::Event<> OnEmojiSent;
  engine::Event<> OnAfkWarning;
  BiddingTypeUE OnLocalPlayerBidTaken;
  ProjectsListUE OnLocalPlayerProjectsTaken;
  GameTypeRoomTierProjectsBoolUE OnProjectsAccepted;
  GameTypeRoomTierUE OnGameLeft;
  GameTypeRoomTierUE OnMatchMakingLeft;
  GameTypeUE OnPlayAgainClicked;
  StringUE OnRoomReady;
  engine::Event<> YouWereKicked;
  engine::Event<> ForceLeaveGame;
  engine::Event<> OnGameCanStart;
  engine::Event<> RoomCreated;
  engine::Event<> InvitedFriend;
  engine::Event<> ReadyToJoin;
  engine::Event<> OnVizudoGameReadyToBeCreated;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- processor creation and queries
  void CreateChallengeInstance(GameType chalType);
  void CleanUpChallnenge();
  bool IsPlayerInsideChallenge() const;
  std::vector<std::shared_ptr<Player>> CurrentChallengePlayers() const;
  std::shared_ptr<Challenge> CurrentChallenge() const;
  void InvokeOnLocalPlayerProjectsTaken(const ProjectsList& projects);
  void ReportLeaveFinishedGame(bool isWon);

  // ---- game requests of the newer back end's flow
  void Req_RemoveUser(const std::string& kickedPlayerID, CustomDelegates::DefaultErrorDelegate del);
  void Req_PlayNow_LEGACY(int32_t, CustomDelegates::EmptyDelegate) {}
  void OnMatchMakingSecondAttempt(int32_t, std::shared_ptr<RoomInfo>, ChallengeStatus) {}

  // ---- matchmaking and socket hooks
  void OnMatchMakingInited(std::shared_ptr<RoomInfo> roomInfo, GameType gameType,
                           ChallengeStatus chalStatus);
  void OnRoomAssigned(int32_t ticketIdIndex, std::shared_ptr<RoomInfo> roomInfo);
  void OnPlayerKickedFromRoom();
  void DisplayKickedMsg();
  // Shows the kicked message once, the next time the menu scene starts.
  void SubscribeKickedMsg();
  void ForceLeaveFromVs();
  // The challenge of a GET_STATE answer; null when the answer cannot be read (logged).
  std::shared_ptr<Challenge> FetchResyncedChallenge(const GSData& gameState);
  // Any thread.
  void AddJob(std::function<void()> newJob);

  // ---- older back end messages about the current challenge
  void OnChallengeDrawn(const std::string& challengeId);
  void OnChallengeExpired();

  // ---- scenes
  void LoadGameScene();
  void LoadMainMenu();
  void LoadMainMenuWithLoadingScreen(engine::Event<>* onSceneReadyToLoad);

  // ---- tickets
  void Req_GetRoomsTicketsData();
  bool CanAffordRoomTicket(GameType gameType, int32_t ticketIdIndex) const;

  // The processor of the current challenge, also when the manager has lost track of it.
  static BaseChallengeProcessor* Processor();

 private:
  void FillSyncedChallangeData(Challenge& challenge, const GSData& gameState);
  void RunJobs();
  void SubscribeOlderBackEnd();

  std::shared_ptr<BrainCloud::Client> _bc;
  std::vector<int> _gsListeners;
  engine::ListenerToken _kickedMsgToken;
};
