/*
 * Runs the life of a match on the client: it builds a match object from the template of the game
 * type, fills it from a server answer or a saved state, and destroys it when the game ends or is
 * left. The requests that open a game create the object first; their callbacks then initialise it
 * through ChallengeProcessor or clean it up, so that reference is the state nearly everything here
 * shares. Work from network callbacks waits in jobsQueue until Update runs it on the main thread.
 * SyncingStateFlag goes up when a match already under way is taken over and down when it is left,
 * drawn or expired. Awake has to fill ChallengesDataDict before a match can be created or its
 * scene loaded.
 */
#include "match/challenge_manager.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/gs_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/game_helper.h"
#include "foundation/general_events_holder.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/challenge_gs_requests.h"
#include "match/connection_manager.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/priority_msgs_queue.h"
#include "match/room_info.h"
#include "match/turn_based_service.h"
#include "services/braincloud/client.h"
#include "services/gs/client.h"
#include "services/gs/response.h"
#include "services/locator.h"
#include "store/vgoods_manager.h"

namespace {

// The type only goes into the object's name; the behaviour comes from P, which the caller has to
// pair with the right type. The queue is added first, so it is already on the object when P is
// added.
template <class P>
engine::Prefab ProcessorPrefab(GameType type) {
  engine::Prefab prefab;
  prefab.name = "ChallengeInstance_" + std::string(EnumToString(type));
  prefab.build = [](engine::GameObject& root) {
    root.AddComponent<PriorityMsgsQueue>();
    root.AddComponent<P>();
  };
  return prefab;
}

// A missing key, a null and a value that does not convert to an integer all end in the same
// DataError. The pointer is tested first in the condition, so IsNull is not reached without a
// value.
int32_t RequiredInt(const BCGSData& data, std::string_view key) {
  const BCGSValue* v = data.Find(key);
  auto n = v ? v->ToInt32() : std::nullopt;
  if (!v || v->IsNull() || !n) throw DataError("game state: \"" + std::string(key) + "\" missing");
  return *n;
}

std::string VsTitleOf(GameType type) {
  return "VS_TITLE_" + std::string(EnumToString(type));
}

std::string SceneName(Scenes scene) {
  return std::string(EnumToString(scene));
}

}  // namespace

// Ties each game type to its processor class and scene. The three types played on GameScene with
// other people's rooms or matchmaking share BaseChallengeProcessor. For a type without an entry,
// CreateChallengeInstance logs an error and leaves no match behind.
std::vector<ChallengeDataItem> ChallengeManager::DefaultChallengesData() {
  return {
      {GameType::playNow, ProcessorPrefab<BaseChallengeProcessor>(GameType::playNow),
       Scenes::GameScene},
      {GameType::roomBased, ProcessorPrefab<BaseChallengeProcessor>(GameType::roomBased),
       Scenes::GameScene},
      {GameType::quickPlayNow, ProcessorPrefab<BaseChallengeProcessor>(GameType::quickPlayNow),
       Scenes::GameScene},
      {GameType::training, ProcessorPrefab<TrainingChallengeProcessor>(GameType::training),
       Scenes::GameScene},
      {GameType::prologue, ProcessorPrefab<WelcomeChallengeProcessor>(GameType::prologue),
       Scenes::WelcomeGameScene},
      {GameType::arena, ProcessorPrefab<ArenaChallengeProcessor>(GameType::arena),
       Scenes::ArenaGameScene},
      {GameType::leagues, ProcessorPrefab<LeaguesChallengeProcessor>(GameType::leagues),
       Scenes::LeaguesGameScene},
      {GameType::cup, ProcessorPrefab<CupChallengeProcessor>(GameType::cup), Scenes::CupGameScene},
  };
}

void ChallengeManager::Awake() {
  Singleton<ChallengeManager>::Awake();
  // A second copy of the manager stops here and in Start and Update, so it neither subscribes to
  // events nor takes jobs from its queue.
  if (!IsInstance()) return;
  ChallengesDataDict.clear();
  for (const auto& item : ChallengesData) {
    // Without this test insert_or_assign would let the last of two entries win; skipping keeps the
    // first.
    if (ChallengesDataDict.contains(item.Type)) {
      engine::Debug::LogError("Challenge data lists " + std::string(EnumToString(item.Type)) +
                              " twice; the first entry is used");
      continue;
    }
    ChallengesDataDict.insert_or_assign(item.Type, item);
  }
}

