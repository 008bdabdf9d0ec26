// The sub-events of a match update and the local player's outgoing actions.
#include <algorithm>

#include "account/json_data_fetcher.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "engine/time.h"
#include "foundation/game_helper.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/challenge_gs_requests.h"
#include "match/challenge_manager.h"
#include "match/game_data.h"
#include "match/lobby_logic.h"
#include "match/player.h"
#include "match/priority_msgs_queue.h"
#include "match/room_info.h"
#include "services/gs/request_data.h"
#include "table/hand.h"
#include "table/trick_record.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"

namespace {

// Treats an explicit null like an absent key: both throw DataError naming the key, so the readers
// built on this can dereference the result at once. The value is returned by reference, without a
// copy, so use it while the message is still alive.
const BCGSValue& Required(const GSData& data, std::string_view key) {
  const BCGSValue* v = data.Find(key);
  if (!v || v->IsNull()) throw DataError("match update: \"" + std::string(key) + "\" missing");
  return *v;
}

// The test on n asks whether the conversion gave a number at all, not whether it is zero: a field
// holding 0 passes, while one that cannot be converted throws.
int32_t ReqInt(const GSData& data, std::string_view key) {
  auto n = Required(data, key).ToInt32();
  if (!n) throw DataError("match update: \"" + std::string(key) + "\" is not a number");
  return *n;
}

std::string ReqString(const GSData& data, std::string_view key) {
  const BCGSValue& v = Required(data, key);
  if (const std::string* s = v.AsString()) return *s;
  throw DataError("match update: \"" + std::string(key) + "\" is not a text");
}

// Flags arrive as booleans or as 0 and 1.
bool ReqFlag(const GSData& data, std::string_view key) {
  const BCGSValue& v = Required(data, key);
  // The kind is tested too, so that this branch takes nothing but a real boolean. Other kinds go
  // through the number below, where a nonzero value counts as true: 0 gives false, 1 and 2 both
  // give true.
  if (auto b = v.AsBool(); b && v.kind() == BCGSValue::Kind::Bool) return *b;
  auto n = v.ToInt32();
  if (!n) throw DataError("match update: \"" + std::string(key) + "\" is not a flag");
  return *n != 0;
}

// More lenient than ReqFlag and stricter about numbers: an absent, null or unreadable field is
// false instead of an error, and the number has to be exactly 1, so 2 gives false here but true in
// ReqFlag.
bool OptFlagIsOne(const GSData& data, std::string_view key) {
  const BCGSValue* v = data.Find(key);
  if (!v || v->IsNull()) return false;
  if (v->kind() == BCGSValue::Kind::Bool) return v->AsBool().value_or(false);
  return v->ToInt32().value_or(0) == 1;
}

std::vector<int32_t> ReqIntList(const GSData& data, std::string_view key) {
  // Called for its check alone, so that an absent list is reported as missing and a field of the
  // wrong shape gets the separate message below.
  Required(data, key);
  auto list = data.GetIntList(key);
  if (!list) throw DataError("match update: \"" + std::string(key) + "\" is not a list of numbers");
  return *list;
}

std::vector<std::string> ReqStringList(const GSData& data, std::string_view key) {
  Required(data, key);
  auto list = data.GetStringList(key);
  if (!list) throw DataError("match update: \"" + std::string(key) + "\" is not a list of texts");
  return *list;
}

// Rebuilds the hands from the message's object list. The key must be present; a value that is not
// a list throws before the helper sees it.
PlayersHandsArray ReqHands(const GSData& data) {
  Required(data, "currentHands");
  auto list = data.GetObjectList("currentHands");
  if (!list) throw DataError("match update: \"currentHands\" is not a list");
  return GameHelper::CreatePlayerHandsFromChallenge(*list);
}

std::shared_ptr<GSData> ReqObject(const GSData& data, std::string_view key) {
  Required(data, key);
  auto object = data.GetGSData(key);
  if (!object) throw DataError("match update: \"" + std::string(key) + "\" is not an object");
  return object;
}

// Projects are optional, so nothing throws here: when no project list can be made from the field,
// the caller gets an empty one. CardTurnPlayedProcess calls the fetcher directly instead, because
// it has to tell "none" from "empty".
ProjectsList Projects(const GSData& data, std::string_view key) {
  return JSONDataFetcher::CreatePlayerProject(data.GetObjectList(key).get())
      .value_or(ProjectsList{});
}

// The colour travels as the enum's name. A text that matches no CardColor throws rather than
// falling back to a default colour.
CardColor ReqColor(const GSData& data, std::string_view key) {
  auto color = EnumParse<CardColor>(ReqString(data, key));
  if (!color) throw DataError("match update: \"" + std::string(key) + "\" names no colour");
  return *color;
}

// The record stage of the counter and up-for-bid events: 100 and above count in hundreds.
int32_t HundredsStage(int32_t stage) {
  // For example 200 becomes 2 and 300 becomes 3, while 1 or 2 stays as it is. The division drops
  // the remainder, so 250 would also give 2.
  return stage >= 100 ? stage / 100 : stage;
}

// Writes straight into the challenge: team_1 goes to index 0 and team_2 to index 1. Callers that
// put Teams into a record must do so after this call. withStacks is true at the end of a round,
// where the message has to carry both card stacks, and false at the start of a game.
void ReadTeams(Challenge& challenge, const GSData& teams, bool withStacks) {
  const char* keys[2] = {"team_1", "team_2"};
  for (int i = 0; i < 2; ++i) {
    auto team = ReqObject(teams, keys[i]);
    challenge.Teams[size_t(i)].Score = ReqInt(*team, "score");
    if (withStacks) challenge.Teams[size_t(i)].CardStack = ReqIntList(*team, "cardStack");
  }
}

// The array starts out value-initialised, so places without a player stay empty. The copy has no
// bound of its own: Players must not hold more entries than PlayersArray has places.
PlayersArray PlayersOf(const Challenge& c) {
  PlayersArray players{};
  std::copy(c.Players.begin(), c.Players.end(), players.begin());
  return players;
}

// Reports a missing challenge with the same exception as a malformed field, so a caller needs one
// handler for both. The reference stays valid as long as the shared challenge does.
Challenge& RequireChallenge(const std::shared_ptr<Challenge>& challenge) {
  if (!challenge) throw DataError("match update without a challenge");
  return *challenge;
}

}  // namespace

