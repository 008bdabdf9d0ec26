/*
 * Takes in the messages of a running match and turns them into events the table replays.
 * OnScriptMessageBC checks the date and picks the kind; a game update goes through TakeInUpdate,
 * which drops repeats and holds updates behind a gap, then ApplyUpdate, which changes the
 * challenge and puts the resulting events on the PriorityMsgsQueue. _intakeLast, _intakeHeld,
 * _intakeSeen and _intakeSnapshot carry the numbering between calls; ResetIntake must run whenever
 * a match begins or its numbering is taken up anew. Update gives up on gaps that last too long and
 * watches for silence on the connection.
 */
#include "match/base_challenge_processor.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "account/rtt_service_handler.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "engine/time.h"
#include "match/challenge.h"
#include "match/challenge_gs_requests.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/game_data.h"
#include "match/lobby_logic.h"
#include "match/player.h"
#include "match/priority_msgs_queue.h"
#include "match/room_info.h"
#include "match/turn_based_service.h"
#include "services/gs/client.h"
#include "services/gs/response.h"
#include "services/locator.h"
#include "table/base_gameplay_manager.h"

namespace {

// A handle rather than a raw pointer, so a destroyed processor reads as null in Instance.
engine::Ref<BaseChallengeProcessor>& Registered() {
  static engine::Ref<BaseChallengeProcessor> instance;
  return instance;
}

std::string ClockText(int64_t localMs) {
  // The second modulo lifts negative times into the day: -1000 ms is second -1, then 86399,
  // printed as 23:59:59.
  const int64_t secondsOfDay = ((localMs / 1000) % 86400 + 86400) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", int(secondsOfDay / 3600),
                int(secondsOfDay / 60 % 60), int(secondsOfDay % 60));
  return text;
}

}  // namespace

// ---- lifecycle

namespace {

// 64-bit FNV-1a over the contents of a value, walked in place.
class ContentHash {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) _h = (_h ^ p[i]) * 1099511628211ull;
  }
  void Text(std::string_view text) {
    // The length goes in first, so that "ab" + "c" and "a" + "bc" give different input.
    const uint64_t size = text.size();
    Bytes(&size, sizeof size);
    Bytes(text.data(), text.size());
  }
  void Value(const BCGSValue& value) {
    const auto kind = static_cast<uint8_t>(value.kind());
    // The kind is hashed too: the text "1", the number 1 and true must not look alike.
    Bytes(&kind, 1);
    switch (value.kind()) {
      case BCGSValue::Kind::Null:
        return;
      case BCGSValue::Kind::String:
        return Text(*value.AsString());
      case BCGSValue::Kind::Double: {
        double d = *value.Get<double>();
        if (d == 0) d = 0;  // -0 and 0 are written alike
        return Bytes(&d, sizeof d);
      }
      case BCGSValue::Kind::Bool: {
        const uint8_t b = *value.Get<bool>() ? 1 : 0;
        return Bytes(&b, 1);
      }
      case BCGSValue::Kind::Map:
        if (auto map = value.AsMap()) Map(*map, false);
        return;
      case BCGSValue::Kind::List:
        if (auto list = value.AsList()) {
          const uint64_t size = list->size();
          Bytes(&size, sizeof size);
          for (const BCGSValue& item : *list) Value(item);
        }
        return;
      default:
        // What only code makes: as the writer writes it.
        return Text(BCGSJson::Serializer::Serialize(value));
    }
  }
  void Map(const BCGSMap& map, bool skipDate) {
    // The size counts a skipped date as well, so a message with a date and the same one without it
    // hash differently. Entries are hashed in iteration order, and only at the top level can a
    // date be skipped: nested maps are passed false.
    const uint64_t size = map.size();
    Bytes(&size, sizeof size);
    for (const auto& [key, value] : map) {
      if (skipDate && key == "date") continue;
      Text(key);
      Value(value);
    }
  }
  uint64_t result() const { return _h; }

 private:
  uint64_t _h = 14695981039346656037ull;
};

}  // namespace

// Walked in the message's own map: no copy of it, no text written.
uint64_t BaseChallengeProcessor::ContentKey(const BCGSData& message) {
  auto map = message.BaseData();
  if (!map) return 0;
  ContentHash hash;
  // The date is left out so that the same update sent again with a new date is still known as a
  // repeat.
  hash.Map(*map, true);
  return hash.result();
}

BaseChallengeProcessor* BaseChallengeProcessor::Instance() {
  BaseChallengeProcessor* p = Registered().get();
  if (p && p->gameObject().IsDestroyPending()) return nullptr;
  return p;
}

BaseChallengeProcessor::~BaseChallengeProcessor() = default;

