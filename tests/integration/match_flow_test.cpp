// Whole online matches played by the client's own match flow against the local server run
// as its own program: anonymous sign-in, a play-now search that the server fills with
// computer players, the room socket named by ROOM_READY, and every room message through
// the processor and its queue to the program's own game scene, where the table player
// (the driver of the autoplay mode) acts as the local player through taps on the screen.
// A watcher of the match events keeps what the table was shown and checks the table's
// hands, cards and scores after every trick; the texts that arrived are kept beside them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/rtt_service_handler.h"
#include "account/user.h"
#include "app/autoplay/table_autoplayer.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/error.h"
#include "foundation/game_helper.h"
#include "foundation/general_events_holder.h"
#include "integration/client_fixture.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/game_data.h"
#include "match/lobby.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_based_lobby.h"
#include "match/room_info.h"
#include "match/rooms_menus.h"
#include "services/braincloud/client.h"
#include "services/gs/client.h"
#include "services/gs/client_settings.h"
#include "services/gs/http_transport.h"
#include "services/json.h"
#include "services/locator.h"
#include "support/chaos_proxy.h"
#include "support/tap_websocket.h"
#include "table/card.h"
#include "table/cheating_menu.h"
#include "table/hand.h"
#include "table/ui_end_round_results_menu.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_mini_score_table.h"
#include "table/ui_player.h"
#include "tutorial/tutorials_menu.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace integration {
namespace {

// One match event as the table was shown it.
struct Shown {
  std::string event;
  std::shared_ptr<GameData> record;
};

constexpr const char* kSeed = "7";
// The rooms' waits for the table, scaled down: nobody watches this table.
constexpr const char* kRoomTimeScale = "0.05";
// The engine's frames are 2 ms long and its frame clock runs at most four times as fast as
// the wall clock, so that the table's own waits (the queue holds each message back 0.2 s)
// do not make the match last long.
constexpr double kFrameSeconds = 1.0 / 500.0;
constexpr double kClockSpeed = 4;
// Generous: a match takes about eleven seconds.
// How long a whole match may take on the wall clock; BALOOT_TEST_TIME_SCALE stretches it
// for slower builds (the sanitizer run).
double MatchLimitSeconds() {
  const char* scale = std::getenv("BALOOT_TEST_TIME_SCALE");
  const double factor = scale ? std::atof(scale) : 1.0;
  return 180 * (factor >= 1 ? factor : 1.0);
}
const double kMatchLimitSeconds = MatchLimitSeconds();

int64_t WallClockMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// One event the table was shown, with the priority of the message that carried it.
struct Step {
  int priority = 0;
  std::string event;
  bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
  return out << s.priority << ":" << s.event;
}

// The sub-event keys of a match update, in the order the processor replays them, and the
// event each is shown as.
const std::vector<std::pair<std::string, std::string>>& SubEvents() {
  static const std::vector<std::pair<std::string, std::string>> list = {
      {"SawaTaken", "SawaTaken"},
      {"CheatCalled", "CheatCalled"},
      {"CheatUpdated", "CheatUpdated"},
      {"CheatResult", "CheatResult"},
      {"GameStarted", "GameStarted"},
      {"BidStateUpdated", "BiddingUpdated"},
      {"GameRoundStarted", "GameRoundStarted"},
      {"TurnCardPlayed", "CardTurnPlayed"},
      {"TrickEnded", "TrickEnded"},
      {"RoundFinished", "RoundFinished"},
      {"NewDeckCreated", "DeckCreated"},
      {"CounterOnPlayer", "CounterOnPlayer"},
      {"UpForBidding", "UpForBidding"},
      {"UpForTurn", "UpForTurn"},
  };
  return list;
}

// What arrived on one room socket, read independently of the client.
struct Arrived {
  std::vector<Json> updates;  // the match updates, by priority
  int refusals = 0;           // the server turned down something the client sent
  int lateRefusals = 0;       // of those, an answer that came after its turn had passed
  std::vector<std::string> refused;
  std::map<int, int> cardOfPriority;  // the server's own card of each TurnCardPlayed

  explicit Arrived(const std::vector<std::string>& texts) {
    for (const auto& text : texts) {
      Json m = Json::parse(text, nullptr, false);
      if (!m.is_object()) continue;
      const std::string event = m.value("event", "");
      if (event == "OPERATION_REFUSED") {
        ++refusals;
        const std::string reason = m.value("reason", "");
        if (reason == "WrongPhase" || reason == "NotYourTurn") ++lateRefusals;
        refused.push_back(text);
      }
      if (event != "GameGeneralUpdate") continue;
      if (m.contains("TurnCardPlayed"))
        cardOfPriority[m["msgPriority"].get<int>()] = m["TurnCardPlayed"]["cardIndex"].get<int>();
      updates.push_back(std::move(m));
    }
    std::stable_sort(updates.begin(), updates.end(), [](const Json& a, const Json& b) {
      return a["msgPriority"].get<int>() < b["msgPriority"].get<int>();
    });
  }

  // The events the table must be shown for these updates, in order.
  std::vector<Step> Replay() const {
    std::vector<Step> steps;
    for (const Json& m : updates) {
      const int priority = m["msgPriority"].get<int>();
      for (const auto& [key, event] : SubEvents()) {
        if (!m.contains(key)) continue;
        const bool ends = key == "RoundFinished" && m[key].contains("EndGameData");
        steps.push_back({priority, ends ? "GameEnded" : event});
      }
    }
    return steps;
  }
};

struct Played {
  int seat = -1;
  int position = -1;
  int card = -1;
  int priority = 0;
  bool operator==(const Played&) const = default;
};

struct RoundResult {
  RoundScoreData sheet;
  std::array<int32_t, 2> totals{};
  CardColor trump = CardColor::None;
  std::array<int32_t, 2> lastStack{};  // the last trick's stack scores
  int32_t number = 0;                  // the round's number in the match
  bool missed = false;                 // ended while the table was away
  bool cheatJudged = false;            // ended by the judgement of a cheat call
  bool operator==(const RoundResult&) const = default;
};

// What the local player's table was shown, kept from the match events (a watcher listens
// after the table itself), with the checks of the table's own state after every trick.
class TablePlayer {
 public:
  int seat = -1;
  std::vector<Step> shown;
  std::vector<Played> played;
  std::vector<RoundResult> rounds;
  std::string winner;
  bool ended = false;
  int syncs = 0;
  int tricksChecked = 0;
  // Cards of tricks a Sawa or a foul ended before their fourth card.
  int partialPlays = 0;
  int sawaTaken = 0;
  int cheatsCalled = 0;
  int cheatResults = 0;
  size_t shownBeforeSync = 0;  // events shown before the last resync
  std::vector<std::string> problems;
  // The texts the room sockets received so far (the server's view of the match).
  std::function<std::vector<std::string>()> serverTexts;
  // Told of each event right after the table was shown it, before anything else runs.
  std::function<void(const Shown&)> onShown;

