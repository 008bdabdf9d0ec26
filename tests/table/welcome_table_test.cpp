#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "match/game_data.h"
#include "table/bidding_popup.h"
#include "table_scene_fixture.h"
#include "tutorial/vizudo_welcome_menu.h"
#include "tutorial/welcome_gamplay_manager.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace table_testing {
namespace {

// The welcome game's table, fed the match's events as the processor would.
class WelcomeTableTest : public TableSceneTest {
 protected:
  void SetUp() override {
    TableSceneTest::SetUp();
    engine::SceneManager::RegisterScene("WelcomeGameScene", 6, app::scenes::BuildWelcomeGameScene);
    engine::SceneManager::LoadScene("WelcomeGameScene");
    Frames(2);
    table = engine::FindObjectOfType<WelcomeGamplayManager>(true);
    ASSERT_NE(table, nullptr);
    SeatPlayers(0);
  }

  std::shared_ptr<DeckCreatedData> Deck() {
    auto deck = std::make_shared<DeckCreatedData>();
    deck->players = players;
    deck->playersMap = map;
    deck->playersHand = {std::vector<int32_t>{0, 1, 2, 3, 4},
                         {8, 9, 10, 11, 12},
                         {16, 17, 18, 19, 20},
                         {24, 25, 26, 27, 28}};
    deck->biddingCardIndex = 30;
    deck->dealerIndex = 3;
    deck->nextBidderIndex = 0;
    return deck;
  }

  // The deck-created event; `released` counts the calls of its completion.
  void DealWelcomeDeck() {
    table->OnDeckCreated([this](float) { ++released; }, Deck());
    Advance(2.5);
  }

  bool NextShown() const { return table->b_fullScreenNext->gameObject().activeSelf(); }
  void TapNext() {
    ui::Tap(table->b_fullScreenNext.get());
    Frames(3);
  }

  WelcomeGamplayManager* table = nullptr;
  int released = 0;
};

// The deal's completion waits for the opening conversation; each press of the next button
// starts the pending line at once, and the one-second pause before the bidding card cannot
// be cut short. The match goes on exactly once.
TEST_F(WelcomeTableTest, TheNextButtonCutsEachLineShortAndTheDealGoesOnOnce) {
  DealWelcomeDeck();
  EXPECT_EQ(released, 0);
  ASSERT_TRUE(NextShown());
  EXPECT_EQ(table->_nextCoroutine, "PlayFalconeryConversation1");
  TapNext();
  EXPECT_EQ(table->_nextCoroutine, "PlayWarriorConversation1");
  TapNext();
  EXPECT_EQ(table->_nextCoroutine, "ResumeToBidding");
  TapNext();
  EXPECT_FALSE(NextShown());
  EXPECT_TRUE(table->_nextCoroutine.empty());
  Advance(0.5);
  EXPECT_EQ(released, 0) << "the pause before the bidding card";
  Advance(0.7);
  EXPECT_EQ(released, 1);
  Advance(15);
  EXPECT_EQ(released, 1);
}

// Left alone, the conversation runs its waits (3 s, 4 s, 4 s, then 1 s) and lets go.
TEST_F(WelcomeTableTest, TheConversationRunsItsWaitsWhenNobodyPresses) {
  DealWelcomeDeck();
  Advance(10);
  EXPECT_EQ(released, 0);
  Advance(3);
  EXPECT_EQ(released, 1);
}

// A skip during the conversation clears the table and releases the deal once; the
// conversation's own end does not release it again.
TEST_F(WelcomeTableTest, ASkipDuringTheConversationReleasesTheDealOnce) {
  DealWelcomeDeck();
  Advance(4);
  table->ClearUnskippedParts(players);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(NextShown());
  Advance(15);
  EXPECT_EQ(released, 1);
  for (auto& player : players)
    for (const auto& card : HandAt(player->HandPos)->goCardS)
      EXPECT_FALSE(card) << "a card is left in a hand";
}

// A skip before any deal finds nothing to release.
TEST_F(WelcomeTableTest, ASkipBeforeTheDealReleasesNothing) {
  table->ClearUnskippedParts({});
  EXPECT_EQ(released, 0);
  DealWelcomeDeck();
  EXPECT_EQ(released, 0);
}

// The first turn of a first welcome game waits for the card-play choice; later turns do
// not ask again.
TEST_F(WelcomeTableTest, TheFirstTurnWaitsForTheCardPlayChoiceOnce) {
  ASSERT_TRUE(table->isFirstTime);
  auto turn = std::make_shared<UpForTurnData>();
  turn->availableCards = {0, 1};
  int resumed = 0;
  table->OnUpForTurn([&](float) { ++resumed; }, turn);
  Frames(2);
  CardPlayOptionsMenu* choice = table->cardPlayOptionsMenu.get();
  ASSERT_TRUE(choice->IsOpen);
  EXPECT_EQ(resumed, 0);
  ui::Tap(choice->b_cardDragOption.get());
  Advance(0.5);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("cardController", -1), 0);
  table->OnUpForTurn([&](float) { ++resumed; }, turn);
  Frames(2);
  EXPECT_EQ(resumed, 2);
  EXPECT_FALSE(choice->IsOpen);
}

// At bidding stage 3 the user may only pass and the note says so; the event's own record
// keeps its options.
TEST_F(WelcomeTableTest, AtTheThirdStageOnlyPassIsOffered) {
  auto bid = std::make_shared<UpForBidData>();
  bid->availableOptions = {"Sun", "Pass"};
  bid->counterData = std::make_shared<CounterOnPlayerData>();
  bid->counterData->stageNum = 3;
  int done = 0;
  table->OnUpForBidding([&](float) { ++done; }, bid);
  Frames(2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(table->CantTakeSunNote->alpha(), 1.0f);
  EXPECT_EQ(bid->availableOptions, (std::vector<std::string>{"Sun", "Pass"}));
}

}  // namespace
}  // namespace table_testing