void BaseChallengeProcessor::Awake() {
  // The newest processor is the one; the one it replaces may still be on its way out.
  Registered() = engine::Ref<BaseChallengeProcessor>(this);
  engine::DontDestroyOnLoad(&gameObject());
  _gameplayMsgsQueue = GetComponent<PriorityMsgsQueue>();
  _challenge = nullptr;
}

void BaseChallengeProcessor::Start() {
  if (auto gs = services::Locator::Find<GS::Client>()) {
    // The listeners hold a handle, not this, since the client may deliver a message after the
    // processor is destroyed; the ids are kept so OnDestroy can remove them.
    engine::Ref<BaseChallengeProcessor> self(this);
    _gsJoinedListener = gs->AddMessageListener("challengeJoined", [self](const GS::Message& m) {
      if (self) self->OnPlayerJoinedChallenge(m);
    });
  }
  if (auto gs = services::Locator::Find<GS::Client>()) {
    engine::Ref<BaseChallengeProcessor> self(this);
    // The match messages of the older back end's own games.
    for (const char* code :
         {"GameGeneralUpdate", "GameInited", "RoomInfoUpdated", "TEST_CONNECTION_RESPONSE"})
      _gsMatchListeners.push_back(gs->AddScriptMessageListener(code, [self](const GS::Message& m) {
        if (self) self->OnOlderBackEndMatchMessage(m);
      }));
  }
  if (auto* cm = ConnectionManager::Instance())
    cm->OnBCConnectionTestFailed.AddListener(this, &BaseChallengeProcessor::ResetMsgsQueue,
                                             "ResetMsgsQueue");
}

namespace {
// The game type a processor's InitChallenge gives, before its challenge exists.
GameType ProcessorGameTypeOf(const BaseChallengeProcessor* p) {
  if (dynamic_cast<const TrainingChallengeProcessor*>(p)) return GameType::training;
  if (dynamic_cast<const WelcomeChallengeProcessor*>(p)) return GameType::prologue;
  if (dynamic_cast<const ArenaChallengeProcessor*>(p)) return GameType::arena;
  return GameType::playNow;
}
}  // namespace

void BaseChallengeProcessor::OnOlderBackEndMatchMessage(const GS::Message& message) {
  // With a challenge, its own game decides; without one, the processor's class does, since
  // GameInited has to get through to create the challenge.
  if (!_challenge || !PlaysOnOlderBackEnd()) {
    // Before its challenge exists only a processor of one of those games takes them.
    if (_challenge || !ChallengeManager::IsOlderBackEndGame(ProcessorGameTypeOf(this))) return;
  }
  BCGSData data(message.dataJson.empty() ? std::string_view("{}")
                                         : std::string_view(message.dataJson));
  const std::string id = data.GetString("challengeID").value_or("");
  // Until the challenge has an ID any message passes. Afterwards one with a different ID, or with
  // none, is dropped.
  if (!ChallengeID().empty() && id != ChallengeID()) {
    engine::Debug::Log("A match message of another challenge ignored");
    return;
  }
  OnScriptMessageBC(data);
}

void BaseChallengeProcessor::OnDestroy() {
  if (auto gs = services::Locator::Find<GS::Client>()) {
    if (_gsJoinedListener) gs->RemoveListener(_gsJoinedListener);
    for (int id : _gsMatchListeners) gs->RemoveListener(id);
  }
  _gsJoinedListener = 0;
  _gsMatchListeners.clear();
}

void BaseChallengeProcessor::Update() {
  RunWatchdog();
  if (!_intakeHeld.empty()) {
    _intakeHeldFor += engine::Time::deltaTime();
    // The time counts from the first held update or the last release, not from the latest arrival,
    // so a steady stream behind a gap cannot postpone the release. While a request for lost
    // messages is out, the wait is the one meant for its answer.
    const float wait = _lostPending > 0 ? kLostRefetchWaitSeconds : kIntakeGapSeconds;
    if (_intakeHeldFor >= wait) ReleaseHeldUpdates(true);
  }
}

void BaseChallengeProcessor::RunWatchdog() {
  // Below 0 the watchdog is off; OnScriptMessageBC sets it to 0 and so starts it with each
  // message.
  if (kokoTimer < 0) return;
  kokoTimer += engine::Time::deltaTime();
  if (kokoTimer < kWatchdogSeconds) return;
  // Restarted before the checks, so an early return below waits a full period before the next test
  // rather than one frame.
  kokoTimer = 0;
  auto* logic = Gameplay::LobbyLogic::Instance();
  if (!logic || !logic->TurnBasedService) return;
  engine::Debug::Log("15 seconds since last mesg");
  if (logic->TurnBasedService->IsSocketAvailableAndOpen()) {
    engine::Debug::Log("after 15 secs, testing connection to vantrel s2s socket");
    logic->TurnBasedService->SendData("TEST_CONNECTION", Json::object());
    return;
  }
  engine::Debug::Log("after 15 secs, found socket is closed, Resyncing");
  // Resyncs once and turns the watchdog off until the next message. While RTT is disconnected it
  // leaves the timer running and looks again after another period.
  if (!BrainCloud::RTTServiceHandler::IsDisconnected()) {
    kokoTimer = -1;
    logic->Resync(false);
  }
}