  // Every seat's hand as the table was last shown it: dealt, less what was played since.
  const PlayersHandsArray& hands() const { return _hands; }

  void OnShown(const Shown& s) {
    const int priority = s.record ? s.record->priority : -1;
    shown.push_back({priority, s.event});
    if (s.event == "GameStarted") {
      auto r = std::dynamic_pointer_cast<GameStartedData>(s.record);
      if (r && r->localPlayer) seat = r->localPlayer->SeatIndex;
    } else if (s.event == "DeckCreated") {
      _hands = std::dynamic_pointer_cast<DeckCreatedData>(s.record)->playersHand;
    } else if (s.event == "GameRoundStarted") {
      _hands = std::dynamic_pointer_cast<RoundStartedData>(s.record)->hands;
    } else if (s.event == "CardTurnPlayed") {
      auto r = std::dynamic_pointer_cast<CardPlayedData>(s.record);
      OnCardPlayed(r->turnPlayer, r->cardHandIndex, priority);
      if (r->isLastTableCard) CheckTrickOnTable(priority);
    } else if (s.event == "TrickEnded") {
      auto r = std::dynamic_pointer_cast<TrickEndedData>(s.record);
      _lastStack = r->stackScores;
      CheckScores(r->stackScores, r->teams);
      _trickCards.clear();
    } else if (s.event == "SawaTaken") {
      ++sawaTaken;
      partialPlays += int(_trickCards.size());
      _trickCards.clear();
    } else if (s.event == "CheatCalled") {
      ++cheatsCalled;
    } else if (s.event == "CheatResult") {
      ++cheatResults;
      _cheatJudged = true;
    } else if (s.event == "RoundFinished" || s.event == "GameEnded") {
      auto r = std::dynamic_pointer_cast<RoundFinishedData>(s.record);
      rounds.push_back({r->roundScoreData,
                        {r->teams[0].Score, r->teams[1].Score},
                        r->trump,
                        _lastStack,
                        r->roundNumber,
                        r->missedRound,
                        _cheatJudged});
      _cheatJudged = false;
      if (s.event == "RoundFinished") CheckRoundBoard(*r);
      partialPlays += int(_trickCards.size());
      _trickCards.clear();
      if (s.event == "GameEnded") {
        ended = true;
        winner = r->endGameData ? r->endGameData->WinnerTeamID : "";
      }
    }
    if (onShown) onShown(s);
  }

  // The table has been handed back after a resynchronisation.
  void OnSynced() {
    ++syncs;
    shownBeforeSync = shown.size();
    auto challenge = ChallengeManager::Instance()->CurrentChallenge();
    if (!challenge || !challenge->LocalPlayer) {
      problems.push_back("synced without a challenge");
      return;
    }
    seat = challenge->LocalPlayer->SeatIndex;
    _hands = challenge->PlayersHands;
    _trickCards.clear();
  }

 private:
  void OnCardPlayed(int turnPlayer, int position, int priority) {
    if (turnPlayer < 0 || turnPlayer > 3 || position < 0 ||
        size_t(position) >= _hands[size_t(turnPlayer)].size()) {
      problems.push_back("seat " + std::to_string(turnPlayer) + " played from position " +
                         std::to_string(position) + ", which its hand does not have");
      return;
    }
    auto& hand = _hands[size_t(turnPlayer)];
    played.push_back({turnPlayer, position, hand[size_t(position)], priority});
    _trickCards[turnPlayer] = hand[size_t(position)];
    hand.erase(hand.begin() + position);
  }

  // The fourth card is on the table: every seat's hand on screen holds what the server
  // dealt it less what it played, and the four table cards are the server's own cards.
  void CheckTrickOnTable(int priority) {
    ++tricksChecked;
    std::map<int, int> serverCards;  // seat -> the server's card of this trick
    if (serverTexts) {
      // The plays by number, each once (a message may arrive twice), and the game states
      // sent after a resync. A play lost with a dropped connection is in the ground of the
      // state that followed, which holds the trick as it stood after the state's number.
      std::map<int, Json> plays;
      std::map<int, Json> grounds;
      for (const auto& text : serverTexts()) {
        Json m = Json::parse(text, nullptr, false);
        if (!m.is_object() || !m.contains("msgPriority") || !m["msgPriority"].is_number() ||
            m["msgPriority"].get<int>() > priority)
          continue;
        const int number = m["msgPriority"].get<int>();
        const std::string event = m.value("event", "");
        if (event == "GameGeneralUpdate" && m.contains("TurnCardPlayed"))
          plays.emplace(number, std::move(m));
        else if (event == "GAME_STATE_RECEIVED" && m.contains("ground"))
          grounds.insert_or_assign(number, std::move(m["ground"]));
      }
      auto ground = grounds.begin();
      for (const auto& [number, m] : plays) {
        for (; ground != grounds.end() && ground->first < number; ++ground) {
          serverCards.clear();
          for (const Json& g : ground->second)
            serverCards[g["playerIndex"].get<int>()] = g["cardIndex"].get<int>();
        }
        serverCards[m["TurnCardPlayed"]["turnPlayerIndex"].get<int>()] =
            m["TurnCardPlayed"]["cardIndex"].get<int>();
        // An earlier trick's end clears the table for the next.
        if (number < priority && m.contains("TrickEnded")) serverCards.clear();
      }
    }
    auto challenge = ChallengeManager::Instance()->CurrentChallenge();
    if (!challenge) return;
    for (int s = 0; s < 4; ++s) {
      const auto& player = challenge->Players[size_t(s)];
      Hand* hand = player ? player->HandComp.get() : nullptr;
      if (!hand) {
        problems.push_back("seat " + std::to_string(s) + " has no hand on the table");
        continue;
      }
      std::vector<int32_t> onScreen;
      for (const auto& c : hand->CardRefsS) onScreen.push_back(c->Index);
      if (onScreen != _hands[size_t(s)])
        problems.push_back("message " + std::to_string(priority) + ": seat " + std::to_string(s) +
                           "'s hand on the table differs from the server's");
      const int table =
          hand->cardOnTable && hand->cardOnTable->Def ? hand->cardOnTable->Def->Index : -1;
      const auto server = serverCards.find(s);
      if (server == serverCards.end() || table != server->second)
        problems.push_back("message " + std::to_string(priority) + ": seat " + std::to_string(s) +
                           " shows card " + std::to_string(table) + " on the table");
    }
  }

