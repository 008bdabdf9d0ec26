#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "match/game_data.h"
#include "match/player.h"
#include "table/base_gameplay_manager.h"
#include "table/cheating_menu.h"
#include "table/ui_mini_score_table.h"
#include "table/ui_projects_select.h"
#include "table_scene_fixture.h"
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
  BaseGameplayManager::AskQuestion = [&](const std::string& key, int32_t lines,
                                         std::function<void(bool)> a) {
    asked = key;
    EXPECT_EQ(lines, 32);
    answer = std::move(a);
  };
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
  BaseGameplayManager::AskQuestion = nullptr;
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
