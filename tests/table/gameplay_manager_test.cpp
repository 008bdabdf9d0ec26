#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "account/wallet.h"
#include "data/bcgs_data.h"
#include "engine/engine.h"
#include "engine/scene_manager.h"
#include "foundation/default_loading_screen.h"
#include "foundation/general_events_holder.h"
#include "match/base_challenge_processor.h"
#include "match/bidding_data.h"
#include "match/challenge.h"
#include "match/challenge_manager.h"
#include "match/game_data.h"
#include "match/gameplay_data.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_info.h"
#include "match/room_ticket_dto.h"
#include "progression/arena/arena_manager.h"
#include "progression/cups/tournaments_manager.h"
#include "store/cost.h"
#include "store/money_entity.h"
#include "table/base_gameplay_manager.h"
#include "table/cheating_menu.h"
#include "table/game_type_gameplay_managers.h"
#include "table/ui_mini_score_table.h"
#include "table/ui_projects_select.h"
#include "table_scene_fixture.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

// Counts the completions of one event and keeps their delays.
struct Completion {
  std::vector<float> delays;
  GSCompletionCallback Callback() {
    return [this](float d) { delays.push_back(d); };
  }
};

class GameplayManagerTest : public table_testing::TableSceneTest {
 protected:
  BaseGameplayManager* Table() { return BaseGameplayManager::Instance(); }
  void SeatLocal(int32_t seat) {
    SeatPlayers(seat);
    Table()->LocalPlayer = players[size_t(seat)];
  }
};