// ---- views

::GameType BaseChallengeProcessor::GameType() const {
  return _challenge ? _challenge->Type : GameType::playNow;
}

std::string BaseChallengeProcessor::ChallengeID() const {
  return _challenge && _challenge->RoomInfo() ? _challenge->RoomInfo()->ID : std::string();
}

int32_t BaseChallengeProcessor::LocalPlayerSeatIndex() const {
  // -1 means no seat: there is no challenge, or it has no local player.
  return _challenge && _challenge->LocalPlayer ? _challenge->LocalPlayer->SeatIndex : -1;
}

std::vector<std::shared_ptr<Player>> BaseChallengeProcessor::ChallengePlayers() const {
  if (!_challenge) return {};
  return {_challenge->Players.begin(), _challenge->Players.end()};
}

PriorityMsgsQueue* BaseChallengeProcessor::MsgsQueue() const {
  return _gameplayMsgsQueue.get();
}

// ---- intake

bool BaseChallengeProcessor::ValidateMsgDate(int64_t serverMsgTime) const {
  // serverMsgTime - now >= -kStaleMessageMs, written so that no date a peer sends can
  // overflow: the message is fresh when it is no older than now - kStaleMessageMs.
  const int64_t now = engine::Clock::UtcNowMs();
  if (now < std::numeric_limits<int64_t>::min() + kStaleMessageMs) return true;
  return serverMsgTime >= now - kStaleMessageMs;
}

// Gives the arrival in local clock time, or nothing for a stale message, which is the one case the
// caller drops. A message without a readable date is timed from now.
std::optional<int64_t> BaseChallengeProcessor::ValidateDateBasedMsgs(const GSData& data) {
  if (!data.ContainsKey("date") || !data.GetLong("date")) return engine::Clock::LocalNowMs();
  const int64_t serverMs = *data.GetLong("date");
  if (!ValidateMsgDate(serverMs)) {
    engine::Debug::LogWarning("Dropping a match message more than 20 s old");
    return std::nullopt;
  }
  // A date further ahead than any clock drift counts from the arrival, so that the turn
  // timer's arithmetic stays within range.
  if (serverMs > engine::Clock::UtcNowMs() + kFutureDateLimitMs) {
    engine::Debug::LogWarning("A match message dated far ahead; timed from its arrival");
    return engine::Clock::LocalNowMs();
  }
  // Only logged: a message from before the last connection is still accepted if it is fresh
  // enough.
  if (serverMs < ConnectionManager::LastConnectionDateMs())
    engine::Debug::Log("<color=red> old non valid Meessage from last connection: " +
                       std::to_string(ConnectionManager::LastConnectionDateMs()) + "</color>");
  return engine::Clock::ToLocalMs(serverMs);
}

void BaseChallengeProcessor::OnScriptMessageBC(const BCGSData& bcgsobj) {
  ConnectionManager::ResetRequestTimeOut();
  const std::string event = bcgsobj.GetString("event").value_or("");
  // A message without a number is queued in arrival order, never taken for a repeat.
  const std::optional<int32_t> priority =
      bcgsobj.ContainsKey("msgPriority") ? bcgsobj.GetInt("msgPriority") : std::nullopt;
  const std::string challengeID = bcgsobj.GetString("challengeID").value_or("");
  engine::Debug::Log("Match message " + event + " priority " +
                     (priority ? std::to_string(*priority) : std::string("none")) + " challenge " +
                     challengeID);
  // Set before the date check, because even a message dropped as stale shows that the connection
  // is alive.
  kokoTimer = 0;

  GSData data(bcgsobj.BaseData());
  auto arrival = ValidateDateBasedMsgs(data);
  if (!arrival) return;
  engine::Debug::Log("Accepted " + event + " arrived at " + ClockText(*arrival));

  auto* manager = ChallengeManager::Instance();
  if (event == "GameGeneralUpdate") {
    if (!_challenge) return;
    TakeInUpdate(bcgsobj, priority, *arrival);
  } else if (event == "RoomInfoUpdated") {
    auto roomBag = data.GetGSData("roomInfo");
    if (!roomBag) return;
    try {
      auto room = JSONDataFetcher::JSONToRoomProp(*roomBag, challengeID);
      // The challenge has the new room before listeners hear of it, and MasterHitStart follows
      // RoomInfoUpdated. A room that cannot be read throws before this, so the old one stays.
      if (_challenge) _challenge->SetRoomInfo(room);
      if (manager) {
        manager->RoomInfoUpdated.Invoke(_challenge ? _challenge->Type : room->GameType, room);
        if (roomBag->GetBoolean("masterHitStart").value_or(false))
          manager->MasterHitStart.Invoke(room);
      }
    } catch (const DataError& e) {
      engine::Debug::LogError(std::string("RoomInfoUpdated: ") + e.what());
    }
  } else if (event == "GameInited") {
    PlayNowFlag = false;
    auto roomBag = data.GetGSData("roomInfo");
    if (!roomBag) return;
    try {
      auto room = JSONDataFetcher::JSONToRoomProp(*roomBag, challengeID);
      // A challenge already set up keeps its object and its numbering. A new one starts from 0, so
      // update 1 is expected first and update 2 would wait.
      if (_challenge) {
        _challenge->SetRoomInfo(room);
      } else {
        ResetIntake(0);
        InitChallenge(room, ChallengeStatus::Initing);
      }
      if (manager) manager->GameInited.Invoke(_challenge->Type, room);
    } catch (const DataError& e) {
      engine::Debug::LogError(std::string("GameInited: ") + e.what());
    }
  } else if (event == "TEST_CONNECTION_RESPONSE") {
    engine::Debug::Log("Test Connection response received");
  }
}

