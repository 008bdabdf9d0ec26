#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/match_enums.h"
#include "engine/game_object.h"
#include "foundation/custom_delegates.h"
#include "foundation/custom_unity_event.h"
#include "table/cheating_data.h"

class BCGSData;
class Challenge;
class GameData;
class GSData;
class Player;
class PriorityMsgsQueue;
class RoomInfo;
class CounterOnPlayerData;
class SawaTakenData;
class CheatCalledData;
class CheatUpdateData;
class CheatResultData;
class GameStartedData;
class BidUpdatedData;
class RoundStartedData;
class CardPlayedData;
class TrickEndedData;
class RoundFinishedData;
class DeckCreatedData;
class UpForBidData;
class UpForTurnData;

namespace GS {
struct Message;
}

// Turns the server's match messages for the current challenge into changes of the
// Challenge and into events that the table replays one at a time through the priority
// message queue on the same object. One processor exists at a time: the newest replaces
// the registered instance at once, even while the one it replaces is still being
// destroyed, and it survives scene loads.
//
// Times: an arrival time is local milliseconds since 1970-01-01 (the device's clock, or
// the message's server date moved to local time); the records carry it as their ticks.
class BaseChallengeProcessor : public engine::Component {
 public:
  static constexpr int64_t kStaleMessageMs = 20000;
  // A server date later than this past the device's clock is not a date.
  static constexpr int64_t kFutureDateLimitMs = 24LL * 3600 * 1000;
  static constexpr float kWatchdogSeconds = 15.0f;
  // How long a match update that comes ahead of a gap in the numbering waits at intake
  // for the missing ones before it is taken in anyway.
  static constexpr float kIntakeGapSeconds = 1.0f;

  // The registered processor, or null.
  static BaseChallengeProcessor* Instance();
  // What a match message says apart from its date: a message sent twice has one key.
  static uint64_t ContentKey(const BCGSData& message);
  // Whether an update carries only prompts (whose turn it is), no change of the match.
  static bool OnlyPrompts(const BCGSData& message);

  // ---- match events, one per sub-event kind; the table subscribes
  GSUnityEvent ueGameStarted;
  GSUnityEvent ueDeckCreated;
  GSUnityEvent ueBiddingUpdated;
  GSUnityEvent ueCounterOnPlayer;
  GSUnityEvent ueUpForBidding;
  GSUnityEvent ueGameRoundStarted;
  GSUnityEvent ueUpForTurn;
  GSUnityEvent ueCardTurnPlayed;
  GSUnityEvent ueTrickEnded;
  GSUnityEvent ueRoundFinished;
  GSUnityEvent ueGameEnded;
  GSUnityEvent ueSawaTaken;
  GSUnityEvent ueCheatCalled;
  GSUnityEvent ueCheatUpdated;
  GSUnityEvent ueCheatResult;

  bool PlayNowFlag = false;
  // The table's interactions controller; the processor itself does not use it.
  engine::Ref<engine::Component> InteractionsController;
  // Seconds since the last received message; -1 while stopped.
  float kokoTimer = 0;

  ~BaseChallengeProcessor() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ---- read-only views
  ::GameType GameType() const;
  std::string ChallengeID() const;
  int32_t LocalPlayerSeatIndex() const;
  std::vector<std::shared_ptr<Player>> ChallengePlayers() const;
  std::shared_ptr<Challenge> GetChallenge() const { return _challenge; }
  PriorityMsgsQueue* MsgsQueue() const;

  // ---- intake
  void OnScriptMessageBC(const BCGSData& bcgsobj);
  // The events of one update in replay order, their records at the same positions in
  // `gameDataObjects`; none when a required key is missing or the bidding state is needed
  // and absent (nothing of the message is then queued).
  std::optional<std::vector<GSUnityEvent*>> OnMsgGameGeneralUpdate(
      std::vector<std::shared_ptr<GameData>>& gameDataObjects, int64_t arrivalDateInTicks,
      const GSData& objData, int32_t msgPriority, bool excludeUpForTurnOrBid);
  // The arrival time (local milliseconds) of a valid message; none for a stale one.
  std::optional<int64_t> ValidateDateBasedMsgs(const GSData& data);
  bool ValidateMsgDate(int64_t serverMsgTime) const;
  // The older back end's challenge-joined message.
  void OnPlayerJoinedChallenge(const GS::Message& message);
  void OnMsgYouWereKicked(const GSData& data);

