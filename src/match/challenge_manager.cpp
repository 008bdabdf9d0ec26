#include "match/challenge_manager.h"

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

int32_t RequiredInt(const BCGSData& data, std::string_view key) {
  const BCGSValue* v = data.Find(key);
  auto n = v ? v->ToInt32() : std::nullopt;
  if (!v || v->IsNull() || !n) throw DataError("game state: \"" + std::string(key) + "\" missing");
  return *n;
}

std::string SceneName(Scenes scene) {
  return std::string(EnumToString(scene));
}

}  // namespace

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
  if (!IsInstance()) return;
  ChallengesDataDict.clear();
  for (const auto& item : ChallengesData) {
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
  _bc = services::Locator::Find<BrainCloud::Client>();
  SubscribeOlderBackEnd();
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
  engine::Ref<ChallengeManager> self(this);
  _gsListeners.push_back(gs->AddMessageListener("challengeDrawn", [self](const GS::Message& m) {
    if (!self) return;
    auto challenge = GS::Data(m);
    self->OnChallengeDrawn(challenge ? challenge->GetString("challengeId").value_or("") : "");
  }));
  _gsListeners.push_back(gs->AddMessageListener("challengeExpired", [self](const GS::Message&) {
    if (self) self->OnChallengeExpired();
  }));
}

void ChallengeManager::OnDestroy() {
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
    try {
      (*job)();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("A match job failed: ") + e.what());
    }
  }
}

void ChallengeManager::AddJob(std::function<void()> newJob) {
  jobsQueue->Add(std::move(newJob));
}

BaseChallengeProcessor* ChallengeManager::Processor() {
  return BaseChallengeProcessor::Instance();
}

// ---- processor creation and queries

void ChallengeManager::CreateChallengeInstance(GameType chalType) {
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
  if (!processor) {
    engine::Debug::LogError("The challenge template of " + std::string(EnumToString(chalType)) +
                            " gave no processor");
    if (object) engine::Destroy(object);
    return;
  }
  ChallengeProcessor = processor;
}

void ChallengeManager::CleanUpChallnenge() {
  BaseChallengeProcessor* processor = ChallengeProcessor.get();
  if (!processor || processor->gameObject().IsDestroyPending()) {
    processor = nullptr;
    for (auto* found : engine::FindObjectsOfType<BaseChallengeProcessor>(true))
      if (!found->gameObject().IsDestroyPending()) processor = found;
  }
  ChallengeProcessor.reset();
  if (!processor) return;
  engine::Destroy(&processor->gameObject());
}

bool ChallengeManager::IsPlayerInsideChallenge() const {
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
  OnLocalPlayerProjectsTaken.Invoke(challenge ? challenge->Type : GameType::playNow, projects);
}

void ChallengeManager::ReportLeaveFinishedGame(bool) {
  auto challenge = CurrentChallenge();
  GameType type =
      challenge && challenge->RoomInfo() ? challenge->RoomInfo()->GameType : GameType::playNow;
  int32_t ticket = 0;
  if (auto* logic = Gameplay::LobbyLogic::Instance(); logic && logic->LobbyInstance)
    ticket = logic->LobbyInstance->InstanceData->TicketIndex;
  OnLeaveFinishedGame.Invoke(type, static_cast<RoomTier>(ticket));
}

// ---- requests

void ChallengeManager::Req_RemoveUser(const std::string&,
                                      CustomDelegates::DefaultErrorDelegate del) {
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->SendLeaveGame(false, true);
  SyncingStateFlag = false;
  CleanUpChallnenge();
  if (del) del(std::nullopt);
}

// ---- matchmaking and socket hooks

void ChallengeManager::OnMatchMakingInited(std::shared_ptr<RoomInfo> roomInfo, GameType gameType,
                                           ChallengeStatus chalStatus) {
  OnGameStart.Invoke(gameType);
  auto* processor = ChallengeProcessor.get();
  if (!processor) {
    engine::Debug::LogError("Matchmaking found a room without a challenge");
    return;
  }
  processor->InitializeForGamePlay(std::move(roomInfo), chalStatus, false);
}