// Works out the rest of a turn from the time the message arrived, not from now, so time spent
// waiting in the client is already used up. With a PlaySpeed of 15, an arrival at 100000 and a
// clock at 104500, the turn ends at 115000 and 10.5 seconds are left.
float BaseChallengeProcessor::TurnSecondsLeft(int64_t arrivalDateInTicks) const {
  const int32_t playSpeed = _challenge && _challenge->RoomInfo() ? _challenge->RoomInfo()->PlaySpeed
                                                                 : RoomInfo::kDefaultPlaySpeed;
  // Despite the parameter's name the arithmetic is in milliseconds: PlaySpeed is in seconds and is
  // scaled by 1000. The widening to 64 bits comes before the multiplication, so the product cannot
  // overflow 32 bits.
  const int64_t endsAt = arrivalDateInTicks + int64_t(playSpeed) * 1000;
  const int64_t left = endsAt - engine::Clock::LocalNowMs();
  // A turn whose end has already passed gives 0, not a negative time.
  return left > 0 ? float(left) / 1000.0f : 0.0f;
}

// Replaces the challenge's hands with those of the message before building the record, so the
// table and the later steps work from the same cards.
std::shared_ptr<SawaTakenData> BaseChallengeProcessor::SawaTakenProcess(const GSData& data) {
  Challenge& c = RequireChallenge(_challenge);
  c.PlayersHands = ReqHands(data);
  auto record = std::make_shared<SawaTakenData>();
  record->playersMap = c.PlayersMap;
  record->playersHand = c.PlayersHands;
  record->sawaTakerIndex = ReqInt(data, "sawaTaker");
  return record;
}

std::shared_ptr<CheatCalledData> BaseChallengeProcessor::CheatCalledProcess(const GSData& data) {
  Challenge& c = RequireChallenge(_challenge);
  auto record = std::make_shared<CheatCalledData>();
  record->playersMap = c.PlayersMap;
  // The fetcher is handed a raw pointer that is null when there is no list, so the key's presence
  // is checked first and a message without it is rejected here.
  Required(data, "trickRecords");
  record->trickRecords =
      JSONDataFetcher::CreateTrickRecords(data.GetObjectList("trickRecords").get());
  record->cheatCallerIndex = ReqInt(data, "cheatCallerIndex");
  record->cheatCallInterval = ReqInt(data, "cheatCallInterval");
  return record;
}

// Leaves the challenge as it is: the cheating details are parsed from the message into the record
// alone. CheatResultProcess does the same and adds the interval.
std::shared_ptr<CheatUpdateData> BaseChallengeProcessor::CheatUpdatedProcess(const GSData& data) {
  Challenge& c = RequireChallenge(_challenge);
  auto record = std::make_shared<CheatUpdateData>();
  record->playersMap = c.PlayersMap;
  record->cheatingData = CheatingData(data);
  return record;
}