void ChallengeManager::Start() {
  if (!IsInstance()) return;
  // The client may not be registered yet; Req_GetRoomsTicketsData looks it up again when this came
  // back empty.
  _bc = services::Locator::Find<BrainCloud::Client>();
  SubscribeOlderBackEnd();
  // Losing the connection destroys the match object at once. Callbacks of requests still under way
  // must therefore expect ChallengeProcessor to be empty when they arrive.
  if (auto* cm = ConnectionManager::Instance())
    cm->OnInternetDisconnected.AddListener(this, &ChallengeManager::CleanUpChallnenge,
                                           "CleanUpChallnenge");
  // The room tiers' tickets are fetched once the store's catalogue has arrived.
  if (auto* store = VGoodsManager::Instance())
    store->OnAllStoreFetched.AddListener(this, &ChallengeManager::Req_GetRoomsTicketsData,
                                         "Req_GetRoomsTicketsData");
}

void ChallengeManager::SubscribeOlderBackEnd() {
  auto gs = services::Locator::Find<GS::Client>();
  if (!gs) return;
  // The listeners hold a Ref instead of a bare pointer, so a message that arrives after the
  // manager is gone finds it empty and does nothing. Their ids are kept because OnDestroy needs
  // them to unsubscribe.
  engine::Ref<ChallengeManager> self(this);
  _gsListeners.push_back(gs->AddMessageListener("challengeDrawn", [self](const GS::Message& m) {
    if (!self) return;
    // A message without data or id passes on an empty string, which OnChallengeDrawn compares with
    // the id of the current room like any other.
    auto challenge = GS::Data(m);
    self->OnChallengeDrawn(challenge ? challenge->GetString("challengeId").value_or("") : "");
  }));
  _gsListeners.push_back(gs->AddMessageListener("challengeExpired", [self](const GS::Message&) {
    if (self) self->OnChallengeExpired();
  }));
}

void ChallengeManager::OnDestroy() {
  // Jobs still waiting are dropped without being run, since they may refer to a match that is
  // going away.
  jobsQueue->Clear();
  TurnBasedService::ReleaseClosedSockets(true);
  if (auto gs = services::Locator::Find<GS::Client>())
    for (int id : _gsListeners) gs->RemoveListener(id);
  _gsListeners.clear();
}

void ChallengeManager::Update() {
  if (!IsInstance()) return;
  RunJobs();
  TurnBasedService::ReleaseClosedSockets(false);
}

void ChallengeManager::RunJobs() {
  // Jobs added by a running job run in this same frame.
  while (auto job = jobsQueue->Take()) {
    // The try block sits inside the loop, so a job that throws a std::exception costs only itself
    // and the next one still runs. Take has released the queue's lock by now, which is why a job
    // may call AddJob itself without blocking.
    try {
      (*job)();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("A match job failed: ") + e.what());
    }
  }
}

// May be called from any thread, as the queue locks for itself. The job does not run here but when
// RunJobs next drains the queue.
void ChallengeManager::AddJob(std::function<void()> newJob) {
  jobsQueue->Add(std::move(newJob));
}

BaseChallengeProcessor* ChallengeManager::Processor() {
  return BaseChallengeProcessor::Instance();
}

// ---- processor creation and queries

void ChallengeManager::CreateChallengeInstance(GameType chalType) {
  // Both are tested because a processor can be alive while this manager's own reference is empty.
  // The old match has to go first, or two would exist side by side.
  if (ChallengeProcessor || Processor()) CleanUpChallnenge();
  auto found = ChallengesDataDict.find(chalType);
  const ChallengeDataItem* item = found == ChallengesDataDict.end() ? nullptr : &found->second;
  if (!item) {
    engine::Debug::LogError("No challenge data for " + std::string(EnumToString(chalType)));
    return;
  }
  engine::GameObject* object = engine::Instantiate(item->pfb_ChallengeInstance);
  BaseChallengeProcessor* processor =
      object ? object->GetComponent<BaseChallengeProcessor>() : nullptr;
  // On each failure path ChallengeProcessor stays empty, and nothing is returned to say so;
  // callers have to test the reference before they use it. An object that came without a processor
  // is destroyed so that it does not linger in the scene.
  if (!processor) {
    engine::Debug::LogError("The challenge template of " + std::string(EnumToString(chalType)) +
                            " gave no processor");
    if (object) engine::Destroy(object);
    return;
  }
  ChallengeProcessor = processor;
}

// Destroys the referenced match or, when the reference is empty or its object is already going, a
// live processor found in the scene. Calling it with no match left does nothing, so error paths
// can call it without checking first.
void ChallengeManager::CleanUpChallnenge() {
  BaseChallengeProcessor* processor = ChallengeProcessor.get();
  if (!processor || processor->gameObject().IsDestroyPending()) {
    processor = nullptr;
    for (auto* found : engine::FindObjectsOfType<BaseChallengeProcessor>(true))
      if (!found->gameObject().IsDestroyPending()) processor = found;
  }
  // Emptied before the object is destroyed, so IsPlayerInsideChallenge answers false from this
  // moment on.
  ChallengeProcessor.reset();
  if (!processor) return;
  engine::Destroy(&processor->gameObject());
}