  // The round's board shows its rounded points and the mini score board the totals after
  // it, the local team first.
  void CheckRoundBoard(const RoundFinishedData& r) {
    auto* hud = UIGamePlayManager::Instance();
    if (!hud || !hud->miniScoresTable || !hud->cmp_EndRoundResultsMenu) {
      problems.push_back("no round board");
      return;
    }
    const size_t ours = GameHelper::GetTeamIndexOfPlayerIndex(seat, r.teams) == 1 ? 1 : 0;
    auto* board = hud->cmp_EndRoundResultsMenu.get();
    const std::string round = "round " + std::to_string(r.roundNumber) + ": ";
    if (!board->IsShown()) problems.push_back(round + "its board is not shown");
    const std::string rounded = (board->ourRoundedLabel ? board->ourRoundedLabel->text : "") + "/" +
                                (board->theirRoundedLabel ? board->theirRoundedLabel->text : "");
    const std::string wantRounded = std::to_string(r.roundScoreData.RoundedSums[ours]) + "/" +
                                    std::to_string(r.roundScoreData.RoundedSums[1 - ours]);
    if (rounded != wantRounded)
      problems.push_back(round + "the board shows " + rounded + ", not " + wantRounded);
    const std::string totals = hud->miniScoresTable->l_ourTotalScore->text + "/" +
                               hud->miniScoresTable->l_theirTotalScore->text;
    const std::string wantTotals =
        std::to_string(r.teams[ours].Score) + "/" + std::to_string(r.teams[1 - ours].Score);
    if (totals != wantTotals)
      problems.push_back(round + "the totals show " + totals + ", not " + wantTotals);
  }

  // The mini score board shows the trick piles, the local team first.
  void CheckScores(std::array<int32_t, 2> stack, const TeamsArray& teams) {
    auto* hud = UIGamePlayManager::Instance();
    if (!hud || !hud->miniScoresTable) {
      problems.push_back("no score board");
      return;
    }
    const int ours = GameHelper::GetTeamIndexOfPlayerIndex(seat, teams) == 1 ? 1 : 0;
    const std::string want =
        std::to_string(stack[size_t(ours)]) + "/" + std::to_string(stack[size_t(1 - ours)]);
    const std::string got =
        hud->miniScoresTable->l_ourScore->text + "/" + hud->miniScoresTable->l_theirScore->text;
    if (got != want) problems.push_back("the score board shows " + got + ", not " + want);
  }

  PlayersHandsArray _hands{};
  std::map<int, int> _trickCards;
  std::array<int32_t, 2> _lastStack{};
  bool _cheatJudged = false;
};

// Listens to the processor's match events after the table does, for the test's records.
class TableWatcher : public engine::Component {
 public:
  TablePlayer* player = nullptr;

  void Start() override {
    auto* p = BaseChallengeProcessor::Instance();
    if (!p) return;
    const std::pair<GSUnityEvent*, const char*> events[] = {
        {&p->ueGameStarted, "GameStarted"},       {&p->ueDeckCreated, "DeckCreated"},
        {&p->ueBiddingUpdated, "BiddingUpdated"}, {&p->ueCounterOnPlayer, "CounterOnPlayer"},
        {&p->ueUpForBidding, "UpForBidding"},     {&p->ueGameRoundStarted, "GameRoundStarted"},
        {&p->ueUpForTurn, "UpForTurn"},           {&p->ueCardTurnPlayed, "CardTurnPlayed"},
        {&p->ueTrickEnded, "TrickEnded"},         {&p->ueRoundFinished, "RoundFinished"},
        {&p->ueGameEnded, "GameEnded"},           {&p->ueSawaTaken, "SawaTaken"},
        {&p->ueCheatCalled, "CheatCalled"},       {&p->ueCheatUpdated, "CheatUpdated"},
        {&p->ueCheatResult, "CheatResult"},
    };
    engine::Ref<TableWatcher> self(this);
    for (auto [event, name] : events) {
      std::string eventName = name;
      event->AddListener(
          [self, eventName](GSCompletionCallback, std::shared_ptr<GameData> record) {
            if (self && self->player) self->player->OnShown({eventName, record});
          },
          "TableWatcher." + eventName);
    }
    ChallengeManager::Instance()->OnGameCanStart.AddListener(this, [self] {
      if (self && self->player) self->player->OnSynced();
    });
  }
};

struct MatchRun {
  TablePlayer player;
  app::autoplay::TableAutoPlayer driver{NoClaims()};
  // The driver looks away from the screen meanwhile.
  bool pauseDriver = false;
  bool endScreen = false;