std::shared_ptr<CheatResultData> BaseChallengeProcessor::CheatResultProcess(const GSData& data) {
  Challenge& c = RequireChallenge(_challenge);
  auto record = std::make_shared<CheatResultData>();
  record->playersMap = c.PlayersMap;
  record->cheatingData = CheatingData(data);
  record->cheatResultInterval = ReqInt(data, "cheatResultInterval");
  return record;
}

// Moves the challenge into bidding, takes over the room's properties and ties the players to their
// widgets in the scene. It needs the game scene's UI manager; without one it asks the lobby logic
// for a resync and returns null, so callers must expect a null record.
std::shared_ptr<GameStartedData> BaseChallengeProcessor::GameStartedProcess(
    const GSData& data, const std::string& challengeID) {
  auto* ui = UIGamePlayManager::Instance();
  if (!ui) {
    engine::Debug::Log("The game started outside the game scene, resyncing");
    if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->Resync(true);
    return nullptr;
  }
  Challenge& c = RequireChallenge(_challenge);
  c.Status = ChallengeStatus::Bidding;
  auto roomBag = ReqObject(data, "roomInfo");
  // Has to come before the record is filled, since BackgroundIndex is read back from the
  // challenge's room info below.
  c.SetRoomInfo(JSONDataFetcher::JSONToRoomProp(*roomBag, challengeID));
  for (const auto& player : c.Players) {
    if (!player) continue;
    // PlayersMap translates a server seat into the position the scene looks widgets up by. A
    // player whose seat is not in the map, or whose position has no widget, is skipped and keeps
    // the components it had.
    auto pos = c.PlayersMap.find(player->SeatIndex);
    if (pos == c.PlayersMap.end()) continue;
    UI_Player* widget = ui->ScenePlayerAt(pos->second);
    if (!widget) continue;
    player->UiComponent = widget;
    // UpForTurnProcess later reaches the local hand through this pointer to mark the playable
    // cards.
    player->HandComp = widget->cmpHand;
    widget->SetPlayerInfo(player);
  }
  ReadTeams(c, *ReqObject(data, "teams"), false);
  auto record = std::make_shared<GameStartedData>();
  record->localPlayer = c.LocalPlayer;
  record->BackgroundIndex = c.RoomInfo() ? c.RoomInfo()->BackgroundIndex : -1;
  record->teams = c.Teams;
  return record;
}

std::shared_ptr<BidUpdatedData> BaseChallengeProcessor::BidStateUpdatedProcess(const GSData& data) {
  Challenge& c = RequireChallenge(_challenge);
  auto bid = EnumParse<BiddingType>(ReqString(data, "bidType"));
  if (!bid) throw DataError("match update: \"bidType\" names no bid");
  // An absent stage or a stage of -1 ends the step with null and leaves the challenge unchanged.
  // The bid's name has been checked by then, so an unknown bid throws even in a message without a
  // stage.
  if (!data.ContainsKey("biddingStageNum")) return nullptr;
  const int32_t stage = ReqInt(data, "biddingStageNum");
  if (stage == -1) return nullptr;
  const int32_t bidder = ReqInt(data, "lastBidderIndex");
  const std::string hukumColor = ReqString(data, "hukumColor");
  c.BiddingData->UpdateBidAct(stage, bidder, *bid, hukumColor);
  auto record = std::make_shared<BidUpdatedData>();
  record->playersMap = c.PlayersMap;
  record->bidType = *bid;
  record->stageNum = stage > 100 ? stage / 100 : stage;
  record->hukumColor = hukumColor;
  record->bidderIndex = bidder;
  record->dealerIndex = c.BiddingData->DealerIndex;
  return record;
}

// Switches the challenge from bidding to playing and starts the round's data. Main bidder, card
// taker, trump and double factor are stored in GameplayData because RoundFinishedProcess takes the
// last three from there when it reports the result.
std::shared_ptr<RoundStartedData> BaseChallengeProcessor::GameRoundStartedProcess(
    const GSData& data) {
  Challenge& c = RequireChallenge(_challenge);
  c.PlayersHands = ReqHands(data);
  c.Status = ChallengeStatus::Playing;
  c.RoundStarted = true;
  const int32_t mainBidder = ReqInt(data, "gameMainBidderIndex");
  const int32_t bidCardTaker = ReqInt(data, "bidCardTakerIndex");
  const CardColor trump = ReqColor(data, "trump");
  const int32_t doubleFactor = ReqInt(data, "doubleFactor");
  // Created on demand and then reused, so a client that joins midway can handle this message
  // without an earlier one having built the object.
  if (!c.GameplayData) c.GameplayData = std::make_shared<GameplayData>();
  c.GameplayData->Init(mainBidder, bidCardTaker, trump, doubleFactor);
  auto record = std::make_shared<RoundStartedData>();
  record->players = PlayersOf(c);
  record->playersMap = c.PlayersMap;
  record->hands = c.PlayersHands;
  record->gameMainBidder = mainBidder;
  record->bidCardTaker = bidCardTaker;
  record->trump = trump;
  record->doubleFactor = doubleFactor;
  // -1 stands for "no next bidder known" when there is no bidding data.
  record->nextBidderIndex = c.BiddingData ? c.BiddingData->NextBidTakerIndex : -1;
  record->availableProjects = Projects(data, "availProjects");
  return record;
}