bool ChallengeManager::IsPlayerInsideChallenge() const {
  // An object marked for destruction can still be reachable for a while; counting it as gone keeps
  // callers from working on a match that is being left.
  return ChallengeProcessor && !ChallengeProcessor->gameObject().IsDestroyPending();
}

std::vector<std::shared_ptr<Player>> ChallengeManager::CurrentChallengePlayers() const {
  if (!IsPlayerInsideChallenge()) return {};
  return ChallengeProcessor->ChallengePlayers();
}

std::shared_ptr<Challenge> ChallengeManager::CurrentChallenge() const {
  if (!IsPlayerInsideChallenge()) return nullptr;
  return ChallengeProcessor->GetChallenge();
}

void ChallengeManager::InvokeOnLocalPlayerProjectsTaken(const ProjectsList& projects) {
  auto challenge = CurrentChallenge();
  // Outside a match the event still fires, with playNow standing in for the type.
  OnLocalPlayerProjectsTaken.Invoke(challenge ? challenge->Type : GameType::playNow, projects);
}

void ChallengeManager::ReportLeaveFinishedGame(bool) {
  auto challenge = CurrentChallenge();
  // The type is read from the room, not from the challenge, and falls back to playNow when either
  // is missing. The ticket likewise stays 0 without a lobby, so listeners get an event in every
  // case. The bool argument is not used.
  GameType type =
      challenge && challenge->RoomInfo() ? challenge->RoomInfo()->GameType : GameType::playNow;
  int32_t ticket = 0;
  if (auto* logic = Gameplay::LobbyLogic::Instance(); logic && logic->LobbyInstance)
    ticket = logic->LobbyInstance->InstanceData->TicketIndex;
  OnLeaveFinishedGame.Invoke(type, static_cast<RoomTier>(ticket));
}

// ---- requests

void ChallengeManager::Req_RemoveUser(const std::string& userId,
                                      CustomDelegates::DefaultErrorDelegate del) {
  auto challenge = CurrentChallenge();
  // The kind of game and its id are read before the cleanup below, because CurrentChallenge and
  // ChallengeProcessor give nothing afterwards.
  const bool older = challenge && IsOlderBackEndGame(challenge->Type) && ChallengeProcessor;
  const std::string id = older ? ChallengeProcessor->ChallengeID() : "";
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->SendLeaveGame(false, true);
  SyncingStateFlag = false;
  CleanUpChallnenge();
  // For other games the lobby message above was the whole leave, so the delegate is answered at
  // once, before this method returns. Callers must cope with both an immediate and a later call.
  if (!older || id.empty() || userId.empty()) {
    if (del) del(std::nullopt);
    return;
  }
  // A game of the older back end is left on its server (an arena match given up is a loss
  // there); the table goes either way, once the server has answered.
  ChallengeGSRequests::GSReq_RemoveUserAction(
      userId, id, [del](const CustomDelegates::ErrorResult& error) {
        // A refusal is only logged. The local match has already been destroyed, so the caller is
        // told of no error in either case and can carry on leaving.
        if (error)
          engine::Debug::LogWarning("The older back end did not take the leave: " + error->Content);
        if (del) del(std::nullopt);
      });
}

// ---- games of the older back end

bool ChallengeManager::IsOlderBackEndGame(GameType type) {
  // Decides whether Req_RemoveUser also tells the older back end about a leave; a type not named
  // here is left through the lobby alone.
  return type == GameType::training || type == GameType::arena || type == GameType::prologue;
}

void ChallengeManager::OnOlderGameCreated(GameType type, const CustomDelegates::ErrorResult& error,
                                          std::shared_ptr<RoomInfo> roomInfo,
                                          ChallengeStatus status) {
  // On an error nothing is announced; the calling request does its own cleanup and message.
  if (error || !roomInfo) return;
  // Both start events fire before the processor is initialised, so their listeners cannot yet rely
  // on the match having its room.
  OnGameStart.Invoke(type);
  OnGameStartByRoomTier.Invoke(type, RoomTier::none, false);
  auto* processor = ChallengeProcessor.get();
  if (!processor) {
    engine::Debug::LogError("A game was created without a challenge");
    return;
  }
  processor->InitializeForGamePlay(std::move(roomInfo), status, true);
  // Initing is a game that begins from its start. Any other status, Bidding for example, means
  // play has moved on, so the syncing flag is raised once the processor has its room.
  if (status != ChallengeStatus::Initing) SyncingStateFlag = true;
}