void BaseChallengeProcessor::TakeInUpdate(const BCGSData& message, std::optional<int32_t> priority,
                                          int64_t arrival) {
  // Tests run in this order: unnumbered, covered by the snapshot, repeat, gap. With _intakeLast at
  // 4, update 5 is applied at once; 7 is held until 6 arrives, and applying 6 then releases 7. A
  // number already passed but with new content is no repeat and is applied, so two different
  // messages may share a number.
  if (!priority) return ApplyUpdate(message, priority, arrival, ContentKey(message));
  const int32_t p = *priority;
  // The snapshot holds the changes up to its number. A message with exactly that number passes if
  // it only asks a player to act, since that changes nothing a second time.
  if (_intakeSnapshot >= 0 && p <= _intakeSnapshot &&
      !(p == _intakeSnapshot && OnlyPrompts(message))) {
    engine::Debug::LogWarning("Match update " + std::to_string(p) +
                              " is in the resynced snapshot already");
    return;
  }
  const uint64_t content = ContentKey(message);
  // _intakeSeen knows only applied updates, so a repeat of one still waiting has to be looked up
  // in _intakeHeld.
  if (_intakeSeen.contains({p, content}) ||
      (_intakeHeld.contains(p) && _intakeHeld.at(p).content == content)) {
    engine::Debug::LogWarning("Dropping a repeat of match update " + std::to_string(p));
    return;
  }
  // A negative _intakeLast means the numbering is unknown, and any number starts it. The sum is
  // done in 64 bits because the highest int32 plus 1 would overflow.
  if (_intakeLast >= 0 && int64_t{p} > int64_t{_intakeLast} + 1) {
    engine::Debug::Log("Match update " + std::to_string(p) + " waits for " +
                       std::to_string(int64_t{_intakeLast} + 1));
    if (_intakeHeld.empty()) _intakeHeldFor = 0;
    _intakeHeld.insert_or_assign(
        p, HeldUpdate{std::make_shared<const BCGSData>(message), arrival, content});
    // The older back end keeps every update: the missing ones are asked for again.
    OnPriorityGap(_intakeLast + 1, p - 1);
    return;
  }
  ApplyUpdate(message, priority, arrival, content);
  ReleaseHeldUpdates(false);
}

void BaseChallengeProcessor::ReleaseHeldUpdates(bool all) {
  while (!_intakeHeld.empty()) {
    auto first = _intakeHeld.begin();
    // With last at 4 and 6 and 7 held, a call with all false stops here; with all true it applies
    // 6, marked as following a gap, and then 7 without the mark, as last is 6 by then.
    if (!all && _intakeLast >= 0 && int64_t{first->first} > int64_t{_intakeLast} + 1) break;
    // Moved out and erased before it is applied: the iterator is dead after erase, so the number
    // is copied too, and the loop's next begin() is the following update.
    HeldUpdate held = std::move(first->second);
    const int32_t p = first->first;
    const bool gap = _intakeLast >= 0 && int64_t{p} > int64_t{_intakeLast} + 1;
    _intakeHeld.erase(first);
    ApplyUpdate(*held.message, p, held.arrival, held.content, gap);
  }
  // Updates that stay behind another gap get a full new wait.
  _intakeHeldFor = 0;
}