TEST_F(GameplayManagerTest, EveryHandlerCompletesOnceWithItsDelay) {
  SeatLocal(0);
  struct Case {
    const char* name;
    std::function<void(GSCompletionCallback)> raise;
    float delay;
  };
  auto card = [&](bool last) {
    auto r = std::make_shared<CardPlayedData>();
    r->turnPlayer = 5;  // no such seat: the hand is missing
    r->isLastTableCard = last;
    return r;
  };
  auto cheat = std::make_shared<CheatCalledData>();
  cheat->cheatCallInterval = 30;
  auto result = std::make_shared<CheatResultData>();
  result->cheatResultInterval = 5;
  auto trick = std::make_shared<TrickEndedData>();
  trick->trickWinner = 2;
  for (size_t i = 0; i < 4; ++i) trick->players[i] = players[i];
  const std::vector<Case> cases = {
      // A hand-over with no card on the table still moves the queue on.
      {"trick ended, nothing on the table", [&](auto d) { Table()->OnTrickEnded(d, trick); }, 0},
      {"card of a missing hand", [&](auto d) { Table()->OnCardTurnPlayed(d, card(false)); }, 0},
      {"a bid update without seats",
       [&](auto d) { Table()->OnBiddingUpdated(d, std::make_shared<BidUpdatedData>()); }, 0},
      {"cheat called", [&](auto d) { Table()->OnCheatCalled(d, cheat); }, 30},
      {"card while a cheat is judged", [&](auto d) { Table()->OnCardTurnPlayed(d, card(true)); },
       0},
      {"cheat result", [&](auto d) { Table()->OnCheatResult(d, result); }, 5},
      {"Sawa taken", [&](auto d) { Table()->OnSawaTaken(d, std::make_shared<SawaTakenData>()); },
       5},
      {"a record of the wrong kind",
       [&](auto d) { Table()->OnUpForTurn(d, std::make_shared<GameData>()); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Completion done;
    c.raise(done.Callback());
    Advance(1);
    ASSERT_EQ(done.delays.size(), 1u);
    EXPECT_FLOAT_EQ(done.delays[0], c.delay);
  }
}

TEST_F(GameplayManagerTest, AGameEndingDuringACheatCallReleasesTheWaitingPopup) {
  SeatLocal(1);
  auto* menu = UIGamePlayManager::Instance()->kaydhaPopup.get();
  ASSERT_TRUE(menu);
  // This client missed the call: an update without trick records waits behind the popup.
  Completion d1;
  Table()->OnCheatUpdated(d1.Callback(), std::make_shared<CheatUpdateData>());
  EXPECT_TRUE(menu->IsWaitingForCheatEnd());
  int released = 0;
  menu->OnCheatingEnded.AddListener([&] { ++released; }, "count");
  auto end = std::make_shared<RoundFinishedData>();
  end->endGameData = std::make_shared<EndGameData>(GameType::playNow, GameType::playNow);
  for (size_t i = 0; i < 4; ++i) end->players[i] = players[i];
  Completion d2;
  Table()->OnGameEnded(d2.Callback(), end);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(menu->IsWaitingForCheatEnd());
  EXPECT_FALSE(Table()->cheatingDetected);
  EXPECT_EQ(d2.delays, (std::vector<float>{0}));
}

TEST_F(GameplayManagerTest, LeavingAsksAndWaitsTheSeatsDelay) {
  std::string asked;
  std::function<void(bool)> answer;
  BaseGameplayManager::AskQuestion.Install(
      [&](const std::string& key, int32_t lines, std::function<void(bool)> a) {
        asked = key;
        EXPECT_EQ(lines, 32);
        answer = std::move(a);
      });
  for (int32_t seat : {0, 3}) {
    SCOPED_TRACE(seat);
    SeatLocal(seat);
    Table()->LeaveGame();
    EXPECT_EQ(asked, "MSG_LEAVE_THE_ROOM_SURE");  // no play-now challenge runs here
    ASSERT_TRUE(answer);
    answer(false);
    EXPECT_FALSE(Table()->IsInvoking("Req_RemoveUserAction"));
    Table()->LeaveGame();
    answer(true);
    EXPECT_TRUE(Table()->IsInvoking("Req_RemoveUserAction"));
    Advance(0.1f * float(seat) + 0.05f);
    EXPECT_TRUE(Table()->IsInvoking("Req_RemoveUserAction"));
    Advance(0.1f);
    EXPECT_FALSE(Table()->IsInvoking("Req_RemoveUserAction"));
  }
  BaseGameplayManager::AskQuestion.Reset();
}

TEST_F(GameplayManagerTest, OnlyALongLossOfFocusLeavesTheTable) {
  SeatLocal(0);
  Table()->OnApplicationFocus(false);
  Advance(10);
  Table()->OnApplicationFocus(true);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GameScene");
  Table()->DisableOutOfFocus = true;
  Table()->OnApplicationFocus(false);
  Advance(10.5);
  Table()->OnApplicationFocus(true);
  Frames(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GameScene");
}

// The table with the match flow around it: the challenge manager and its processor, which
// holds a challenge the test sets up, and the loading screen that takes the player to the
// menu. The game scene is loaded again once they exist, so that the table finds them.
class MatchTableTest : public GameplayManagerTest {
 protected:
  void SetUp() override {
    GameplayManagerTest::SetUp();
    engine::SceneManager::RegisterScene("MenuScene", 3, [] {});
    auto* managers = engine::GameObject::Create("Managers");
    engine::DontDestroyOnLoad(managers);
    managers->AddComponent<DefaultLoadingScreen>();
    managers->AddComponent<ChallengeManager>();
    MatchShell::Hooks hooks;
    hooks.showMessage = [this](const std::string& key) { messages.push_back(key); };
    MatchShell::Install(std::move(hooks));
    Frames(1);
    LoadTable(GameType::playNow);
  }
  void TearDown() override {
    BaseGameplayManager::AskQuestion.Reset();
    MatchShell::Reset();
    GameplayManagerTest::TearDown();
  }

  ChallengeManager& Manager() { return *ChallengeManager::Instance(); }
  // A fresh processor for a match of that type, and the game scene loaded beside it.
  void LoadTable(GameType type) {
    Manager().CreateChallengeInstance(type);
    Frames(1);
    engine::SceneManager::LoadScene("GameScene");
    Frames(2);
  }
  // A challenge of that type and status with the four players seated, the local one at
  // `seat`, each holding eight cards; the processor holds it.
  std::shared_ptr<Challenge> Match(GameType type, ChallengeStatus status, int32_t seat = 0) {
    SeatLocal(seat);
    auto c = std::make_shared<Challenge>(type, std::make_shared<RoomInfo>("room-1", type), status);
    for (size_t s = 0; s < 4; ++s) {
      c->Players[s] = players[s];
      for (int32_t i = 0; i < 8; ++i) c->PlayersHands[s].push_back(int32_t(s) * 8 + i);
    }
    c->LocalPlayer = players[size_t(seat)];
    c->PlayersMap = map;
    c->Teams = {Team("team_1", 0, 2), Team("team_2", 1, 3)};
    BaseChallengeProcessor::Instance()->Initialize(c);
    return c;
  }
  bool AtMenu() const { return engine::SceneManager::GetActiveScene().name == "MenuScene"; }

  std::vector<std::string> messages;
};

TEST_F(MatchTableTest, AKickOrAForcedLeaveTakesThePlayerToTheMenu) {
  for (bool kicked : {true, false}) {
    SCOPED_TRACE(kicked ? "kicked" : "forced to leave");
    Match(GameType::playNow, ChallengeStatus::Playing);
    if (kicked)
      Manager().YouWereKicked.Invoke();
    else
      Manager().ForceLeaveGame.Invoke();
    // The loading screen shows for a second, then the menu loads.
    Advance(0.8f);
    EXPECT_FALSE(AtMenu());
    Advance(0.5f);
    Frames(2);
    EXPECT_TRUE(AtMenu());
    LoadTable(GameType::playNow);
  }
}

// The cup table asks its own leave question, and a confirmed leave or a kick tells the cups'
// manager that the cup match is over before the menu loads: the cup's finished event comes
// once the menu scene has started.
TEST_F(MatchTableTest, ACupMatchLeftOrKickedRegistersTheCupGameFinishedBeforeTheMenuLoads) {
  auto* progression = engine::GameObject::Create("Progression");
  engine::DontDestroyOnLoad(progression);
  auto* events = progression->AddComponent<GeneralEventsHolder>();
  auto* cups = progression->AddComponent<Cups::TournamentsManager>();
  int finished = 0;
  cups->OnCupGameFinished.AddListener([&] { ++finished; }, "count");
  engine::SceneManager::RegisterScene("CupGameScene", 9, app::scenes::BuildCupGameScene);
  for (bool kicked : {false, true}) {
    SCOPED_TRACE(kicked ? "kicked" : "left");
    Manager().CreateChallengeInstance(GameType::cup);
    Frames(1);
    engine::SceneManager::LoadScene("CupGameScene");
    Frames(2);
    ASSERT_TRUE(dynamic_cast<CupGameplayManager*>(Table()));
    Match(GameType::cup, ChallengeStatus::Playing);
    if (kicked) {
      Manager().YouWereKicked.Invoke();
    } else {
      std::string asked;
      BaseGameplayManager::AskQuestion.Install(
          [&](const std::string& key, int32_t, std::function<void(bool)> answer) {
            asked = key;
            answer(true);
          });
      int left = 0;
      Manager().OnGameLeft.AddListener(
          [&](GameType type, RoomTier tier) {
            left += type == GameType::cup && tier == RoomTier::none;
          },
          "count");
      Table()->LeaveGame();
      EXPECT_EQ(asked, "MSG_LEAVE_CUP_GAME_WARNING");
      EXPECT_EQ(left, 1);
      Manager().OnGameLeft.RemoveAllListeners();
    }
    Advance(1.5f);
    Frames(2);
    ASSERT_TRUE(AtMenu());
    EXPECT_EQ(finished, kicked ? 1 : 0);
    events->OnMainMenuSceneStarted.Invoke();
    EXPECT_EQ(finished, kicked ? 2 : 1);
    // Raised once: a later start of the menu scene raises nothing.
    events->OnMainMenuSceneStarted.Invoke();
    EXPECT_EQ(finished, kicked ? 2 : 1);
  }
}

TEST_F(MatchTableTest, AnIdleTurnIsWarnedWhenItsTimeAndASecondHavePassedAndTheKickFollows) {
  int warnings = 0;
  Manager().OnAfkWarning.AddListener([&] { ++warnings; }, "count");
  auto c = Match(GameType::playNow, ChallengeStatus::Playing, 2);
  auto turn = [&](float secondsLeft) {
    auto r = std::make_shared<UpForTurnData>();
    r->availableCards = {0};
    r->sawaAvailable = true;
    r->counterData = std::make_shared<CounterOnPlayerData>();
    r->counterData->playersWithCounter = {2};
    r->counterData->timeSecondsLeft = secondsLeft;
    r->counterData->playersMap = map;
    return r;
  };
  auto* sawa = UIGamePlayManager::Instance()->b_sawa.get();
  ASSERT_TRUE(sawa);

  // A play in time calls the warning off.
  Completion first;
  Table()->OnUpForTurn(first.Callback(), turn(3.9f));
  Advance(2);
  Table()->PlayCard(0);
  Advance(5);
  EXPECT_EQ(warnings, 0);

  // The whole seconds left (6) and one more: the warning, the Sawa button hidden.
  Completion second;
  Table()->OnUpForTurn(second.Callback(), turn(6.7f));
  EXPECT_TRUE(sawa->gameObject().activeSelf());
  Advance(6.9f);
  EXPECT_EQ(warnings, 0);
  Advance(0.2f);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(messages, (std::vector<std::string>{"MSG_AFK_KICK_WARNING"}));
  EXPECT_FALSE(sawa->gameObject().activeSelf());

  // Outside trick play the warning is not given.
  c->Status = ChallengeStatus::Bidding;
  Table()->WarnAFKPlayer();
  EXPECT_EQ(warnings, 1);

  // Taking the player off the table is the server's: its kick leads to the menu.
  Manager().YouWereKicked.Invoke();
  Advance(1.3f);
  Frames(2);
  EXPECT_TRUE(AtMenu());
}

TEST_F(MatchTableTest, EveryResyncStatusRebuildsTheTableAndHandsItBack) {
  int handedBack = 0;
  Manager().OnGameCanStart.AddListener([&] { ++handedBack; }, "count");
  struct Case {
    ChallengeStatus status;
    bool cheating;
    size_t southCards;  // what the rebuilt local hand holds
  };
  const Case cases[] = {
      {ChallengeStatus::Pending, false, 0}, {ChallengeStatus::Initing, false, 0},
      {ChallengeStatus::Bidding, false, 5}, {ChallengeStatus::Playing, false, 8},
      {ChallengeStatus::Playing, true, 0},  {ChallengeStatus::Matching, false, 0},
      {ChallengeStatus::None, false, 0},    {ChallengeStatus::Finished, false, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(EnumToString(k.status)) + (k.cheating ? " in a cheat call" : ""));
    auto c = Match(GameType::roomBased, k.status, 1);
    c->CountingPlayerIndexes = {3};
    c->InCheatingPhase = k.cheating;
    c->BiddingData->Init(30, 0, 1);
    // While bidding every hand holds its first five cards.
    if (k.status == ChallengeStatus::Bidding)
      for (auto& hand : c->PlayersHands) hand.resize(5);
    Manager().SyncingStateFlag = true;
    const int before = handedBack;
    Table()->SyncGameState();
    Advance(3);
    EXPECT_EQ(handedBack, before + 1);
    EXPECT_FALSE(Manager().SyncingStateFlag);
    if (k.status == ChallengeStatus::Finished) {
      // A finished match takes the player off the table and to the menu.
      Advance(1.2f);
      Frames(2);
      EXPECT_TRUE(AtMenu());
      EXPECT_FALSE(BaseChallengeProcessor::Instance());
      continue;
    }
    EXPECT_EQ(HandAt(PlayerPos::SOUTH)->CardRefsS.size(), k.southCards);
    EXPECT_EQ(HandAt(PlayerPos::SOUTH)->goCardS.size(), k.southCards);
    EXPECT_EQ(Table()->cheatingDetected, k.cheating);
  }
}

TEST_F(MatchTableTest, AConfirmedLeaveRemovesThePlayerAfterTheSeatsDelayAndForfeitsAPlayNowTicket) {
  LocalUserLoader::User->Wallet =
      std::make_shared<Wallet>(BCGSData(R"({"coins":{"balance":1000}})"));
  auto ticket = [](GameType type, int32_t tier, double coins) {
    RoomTicketDTO t(type, tier, BCGSData("{}"));
    t.Cost = Cost(MoneyEntity(Currency::coins, coins), CostType::original, std::nullopt);
    return t;
  };
  struct Case {
    GameType type;
    const char* question;
    double coinsAfter;
  };
  const Case cases[] = {
      {GameType::playNow, "MSG_LEAVE_PLAYER_NOW_WARNING", 700},  // tier 0's 300 coins
      {GameType::quickPlayNow, "MSG_LEAVE_THE_ROOM_SURE", 500},  // its own ticket, 200
      {GameType::roomBased, "MSG_LEAVE_THE_ROOM_SURE", 500},     // a private room costs nothing
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(EnumToString(k.type));
    LoadTable(k.type);
    Manager().RoomsTicketsDataCache = {ticket(GameType::playNow, 0, 300),
                                       ticket(GameType::playNow, 1, 900),
                                       ticket(GameType::quickPlayNow, 0, 200)};
    Match(k.type, ChallengeStatus::Playing, 1);
    std::string asked;
    BaseGameplayManager::AskQuestion.Install(
        [&](const std::string& key, int32_t, std::function<void(bool)> answer) {
          asked = key;
          answer(true);
        });
    int left = 0, answered = 0;
    Manager().OnGameLeft.AddListener([&](GameType type, RoomTier) { left += type == k.type; },
                                     "count");
    Table()->endLeaveLoading.AddListener([&] { ++answered; }, "count");
    Table()->LeaveGame();
    EXPECT_EQ(asked, k.question);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins),
              k.coinsAfter);
    // Seat 1 waits 0.2 s; then the removal is asked for and answered, and the menu loads.
    Advance(0.15f);
    EXPECT_EQ(answered, 0);
    EXPECT_TRUE(BaseChallengeProcessor::Instance());
    Advance(0.1f);
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(BaseChallengeProcessor::Instance());
    Advance(1.2f);
    Frames(2);
    EXPECT_TRUE(AtMenu());
    Manager().OnGameLeft.RemoveAllListeners();
  }
}

// The arena's table: its own leave question; a leave on request is a loss of the run and a
// finished match passes its result; nothing is forfeited; a kick does not tell the arena.
TEST_F(MatchTableTest, TheArenaTableTellsTheArenaHowItsMatchEnded) {
  engine::SceneManager::RegisterScene("ArenaGameScene", 7, app::scenes::BuildArenaGameScene);
  auto* arena = engine::GameObject::Create("ArenaManager")->AddComponent<Arena::ArenaManager>();
  LocalUserLoader::User->Wallet =
      std::make_shared<Wallet>(BCGSData(R"({"coins":{"balance":1000}})"));
  int finished = 0;
  arena->OnArenaGameFinished.AddListener([&] { ++finished; }, "count");
  auto loadArena = [&] {
    Manager().CreateChallengeInstance(GameType::arena);
    Frames(1);
    engine::SceneManager::LoadScene("ArenaGameScene");
    Frames(2);
    Match(GameType::arena, ChallengeStatus::Playing, 0);
  };

  loadArena();
  ASSERT_TRUE(dynamic_cast<ArenaGameplayManager*>(Table()));
  std::string asked;
  BaseGameplayManager::AskQuestion.Install(
      [&](const std::string& key, int32_t, std::function<void(bool)> answer) {
        asked = key;
        answer(true);
      });
  std::vector<std::pair<GameType, RoomTier>> left;
  Manager().OnGameLeft.AddListener([&](GameType t, RoomTier r) { left.emplace_back(t, r); },
                                   "record");
  Table()->LeaveGame();
  EXPECT_EQ(asked, "MSG_LEAVE_ARENA_GAME_WARNING");
  EXPECT_EQ(left, (std::vector<std::pair<GameType, RoomTier>>{{GameType::arena, RoomTier::none}}));
  EXPECT_FALSE(arena->isArenaGameWon);
  EXPECT_EQ(LocalUserLoader::User->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 1000);
  // The result is raised once, at the first user-data reload after the match.
  EXPECT_EQ(finished, 0);
  LocalUserLoader::OnUserDataReloaded.Invoke();
  LocalUserLoader::OnUserDataReloaded.Invoke();
  EXPECT_EQ(finished, 1);
  Advance(1.5f);
  Frames(2);
  EXPECT_TRUE(AtMenu());

  // A won match left from its end-of-game screen is a win.
  loadArena();
  Table()->LeaveFinishedGame(true);
  EXPECT_TRUE(arena->isArenaGameWon);
  LocalUserLoader::OnUserDataReloaded.Invoke();
  EXPECT_EQ(finished, 2);
  Advance(1.5f);
  Frames(2);

  // A kick takes the player to the menu without telling the arena.
  loadArena();
  arena->isArenaGameWon = false;
  Table()->ForceLeaveGame();
  LocalUserLoader::OnUserDataReloaded.Invoke();
  EXPECT_EQ(finished, 2);
  Manager().OnGameLeft.RemoveAllListeners();
}

TEST(TableRoundScoreTest, HoldsAtMostAHundredRounds) {
  TableRoundScore record;
  for (int i = 0; i < TableRoundScore::kMaxRounds; ++i) EXPECT_TRUE(record.AddScore(i, -i));
  EXPECT_FALSE(record.AddScore(1, 1));
  EXPECT_EQ(record.roundsPlayed, TableRoundScore::kMaxRounds);
  EXPECT_EQ(record.team2[99], -99);
}

TEST_F(GameplayManagerTest, ProjectsSelectionSendsTypeNumbers) {
  auto* panel = UIGamePlayManager::Instance()->projectSelectMenu.get();
  ASSERT_TRUE(panel);
  panel->Show({});
  EXPECT_TRUE(panel->GetSelectedProjects().empty());
  EXPECT_EQ(panel->l_totalCount->text, "0/2");
  panel->Increment_Project(ProjectType::Sira);
  panel->Increment_Project(ProjectType::Hundred);
  EXPECT_EQ(panel->GetSelectedProjects(), (std::vector<int32_t>{0, 2}));
  panel->Increment_Project(ProjectType::Fifty);  // a third clears the others
  EXPECT_EQ(panel->GetSelectedProjects(), (std::vector<int32_t>{1}));
  panel->Increment_Project(ProjectType::Fourhundred);
  panel->Increment_Project(ProjectType::Fourhundred);
  EXPECT_EQ(panel->GetSelectedProjects(), (std::vector<int32_t>{1}));
  panel->Increment_Project(ProjectType::Sira);
  panel->Increment_Project(ProjectType::Sira);
  panel->Increment_Project(ProjectType::Sira);
  EXPECT_EQ(panel->projectCounters[0], 2) << "Sira cycles 0, 1, 2, 0 after the clear";
}

}  // namespace