void ChallengeManager::Req_CreateTrainingGame(const RoomInfo& miniInfo,
                                              CustomDelegates::DefaultErrorDelegate del) {
  // The match object is made before the request goes out, so that the answer finds a processor to
  // fill. The price is that the error branch must clean it up again.
  CreateChallengeInstance(GameType::training);
  engine::Ref<ChallengeManager> self(this);
  ChallengeGSRequests::GSReq_CreateTrainingGame(
      miniInfo, [self, del](const CustomDelegates::ErrorResult& error,
                            std::shared_ptr<RoomInfo> roomInfo, ChallengeStatus status) {
        // If the manager is gone the answer is dropped entirely, and the delegate is not called
        // either.
        if (!self) return;
        if (error) {
          MatchShell::ShowError(*error);
          self->CleanUpChallnenge();
        } else {
          MatchShell::UpdateVsScreen(VsTransitions::DummyPlayersInited, roomInfo,
                                     VsTitleOf(GameType::training));
          self->OnOlderGameCreated(GameType::training, error, roomInfo, status);
        }
        if (del) del(error);
      });
}

void ChallengeManager::Req_PlayArenaGame(CustomDelegates::DefaultErrorDelegate del) {
  // Unlike a training game, which updates the versus screen once its room is known, the arena
  // shows it before asking, with no room. That is why the error branch has to send ReadyToClose;
  // otherwise the screen would stay up after a failure.
  MatchShell::UpdateVsScreen(VsTransitions::DummyPlayersInited, nullptr,
                             VsTitleOf(GameType::arena));
  CreateChallengeInstance(GameType::arena);
  engine::Ref<ChallengeManager> self(this);
  ChallengeGSRequests::GSReq_PlayArenaGame([self, del](const CustomDelegates::ErrorResult& error,
                                                       std::shared_ptr<RoomInfo> roomInfo,
                                                       ChallengeStatus status) {
    if (!self) return;
    if (error) {
      MatchShell::ShowError(*error);
      self->CleanUpChallnenge();
      MatchShell::UpdateVsScreen(VsTransitions::ReadyToClose);
    } else {
      self->OnOlderGameCreated(GameType::arena, error, roomInfo, status);
    }
    if (del) del(error);
  });
}

void ChallengeManager::Req_CreateWelcomeGame(CustomDelegates::EmptyDelegate del) {
  CreateChallengeInstance(GameType::prologue);
  engine::Ref<ChallengeManager> self(this);
  ChallengeGSRequests::GSReq_CreateWelcomeGame(
      [self, del](const CustomDelegates::ErrorResult& error, std::shared_ptr<RoomInfo> roomInfo,
                  ChallengeStatus status) {
        if (!self) return;
        if (error) {
          self->CleanUpChallnenge();
          // This one error is kept from the player, but the match object is still cleaned up. The
          // delegate carries no error, so the caller cannot tell success from failure by it.
          if (error->Content != "ERR_205") MatchShell::ShowError(*error);
        } else {
          self->OnOlderGameCreated(GameType::prologue, error, roomInfo, status);
        }
        if (del) del();
      });
}

void ChallengeManager::Req_StartGame(const RoomInfo& roomInfo,
                                     CustomDelegates::DefaultErrorDelegate del) {
  // Outside a match the request is not sent and the delegate is not called.
  if (!IsPlayerInsideChallenge()) return;
  engine::Ref<ChallengeManager> self(this);
  ChallengeGSRequests::GSReq_StartGameAction(
      roomInfo, ChallengeProcessor->ChallengeID(),
      [self, del](const CustomDelegates::ErrorResult& error) {
        // Here a missing manager only skips the start events; the delegate is called regardless,
        // as it does not depend on the manager.
        if (self && !error) {
          self->OnGameStart.Invoke(GameType::roomBased);
          self->OnGameStartByRoomTier.Invoke(GameType::roomBased, RoomTier::none, false);
        }
        if (del) del(error);
      });
}

void ChallengeManager::Req_GetRoomsListAction(int32_t maxItemsCount, int32_t pageOffset,
                                              CustomDelegates::RoomsListErrorDelegate del) {
  ChallengeGSRequests::GSReq_GetRoomsList(maxItemsCount, pageOffset, std::move(del));
}

