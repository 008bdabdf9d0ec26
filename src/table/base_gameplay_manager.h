#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/match_enums.h"
#include "engine/event.h"
#include "foundation/custom_unity_event.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "services/hook.h"

class BaseChallengeProcessor;
class Challenge;
class GameData;
class Player;
class RoomInfo;
class RoundFinishedData;
namespace engine {
class GameObject;
}

// The table side of an online match, one per game scene (the game types' scenes hold a
// subclass, reached through the same Instance). From the scene's start it listens to the
// processor's match events and shows each one on the table; every handler calls the
// event's completion exactly once, with its delay, so the queue replays the next one. The
// local player's choices go to the match flow as requests. It also takes the local player
// off the table (leave, kick, finished game), warns an idle player and rebuilds the table
// after a resynchronisation.
class BaseGameplayManager : public SceneSingleton<BaseGameplayManager> {
 public:
  // Seconds a focus loss may last before the table is left for a resynchronisation.
  static constexpr float kOutOfFocusLimit = 10.0f;
  static constexpr float kSawaHold = 5.0f;
  static constexpr float kLastCardHold = 0.5f;
  static constexpr float kCardHold = 0.05f;
  static constexpr float kSecondBubbleDelay = 0.05f;

  // The local player's seat record.
  std::shared_ptr<Player> LocalPlayer;
  // From a cheat call until the round ends: counter, turn and card events are passed over.
  bool cheatingDetected = false;
  // Raised each time the local player plays a card from the hand.
  engine::Event<> CardPlayerd;
  // Set before an expected loss of focus: no resynchronisation follows it.
  bool DisableOutOfFocus = false;
  // Raised when the request that removes the local user from the match is answered.
  engine::Event<> endLeaveLoading;
  // When the app last lost focus (real time since start-up).
  std::optional<float> outOfFocusTime;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

  // ---- match events; each calls `done` exactly once
  virtual void OnGameStarted(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnDeckCreated(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnBiddingUpdated(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnUpForBidding(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnUpForTurn(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnCardTurnPlayed(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnSawaTaken(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnCheatCalled(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnCheatUpdated(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnCheatResult(GSCompletionCallback done, std::shared_ptr<GameData> data);
  virtual void OnGameEnded(GSCompletionCallback done, std::shared_ptr<GameData> data);
  void OnCounterOnPlayer(GSCompletionCallback done, std::shared_ptr<GameData> data);
  void OnGameRoundStarted(GSCompletionCallback done, std::shared_ptr<GameData> data);
  void OnTrickEnded(GSCompletionCallback done, std::shared_ptr<GameData> data);
  void OnRoundFinished(GSCompletionCallback done, std::shared_ptr<GameData> data);

  // ---- leaving, kicks, idle warning, resync
  // Asks the leave question and, when confirmed, leaves after the seat's delay.
  virtual void LeaveGame();
  virtual void LeaveFinishedGame(bool isGameWin);
  virtual void ForceLeaveGame();
  virtual void SyncGameState();
  virtual void WarnAFKPlayer();
  virtual void UpdateBgAndSoundTrack(int32_t bgIndex);
  virtual void SyncOutOfFocus();
  void Req_RemoveUserAction();
  void ProcceedRemoveRquest();
  void TestOutOfFocus();
  void ForceResync();

  // The local player chose the card at that position of the hand: the choice goes to the
  // match flow with the selected projects and the card flies to the table at once; it
  // stays there only when the server's card-played event confirms it.
  void PlayCard(int32_t cardHandIndex);
  // Binds a card created in the local hand to PlayCard, replacing any other listener of
  // its selection.
  void OnSouthHandCardCreated(engine::GameObject* cardObject);
  // The project type numbers the local player selected for the first card.
  virtual std::vector<int32_t> SelectedProjects() const;
  void UpdateRoomInfo(GameType chalType, std::shared_ptr<RoomInfo> roomInfo);
  void CallProjectsAcceptedEvents(const ProjectsList& projects);

  // The question popup the leave asks through (content key, content lines, answer); the
  // popups manager's when nothing is installed.
  static services::Hook<void(const std::string&, int32_t, std::function<void(bool)>)> AskQuestion;
  // The scene the out-of-focus resync loads.
  static constexpr const char* kMenuScene = "MenuScene";

 protected:
  // The question the leave asks and what a confirmed leave does besides the seat-delayed
  // removal (the base raises OnGameLeft and forfeits a play-now ticket).
  virtual std::string LeaveQuestion() const;
  virtual void OnLeaveConfirmed();
  void ConfirmedLeave();
  void ArmIdleTimer(float timeSecondsLeft);
  void CancelIdleTimer();
  std::shared_ptr<Challenge> CurrentChallenge() const;
  int32_t LocalIndex() const;
  static int32_t LobbyTicketIndex();
  static void CloseVsScreen();

 private:
  void Subscribe(BaseChallengeProcessor& processor);
  void Unsubscribe();
  void DealRestOfRound(std::shared_ptr<GameData> data, GSCompletionCallback done);
  // Tells the challenge manager which round's result the table has shown.
  static void NoteRoundShown(const RoundFinishedData& record);
  engine::Ref<BaseChallengeProcessor> _subscribed;
  std::vector<engine::ListenerToken> _managerTokens;
  std::vector<engine::ListenerToken> _handTokens;
};