void ChallengeManager::OnRoomAssigned(int32_t ticketIdIndex, std::shared_ptr<RoomInfo> roomInfo) {
  OnGameStartByRoomTier.Invoke(GameType::playNow, static_cast<RoomTier>(ticketIdIndex),
                               roomInfo && roomInfo->IsFirstGame());
}

void ChallengeManager::OnPlayerKickedFromRoom() {
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->SendLeaveGame(true, false);
  SubscribeKickedMsg();
  YouWereKicked.Invoke();
}

void ChallengeManager::SubscribeKickedMsg() {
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
  if (_kickedMsgToken) {
    if (auto* events = GeneralEventsHolder::Instance())
      events->OnMainMenuSceneStarted.RemoveListener(_kickedMsgToken);
    _kickedMsgToken = {};
  }
}

void ChallengeManager::ForceLeaveFromVs() {
  if (IsPlayerInsideChallenge()) {
    CleanUpChallnenge();
    if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->SendLeaveGame(false, true);
  } else {
    LoadMainMenu();
  }
}

std::shared_ptr<Challenge> ChallengeManager::FetchResyncedChallenge(const GSData& gameState) {
  try {
    const std::string challengeID = gameState.GetString("challengeID").value_or("");
    auto roomBag = gameState.GetBCGSData("roomInfo");
    if (!roomBag) throw DataError("game state without a room");
    auto roomInfo =
        JSONDataFetcher::JSONToRoomProp(*roomBag, challengeID, std::array<int32_t, 2>{0, 0});
    CreateChallengeInstance(roomInfo->GameType);
    engine::Debug::Log("Got the running challenge!!, starting to sync");
    auto status = EnumFromValue<ChallengeStatus>(RequiredInt(gameState, "chalStatus"));
    if (!status) throw DataError("game state: unknown \"chalStatus\"");
    auto challenge = std::make_shared<Challenge>(roomInfo->GameType, roomInfo, *status);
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
        processor->InitPriorityOfMsgsQueue(0);
        processor->Initialize(challenge);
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

void ChallengeManager::FillSyncedChallangeData(Challenge& challenge, const GSData& gameState) {
  auto roomBag = gameState.GetBCGSData("roomInfo");
  challenge.SetRoomInfo(JSONDataFetcher::JSONToRoomProp(
      *roomBag, gameState.GetString("challengeID").value_or(""), std::array<int32_t, 2>{0, 0}));
  if (challenge.Status == ChallengeStatus::Initing) return;
  // A finished game's state carries no turn or hands.
  const bool running =
      challenge.Status == ChallengeStatus::Bidding || challenge.Status == ChallengeStatus::Playing;
  if (running || gameState.ContainsKey("nextTurnTakerIndex"))
    challenge.CountingPlayerIndexes = {RequiredInt(gameState, "nextTurnTakerIndex")};
  if (auto hands = gameState.GetObjectList("currentHands"))
    challenge.PlayersHands = GameHelper::CreatePlayerHandsFromChallenge(*hands);
  if (challenge.Status == ChallengeStatus::Playing) {
    challenge.RoundStarted = true;
    auto trump = EnumParse<CardColor>(gameState.GetString("gameTrump").value_or("None"));
    if (!trump) throw DataError("game state: unknown \"gameTrump\"");
    std::vector<std::shared_ptr<Player>> players(challenge.Players.begin(),
                                                 challenge.Players.end());
    auto table =
        JSONDataFetcher::CreateTableFromGround(players, gameState.GetObjectList("ground").get());
    challenge.GameplayData->Init(RequiredInt(gameState, "gameMainBidderIndex"),
                                 RequiredInt(gameState, "bidCardTakerIndex"), *trump,
                                 RequiredInt(gameState, "doubleFactor"), table);
    if (auto teams = gameState.GetBCGSData("teams")) {
      if (auto t1 = teams->GetBCGSData("team_1"))
        challenge.Teams[0].Score = t1->GetInt("score").value_or(0);
      if (auto t2 = teams->GetBCGSData("team_2"))
        challenge.Teams[1].Score = t2->GetInt("score").value_or(0);
    }
    challenge.InCheatingPhase = gameState.GetInt("cheatingFlag").value_or(0) == 1;
  } else if (challenge.Status == ChallengeStatus::Bidding) {
    challenge.BiddingData->Init(RequiredInt(gameState, "biddingCardIndex"),
                                RequiredInt(gameState, "dealerIndex"),
                                RequiredInt(gameState, "nextTurnTakerIndex"));
    if (gameState.ContainsKey("bidData")) {
      const int32_t stage = RequiredInt(gameState, "biddingStageNum");
      auto bid = gameState.GetBCGSData("bidData");
      if (bid && bid->BaseData() && !bid->BaseData()->empty())
        challenge.BiddingData->UpdateBidAct(stage, RequiredInt(*bid, "playerIndex"),
                                            BiddingType::None, "");
      else
        challenge.BiddingData->UpdateStage(stage);
    }
    challenge.CountingPlayerIndexes = {RequiredInt(gameState, "nextBidTakerIndex")};
  }
}

// ---- older back end messages

void ChallengeManager::OnChallengeDrawn(const std::string& challengeId) {
  ConnectionManager::ResetRequestTimeOut();
  auto challenge = CurrentChallenge();
  if (!challenge || !challenge->RoomInfo() || challenge->RoomInfo()->ID != challengeId) return;
  SyncingStateFlag = false;
  ForceLeaveGame.Invoke();
  if (auto* processor = ChallengeProcessor.get(); processor && processor->PlayNowFlag &&
                                                  challenge->Status != ChallengeStatus::Matching &&
                                                  challenge->Type == GameType::playNow)
    MatchShell::ShowError(Error(ErrorType::VantrelError, 138));
  CleanUpChallnenge();
}

void ChallengeManager::OnChallengeExpired() {
  ConnectionManager::ResetRequestTimeOut();
  CleanUpChallnenge();
  SyncingStateFlag = false;
  ForceLeaveGame.Invoke();
}

// ---- scenes

void ChallengeManager::LoadGameScene() {
  if (!IsPlayerInsideChallenge()) return;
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
  if (!RoomsTicketsDataCache.empty()) return;
  if (!_bc) _bc = services::Locator::Find<BrainCloud::Client>();
  if (!_bc) return;
  engine::Ref<ChallengeManager> self(this);
  _bc->scripts().Run(
      "root/_s2s/getGameplayConfig", Json{{"additionalEntityTypes", Json::array({"leagues"})}},
      [self](const std::string& response) {
        if (!self) return;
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
          if (!value.is_object() || !value.contains("tiersData") || key.size() <= 4) continue;
          auto type = EnumParse<GameType>(std::string_view(key).substr(0, key.size() - 4));
          if (!type) {
            engine::Debug::LogWarning("Tickets of an unknown game type: " + key);
            continue;
          }
          const Json& tiers = value["tiersData"];
          if (!tiers.is_object()) continue;
          for (const auto& [tierKey, tier] : tiers.items()) {
            const auto first = tierKey.find('_');
            if (first == std::string::npos) continue;
            const auto next = tierKey.find('_', first + 1);
            const std::string number = tierKey.substr(
                first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
            int32_t index = 0;
            try {
              size_t used = 0;
              index = std::stoi(number, &used);
              if (used != number.size()) throw std::invalid_argument(number);
            } catch (const std::exception&) {
              engine::Debug::LogWarning("A ticket tier without a number: " + tierKey);
              continue;
            }
            try {
              tickets.emplace_back(*type, index, BCGSData(tier.dump()));
            } catch (const DataError& e) {
              engine::Debug::LogWarning("A ticket that cannot be read: " + tierKey + ": " +
                                        e.what());
            }
          }
        }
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
  for (const auto& ticket : RoomsTicketsDataCache) {
    if (ticket.GameType != gameType || ticket.Index != ticketIdIndex) continue;
    if (!ticket.Cost) return true;
    const auto& user = LocalUserLoader::User;
    return user && user->Wallet && user->Wallet->CanAffordCost(*ticket.Cost);
  }
  return false;
}