void ChallengeManager::Req_GameInvitationReply(const std::string& challengeID, int32_t seatIndex,
                                               bool isAccepted, const std::string& invitorID,
                                               CustomDelegates::RoomInfoErrorDelegate del) {
  engine::Ref<ChallengeManager> self(this);
  ChallengeGSRequests::GSReq_GameInvitationReply(
      challengeID, seatIndex, isAccepted, invitorID,
      [self, del](const CustomDelegates::ErrorResult& error, std::shared_ptr<RoomInfo> roomInfo,
                  ChallengeStatus status) {
        // An error, the status None or an absent room creates no match, and the delegate just
        // passes on what came. Joining uses Initialize and fires no start event; for a room that
        // is left to Req_StartGame.
        if (self && !error && status != ChallengeStatus::None && roomInfo) {
          self->CreateChallengeInstance(GameType::roomBased);
          if (auto* processor = self->ChallengeProcessor.get())
            processor->Initialize(roomInfo, status);
        }
        if (del) del(error, roomInfo);
      });
}

void ChallengeManager::Req_ForceRemoveUser(const std::string& kickedPlayerID,
                                           CustomDelegates::DefaultErrorDelegate del) {
  // Outside a match the id is empty and the request is still handed on, so the result comes from
  // the request's own delegate.
  const std::string id = IsPlayerInsideChallenge() ? ChallengeProcessor->ChallengeID() : "";
  ChallengeGSRequests::GSReq_ForceRemovePlayer(kickedPlayerID, id, std::move(del));
}

void ChallengeManager::Req_GetCurrentChallenge(CustomDelegates::ChallengeRoomDelegate del) {
  // Starts at -1 because each step advances before it reads: the first step looks at entry 0. The
  // cursor is a member, so one walk has to end before another begins.
  _challengeTypeCursor = -1;
  StepCurrentChallengeWalk(std::move(del));
}

void ChallengeManager::StepCurrentChallengeWalk(CustomDelegates::ChallengeRoomDelegate del) {
  const auto entries = EnumEntries(GameType{});
  ++_challengeTypeCursor;
  // Reaching the number of entries means no type had a running match. The delegate then gets a
  // null room and None; playNow is only a filler for the type.
  if (_challengeTypeCursor < 0 || size_t(_challengeTypeCursor) >= entries.size()) {
    if (del) del(nullptr, ChallengeStatus::None, GameType::playNow);
    return;
  }
  const GameType type = entries[size_t(_challengeTypeCursor)].value;
  // Each type gets its own match object before the question is sent, and the object is destroyed
  // again when the answer holds no match. The walk thus asks one type at a time, each step
  // starting from the previous answer.
  CreateChallengeInstance(type);
  engine::Ref<ChallengeManager> self(this);
  ChallengeGSRequests::GSReq_ListChallenge(
      type, [self, del, type](const CustomDelegates::ErrorResult& error,
                              std::shared_ptr<Challenge> challenge, int32_t lastMsgPriority) {
        if (!self) return;
        // An error ends the walk: the remaining types are not asked and the delegate is not
        // called, only the message is shown.
        if (error) {
          self->CleanUpChallnenge();
          MatchShell::ShowError(*error);
          return;
        }
        if (!challenge) {
          self->CleanUpChallnenge();
          self->StepCurrentChallengeWalk(del);
          return;
        }
        engine::Debug::Log("Got the running challenge!!, starting to sync");
        // The object made before the request may have been cleaned up while the answer was on its
        // way, for instance by a lost connection.
        if (!self->ChallengeProcessor) self->CreateChallengeInstance(type);
        auto* processor = self->ChallengeProcessor.get();
        auto room = challenge->RoomInfo();
        const ChallengeStatus status = challenge->Status;
        // Takes over a match in play. PlayNowFlag is cleared, so a later draw does not show the
        // error in OnChallengeDrawn, and the message queue gets its starting priority before
        // Initialize. It captures locals by reference, so it must not outlive this callback.
        auto takeOver = [&] {
          if (!processor) return;
          processor->PlayNowFlag = false;
          self->SyncingStateFlag = true;
          processor->InitPriorityOfMsgsQueue(lastMsgPriority);
          processor->Initialize(challenge);
        };
        if (type == GameType::prologue) {
          // A welcome game is resumed only from Initing. One found in Bidding, for example, is
          // initialised and reported as Finished instead.
          if (status != ChallengeStatus::Initing) {
            if (processor) processor->Initialize(room, ChallengeStatus::Finished);
            if (del) del(room, ChallengeStatus::Finished, type);
            return;
          }
          takeOver();
        } else if (status == ChallengeStatus::Initing || status == ChallengeStatus::Bidding ||
                   status == ChallengeStatus::Playing) {
          takeOver();
        } else if (processor) {
          // Statuses outside play, such as Matching, need only the room and the status; there is
          // nothing to sync, so the flag stays as it is.
          processor->Initialize(room, status);
        }
        if (del) del(room, status, type);
      });
}