std::shared_ptr<CardPlayedData> BaseChallengeProcessor::CardTurnPlayedProcess(
    const GSData& data, bool isLastTableCard) {
  Challenge& c = RequireChallenge(_challenge);
  auto record = std::make_shared<CardPlayedData>();
  // The required fields are read into the record before GameplayData is touched, so a field that
  // cannot be read throws without leaving a half-applied card play.
  record->turnPlayer = ReqInt(data, "turnPlayerIndex");
  record->cardHandIndex = ReqInt(data, "cardHandIndex");
  record->hasBaloot = ReqFlag(data, "hasBalot");
  record->hasEkka = ReqFlag(data, "hasEkka");
  record->tricksCounter = ReqInt(data, "tricksCounter");
  auto projects = JSONDataFetcher::CreatePlayerProject(data.GetObjectList("projects").get());
  // Without a readable project list the record keeps its default, and UpdateCardPlay below gets a
  // null pointer instead of an empty list.
  if (projects) record->projects = *projects;
  if (!c.GameplayData) c.GameplayData = std::make_shared<GameplayData>();
  c.GameplayData->UpdateCardPlay(record->turnPlayer, record->cardHandIndex, record->hasBaloot,
                                 record->hasEkka, record->tricksCounter,
                                 projects ? &*projects : nullptr);
  record->isLastTableCard = isLastTableCard;
  record->players = PlayersOf(c);
  record->playersMap = c.PlayersMap;
  return record;
}

std::shared_ptr<TrickEndedData> BaseChallengeProcessor::TrickEndedProcess(const GSData& data) {
  Challenge& c = RequireChallenge(_challenge);
  // Winner and scores are both read before GameplayData changes, so a bad message does not apply
  // half a trick.
  const int32_t winner = ReqInt(data, "trickWinnerIndex");
  const std::vector<int32_t> stackScores = ReqIntList(data, "stackScores");
  if (!c.GameplayData) c.GameplayData = std::make_shared<GameplayData>();
  c.GameplayData->UpdateTrickEnd(winner, stackScores);
  auto record = std::make_shared<TrickEndedData>();
  record->trickWinner = winner;
  // Copies two scores at most and stops early on a shorter list, whose missing places keep the
  // record's default.
  for (size_t i = 0; i < 2 && i < stackScores.size(); ++i) record->stackScores[i] = stackScores[i];
  record->players = PlayersOf(c);
  // This message's team scores are not read here; the record shows the teams as the challenge
  // holds them.
  record->teams = c.Teams;
  record->sawaTaken = OptFlagIsOne(data, "sawaTaken");
  return record;
}

namespace {

// Reads the score sheet for both the live end of a round and the rounds replayed from the history.
// In each pair index 0 is team 1 and index 1 is team 2, the same order as Challenge::Teams. The
// project lists may be absent; the other fields are required.
RoundScoreData ReadRoundSheet(const GSData& roundFinished) {
  auto scores = ReqObject(roundFinished, "RoundScores");
  RoundScoreData sheet;
  sheet.Points = {ReqInt(*scores, "team1_Points"), ReqInt(*scores, "team2_Points")};
  sheet.Grounds = {ReqInt(*scores, "team1_Ground"), ReqInt(*scores, "team2_Ground")};
  sheet.Sums = {ReqInt(*scores, "team1_Sum"), ReqInt(*scores, "team2_Sum")};
  sheet.Balots = {ReqFlag(*scores, "team1_Belote"), ReqFlag(*scores, "team2_Belote")};
  sheet.RoundedSums = {ReqInt(*scores, "team1_RoundedSum"), ReqInt(*scores, "team2_RoundedSum")};
  sheet.TeamProjects = {Projects(*scores, "team1_Projects"), Projects(*scores, "team2_Projects")};
  sheet.ContractResultWon = ReqFlag(*scores, "contractResultIsWon");
  return sheet;
}

// A match has far fewer rounds than this; a larger number is not a round's.
constexpr int32_t kMaxRoundNumber = 10000;

// The round's number, 0 when the message carries none (or none that can be a round's).
int32_t RoundNumberOf(const GSData& data) {
  const BCGSValue* v = data.Find("roundNumber");
  if (!v || v->IsNull()) return 0;
  const auto n = v->ToInt32();
  // Accepts 1 to 10000 inclusive. 0, -3, 10001 or a text that is no number gives 0 with a warning,
  // whereas an absent number gives 0 silently.
  if (!n || *n < 1 || *n > kMaxRoundNumber) {
    engine::Debug::LogWarning("A round's number out of range, ignored");
    return 0;
  }
  return *n;
}

}  // namespace