  // ---- initialisation
  void InitializeForGamePlay(std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus challengeStatus,
                             bool disableDequeue);
  void Initialize(std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus challengeStatus);
  void Initialize(std::shared_ptr<Challenge> challenge);
  virtual void InitChallenge(std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus status);
  void InitChallengeRoomInfo(std::shared_ptr<RoomInfo> roomInfo);

  // ---- the older back end's own games
  using LostMsgsProcessedDel =
      std::function<void(std::vector<std::shared_ptr<Challenge>> chalObjs,
                         std::vector<std::vector<GSUnityEvent*>> lostMsgsEvents,
                         std::vector<std::vector<std::shared_ptr<GameData>>> lostGameDataObjs)>;
  static constexpr int32_t kMaxLostRefetch = 20;
  // The challenge is a game the older back end runs (its match messages come as script
  // messages, its actions go as named events).
  bool PlaysOnOlderBackEnd() const;
  // Asks the older back end for the messages of the given priorities of the current
  // challenge; position i of the results holds the answer's i-th message when its priority
  // was asked for (split as a replayed message: no turn or bid prompt), else stays empty. A
  // message whose number the intake has already passed is left out (it is not applied twice
  // or out of order); the others count as taken in.
  void Req_LostMsgGetRequest(const std::vector<int32_t>& lostPriorityNumS,
                             LostMsgsProcessedDel del);
  // Numbers first..last are missing (an update ahead of them arrived): for the older back
  // end's games they are fetched again and queued, then the updates held behind them follow
  // (each number asked once; at most kMaxLostRefetch at a time). While a refetch is out the
  // held updates wait up to kLostRefetchWaitSeconds.
  static constexpr float kLostRefetchWaitSeconds = 3.0f;
  void OnPriorityGap(int32_t first, int32_t last);
  void Req_ChangeSeat(const std::string& challengeId, int32_t newSeatIndex,
                      CustomDelegates::ChallengeRoomErrorDelegate del);
  void Req_ChangeRoomProps(const RoomInfo& changedRoomInfo,
                           CustomDelegates::DefaultErrorDelegate del);

  // ---- queue control
  void ResetMsgsQueue();
  void DisabledMsgsQueue();
  void InitPriorityOfMsgsQueue(int32_t priority);
  // A resync's snapshot holds every update up to `priority` (the room's last number): a
  // copy of one of them that arrives after it (late or twice on the network) is left out,
  // except the prompt the room sends right after the snapshot under that same number.
  void TakeUpdatesAfterSnapshot(int32_t priority);

  // ---- table hand-over
  void CallOnGameCanStart(bool endSyncing);
  // The queue overflowed: the table resyncs from the menu.
  void CleanUp();

  // ---- sub-events; each updates the challenge and returns its record
  std::shared_ptr<SawaTakenData> SawaTakenProcess(const GSData& data);
  std::shared_ptr<CheatCalledData> CheatCalledProcess(const GSData& data);
  std::shared_ptr<CheatUpdateData> CheatUpdatedProcess(const GSData& data);
  std::shared_ptr<CheatResultData> CheatResultProcess(const GSData& data);
  // Null outside the game scene (a resync is asked for instead).
  std::shared_ptr<GameStartedData> GameStartedProcess(const GSData& data,
                                                      const std::string& challengeID);
  // Null without a usable stage.
  std::shared_ptr<BidUpdatedData> BidStateUpdatedProcess(const GSData& data);
  std::shared_ptr<RoundStartedData> GameRoundStartedProcess(const GSData& data);
  std::shared_ptr<CardPlayedData> CardTurnPlayedProcess(const GSData& data, bool isLastTableCard);
  std::shared_ptr<TrickEndedData> TrickEndedProcess(const GSData& data);
  std::shared_ptr<RoundFinishedData> RoundFinishedProcess(const GSData& data);
  // The rounds of a game state's "roundsHistory" newer than `lastShownRound`, oldest first,
  // as round-finished records built from the snapshot's players and seats; the snapshot's
  // own scores and contract are left as they are. Entries that cannot be read are logged
  // and left out.
  std::vector<std::shared_ptr<RoundFinishedData>> MissedRoundsProcess(const GSData& gameState,
                                                                      int32_t lastShownRound);
  // After a resynchronisation's snapshot: queues the round-finished event of every round
  // newer than `lastShownRound` ahead of the match messages, so that the table shows the
  // results it missed once it is handed back. Returns how many were queued.
  size_t QueueMissedRounds(const GSData& gameState, int32_t lastShownRound);
  // Seconds the board of a missed round stays before the next missed one.
  static constexpr float kMissedRoundHold = 2.0f;
  std::shared_ptr<DeckCreatedData> DeckCreatedProcess(const GSData& data);
  std::shared_ptr<CounterOnPlayerData> CounterOnPlayerProcess(const GSData& data,
                                                              int64_t arrivalDateInTicks);
  std::shared_ptr<UpForBidData> UpForBiddingProcess(const GSData& data, int64_t arrivalDateInTicks);
  std::shared_ptr<UpForTurnData> UpForTurnProcess(const GSData& data, int64_t arrivalDateInTicks);