// ---- matchmaking and socket hooks

void ChallengeManager::OnMatchMakingInited(std::shared_ptr<RoomInfo> roomInfo, GameType gameType,
                                           ChallengeStatus chalStatus) {
  // Announced even if no processor turns out to exist. The event with the room tier is not fired
  // here but in OnRoomAssigned, and the last argument below is false where OnOlderGameCreated
  // passes true.
  OnGameStart.Invoke(gameType);
  auto* processor = ChallengeProcessor.get();
  if (!processor) {
    engine::Debug::LogError("Matchmaking found a room without a challenge");
    return;
  }
  processor->InitializeForGamePlay(std::move(roomInfo), chalStatus, false);
}

void ChallengeManager::OnRoomAssigned(int32_t ticketIdIndex, std::shared_ptr<RoomInfo> roomInfo) {
  // The index is cast to the tier as it stands, with no range check, so the caller must pass a
  // valid one. A null room counts as not being the first game.
  OnGameStartByRoomTier.Invoke(GameType::playNow, static_cast<RoomTier>(ticketIdIndex),
                               roomInfo && roomInfo->IsFirstGame());
}

void ChallengeManager::OnPlayerKickedFromRoom() {
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->SendLeaveGame(true, false);
  // Subscribed before YouWereKicked fires, so a listener that goes to the menu straight away still
  // finds the message waiting.
  SubscribeKickedMsg();
  YouWereKicked.Invoke();
}

void ChallengeManager::SubscribeKickedMsg() {
  // The token shows that the message is already waiting, so being kicked twice before the menu
  // opens shows it once.
  if (!_kickedMsgToken) {
    if (auto* events = GeneralEventsHolder::Instance()) {
      engine::Ref<ChallengeManager> self(this);
      _kickedMsgToken = events->OnMainMenuSceneStarted.AddListener(
          [self] {
            if (self) self->DisplayKickedMsg();
          },
          "DisplayKickedMsg");
    }
  }
}

void ChallengeManager::DisplayKickedMsg() {
  MatchShell::ShowMessage("MSG_AFK_KICKED_PLAYER");
  // Removing the listener makes the message appear once per kick instead of at every visit to the
  // menu; emptying the token lets the next kick subscribe again.
  if (_kickedMsgToken) {
    if (auto* events = GeneralEventsHolder::Instance())
      events->OnMainMenuSceneStarted.RemoveListener(_kickedMsgToken);
    _kickedMsgToken = {};
  }
}

void ChallengeManager::ForceLeaveFromVs() {
  // Only a player without a match is sent to the menu from here. With a match, the object is
  // destroyed and the lobby is told of the leave, and no scene is loaded by this method.
  if (IsPlayerInsideChallenge()) {
    CleanUpChallnenge();
    if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->SendLeaveGame(false, true);
  } else {
    LoadMainMenu();
  }
}

// Rebuilds a match from a saved state. Null means the state could not be read and the match object
// was removed; a challenge can also come back without a processor when creating one failed.
std::shared_ptr<Challenge> ChallengeManager::FetchResyncedChallenge(const GSData& gameState) {
  try {
    const std::string challengeID = gameState.GetString("challengeID").value_or("");
    auto roomBag = gameState.GetBCGSData("roomInfo");
    if (!roomBag) throw DataError("game state without a room");
    auto roomInfo =
        JSONDataFetcher::JSONToRoomProp(*roomBag, challengeID, std::array<int32_t, 2>{0, 0});
    // Created before the rest of the state is read, because the room already gives the type. A
    // DataError thrown further down must therefore clean up, which the catch block does.
    CreateChallengeInstance(roomInfo->GameType);
    engine::Debug::Log("Got the running challenge!!, starting to sync");
    auto status = EnumFromValue<ChallengeStatus>(RequiredInt(gameState, "chalStatus"));
    if (!status) throw DataError("game state: unknown \"chalStatus\"");
    auto challenge = std::make_shared<Challenge>(roomInfo->GameType, roomInfo, *status);
    // Before play begins there are no hands or scores to restore, so Pending and Matching are left
    // with the room and status alone.
    if (*status != ChallengeStatus::Pending && *status != ChallengeStatus::Matching)
      FillSyncedChallangeData(*challenge, gameState);
    auto* processor = ChallengeProcessor.get();
    if (!processor) return challenge;
    switch (*status) {
      case ChallengeStatus::Initing:
      case ChallengeStatus::Bidding:
      case ChallengeStatus::Playing:
      case ChallengeStatus::Finished:
        processor->PlayNowFlag = false;
        SyncingStateFlag = true;
        // The queue starts at 0 and is then moved on by the state's own number: a "msgPriority" of
        // 12 calls TakeUpdatesAfterSnapshot(12), while a missing or negative one leaves the start
        // at 0. Finished is taken over here too, unlike in the walk through the game types.
        processor->InitPriorityOfMsgsQueue(0);
        processor->Initialize(challenge);
        if (auto last = gameState.GetInt("msgPriority"); last && *last >= 0)
          processor->TakeUpdatesAfterSnapshot(*last);
        // Rounds missed during the break are queued only while play goes on, and only after
        // Initialize has given the processor its challenge. The last round shown tells it where
        // the player left off.
        if (*status == ChallengeStatus::Bidding || *status == ChallengeStatus::Playing)
          processor->QueueMissedRounds(gameState, LastRoundShown(challengeID));
        break;
      default:
        processor->Initialize(roomInfo, *status);
        break;
    }
    return challenge;
  } catch (const DataError& e) {
    engine::Debug::LogError(std::string("The game state cannot be read: ") + e.what());
    CleanUpChallnenge();
    return nullptr;
  }
}