void BaseChallengeProcessor::ApplyUpdate(const BCGSData& message, std::optional<int32_t> priority,
                                         int64_t arrival, uint64_t content, bool gapWaited) {
  if (!_challenge) return;
  if (priority) {
    // Recorded before the message is read: one that cannot be read still counts as taken, so later
    // updates do not wait for it. The maximum keeps a late lower number from moving the intake
    // back.
    _intakeSeen.insert({*priority, content});
    _intakeLast = std::max(_intakeLast, *priority);
  }
  GSData data(message.BaseData());
  std::vector<std::shared_ptr<GameData>> records;
  auto events = OnMsgGameGeneralUpdate(records, arrival, data, priority.value_or(0), false);
  // Nothing is queued for an unreadable update or one without events; an unnumbered one is queued
  // without a number, though its records carry 0.
  if (events && !events->empty() && _gameplayMsgsQueue)
    _gameplayMsgsQueue->Enqueue(priority, _challenge, std::move(*events), std::move(records),
                                content, gapWaited);
}

void BaseChallengeProcessor::ResetIntake(int32_t last) {
  // A last of 0 makes 1 the next expected number; -1 lets the next numbered update set the start.
  // The snapshot mark is cleared as well, so TakeUpdatesAfterSnapshot must be called after any
  // method that resets the intake.
  _intakeHeld.clear();
  _intakeSeen.clear();
  _intakeLast = last;
  _intakeSnapshot = -1;
  _intakeHeldFor = 0;
}

void BaseChallengeProcessor::TakeUpdatesAfterSnapshot(int32_t priority) {
  // Any negative number becomes -1, which means no snapshot.
  _intakeSnapshot = std::max(priority, -1);
}

bool BaseChallengeProcessor::OnlyPrompts(const BCGSData& message) {
  // Every sub-event that changes the match; the prompts (CounterOnPlayer, UpForBidding,
  // UpForTurn) only say who is asked.
  static constexpr const char* kChanges[] = {"BidStateUpdated", "CheatCalled",      "CheatResult",
                                             "CheatUpdated",    "GameRoundStarted", "GameStarted",
                                             "NewDeckCreated",  "RoundFinished",    "SawaTaken",
                                             "TrickEnded",      "TurnCardPlayed"};
  // A new sub-event that changes the match must be added to the list; otherwise, at the snapshot's
  // own number, it would be applied a second time.
  for (const char* key : kChanges)
    if (message.ContainsKey(key)) return false;
  return true;
}

std::optional<std::vector<GSUnityEvent*>> BaseChallengeProcessor::OnMsgGameGeneralUpdate(
    std::vector<std::shared_ptr<GameData>>& gameDataObjects, int64_t arrivalDateInTicks,
    const GSData& objData, int32_t msgPriority, bool excludeUpForTurnOrBid) {
  // events and gameDataObjects run in parallel: entry i of one belongs to entry i of the other.
  // The checks below stand in replay order, so a played card comes before the end of its trick,
  // and that before the end of the round. An empty list means nothing to replay; no list at all
  // means the update was given up.
  std::vector<GSUnityEvent*> events;
  gameDataObjects.clear();
  auto append = [&](GSUnityEvent& event, std::shared_ptr<GameData> record) {
    if (!record) return;  // a sub-event that yields nothing is not replayed
    record->arrivalTicks = arrivalDateInTicks;
    record->priority = msgPriority;
    events.push_back(&event);
    gameDataObjects.push_back(std::move(record));
  };
  const bool syncing =
      ChallengeManager::Instance() && ChallengeManager::Instance()->SyncingStateFlag;
  try {
    if (auto sub = objData.GetGSData("SawaTaken")) append(ueSawaTaken, SawaTakenProcess(*sub));
    if (auto sub = objData.GetGSData("CheatCalled"))
      append(ueCheatCalled, CheatCalledProcess(*sub));
    if (auto sub = objData.GetGSData("CheatUpdated"))
      append(ueCheatUpdated, CheatUpdatedProcess(*sub));
    if (auto sub = objData.GetGSData("CheatResult"))
      append(ueCheatResult, CheatResultProcess(*sub));
    if (auto sub = objData.GetGSData("GameStarted"))
      append(ueGameStarted,
             GameStartedProcess(*sub, objData.GetString("challengeID").value_or("")));
    if (auto sub = objData.GetGSData("BidStateUpdated")) {
      // A bid update without bidding data gives up the whole message, including the events
      // gathered above.
      if (!_challenge || !_challenge->BiddingData) {
        gameDataObjects.clear();
        return std::nullopt;
      }
      append(ueBiddingUpdated, BidStateUpdatedProcess(*sub));
    }
    if (auto sub = objData.GetGSData("GameRoundStarted"))
      append(ueGameRoundStarted, GameRoundStartedProcess(*sub));
    if (auto sub = objData.GetGSData("TurnCardPlayed"))
      append(ueCardTurnPlayed, CardTurnPlayedProcess(*sub, objData.ContainsKey("TrickEnded")));
    if (auto sub = objData.GetGSData("TrickEnded")) append(ueTrickEnded, TrickEndedProcess(*sub));
    if (auto sub = objData.GetGSData("RoundFinished")) {
      // One sub-event serves both ends: EndGameData inside it makes this the end of the game, not
      // only of the round.
      const bool ended = sub->ContainsKey("EndGameData");
      append(ended ? ueGameEnded : ueRoundFinished, RoundFinishedProcess(*sub));
    }
    if (auto sub = objData.GetGSData("NewDeckCreated"))
      append(ueDeckCreated, DeckCreatedProcess(*sub));
    if (auto sub = objData.GetGSData("CounterOnPlayer"))
      append(ueCounterOnPlayer, CounterOnPlayerProcess(*sub, arrivalDateInTicks));
    // Refetched lost messages set the flag, so an old request to play or bid is not replayed.
    // While syncing, the prompt is still processed but no event is queued for it.
    if (!excludeUpForTurnOrBid) {
      if (auto sub = objData.GetGSData("UpForBidding")) {
        auto record = UpForBiddingProcess(*sub, arrivalDateInTicks);
        if (!syncing) append(ueUpForBidding, record);
      }
      if (auto sub = objData.GetGSData("UpForTurn")) {
        auto record = UpForTurnProcess(*sub, arrivalDateInTicks);
        if (!syncing) append(ueUpForTurn, record);
      }
    }
  } catch (const DataError& e) {
    // Events gathered before the error are dropped too, so the table is not given half an update.
    engine::Debug::LogError(std::string("A match update cannot be read: ") + e.what());
    gameDataObjects.clear();
    return std::nullopt;
  }
  return events;
}