// Applies the round's result to the challenge first and builds the record from the updated state,
// so the teams' scores and stacks shown are those after the round. The end-of-game part is handled
// when the message brings one.
std::shared_ptr<RoundFinishedData> BaseChallengeProcessor::RoundFinishedProcess(
    const GSData& data) {
  Challenge& c = RequireChallenge(_challenge);
  // Read before anything is changed: a broken sheet throws while the challenge still has its old
  // scores.
  const RoundScoreData sheet = ReadRoundSheet(data);
  if (!c.GameplayData) c.GameplayData = std::make_shared<GameplayData>();
  c.GameplayData->UpdateRoundEnd(sheet);
  ReadTeams(c, *ReqObject(data, "teams"), true);

  if (auto endGame = data.GetGSData("EndGameData")) {
    // Kept once created. The game type comes from the room info when there is one and from the
    // challenge's own type otherwise.
    if (!c.EndGameData)
      c.EndGameData =
          std::make_shared<EndGameData>(c.Type, c.RoomInfo() ? c.RoomInfo()->GameType : c.Type);
    const std::string winner = ReqString(*endGame, "gameWinnerTeamKey");
    auto entries = endGame->GetObjectList("playersEndGameObjects");
    // A game may end without entries for the players; the winner is still recorded, with empty
    // reward and consume lists.
    if (!entries || entries->empty()) {
      c.EndGameData->Init(winner, {}, {});
    } else {
      // The local player's seat is the index into the entries. The lists are built when that seat
      // lies inside the list and its entry carries "rewards"; for instance seat 3 needs at least
      // four entries. Otherwise Init is not called and EndGameData keeps what it held.
      const int32_t seat = LocalPlayerSeatIndex();
      auto objects = endGame->GetGSDataList("playersEndGameObjects");
      if (objects && seat >= 0 && size_t(seat) < objects->size() && (*objects)[size_t(seat)] &&
          (*objects)[size_t(seat)]->ContainsKey("rewards"))
        c.EndGameData->Init(winner,
                            JSONDataFetcher::CreateMultiRewardsList(entries.get(), "rewards"),
                            JSONDataFetcher::CreateMultiRewardsList(entries.get(), "consumes"));
    }
  }
  auto record = std::make_shared<RoundFinishedData>();
  record->roundScoreData = sheet;
  // Null as long as no message has brought end-of-game data, which is how a reader can tell a
  // finished round from a finished match.
  record->endGameData = c.EndGameData;
  record->teams = c.Teams;
  // Taker, trump and double factor are not in this message. They come from GameplayData, where
  // GameRoundStartedProcess put them, so that step has to run first for them to describe this
  // round.
  record->bidCardTaker = c.GameplayData->BidCardTaker;
  record->trump = c.GameplayData->Trump;
  record->doubleFactor = c.GameplayData->DoubleFactor;
  record->players = PlayersOf(c);
  record->playersMap = c.PlayersMap;
  record->roundNumber = RoundNumberOf(data);
  return record;
}