  // Plain play: bids, projects and cards, no Sawa claim and no cheat call.
  static app::autoplay::TableAutoPlayer::Plan NoClaims() {
    app::autoplay::TableAutoPlayer::Plan plan;
    plan.claimSawa = false;
    plan.callCheat = false;
    return plan;
  }
  std::vector<std::vector<std::string>> socketTexts;  // per room socket, in order
  std::vector<std::string> errors;                    // error lines of the client's log
  std::vector<std::string> shellErrors;
};

class OnlineMatchTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (IsSkipped()) return;
    StartServer({"--seed", kSeed, "--fill-seconds", "1", "--room-time-scale", kRoomTimeScale});
  }

  void TearDown() override {
    EndClient();
    _rooms.reset();
    services::Locator::Clear();
    _proxy.reset();
    ClientTest::TearDown();
  }

  // A player signs in, asks for a match of the type (or, with `begin`, starts one its own
  // way) and plays it to its end (or until `until`). `eachFrame` runs between frames.
  void PlayMatch(MatchRun& run, GameType type, const std::function<void()>& eachFrame = {},
                 const std::function<void()>& begin = {}, const std::function<bool()>& until = {}) {
    _run = &run;
    StartClient();
    ASSERT_FALSE(HasFatalFailure());

    if (begin) {
      begin();
      ASSERT_FALSE(HasFatalFailure());
    } else {
      auto lobbyData = std::make_shared<LobbyData>();
      lobbyData->GameType = type;
      lobbyData->VsTitle = "VS_TITLE_" + std::string(EnumToString(type));
      Gameplay::LobbyLogic::Instance()->Play(lobbyData);
    }
    run.player.serverTexts = [this] {
      // Behind a bad network, what the server sent rather than what arrived.
      if (_proxy) return _proxy->AllFromServer();
      std::vector<std::string> all;
      for (size_t i = 0; i < _rooms->Count(); ++i)
        for (auto& text : _rooms->Received(i)) all.push_back(std::move(text));
      return all;
    };
    const bool ended = Pump(
        [&] {
          run.endScreen = app::autoplay::TableAutoPlayer::AtEndScreen();
          if (until) return until();
          return run.player.ended && run.endScreen;
        },
        kMatchLimitSeconds,
        [&] {
          if (eachFrame) eachFrame();
          if (!run.pauseDriver) run.driver.Step();
        });

    // The end screen's way out: leave the room and the lobby.
    if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->SendLeaveGame(false, true);
    Pump([&] { return _http->ActiveCount() == 0; }, 10);

    for (size_t i = 0; i < _rooms->Count(); ++i) run.socketTexts.push_back(_rooms->Received(i));
    for (const auto& entry : engine::Logger::Instance().Entries())
      if (entry.level == engine::LogLevel::Error) run.errors.push_back(entry.message);
    if (!ended) {
      // The client's last words, to tell where it stopped.
      const auto& entries = engine::Logger::Instance().Entries();
      for (size_t i = entries.size() > 60 ? entries.size() - 60 : 0; i < entries.size(); ++i)
        std::cout << "  log: " << entries[i].message << "\n";
    }
    ASSERT_TRUE(ended) << "the match did not end in time; shown " << run.player.shown.size()
                       << " events, " << run.player.played.size() << " cards";
  }

  // A player signs in to both back ends, asks the older one for a training game and plays
  // it to its end on the program's table.
  // With `fromMenu` the game is asked for by the single-play menu's training button.
  void PlayTrainingMatch(MatchRun& run, bool fromMenu = false) {
    _run = &run;
    StartClient();
    ASSERT_FALSE(HasFatalFailure());
    GS::ClientSettings settings = GS::ClientSettings::Load(BALOOT_TEST_SOURCE_DIR);
    auto gs = std::make_shared<GS::Client>(
        engine(), std::make_shared<GS::HttpTransport>(_http, _sockets), settings);
    gs->Initialize(_server->url(), settings.secretKey);
    services::Locator::Set<GS::Client>(gs);
    bool signedIn = false;
    gs->DeviceAuthenticate(_bc->StoredAnonymousId(), "ANDROID",
                           [&](const GS::Response& r) { signedIn = !r.HasErrors(); });
    ASSERT_TRUE(Pump([&] { return signedIn && gs->MessagesConnected(); }, 30));
    ASSERT_EQ(gs->UserId(), LocalUserLoader::User->ID);

    std::optional<std::optional<Error>> created;
    RoomInfo mini("", GameType::training, "training", "", 10, 0, 0);
    if (fromMenu) {
      auto* menu = engine::GameObject::Create("SinglePlayMenu")->AddComponent<SinglePlayMenu>();
      auto* button = engine::GameObject::Create("Training", &menu->transform());
      button->AddComponent<ui::Sprite>();
      button->AddComponent<ui::BoxCollider>();
      menu->b_training = button->AddComponent<ui::Button>();
      Pump([&] { return false; }, 0.2);
      ui::Tap(button);
      ASSERT_TRUE(Pump(
          [&] {
            auto challenge = ChallengeManager::Instance()->CurrentChallenge();
            return challenge && challenge->Type == GameType::training;
          },
          30));
      created.emplace();
    } else {
      ChallengeManager::Instance()->Req_CreateTrainingGame(
          mini, [&](const std::optional<Error>& e) { created = e; });
    }
    ASSERT_TRUE(Pump([&] { return created.has_value(); }, 30));
    ASSERT_FALSE(created->has_value()) << (*created)->Content;
    const bool ended = Pump(
        [&] {
          run.endScreen = app::autoplay::TableAutoPlayer::AtEndScreen();
          return run.player.ended && run.endScreen;
        },
        kMatchLimitSeconds, [&] { run.driver.Step(); });
    for (const auto& entry : engine::Logger::Instance().Entries())
      if (entry.level == engine::LogLevel::Error) run.errors.push_back(entry.message);
    ASSERT_TRUE(ended) << "the training game did not end in time; shown " << run.player.shown.size()
                       << " events, " << run.player.played.size() << " cards";
  }

  // The next run starts from scratch: a new engine (and so a new device), the server
  // started again on its seed.
  void Restart() {
    EndClient();
    RestartEngine(testing_support::EngineTest::DefaultOptions());
    services::Locator::Clear();
    _bc.reset();
    _http = std::make_shared<services::CurlHttpClient>(engine());
    StartServer({"--seed", kSeed, "--fill-seconds", "1", "--room-time-scale", kRoomTimeScale});
  }

  // Steps the engine's frames at kClockSpeed times the wall clock, waiting on the sockets
  // and transfers in between. The device's clock is the real one, as the server's is.
  bool Pump(const std::function<bool()>& done, double seconds,
            const std::function<void()>& eachFrame = {}) {
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kFrameSeconds / kClockSpeed));
    const auto limit = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(seconds));
    auto next = Clock::now();
    while (Clock::now() < limit) {
      const auto now = Clock::now();
      if (now < next) {
        const int ms =
            int(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
        if (_http->ActiveCount() > 0)
          _http->WaitForActivity(ms);
        else
          _sockets->Wait(ms);
        continue;
      }
      // A slow frame is not made up for: the frame clock may fall behind, never run ahead.
      next = std::max(next + step, now - step);
      engine().SetUtcNowMs(WallClockMs());
      Frames(1);
      if (done()) return true;
      if (eachFrame) eachFrame();
    }
    return done();
  }

  std::shared_ptr<testing_support::TapSockets> _rooms;
  // Between the room sockets and the room server, when set before PlayMatch.
  std::unique_ptr<testing_support::ChaosProxy> _proxy;

 private:
  void StartClient() {
    engine::Logger::Instance().Clear();
    engine().SetFixedStep(kFrameSeconds);
    engine().SetUtcNowMs(WallClockMs());
    // The room sockets go through the bad network when the test has one.
    _rooms = std::make_shared<testing_support::TapSockets>(
        _proxy ? _proxy->Sockets(_sockets)
               : std::shared_ptr<services::IWebSocketFactory>(_sockets));
    services::Locator::Set<services::IWebSocketFactory>(_rooms);
    _bc = NewClient();
    services::Locator::Set<BrainCloud::Client>(_bc);

    const Outcome signIn =
        Run([&](auto ok, auto fail) { _bc->auth().AuthenticateAnonymous(true, ok, fail); });
    ASSERT_TRUE(signIn.success) << signIn.response;
    const Json answer = Json::parse(signIn.response);
    auto user = std::make_shared<User>(answer["data"]);
    ASSERT_EQ(user->ID, answer["data"]["profileId"].get<std::string>());
    // A tester's lobby carries the developer options: computer players act at once.
    user->IsTester = true;
    LocalUserLoader::User = user;

    MatchShell::Hooks hooks;
    hooks.showError = [this](const Error& e) { _run->shellErrors.push_back(e.Content); };
    hooks.showMessage = [](const std::string&) {};
    hooks.showForcedMessage = [this](const std::string& c, const std::string&,
                                     std::function<void()>,
                                     bool) { _run->shellErrors.push_back("forced: " + c); };
    hooks.showLoading = [](engine::Event<>&, const std::string&) {};
    hooks.updateVsScreen = [](VsTransitions, std::shared_ptr<RoomInfo>, const std::string&) {};
    hooks.setEnablePlayButtons = [](bool) {};
    hooks.resetLeaguesMatchmaking = [] {};
    hooks.endHomeOnboarding = [](bool) {};
    hooks.devOptionsObject = [] {
      Json options = Json::object();
      options["forceAhwa"] = false;
      options["deck"] = "Default";
      options["fastAIPlay"] = true;
      options["fastForcePlay"] = false;
      options["disableAfkKick"] = false;
      options["testGameRewards"] = false;
      return options;
    };
    MatchShell::Install(std::move(hooks));

    for (auto [name, index] :
         {std::pair{"LoadingScene", 1}, {"MenuScene", 3}, {"MaintenanceScene", 11}})
      engine::SceneManager::RegisterScene(name, index, [] {});
    // The program's own disconnection scene.
    engine::SceneManager::RegisterScene("ConnectionScene", 2, app::scenes::BuildConnectionScene);
    // The program's own table, and a watcher of what it is shown.
    engine::SceneManager::RegisterScene("GameScene", 4, [this] {
      app::scenes::BuildGameScene();
      engine::GameObject::Create("TableWatcher")->AddComponent<TableWatcher>()->player =
          &_run->player;
    });
    engine::SceneManager::LoadScene("MenuScene");

    const std::string reachability = _server->url() + "/reachability";
    Build([&] {
      auto* managers = engine::GameObject::Create("Managers");
      managers->AddComponent<GeneralEventsHolder>();
      // The reachability page of this server, as the first scene's settings give it.
      managers->AddComponent<ConnectionManager>()->ReachabilityUrl = reachability;
      managers->AddComponent<BrainCloud::RTTServiceHandler>();
      managers->AddComponent<ChallengeManager>();
      managers->AddComponent<Gameplay::LobbyLogic>();
      managers->AddComponent<RoomsManager>();
    });
    // The private rooms' lobbies, as the menu scene installs them.
    app::scenes::InstallRoomBasedLobbies();
    Frames(1);
    // What sign-in does once the user is known.
    BrainCloud::RTTServiceHandler::Instance()->EnableOrConnectRTT();
    ASSERT_TRUE(Pump([] { return BrainCloud::RTTServiceHandler::IsConnected(); }, 30));
  }

  void EndClient() {
    if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->CloseSocket();
    MatchShell::Reset();
    Gameplay::LobbyLogic::RoomBasedLobbyFactory.Reset();
    LocalUserLoader::User.reset();
  }

  std::shared_ptr<BrainCloud::Client> _bc;
  MatchRun* _run = nullptr;
};