void BaseChallengeProcessor::OnPlayerJoinedChallenge(const GS::Message& message) {
  auto challenge = GS::Data(message);
  if (!challenge) return;
  auto scriptData = challenge->GetBCGSData("scriptData");
  auto roomBag = scriptData ? scriptData->GetBCGSData("roomInfo") : nullptr;
  if (!roomBag) return;
  try {
    auto room =
        JSONDataFetcher::JSONToRoomProp(*roomBag, challenge->GetString("challengeId").value_or(""));
    // A join may come before the match is initialised, so a plain challenge is made to hold the
    // room.
    if (!_challenge) _challenge = std::make_shared<Challenge>();
    _challenge->SetRoomInfo(room);
    if (auto* manager = ChallengeManager::Instance())
      manager->RoomInfoUpdated.Invoke(_challenge->Type, room);
  } catch (const DataError& e) {
    engine::Debug::LogError(std::string("Challenge joined: ") + e.what());
  }
}

void BaseChallengeProcessor::OnMsgYouWereKicked(const GSData&) {
  if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->SendLeaveGame(true, false);
  if (auto* manager = ChallengeManager::Instance()) {
    manager->CleanUpChallnenge();
    manager->SubscribeKickedMsg();
  }
}

// ---- initialisation

void BaseChallengeProcessor::InitializeForGamePlay(std::shared_ptr<RoomInfo> roomInfo,
                                                   ChallengeStatus challengeStatus,
                                                   bool disableDequeue) {
  PlayNowFlag = true;
  // Events of the new match then pile up in the queue until CallOnGameCanStart starts it.
  if (disableDequeue && _gameplayMsgsQueue) _gameplayMsgsQueue->DisableDequeue();
  // A new match numbers its updates from 1.
  ResetIntake(0);
  // The virtual call picks the challenge's type; it must create _challenge, which the next line
  // uses unchecked.
  InitChallenge(roomInfo, challengeStatus);
  _challenge->SetRoomInfo(roomInfo);
  engine::Debug::Log("Challenge initialised as " + std::string(EnumToString(challengeStatus)));
}

void BaseChallengeProcessor::Initialize(std::shared_ptr<RoomInfo> roomInfo,
                                        ChallengeStatus challengeStatus) {
  ResetIntake(0);
  InitChallenge(roomInfo, challengeStatus);
  _challenge->SetRoomInfo(roomInfo);
}

void BaseChallengeProcessor::Initialize(std::shared_ptr<Challenge> challenge) {
  // Stopped so that no event is played before the table shows the resynced state;
  // CallOnGameCanStart starts it again.
  if (_gameplayMsgsQueue) _gameplayMsgsQueue->DisableDequeue();
  // A resynced match: its numbering is taken up from the next update.
  ResetIntake(-1);
  _challenge = std::move(challenge);
}

void BaseChallengeProcessor::InitChallenge(std::shared_ptr<RoomInfo> roomInfo,
                                           ChallengeStatus status) {
  // Without a room the type falls back to playNow; the overrides below ignore the room's type and
  // set their own.
  const ::GameType type = roomInfo ? roomInfo->GameType : GameType::playNow;
  _challenge = std::make_shared<Challenge>(type, roomInfo, status);
}

void BaseChallengeProcessor::InitChallengeRoomInfo(std::shared_ptr<RoomInfo> roomInfo) {
  if (_challenge) _challenge->SetRoomInfo(std::move(roomInfo));
}