// Turns the "roundsHistory" of a game state into result records for the rounds the player has not
// seen. It reads the challenge without changing it, since these rounds are already counted in the
// current state. No challenge or no history gives an empty list.
std::vector<std::shared_ptr<RoundFinishedData>> BaseChallengeProcessor::MissedRoundsProcess(
    const GSData& gameState, int32_t lastShownRound) {
  std::vector<std::shared_ptr<RoundFinishedData>> out;
  if (!_challenge) return out;
  const Challenge& c = *_challenge;
  auto history = gameState.GetGSDataList("roundsHistory");
  if (!history) return out;
  // Rises with each accepted round. With lastShownRound 3 and a history of 2, 4, 4, 5 the result
  // is 4 and 5: 2 is old and the second 4 is no longer newer. An entry without a usable number
  // counts as 0 and is dropped as long as lastShownRound is not negative.
  int32_t newest = lastShownRound;
  for (const auto& entry : *history) {
    if (!entry) continue;
    try {
      const int32_t number = RoundNumberOf(*entry);
      // Only rounds newer than every one shown, each once, oldest first.
      if (number <= newest) continue;
      auto finished = ReqObject(*entry, "RoundFinished");
      auto record = std::make_shared<RoundFinishedData>();
      record->roundScoreData = ReadRoundSheet(*finished);
      // The totals after that round, on the snapshot's teams (their seats and ids).
      record->teams = c.Teams;
      auto teams = ReqObject(*finished, "teams");
      const char* keys[2] = {"team_1", "team_2"};
      for (size_t i = 0; i < 2; ++i)
        record->teams[i].Score = ReqInt(*ReqObject(*teams, keys[i]), "score");
      const int32_t taker = ReqInt(*entry, "bidCardTakerIndex");
      // -1 is allowed beside the seats 0 to 3. A value outside that range, or a double factor
      // outside 1 to 5 below, discards this one round.
      if (taker < -1 || taker > 3) throw DataError("a missed round's taker is not a seat");
      record->bidCardTaker = taker;
      record->trump = ReqColor(*entry, "gameTrump");
      const int32_t factor = ReqInt(*entry, "doubleFactor");
      if (factor < 1 || factor > 5)
        throw DataError("a missed round's double factor is out of range");
      record->doubleFactor = factor;
      record->players = PlayersOf(c);
      record->playersMap = c.PlayersMap;
      record->roundNumber = number;
      record->missedRound = true;
      // Moved forward after the whole entry has been read. If an entry fails, its number is not
      // used up, so a later entry with the same number can still supply the round.
      newest = number;
      out.push_back(std::move(record));
    } catch (const DataError& e) {
      // The handler sits inside the loop, so one unreadable round is logged and the rest are still
      // shown.
      engine::Debug::LogError(std::string("A finished round of the game state cannot be read: ") +
                              e.what());
    }
  }
  // Gives the hold time to each record but the last: of three rounds the first two get it. Writing
  // the bound as i + 1 < size keeps an empty list from wrapping the unsigned size around.
  for (size_t i = 0; i + 1 < out.size(); ++i) out[i]->holdSeconds = kMissedRoundHold;
  return out;
}

// Passes the missed rounds to the message queue through EnqueueAhead and returns how many were
// handed over. The result is 0 both when there is nothing to show and when there is no queue.
size_t BaseChallengeProcessor::QueueMissedRounds(const GSData& gameState, int32_t lastShownRound) {
  auto rounds = MissedRoundsProcess(gameState, lastShownRound);
  if (rounds.empty() || !_gameplayMsgsQueue) return 0;
  engine::Debug::Log("Showing the results of " + std::to_string(rounds.size()) +
                     " rounds that ended while away");
  // The two lists run in parallel, one event for each record. The same event is repeated, so a
  // missed round reaches the listeners of an ordinary round end; missedRound on the record tells
  // them apart.
  std::vector<GSUnityEvent*> events(rounds.size(), &ueRoundFinished);
  std::vector<std::shared_ptr<GameData>> records(rounds.begin(), rounds.end());
  _gameplayMsgsQueue->EnqueueAhead(_challenge, std::move(events), std::move(records));
  return rounds.size();
}

// Puts the challenge back into bidding with fresh hands. The three bidding numbers are read before
// Init, so an unreadable one does not leave BiddingData partly set.
std::shared_ptr<DeckCreatedData> BaseChallengeProcessor::DeckCreatedProcess(const GSData& data) {
  Challenge& c = RequireChallenge(_challenge);
  c.Status = ChallengeStatus::Bidding;
  c.PlayersHands = ReqHands(data);
  if (!c.BiddingData) c.BiddingData = std::make_shared<BiddingData>();
  const int32_t bidCard = ReqInt(data, "biddingCardIndex");
  const int32_t dealer = ReqInt(data, "dealerIndex");
  const int32_t nextBidder = ReqInt(data, "nextBidTakerIndex");
  c.BiddingData->Init(bidCard, dealer, nextBidder);
  auto record = std::make_shared<DeckCreatedData>();
  record->players = PlayersOf(c);
  record->playersMap = c.PlayersMap;
  record->playersHand = c.PlayersHands;
  record->biddingCardIndex = bidCard;
  record->dealerIndex = dealer;
  record->nextBidderIndex = nextBidder;
  return record;
}