// The checks every played match must pass, from the client's records against the texts
// that arrived.
// `lossy`: connections were lost, and the cards played meanwhile reached the table
// through the state of a resync rather than one by one. `delayed`: the network held frames
// back both ways, so an answer may reach the room after its turn was over (the room played
// it for the seat) and be turned down for it; nothing else may be.
void CheckMatch(const MatchRun& run, bool lossy = false, bool delayed = false) {
  const TablePlayer& p = run.player;
  EXPECT_TRUE(p.problems.empty()) << ::testing::PrintToString(p.problems);
  EXPECT_TRUE(run.errors.empty()) << ::testing::PrintToString(run.errors);
  EXPECT_TRUE(run.shellErrors.empty()) << ::testing::PrintToString(run.shellErrors);
  EXPECT_EQ(p.seat, 0);  // the only member, seated first

  // The end: a winner at the target or above (a Kahwa round raises the total to it).
  ASSERT_TRUE(p.ended);
  ASSERT_FALSE(p.rounds.empty());
  const auto& totals = p.rounds.back().totals;
  ASSERT_TRUE(p.winner == "team_1" || p.winner == "team_2") << p.winner;
  const int w = p.winner == "team_1" ? 0 : 1;
  EXPECT_GE(totals[size_t(w)], 152);
  EXPECT_GT(totals[size_t(w)], totals[size_t(1 - w)]);

  // Every round adds what its result says, and its card points are the trick points taken.
  std::array<int32_t, 2> before{0, 0};
  for (size_t i = 0; i < p.rounds.size(); ++i) {
    SCOPED_TRACE("round " + std::to_string(i + 1));
    const RoundResult& r = p.rounds[i];
    for (size_t t = 0; t < 2; ++t) EXPECT_EQ(r.totals[t], before[t] + r.sheet.RoundedSums[t]);
    before = r.totals;
    // A round a cheat call's judgement ended has no last trick to hold its points against,
    // nor has one that ended while the table was away (its result came after the resync).
    if (r.cheatJudged || r.missed) continue;
    for (size_t t = 0; t < 2; ++t)
      EXPECT_EQ(r.lastStack[t], r.sheet.Points[t] + r.sheet.Grounds[t]);
    EXPECT_EQ(r.sheet.Points[0] + r.sheet.Points[1] + r.sheet.Grounds[0] + r.sheet.Grounds[1],
              r.trump == CardColor::None ? 130 : 162);
  }

  // Each card on the table is the one at the position its seat played, and the local
  // player's are the positions it sent.
  std::map<int, int> cardOfPriority;
  for (const auto& texts : run.socketTexts) {
    const Arrived arrived(texts);
    EXPECT_EQ(arrived.refusals - (delayed ? arrived.lateRefusals : 0), 0)
        << ::testing::PrintToString(arrived.refused);
    cardOfPriority.insert(arrived.cardOfPriority.begin(), arrived.cardOfPriority.end());
  }
  for (const Played& card : p.played)
    EXPECT_EQ(card.card, cardOfPriority.at(card.priority)) << "message " << card.priority;
  // The table was checked after every trick, and the match ended on the end-of-game screen.
  if (!lossy) {
    EXPECT_EQ(p.tricksChecked * 4 + p.partialPlays, int(p.played.size()))
        << p.sawaTaken << " Sawa, " << p.syncs << " resyncs";
  }
  EXPECT_TRUE(run.endScreen);
  EXPECT_GT(run.driver.cardsPlayed, 0);
  EXPECT_GT(run.driver.bidsMade, 0);
}

// With BALOOT_RECORD_MATCH_MESSAGES naming a file, the texts the room server sent in a
// seeded match are written there, one a line, for bench_match_intake
// (scripts/capture-match-messages).
void RecordMatchMessages(const std::vector<std::string>& texts) {
  const char* path = std::getenv("BALOOT_RECORD_MATCH_MESSAGES");
  if (!path || !*path) return;
  std::ofstream out(path, std::ios::trunc);
  for (std::string text : texts) {
    // A line break in a JSON text can only be a blank between its tokens.
    std::replace(text.begin(), text.end(), '\n', ' ');
    out << text << '\n';
  }
  EXPECT_TRUE(out.good()) << "cannot write " << path;
}

TEST_F(OnlineMatchTest, APlayNowMatchIsPlayedToItsEndAndItsSeedReplaysIt) {
  // A new player's first play-now match has a lobby of its own.
  MatchRun first;
  ASSERT_NO_FATAL_FAILURE(PlayMatch(first, GameType::playNow));
  ASSERT_NO_FATAL_FAILURE(CheckMatch(first));
  // One room socket; its every update replayed once, in order, each sub-event as its event.
  ASSERT_EQ(first.socketTexts.size(), 1u);
  RecordMatchMessages(first.socketTexts[0]);
  const Arrived arrived(first.socketTexts[0]);
  ASSERT_FALSE(arrived.updates.empty());
  for (size_t i = 0; i < arrived.updates.size(); ++i)
    ASSERT_EQ(arrived.updates[i]["msgPriority"].get<int>(), int(i) + 1);
  EXPECT_EQ(first.player.shown, arrived.Replay());

  // The same seed again, this time found through a quick play-now search: the lobby's way
  // differs, the match does not.
  Restart();
  MatchRun second;
  ASSERT_NO_FATAL_FAILURE(PlayMatch(second, GameType::quickPlayNow));
  ASSERT_NO_FATAL_FAILURE(CheckMatch(second));
  EXPECT_EQ(second.player.played, first.player.played);
  EXPECT_EQ(second.player.rounds, first.player.rounds);
  EXPECT_EQ(second.driver.bidsMade, first.driver.bidsMade);
  EXPECT_EQ(second.player.winner, first.player.winner);
}