void TrainingChallengeProcessor::InitChallenge(std::shared_ptr<RoomInfo> roomInfo,
                                               ChallengeStatus status) {
  _challenge = std::make_shared<Challenge>(GameType::training, roomInfo, status);
}
void WelcomeChallengeProcessor::InitChallenge(std::shared_ptr<RoomInfo> roomInfo,
                                              ChallengeStatus status) {
  _challenge = std::make_shared<Challenge>(GameType::prologue, roomInfo, status);
}
void ArenaChallengeProcessor::InitChallenge(std::shared_ptr<RoomInfo> roomInfo,
                                            ChallengeStatus status) {
  _challenge = std::make_shared<Challenge>(GameType::arena, roomInfo, status);
}
void LeaguesChallengeProcessor::InitChallenge(std::shared_ptr<RoomInfo> roomInfo,
                                              ChallengeStatus status) {
  _challenge = std::make_shared<Challenge>(GameType::leagues, roomInfo, status);
}
void CupChallengeProcessor::InitChallenge(std::shared_ptr<RoomInfo> roomInfo,
                                          ChallengeStatus status) {
  _challenge = std::make_shared<Challenge>(GameType::cup, roomInfo, status);
}

namespace {
int32_t CurrentTicketIndex() {
  auto* logic = Gameplay::LobbyLogic::Instance();
  // With no lobby data the index is -1, so all three cup tests are false.
  if (!logic || !logic->LobbyInstance || !logic->LobbyInstance->InstanceData) return -1;
  return logic->LobbyInstance->InstanceData->TicketIndex;
}
}  // namespace

bool CupChallengeProcessor::IsWeeklyCup() const {
  return CurrentTicketIndex() == 0;
}
bool CupChallengeProcessor::IsMonthlyCup() const {
  return CurrentTicketIndex() == 1;
}
bool CupChallengeProcessor::IsKelvorCup() const {
  return CurrentTicketIndex() == 2;
}

// ---- queue control and the table

void BaseChallengeProcessor::ResetMsgsQueue() {
  // Held updates are lost here, and the next numbered update sets the new start.
  ResetIntake(-1);
  if (_gameplayMsgsQueue) _gameplayMsgsQueue->Reset();
}

void BaseChallengeProcessor::DisabledMsgsQueue() {
  if (_gameplayMsgsQueue) _gameplayMsgsQueue->DisableDequeue();
}

void BaseChallengeProcessor::InitPriorityOfMsgsQueue(int32_t priority) {
  ResetIntake(-1);
  // The queue is given the number to go on from, while the intake waits to learn its own from the
  // next update.
  if (_gameplayMsgsQueue) _gameplayMsgsQueue->lastEnquedPriority = priority;
}

void BaseChallengeProcessor::CallOnGameCanStart(bool endSyncing) {
  auto* manager = ChallengeManager::Instance();
  if (!endSyncing) {
    // During a sync the queue stays stopped: the table takes the state first, and a second call
    // with endSyncing true starts the replay.
    if (manager && manager->SyncingStateFlag) {
      if (auto* table = BaseGameplayManager::Instance()) table->SyncGameState();
    } else if (_gameplayMsgsQueue) {
      _gameplayMsgsQueue->StartDequeueSeries();
    }
    return;
  }
  if (manager) manager->OnGameCanStart.Invoke();
  if (_gameplayMsgsQueue) _gameplayMsgsQueue->StartDequeueSeries();
  // Cleared last, so listeners of OnGameCanStart still see a sync under way.
  if (manager) manager->SyncingStateFlag = false;
}

void BaseChallengeProcessor::CleanUp() {
  if (auto* manager = ChallengeManager::Instance())
    manager->OnGameResyncCalled.Invoke(ResyncReason::QueueOverflow);
  if (auto* table = BaseGameplayManager::Instance()) table->SyncOutOfFocus();
}

// ---- the older back end's own games