// Remembers the highest round shown, for one match at a time: rounds 3 and then 2 leave 3, while a
// new id starts again from 0. A round of 0 or less is ignored before the id is compared, so it
// cannot wipe the stored match.
void ChallengeManager::NoteRoundShown(const std::string& challengeID, int32_t roundNumber) {
  if (roundNumber <= 0) return;
  if (challengeID != _shownRoundsChallenge) {
    _shownRoundsChallenge = challengeID;
    _lastShownRound = 0;
  }
  _lastShownRound = std::max(_lastShownRound, roundNumber);
}

int32_t ChallengeManager::LastRoundShown(const std::string& challengeID) const {
  // For any other match 0 is returned, which reads as no round shown yet.
  return challengeID == _shownRoundsChallenge ? _lastShownRound : 0;
}

void ChallengeManager::FillSyncedChallangeData(Challenge& challenge, const GSData& gameState) {
  ChallengeGSRequests::FillSyncedChallangeData(challenge, gameState,
                                               gameState.GetString("challengeID").value_or(""));
}

// ---- older back end messages

void ChallengeManager::OnChallengeDrawn(const std::string& challengeId) {
  ConnectionManager::ResetRequestTimeOut();
  auto challenge = CurrentChallenge();
  // A draw of some other match only resets the time-out; the current match is left alone.
  if (!challenge || !challenge->RoomInfo() || challenge->RoomInfo()->ID != challengeId) return;
  SyncingStateFlag = false;
  ForceLeaveGame.Invoke();
  // Checked before the cleanup, because the processor is gone afterwards. The error is meant for a
  // playNow match that is past Matching and still has PlayNowFlag set, so a resumed one ends
  // without it.
  if (auto* processor = ChallengeProcessor.get(); processor && processor->PlayNowFlag &&
                                                  challenge->Status != ChallengeStatus::Matching &&
                                                  challenge->Type == GameType::playNow)
    MatchShell::ShowError(Error(ErrorType::VantrelError, 138));
  CleanUpChallnenge();
}

void ChallengeManager::OnChallengeExpired() {
  // There is no id to compare, so whatever match is present ends. It is cleaned up before
  // ForceLeaveGame fires, so those listeners no longer find a current challenge, whereas after a
  // draw they still do.
  ConnectionManager::ResetRequestTimeOut();
  CleanUpChallnenge();
  SyncingStateFlag = false;
  ForceLeaveGame.Invoke();
}

// ---- scenes

void ChallengeManager::LoadGameScene() {
  if (!IsPlayerInsideChallenge()) return;
  // The scene follows the processor's own type, so a match must have been created first. Each
  // failure logs and keeps the present scene.
  auto found = ChallengesDataDict.find(ChallengeProcessor->GameType());
  const ChallengeDataItem* item = found == ChallengesDataDict.end() ? nullptr : &found->second;
  if (!item) {
    engine::Debug::LogError("No game scene for the current challenge");
    return;
  }
  const std::string scene = SceneName(item->TargetScene);
  if (!engine::SceneManager::HasScene(scene)) {
    engine::Debug::LogError("The game scene " + scene + " is not registered");
    return;
  }
  engine::SceneManager::LoadScene(scene);
}

void ChallengeManager::LoadMainMenu() {
  const std::string scene = SceneName(Scenes::MenuScene);
  if (!engine::SceneManager::HasScene(scene)) {
    engine::Debug::LogError("The menu scene is not registered");
    return;
  }
  engine::SceneManager::LoadScene(scene);
}