TEST_F(OnlineMatchTest, ATrainingGameOfTheOlderBackEndIsPlayedToItsEnd) {
  MatchRun run;
  ASSERT_NO_FATAL_FAILURE(PlayTrainingMatch(run));
  const TablePlayer& p = run.player;
  EXPECT_TRUE(run.shellErrors.empty()) << ::testing::PrintToString(run.shellErrors);
  EXPECT_TRUE(p.ended);
  EXPECT_FALSE(p.rounds.empty());
  EXPECT_TRUE(p.winner == "team_1" || p.winner == "team_2") << p.winner;
  EXPECT_EQ(p.seat, 0);
  EXPECT_GT(run.driver.cardsPlayed, 0);
  EXPECT_GT(run.driver.bidsMade, 0);
  EXPECT_EQ(ChallengeManager::Instance()->CurrentChallenge()->Type, GameType::training);
}

TEST_F(OnlineMatchTest, TheSinglePlayMenusTrainingButtonStartsATrainingGame) {
  MatchRun run;
  ASSERT_NO_FATAL_FAILURE(PlayTrainingMatch(run, true));
  EXPECT_TRUE(run.player.ended);
  EXPECT_GT(run.driver.cardsPlayed, 0);
  EXPECT_EQ(ChallengeManager::Instance()->CurrentChallenge()->Type, GameType::training);
}

TEST_F(OnlineMatchTest, ARoomSocketLostMidMatchIsResyncedAndTheMatchGoesOn) {
  MatchRun run;
  // This player also claims Sawa once, late in a round.
  run.driver = app::autoplay::TableAutoPlayer();
  bool lost = false;
  // On one of the local player's turns in a later round the connection goes before it
  // plays: the server waits for the card, the client hears nothing more.
  ASSERT_NO_FATAL_FAILURE(PlayMatch(run, GameType::playNow, [&] {
    if (lost || run.player.played.size() < 40 || run.player.shown.empty() ||
        run.player.shown.back().event != "UpForTurn")
      return;
    lost = true;
    run.pauseDriver = true;
    ASSERT_TRUE(_rooms->Break(0));
    // The processor's watchdog finds the socket closed and resyncs (in longer frames: the
    // server's turn timer runs meanwhile).
    engine().SetFixedStep(1.0 / 60);
    Advance(BaseChallengeProcessor::kWatchdogSeconds + 0.1);
    engine().SetFixedStep(kFrameSeconds);
    run.pauseDriver = false;
  }));
  ASSERT_TRUE(lost);
  EXPECT_EQ(run.driver.sawaClaims, 1);
  ASSERT_NO_FATAL_FAILURE(CheckMatch(run));
  ASSERT_EQ(run.socketTexts.size(), 2u);
  EXPECT_EQ(run.player.syncs, 1);

  // The first socket's updates were all shown before the loss; the new socket's first
  // message is the state, then the prompt again, whose turn the synced table has taken.
  const auto& shown = run.player.shown;
  const size_t cut = run.player.shownBeforeSync;
  const Arrived before(run.socketTexts[0]), after(run.socketTexts[1]);
  EXPECT_EQ(std::vector<Step>(shown.begin(), shown.begin() + long(cut)), before.Replay());
  const Json state = Json::parse(run.socketTexts[1].front());
  EXPECT_EQ(state["event"], "GAME_STATE_RECEIVED");
  EXPECT_EQ(state["chalStatus"], 3);  // Playing
  ASSERT_FALSE(after.updates.empty());
  const int repeated = after.updates.front()["msgPriority"].get<int>();
  EXPECT_EQ(repeated, before.updates.back()["msgPriority"].get<int>());
  auto withoutRepeatedTurn = [&](std::vector<Step> steps) {
    std::erase(steps, Step{repeated, "UpForTurn"});
    return steps;
  };
  EXPECT_EQ(withoutRepeatedTurn({shown.begin() + long(cut), shown.end()}),
            withoutRepeatedTurn(after.Replay()));
}

TEST_F(OnlineMatchTest, ACheatCallInAFreePlayPrivateRoomIsMadeAndJudgedOnTheTable) {
  MatchRun run;
  // This player calls a cheat once, where the table offers it.
  auto plan = MatchRun::NoClaims();
  plan.callCheat = true;
  run.driver = app::autoplay::TableAutoPlayer(plan);
  // The player opens a private room alone, makes it a free-play room and starts it: the
  // server seats computer players on the other three seats.
  auto begin = [&] {
    RoomsManager::Instance()->RequestCreateNewRoom();
    ASSERT_TRUE(Pump(
        [] {
          auto lobby = RoomBasedLobby::Current();
          return lobby && lobby->RoomInfo() && !lobby->RoomInfo()->ID.empty();
        },
        30));
    auto lobby = RoomBasedLobby::Current();
    // The inside-room menu's play style (its answer is not reported); the start sends the
    // room's settings again before the owner's ready.
    lobby->SendUpdatedRoomProperties(std::nullopt, std::nullopt, -1, -1, 1, {});
    EXPECT_EQ(lobby->RoomInfo()->IsFreePlay, 1);
    std::optional<CustomDelegates::ErrorResult> started;
    lobby->Req_StartGame([&](const CustomDelegates::ErrorResult& e) { started = e; });
    ASSERT_TRUE(Pump([&] { return started.has_value(); }, 30));
    ASSERT_FALSE(*started);
  };
  ASSERT_NO_FATAL_FAILURE(PlayMatch(run, GameType::roomBased, {}, begin));
  // The private room asks for the menu scene's rooms menu, which this test's empty menu
  // scene does not hold.
  std::erase(run.errors, std::string("No menu with name: RoomsMenu"));
  ASSERT_NO_FATAL_FAILURE(CheckMatch(run));

  // The call was made from the table's own button and menu, went to the server, and its
  // judgement came back and was shown before the round's result.
  EXPECT_EQ(run.driver.cheatCalls, 1);
  EXPECT_EQ(run.driver.accusations, 1);
  EXPECT_EQ(run.player.cheatsCalled, 1);
  EXPECT_EQ(run.player.cheatResults, 1);
  const auto& shown = run.player.shown;
  const auto called = std::find_if(shown.begin(), shown.end(),
                                   [](const Step& s) { return s.event == "CheatCalled"; });
  ASSERT_NE(called, shown.end());
  const auto result =
      std::find_if(called, shown.end(), [](const Step& s) { return s.event == "CheatResult"; });
  ASSERT_NE(result, shown.end());
  EXPECT_NE(std::find_if(
                result, shown.end(),
                [](const Step& s) { return s.event == "RoundFinished" || s.event == "GameEnded"; }),
            shown.end());
  EXPECT_EQ(std::count_if(run.player.rounds.begin(), run.player.rounds.end(),
                          [](const RoundResult& r) { return r.cheatJudged; }),
            1);
  // The room the server played was a free-play room, and it judged the local seat's call.
  ASSERT_EQ(run.socketTexts.size(), 1u);
  int judged = 0;
  for (const auto& text : run.socketTexts[0]) {
    const Json m = Json::parse(text, nullptr, false);
    if (m.is_object() && m.contains("GameStarted")) {
      EXPECT_EQ(m["GameStarted"]["roomInfo"]["isFreePlay"], 1);
    }
    if (!m.is_object() || !m.contains("CheatResult")) continue;
    ++judged;
    EXPECT_EQ(m["CheatResult"]["cheatCallerIndex"], run.player.seat);
    EXPECT_TRUE(m["CheatResult"].contains("cheatingResult"));
  }
  EXPECT_EQ(judged, 1);
  auto* hud = UIGamePlayManager::Instance();
  ASSERT_TRUE(hud && hud->kaydhaPopup);
  EXPECT_FALSE(hud->kaydhaPopup->IsWaitingForCheatEnd());
}