  // Seconds left on a turn timer that started at `arrivalDateInTicks`; never negative.
  float TurnSecondsLeft(int64_t arrivalDateInTicks) const;

  // ---- outgoing actions; each delegate runs once the action is handed over
  void Req_Bid(BiddingType bidType, CardColor hukumColor, CustomDelegates::EmptyDelegate del);
  void Req_PlayCard(int32_t cardHandIndex, const std::vector<int32_t>& selectedProjects,
                    CustomDelegates::EmptyDelegate del);
  void Req_Sawa(CustomDelegates::EmptyDelegate del);
  void Req_CheatCall(CustomDelegates::EmptyDelegate del);
  void Req_CheatUpdate(const CheatingData& cheatingData, CustomDelegates::EmptyDelegate del);
  void Req_Kaydha(const CheatingData& cheatingData, CustomDelegates::EmptyDelegate del);

 protected:
  std::shared_ptr<Challenge> _challenge;
  engine::Ref<PriorityMsgsQueue> _gameplayMsgsQueue;

 private:
  void RunWatchdog();
  void OnOlderBackEndMatchMessage(const GS::Message& message);
  int _gsJoinedListener = 0;
  std::vector<int> _gsMatchListeners;
  std::set<int32_t> _refetched;
  int _lostPending = 0;
  // Match updates change the challenge in the server's order and each once: a repeat of
  // one taken in (its number and content) is dropped, one ahead of a gap waits for the
  // missing numbers (at most kIntakeGapSeconds). The numbering is known from the first
  // message of a new match; after a resync it starts again from the next message.
  void TakeInUpdate(const BCGSData& message, std::optional<int32_t> priority, int64_t arrival);
  // `content` is the message's key apart from its date (a repeat has the same).
  void ApplyUpdate(const BCGSData& message, std::optional<int32_t> priority, int64_t arrival,
                   uint64_t content, bool gapWaited = false);
  void ReleaseHeldUpdates(bool all);
  void ResetIntake(int32_t last);
  struct HeldUpdate {
    std::shared_ptr<const BCGSData> message;
    int64_t arrival = 0;
    uint64_t content = 0;
  };
  std::map<int32_t, HeldUpdate> _intakeHeld;
  std::set<std::pair<int32_t, uint64_t>> _intakeSeen;
  // The highest number taken in; -1 while not known.
  int32_t _intakeLast = -1;
  // The number a resync's snapshot was taken at; -1 when none.
  int32_t _intakeSnapshot = -1;
  float _intakeHeldFor = 0;
};

// The processors of the other game types differ only in the game type of their challenge.
class TrainingChallengeProcessor : public BaseChallengeProcessor {
 public:
  void InitChallenge(std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus status) override;
};
class WelcomeChallengeProcessor : public BaseChallengeProcessor {
 public:
  void InitChallenge(std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus status) override;
};
class ArenaChallengeProcessor : public BaseChallengeProcessor {
 public:
  void InitChallenge(std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus status) override;
};
class LeaguesChallengeProcessor : public BaseChallengeProcessor {
 public:
  void InitChallenge(std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus status) override;
};
class CupChallengeProcessor : public BaseChallengeProcessor {
 public:
  void InitChallenge(std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus status) override;
  // The current lobby's ticket index is 0, 1 or 2.
  bool IsWeeklyCup() const;
  bool IsMonthlyCup() const;
  bool IsKelvorCup() const;
};