void ChallengeManager::LoadMainMenuWithLoadingScreen(engine::Event<>* onSceneReadyToLoad) {
  MatchShell::UpdateVsScreen(VsTransitions::ReadyToClose);
  MatchShell::ShowLoadingScreen(SceneName(Scenes::MenuScene), 1.0f, onSceneReadyToLoad);
}

// ---- tickets

void ChallengeManager::Req_GetRoomsTicketsData() {
  // A filled cache is final for this manager. After a failure or an answer without tickets it is
  // still empty, so the next call asks again.
  if (!RoomsTicketsDataCache.empty()) return;
  if (!_bc) _bc = services::Locator::Find<BrainCloud::Client>();
  if (!_bc) return;
  engine::Ref<ChallengeManager> self(this);
  _bc->scripts().Run(
      "root/_s2s/getGameplayConfig", Json{{"additionalEntityTypes", Json::array({"leagues"})}},
      [self](const std::string& response) {
        if (!self) return;
        // Parsing with exceptions off turns bad text into a value that is not an object, so it
        // falls through to the same error as an answer without a response.
        Json answer = Json::parse(response, nullptr, false);
        const Json* config = nullptr;
        if (answer.is_object() && answer.contains("data") && answer["data"].is_object() &&
            answer["data"].contains("response") && answer["data"]["response"].is_object())
          config = &answer["data"]["response"];
        if (!config) {
          engine::Debug::LogError("The gameplay configuration has no response");
          return;
        }
        std::vector<RoomTicketDTO> tickets;
        for (const auto& [key, value] : config->items()) {
          // The last four characters of the key are cut off to get the game type: nine characters
          // starting with "arena" leave "arena". Keys of four or fewer would leave no name and are
          // skipped.
          if (!value.is_object() || !value.contains("tiersData") || key.size() <= 4) continue;
          auto type = EnumParse<GameType>(std::string_view(key).substr(0, key.size() - 4));
          if (!type) {
            engine::Debug::LogWarning("Tickets of an unknown game type: " + key);
            continue;
          }
          const Json& tiers = value["tiersData"];
          if (!tiers.is_object()) continue;
          for (const auto& [tierKey, tier] : tiers.items()) {
            // The tier number stands between the first underscore and the next one or the end. For
            // "tier_3_x" they are at 4 and 6, so one character, "3", is taken; "tier_12" has no
            // second one and gives "12".
            const auto first = tierKey.find('_');
            if (first == std::string::npos) continue;
            const auto next = tierKey.find('_', first + 1);
            const std::string number = tierKey.substr(
                first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
            int32_t index = 0;
            try {
              size_t used = 0;
              index = std::stoi(number, &used);
              // stoi stops quietly at the first character that is no digit, so "3a" would pass as
              // 3. Comparing the length used rejects it, and the catch below also takes empty and
              // overflowing numbers.
              if (used != number.size()) throw std::invalid_argument(number);
            } catch (const std::exception&) {
              engine::Debug::LogWarning("A ticket tier without a number: " + tierKey);
              continue;
            }
            try {
              // A ticket that cannot be read is skipped with a warning, so one bad tier does not
              // cost the others.
              tickets.emplace_back(*type, index, BCGSData(tier.dump()));
            } catch (const DataError& e) {
              engine::Debug::LogWarning("A ticket that cannot be read: " + tierKey + ": " +
                                        e.what());
            }
          }
        }
        // The cache is replaced in one go after the loop, so it does not hold a half-read list.
        self->RoomsTicketsDataCache = std::move(tickets);
        if (config->contains("leagues")) MatchShell::SetLeaguesData((*config)["leagues"]);
        if (config->contains("aiUsers")) MatchShell::SetAIUsersJson((*config)["aiUsers"]);
      },
      [](int status, int reasonCode, const std::string& error) {
        MatchShell::OnScreenDebugLog(
            "Failed | " + std::to_string(status) + "  " + std::to_string(reasonCode) + "  " + error,
            true);
      });
}

bool ChallengeManager::CanAffordRoomTicket(GameType gameType, int32_t ticketIdIndex) const {
  // The first ticket that matches both type and index decides. One without a cost is affordable
  // even with no user loaded; one with a cost needs a user and a wallet. An unknown ticket gives
  // false, and so does every ticket until the configuration has arrived.
  for (const auto& ticket : RoomsTicketsDataCache) {
    if (ticket.GameType != gameType || ticket.Index != ticketIdIndex) continue;
    if (!ticket.Cost) return true;
    const auto& user = LocalUserLoader::User;
    return user && user->Wallet && user->Wallet->CanAffordCost(*ticket.Cost);
  }
  return false;
}