// A player who never acts is kicked by the room after its first deal, and the table takes it
// back to the menu.
TEST_F(OnlineMatchTest, APlayerWhoNeverActsIsKickedAndTheTableLeavesToTheMenu) {
  MatchRun run;
  run.pauseDriver = true;
  // A private room alone at the quickest play speed: each of its turns runs out in 2 s.
  auto begin = [&] {
    RoomsManager::Instance()->RequestCreateNewRoom();
    ASSERT_TRUE(Pump(
        [] {
          auto lobby = RoomBasedLobby::Current();
          return lobby && lobby->RoomInfo() && !lobby->RoomInfo()->ID.empty();
        },
        30));
    auto lobby = RoomBasedLobby::Current();
    lobby->SendUpdatedRoomProperties(std::nullopt, std::nullopt, 1, -1, 0, {});
    std::optional<CustomDelegates::ErrorResult> started;
    lobby->Req_StartGame([&](const CustomDelegates::ErrorResult& e) { started = e; });
    ASSERT_TRUE(Pump([&] { return started.has_value(); }, 30));
    ASSERT_FALSE(*started);
  };
  auto menuAsked = [] {
    for (const auto& entry : engine::Logger::Instance().Entries())
      if (entry.message == "Match shell: loading screen for MenuScene") return true;
    return false;
  };
  ASSERT_NO_FATAL_FAILURE(PlayMatch(run, GameType::roomBased, {}, begin, menuAsked));
  EXPECT_EQ(run.driver.bidsMade + run.driver.cardsPlayed, 0);
  ASSERT_EQ(run.socketTexts.size(), 1u);
  int kicks = 0, rounds = 0;
  for (const auto& text : run.socketTexts[0]) {
    const Json m = Json::parse(text, nullptr, false);
    if (!m.is_object()) continue;
    if (m.value("event", "") == "YouWereKicked") ++kicks;
    if (m.contains("RoundFinished")) ++rounds;
  }
  EXPECT_EQ(kicks, 1);
  EXPECT_LE(rounds, 1);
  EXPECT_TRUE(run.player.rounds.size() <= 1u);
  EXPECT_FALSE(run.player.ended);
}

TEST_F(OnlineMatchTest, ARoundThatEndsWhileTheSocketIsDownIsShownAfterTheResync) {
  MatchRun run;
  enum class Phase { Hearing, Deaf, Broken } phase = Phase::Hearing;
  size_t shownRounds = 0;
  // On the local player's last card of a round after the first, the way in goes: the card
  // still leaves, the server ends the round and deals again, the client hears none of it;
  // then the connection goes and the client resyncs.
  // The counter of that turn comes just before its prompt, which plays the last card.
  run.player.onShown = [&](const Shown& s) {
    auto& p = run.player;
    if (phase != Phase::Hearing || s.event != "CounterOnPlayer" || p.rounds.empty()) return;
    const auto& last = p.rounds.back().totals;
    if (last[0] >= 100 || last[1] >= 100) return;  // this round must not end the match
    auto counter = std::dynamic_pointer_cast<CounterOnPlayerData>(s.record);
    if (!counter || counter->playersWithCounter != std::vector<int32_t>{p.seat}) return;
    auto challenge = ChallengeManager::Instance()->CurrentChallenge();
    Hand* hand =
        challenge && challenge->LocalPlayer ? challenge->LocalPlayer->HandComp.get() : nullptr;
    if (!hand || hand->CardRefsS.size() != 1 || !_rooms->Deafen(0)) return;
    shownRounds = p.rounds.size();
    phase = Phase::Deaf;
  };
  ASSERT_NO_FATAL_FAILURE(PlayMatch(run, GameType::playNow, [&] {
    auto& p = run.player;
    if (phase == Phase::Deaf) {
      bool roundOver = false, dealtAgain = false;
      for (const auto& text : _rooms->Unheard(0)) {
        roundOver = roundOver || text.find("\"RoundFinished\"") != std::string::npos;
        dealtAgain = dealtAgain || text.find("\"NewDeckCreated\"") != std::string::npos;
      }
      if (!roundOver || !dealtAgain) return;
      phase = Phase::Broken;
      run.pauseDriver = true;
      ASSERT_TRUE(_rooms->Break(0));
      return;
    }
    if (run.pauseDriver && p.syncs > 0) run.pauseDriver = false;
  }));
  ASSERT_EQ(phase, Phase::Broken);
  const TablePlayer& p = run.player;
  EXPECT_TRUE(p.problems.empty()) << ::testing::PrintToString(p.problems);
  EXPECT_TRUE(run.errors.empty()) << ::testing::PrintToString(run.errors);
  EXPECT_TRUE(run.shellErrors.empty()) << ::testing::PrintToString(run.shellErrors);
  EXPECT_EQ(p.syncs, 1);
  ASSERT_EQ(run.socketTexts.size(), 2u);
  // The state (updates may come before it: the new socket is bound before it asks).
  Json state;
  for (const auto& text : run.socketTexts[1]) {
    Json m = Json::parse(text, nullptr, false);
    if (m.is_object() && m.value("event", "") == "GAME_STATE_RECEIVED") {
      state = std::move(m);
      break;
    }
  }
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["roundsHistory"].size(), shownRounds + 1);

  // Every round of the match was shown once, in order, the one that ended unheard among
  // them; each adds what its result says, and the last totals are the winner's.
  int serverRounds = 0;
  for (const auto& texts : {run.socketTexts[0], _rooms->Unheard(0), run.socketTexts[1]})
    for (const auto& text : texts) {
      const Json m = Json::parse(text, nullptr, false);
      if (m.is_object() && m.value("event", "") == "GameGeneralUpdate" &&
          m.contains("RoundFinished"))
        ++serverRounds;
    }
  ASSERT_EQ(int(p.rounds.size()), serverRounds);
  std::array<int32_t, 2> before{0, 0};
  for (size_t i = 0; i < p.rounds.size(); ++i) {
    SCOPED_TRACE("round " + std::to_string(i + 1));
    const RoundResult& r = p.rounds[i];
    EXPECT_EQ(r.number, int(i) + 1);
    EXPECT_EQ(r.missed, i == shownRounds);
    for (size_t t = 0; t < 2; ++t) EXPECT_EQ(r.totals[t], before[t] + r.sheet.RoundedSums[t]);
    before = r.totals;
  }
  ASSERT_TRUE(p.ended);
  const int w = p.winner == "team_1" ? 0 : 1;
  EXPECT_GE(before[size_t(w)], 152);
  EXPECT_GT(before[size_t(w)], before[size_t(1 - w)]);
  EXPECT_TRUE(run.endScreen);
}