// Starts the turn counter for the seats the server names, which may be several at once, unlike the
// two steps below that count for the local seat alone.
std::shared_ptr<CounterOnPlayerData> BaseChallengeProcessor::CounterOnPlayerProcess(
    const GSData& data, int64_t arrivalDateInTicks) {
  Challenge& c = RequireChallenge(_challenge);
  c.CountingPlayerIndexes = ReqIntList(data, "targetPlayerIndexes");
  const int32_t stage = ReqInt(data, "biddingStageNum");
  if (!c.BiddingData) c.BiddingData = std::make_shared<BiddingData>();
  // BiddingData gets the stage as sent, while the record gets the reduced one: for 200 that is 200
  // here and 2 in the record. NextDoubleFactor is read after this call so that it reflects the new
  // stage.
  c.BiddingData->UpdateStage(stage);
  auto record = std::make_shared<CounterOnPlayerData>();
  record->status = c.Status;
  record->playersWithCounter = c.CountingPlayerIndexes;
  record->stageNum = HundredsStage(stage);
  record->timeSecondsLeft = TurnSecondsLeft(arrivalDateInTicks);
  record->nextDoubleFactor = c.BiddingData->NextDoubleFactor;
  record->openedClosedQuestion = OptFlagIsOne(data, "openedClosedQuestion");
  record->players = PlayersOf(c);
  record->playersMap = c.PlayersMap;
  return record;
}

// The local player's turn to bid. Unlike CounterOnPlayerProcess it reduces the stage before
// storing it, and Req_Bid later reads StageNumber and AvailableOptions from the same BiddingData
// to decide what a pass means.
std::shared_ptr<UpForBidData> BaseChallengeProcessor::UpForBiddingProcess(
    const GSData& data, int64_t arrivalDateInTicks) {
  Challenge& c = RequireChallenge(_challenge);
  const int32_t local = LocalPlayerSeatIndex();
  c.CountingPlayerIndexes = {local};
  const int32_t stage = HundredsStage(ReqInt(data, "biddingStageNum"));
  std::vector<std::string> options = ReqStringList(data, "availBidOptions");
  if (!c.BiddingData) c.BiddingData = std::make_shared<BiddingData>();
  c.BiddingData->UpdateUpForBid(stage, options);
  auto counter = std::make_shared<CounterOnPlayerData>();
  counter->playersWithCounter = {local};
  counter->stageNum = stage;
  counter->timeSecondsLeft = TurnSecondsLeft(arrivalDateInTicks);
  counter->players = PlayersOf(c);
  counter->playersMap = c.PlayersMap;
  auto record = std::make_shared<UpForBidData>();
  // The options are moved away here, so BiddingData has to have received them before this line.
  record->availableOptions = std::move(options);
  record->counterData = counter;
  return record;
}

// The local player's turn to play a card. The playable cards are stored in the challenge, on the
// local hand if its component is bound, and in the record. A client whose hand is not bound yet
// still gets the record.
std::shared_ptr<UpForTurnData> BaseChallengeProcessor::UpForTurnProcess(
    const GSData& data, int64_t arrivalDateInTicks) {
  Challenge& c = RequireChallenge(_challenge);
  const int32_t local = LocalPlayerSeatIndex();
  c.CountingPlayerIndexes = {local};
  c.AvailableCards = ReqIntList(data, "availCards");
  if (c.LocalPlayer && c.LocalPlayer->HandComp)
    c.LocalPlayer->HandComp->turnAvailCards = c.AvailableCards;
  auto counter = std::make_shared<CounterOnPlayerData>();
  counter->playersWithCounter = {local};
  counter->timeSecondsLeft = TurnSecondsLeft(arrivalDateInTicks);
  counter->players = PlayersOf(c);
  counter->playersMap = c.PlayersMap;
  auto record = std::make_shared<UpForTurnData>();
  record->availableCards = c.AvailableCards;
  record->counterData = counter;
  record->sawaAvailable = OptFlagIsOne(data, "sawa");
  return record;
}

// ---- outgoing actions

namespace {
// An action the older back end refused is only logged: the match goes on with the server's
// next prompt.
CustomDelegates::DefaultErrorDelegate LogRefusal(std::string what) {
  // The text is captured by value because the answer can arrive after the requesting method has
  // returned. A null error is passed over in silence.
  return [what](const CustomDelegates::ErrorResult& error) {
    if (error) engine::Debug::LogWarning("The " + what + " was refused: " + error->Content);
  };
}

// Builds the attributes shared by the cheat update and the Kaydha request, which differ in the
// action name they are sent under. The cheating type is sent as its number, not its name.
GS::EventRequest CheatingAttributes(const CheatingData& c) {
  GS::EventRequest r("");
  r.Set("cheatCallerIndex", c.CheatCallerIndex)
      .Set("cheaterIndex", c.CheaterIndex)
      .Set("cheatingType", static_cast<int32_t>(c.CheatingType))
      .Set("cheatTrickIndex", c.CheatTrickIndex)
      .Set("cheatCardIndex", c.CheatCardIndex)
      .Set("proofCardIndex", c.ProofCardIndex);
  return r;
}
}  // namespace

// Chooses the route for the outgoing actions below. Without a challenge it is false, so those
// actions then go to the lobby logic.
bool BaseChallengeProcessor::PlaysOnOlderBackEnd() const {
  return _challenge && ChallengeManager::IsOlderBackEndGame(_challenge->Type);
}