void BaseChallengeProcessor::Req_LostMsgGetRequest(const std::vector<int32_t>& lostPriorityNumS,
                                                   LostMsgsProcessedDel del) {
  engine::Ref<BaseChallengeProcessor> self(this);
  const std::vector<int32_t> asked = lostPriorityNumS;
  // Makes Update use the wait for lost messages until the answer arrives.
  ++_lostPending;
  ChallengeGSRequests::GSReq_LostMsgGetRequest(
      ChallengeID(), asked,
      [self, del, asked](std::vector<std::shared_ptr<Challenge>> chalObjs,
                         std::vector<std::vector<GSUnityEvent*>> events,
                         std::vector<std::vector<std::shared_ptr<GameData>>> records,
                         std::shared_ptr<ChallengeGSRequests::GSDataList> lost) {
        if (!self) return;
        if (self->_lostPending > 0) --self->_lostPending;
        if (lost) {
          for (size_t i = 0; i < lost->size() && i < asked.size(); ++i) {
            if (!(*lost)[i]) continue;
            const GSData& message = *(*lost)[i];
            const std::optional<int32_t> priority = message.GetInt("msgPriority");
            // Only numbers that were asked for are taken; the answer may hold others or come in
            // another order.
            if (!priority || std::find(asked.begin(), asked.end(), *priority) == asked.end())
              continue;
            // A number the intake has moved past is not taken in again: the challenge would
            // change twice, or out of the server's order.
            if (self->_intakeLast >= 0 && *priority <= self->_intakeLast) {
              engine::Debug::Log("Lost message " + std::to_string(*priority) +
                                 " came after its turn; left out");
              continue;
            }
            engine::Debug::Log("<color=green>Gonna enqueue lost msg -- " +
                               std::to_string(*priority));
            const int64_t arrival = message.GetLong("date")
                                        ? engine::Clock::ToLocalMs(*message.GetLong("date"))
                                        : engine::Clock::LocalNowMs();
            std::vector<std::shared_ptr<GameData>> out;
            auto split = self->OnMsgGameGeneralUpdate(out, arrival, message, *priority, true);
            if (!split) continue;
            // The same record as ApplyUpdate makes, so a copy arriving later is dropped as a
            // repeat.
            self->_intakeSeen.insert({*priority, ContentKey(message)});
            self->_intakeLast = std::max(self->_intakeLast, *priority);
            // Slot i of the three lists belongs to slot i of the answer; skipped slots are left as
            // delivered, and OnPriorityGap passes over empty ones.
            events[i] = std::move(*split);
            records[i] = std::move(out);
            chalObjs[i] = self->_challenge;
          }
        }
        if (del) del(std::move(chalObjs), std::move(events), std::move(records));
      });
}

void BaseChallengeProcessor::OnPriorityGap(int32_t first, int32_t last) {
  if (!PlaysOnOlderBackEnd() || first > last) return;
  std::vector<int32_t> missing;
  // With last at 4, 6 held and 8 arriving, this asks for 5 and 7. The counter is 64-bit so that it
  // can pass the highest int32 and end the loop. _refetched lets each number be asked for once,
  // and kMaxLostRefetch limits one request.
  for (int64_t p = first; p <= last && missing.size() < size_t(kMaxLostRefetch); ++p) {
    if (_intakeHeld.contains(int32_t(p))) continue;  // here already, waiting its turn
    if (_refetched.insert(int32_t(p)).second) missing.push_back(int32_t(p));
  }
  if (missing.empty()) return;
  engine::Ref<BaseChallengeProcessor> self(this);
  Req_LostMsgGetRequest(missing, [self](auto chalObjs, auto events, auto records) {
    if (!self) return;
    for (size_t i = 0; i < events.size(); ++i) {
      if (!chalObjs[i] || events[i].empty() || records[i].empty() || !records[i].front()) continue;
      // The number the message itself carries (the answer's order need not be the asked one).
      const int32_t priority = records[i].front()->priority;
      if (self->_gameplayMsgsQueue)
        self->_gameplayMsgsQueue->Enqueue(priority, chalObjs[i], std::move(events[i]),
                                          std::move(records[i]));
    }
    // The updates held behind the gap follow, in order.
    self->ReleaseHeldUpdates(false);
  });
}

void BaseChallengeProcessor::Req_ChangeSeat(const std::string& challengeId, int32_t newSeatIndex,
                                            CustomDelegates::ChallengeRoomErrorDelegate del) {
  engine::Ref<BaseChallengeProcessor> self(this);
  ChallengeGSRequests::GSReq_ChangeSeat(
      challengeId, newSeatIndex, LocalPlayerSeatIndex(),
      [self, del](const CustomDelegates::ErrorResult& error, std::shared_ptr<RoomInfo> roomInfo,
                  ChallengeStatus status) {
        // The seat changes only with the server's answer; on an error the old room stays. del is
        // called in both cases, even when the processor is gone.
        if (self && !error && roomInfo && self->_challenge) self->_challenge->SetRoomInfo(roomInfo);
        if (del) del(error, roomInfo, status);
      });
}

void BaseChallengeProcessor::Req_ChangeRoomProps(const RoomInfo& changedRoomInfo,
                                                 CustomDelegates::DefaultErrorDelegate del) {
  engine::Ref<BaseChallengeProcessor> self(this);
  ChallengeGSRequests::GSReq_ChangeRoomProps(
      changedRoomInfo,
      [self, del](const CustomDelegates::ErrorResult& error, std::shared_ptr<RoomInfo> roomInfo) {
        // Listeners are told only of a change the server accepted, and before del runs; del gets
        // the result either way.
        if (self && !error && roomInfo)
          if (auto* manager = ChallengeManager::Instance())
            manager->RoomInfoUpdated.Invoke(self->GameType(), roomInfo);
        if (del) del(error);
      });
}