// What the room server sent in a match, from its own side of the network: each update
// once, by number, folded into the scores of each round, the winner and the hands left.
// A round that ended while the client was cut off reaches it only in a resync's round
// history, so the rounds are taken from both, by round number.
struct ServerRecord {
  std::vector<std::array<int32_t, 2>> roundTotals;
  std::vector<std::array<int32_t, 2>> roundSums;
  std::string winner;
  PlayersHandsArray hands{};

  // `texts` in the order the server sent them (its connections one after the other).
  explicit ServerRecord(const std::vector<std::string>& texts) {
    auto deal = [&](const Json& hands) {
      for (size_t s = 0; s < 4 && s < hands.size(); ++s)
        this->hands[s] = hands[s].get<std::vector<int32_t>>();
    };
    std::map<int, Json> rounds;  // each finished round's RoundFinished, by its number
    auto finished = [&](const Json& r) {
      const int number = r.value("roundNumber", int(rounds.size()) + 1);
      rounds.emplace(number, r);
    };
    std::set<int> seen;
    for (const auto& text : texts) {
      Json m = Json::parse(text, nullptr, false);
      if (!m.is_object()) continue;
      if (m.value("event", "") == "GAME_STATE_RECEIVED") {
        // A resync's state: the hands as they are at that point, the rounds ended so far.
        if (m.contains("currentHands") && m["currentHands"].is_array()) deal(m["currentHands"]);
        if (m.contains("roundsHistory") && m["roundsHistory"].is_array()) {
          for (const Json& h : m["roundsHistory"]) {
            if (h.contains("RoundFinished")) finished(h["RoundFinished"]);
          }
        }
      }
      if (m.value("event", "") != "GameGeneralUpdate" || !m.contains("msgPriority") ||
          !seen.insert(m["msgPriority"].get<int>()).second)
        continue;
      for (const char* key : {"NewDeckCreated", "GameRoundStarted", "SawaTaken"})
        if (m.contains(key) && m[key].contains("currentHands")) deal(m[key]["currentHands"]);
      if (m.contains("TurnCardPlayed")) {
        const Json& play = m["TurnCardPlayed"];
        auto& hand = hands[size_t(play["turnPlayerIndex"].get<int>() & 3)];
        std::erase(hand, play["cardIndex"].get<int32_t>());
      }
      if (m.contains("RoundFinished")) finished(m["RoundFinished"]);
    }
    for (const auto& [number, r] : rounds) {
      roundTotals.push_back({r["teams"]["team_1"]["score"].get<int32_t>(),
                             r["teams"]["team_2"]["score"].get<int32_t>()});
      roundSums.push_back({r["RoundScores"]["team1_RoundedSum"].get<int32_t>(),
                           r["RoundScores"]["team2_RoundedSum"].get<int32_t>()});
      if (r.contains("EndGameData")) winner = r["EndGameData"]["gameWinnerTeamKey"];
    }
  }
};

int EnvNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// Whole matches through a bad network between the client and the room server: frames
// late, twice and out of order, connections lost at random frames. Each seed is one
// match (the server's deals and the network's faults); each must end with the client's
// scores, winner and hands equal to what the server sent. BALOOT_CHAOS_MATCHES (10) and
// BALOOT_CHAOS_FIRST_SEED (1) choose the seeds; scripts/soak runs a hundred.
class ChaosMatchTest : public OnlineMatchTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (IsSkipped()) return;
    StartServer({"--seed", std::to_string(GetParam()), "--fill-seconds", "1", "--room-time-scale",
                 kRoomTimeScale});
    testing_support::ChaosProxy::Options options;
    options.seed = uint64_t(GetParam());
    _proxy = std::make_unique<testing_support::ChaosProxy>(options);
  }
};

TEST_P(ChaosMatchTest, AMatchThroughABadNetworkEndsAsTheServerRecordedIt) {
  MatchRun run;
  ASSERT_NO_FATAL_FAILURE(PlayMatch(run, GameType::playNow));
  const auto figures = _proxy->figures();
  const ServerRecord server(_proxy->AllFromServer());
  const TablePlayer& p = run.player;

  std::vector<std::array<int32_t, 2>> totals, sums;
  for (const auto& r : p.rounds) {
    totals.push_back(r.totals);
    sums.push_back({r.sheet.RoundedSums[0], r.sheet.RoundedSums[1]});
  }
  const bool same = p.ended && totals == server.roundTotals && sums == server.roundSums &&
                    p.winner == server.winner && p.hands() == server.hands;
  // One line per match, which scripts/soak adds up.
  std::cout << "chaos seed " << GetParam() << ": connections " << figures.connections << ", drops "
            << figures.drops << ", resyncs " << p.syncs << ", delayed " << figures.delayed
            << ", duplicated " << figures.duplicated << ", reordered " << figures.reordered
            << ", mismatches " << (same ? 0 : 1) << std::endl;

  EXPECT_FALSE(server.winner.empty());
  EXPECT_EQ(totals, server.roundTotals);
  EXPECT_EQ(sums, server.roundSums);
  EXPECT_EQ(p.winner, server.winner);
  EXPECT_EQ(p.hands(), server.hands);
  // Lost connections were followed by a resync that put the table right (one resync may
  // cover two losses, when the second came while the first waited for the state).
  if (figures.drops > 0) {
    EXPECT_GE(p.syncs, 1);
  }
  EXPECT_LE(p.syncs, figures.drops);
  ASSERT_NO_FATAL_FAILURE(CheckMatch(run, figures.drops > 0, true));
}

INSTANTIATE_TEST_SUITE_P(Seeds, ChaosMatchTest,
                         ::testing::Range(EnvNumber("BALOOT_CHAOS_FIRST_SEED", 1),
                                          EnvNumber("BALOOT_CHAOS_FIRST_SEED", 1) +
                                              EnvNumber("BALOOT_CHAOS_MATCHES", 10)));

}  // namespace
}  // namespace integration