// Sends the local player's bid by whichever route the game uses. If the game is not on the older
// back end and no lobby logic exists, nothing is sent, yet del still runs.
void BaseChallengeProcessor::Req_Bid(BiddingType bidType, CardColor hukumColor,
                                     CustomDelegates::EmptyDelegate del) {
  // In stage 2 a pass has its own name. With "Wala" among the offered options it is sent as Wala,
  // otherwise as Waraq; in other stages, or without bidding data, Pass is sent unchanged.
  if (bidType == BiddingType::Pass && _challenge && _challenge->BiddingData &&
      _challenge->BiddingData->StageNumber == 2) {
    const auto& options = _challenge->BiddingData->AvailableOptions;
    bidType = std::find(options.begin(), options.end(), "Wala") != options.end()
                  ? BiddingType::Wala
                  : BiddingType::Waraq;
  }
  if (PlaysOnOlderBackEnd())
    ChallengeGSRequests::GSReq_Bid(ChallengeID(), bidType, hukumColor, LogRefusal("bid"));
  else if (auto* logic = Gameplay::LobbyLogic::Instance())
    logic->SendBidSubmit(bidType, hukumColor);
  // Runs as soon as the request has been handed over, not when the server has answered, so it must
  // not be read as the bid being accepted. The other actions below call it the same way.
  if (del) del();
}

// Sends the card together with the projects selected with it. Nothing in the challenge changes
// here; the play is entered when the server's update reaches CardTurnPlayedProcess.
void BaseChallengeProcessor::Req_PlayCard(int32_t cardHandIndex,
                                          const std::vector<int32_t>& selectedProjects,
                                          CustomDelegates::EmptyDelegate del) {
  if (PlaysOnOlderBackEnd())
    ChallengeGSRequests::GSReq_PlayCard(ChallengeID(), cardHandIndex, selectedProjects,
                                        LogRefusal("card"));
  else if (auto* logic = Gameplay::LobbyLogic::Instance())
    logic->SendCardPlaySubmit(cardHandIndex, selectedProjects);
  if (del) del();
}

// Names the local seat as the taker on both routes. The resulting hands come back through
// SawaTakenProcess.
void BaseChallengeProcessor::Req_Sawa(CustomDelegates::EmptyDelegate del) {
  if (PlaysOnOlderBackEnd())
    ChallengeGSRequests::GSReq_MatchAction(
        "action_sawa", ChallengeID(), GS::EventRequest("").Set("sawaTaker", LocalPlayerSeatIndex()),
        LogRefusal("Sawa"));
  else if (auto* logic = Gameplay::LobbyLogic::Instance())
    logic->SendSawaSubmit(LocalPlayerSeatIndex());
  if (del) del();
}

void BaseChallengeProcessor::Req_CheatCall(CustomDelegates::EmptyDelegate del) {
  if (PlaysOnOlderBackEnd())
    ChallengeGSRequests::GSReq_MatchAction(
        "action_cheatCall", ChallengeID(),
        GS::EventRequest("").Set("cheatCallerIndex", LocalPlayerSeatIndex()),
        LogRefusal("cheat call"));
  else if (auto* logic = Gameplay::LobbyLogic::Instance())
    logic->SendCheatCalled(LocalPlayerSeatIndex());
  if (del) del();
}

void BaseChallengeProcessor::Req_CheatUpdate(const CheatingData& cheatingData,
                                             CustomDelegates::EmptyDelegate del) {
  // Both routes send from this copy, so a change to the caller's object during the call does not
  // alter the request.
  const CheatingData copy = cheatingData;
  if (PlaysOnOlderBackEnd())
    ChallengeGSRequests::GSReq_MatchAction("action_cheatUpdate", ChallengeID(),
                                           CheatingAttributes(copy), LogRefusal("cheat update"));
  else if (auto* logic = Gameplay::LobbyLogic::Instance())
    logic->SendCheatUpdate(copy);
  if (del) del();
}

// Carries the same data as Req_CheatUpdate but under its own action name, or through its own lobby
// call, so the server can tell the two apart.
void BaseChallengeProcessor::Req_Kaydha(const CheatingData& cheatingData,
                                        CustomDelegates::EmptyDelegate del) {
  const CheatingData copy = cheatingData;
  if (PlaysOnOlderBackEnd())
    ChallengeGSRequests::GSReq_MatchAction("action_kaydha", ChallengeID(), CheatingAttributes(copy),
                                           LogRefusal("Kaydha"));
  else if (auto* logic = Gameplay::LobbyLogic::Instance())
    logic->SendKaydhaSubmit(copy);
  if (del) del();
}
