/*
 * Drives dealing, input and card play on a loaded table, with time moving only when a test calls
 * Advance or Frames. Cards are dealt through SceneGeneralManager, taps and drags reach the card
 * controllers, and the resulting plays are read back from the recorded requests. A local play
 * moves the card and sends its position at once, but the hand gives the card up only when
 * PutCardOnTable brings the server's word. Many tests look at the state between those two steps,
 * or at what happens when the server decides otherwise.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/time.h"
#include "match/card_ref.h"
#include "table/base_gameplay_manager.h"
#include "table/card_stock.h"
#include "table_scene_fixture.h"
#include "ui/mesh.h"
#include "ui/widget.h"

namespace {

using table_testing::TableSceneTest;

// Seat 0 (local) holds these; the server lists the round's full hand in another order.
const std::array<std::vector<int32_t>, 4> kHands = {{
    {12, 3, 27, 0, 9, 31, 18, 22},
    {1, 2, 4, 5, 6, 7, 8, 10},
    {11, 13, 14, 15, 16, 17, 19, 20},
    {21, 23, 24, 25, 26, 28, 29, 30},
}};

// Adds a dealt table and a ready turn to the scene fixture. Its helpers take positions in the
// hand, not deck indexes. Positions behind a played card move down by one, so a test that follows
// one card across a play must keep its object pointer.
class HandTest : public TableSceneTest {
 protected:
  // The local table, dealt: five cards each in two passes, then the rest in the order of
  // `roundHands`. Every local card is bound to the gameplay manager.
  void DealRound(const std::array<std::vector<int32_t>, 4>& roundHands = kHands) {
    SeatPlayers(0);
    auto* gameplay = BaseGameplayManager::Instance();
    gameplay->LocalPlayer = players[0];
    // Connected before the deal because the event is raised as each card is created; cards dealt
    // earlier would miss it.
    South()->OnCardCreated.AddListener(gameplay, &BaseGameplayManager::OnSouthHandCardCreated,
                                       "OnSouthHandCardCreated");
    // The first five cards come from kHands whatever the caller passes, so roundHands has to
    // contain those same cards for each seat.
    DealAll(kHands, 0);
    bool done = false;
    SceneGeneralManager::Instance()->DistributeCards(players, roundHands, -1, -1, true, 0,
                                                     [&] { done = true; });
    Advance(1);
    // A fatal failure here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(done);
  }
  Hand* South() { return HandAt(PlayerPos::SOUTH); }
  engine::GameObject* CardAt(int32_t position) { return South()->GetCardObjectByIndex(position); }
  // The card is dereferenced unchecked, so the position must be one the hand still holds.
  PlayerCardController* InputAt(int32_t position) {
    return CardAt(position)->GetComponent<PlayerCardController>();
  }
  // Every local card allowed, after the turn's delayed enabling.
  void StartTurn(std::vector<int32_t> allowed = {0, 1, 2, 3, 4, 5, 6, 7}) {
    // Set before the enabling, which decides from this list whether a marked or last card is
    // played at once and which cards may be chosen.
    South()->turnAvailCards = std::move(allowed);
    South()->EnablePlayerToPlay();
    Advance(0.35);
  }
  // Expected x of a card in a fan of `count` cards, each 0.25 left of the one before. The fan is
  // not centred on the hand: with eight cards, position 0 lies 0.25 * 4.667 = 1.167 to the right
  // and position 7 lies 0.583 to the left. With seven cards, position 0 is exactly 1 to the right.
  float FanX(int32_t position, int32_t count) {
    return South()->transform().position().x + 0.25f * ((count - 1) / 1.5f - position);
  }
  engine::Color ColourOf(engine::GameObject* card) {
    return card->GetComponent<ui::MeshRenderer>()->material()->color;
  }
  // Counts by tag, so a card the player has put down counts even before the server confirms it.
  int TableCards() {
    return int(engine::GameObject::FindGameObjectsWithTag(Card::kTableCardTag).size());
  }
};

TEST_F(HandTest, DealsFiveThenEightInServerOrderSeatBySeat) {
  SeatPlayers(0);
  std::vector<std::pair<PlayerPos, double>> created;
  for (int pos = 0; pos < 4; ++pos) {
    Hand* hand = HandAt(PlayerPos(pos));
    // The seat is captured by value because the loop variable changes; the record is shared by
    // reference, so it holds the creation order across all hands.
    hand->OnCardCreated.AddListener(
        [&created, pos](engine::GameObject*) {
          created.push_back({PlayerPos(pos), engine::Time::timeAsDouble()});
        },
        "record");
  }
  const double start = engine::Time::timeAsDouble();
  auto* manager = SceneGeneralManager::Instance();
  double finished = -1;
  // Seat 2 leads; seat 2 is drawn NORTH on a phone whose player sits at 0.
  manager->DistributeCards(players, kHands, 0, 3, false, 2,
                           [&] { finished = engine::Time::timeAsDouble(); });
  Advance(1);
  // Three cards for each of four seats. Fatal because the loop below indexes up to entry 11.
  ASSERT_EQ(created.size(), 12u);
  const PlayerPos order[] = {PlayerPos::NORTH, PlayerPos::WEST, PlayerPos::SOUTH, PlayerPos::EAST};
  // Each wait ends on the first frame at or after its end.
  const double frame = 1.0 / 60;
  // Placed one wait before the start, so the same bounds also fit the first seat, which is dealt
  // without waiting.
  double previous = start - 0.22;
  for (int seat = 0; seat < 4; ++seat) {
    // A seat's three cards are recorded together, so its first entry is at 0, 3, 6 or 9.
    const auto& first = created[size_t(seat) * 3];
    EXPECT_EQ(first.first, order[seat]);
    EXPECT_GE(first.second - previous, 0.22 - 1e-9) << seat;
    EXPECT_LT(first.second - previous, 0.22 + frame) << seat;
    previous = first.second;
    // One card every 0.011 s: the next frame.
    EXPECT_NEAR(created[size_t(seat) * 3 + 2].second - first.second, 2 * frame, 1e-6);
  }
  // The callback comes one more full wait after the last seat's first card.
  EXPECT_GE(finished - previous, 0.22 - 1e-9);
  EXPECT_LT(finished - previous, 0.22 + frame);
  EXPECT_EQ(IndexesOf(*HandAt(PlayerPos::SOUTH)), (std::vector<int32_t>{12, 3, 27}));

  // The second pass starts at position 3 and deals two cards, which brings each hand to five. It
  // also shows that a null callback is accepted.
  manager->DistributeCards(players, kHands, 3, 2, false, 2, nullptr);
  Advance(1);
  for (int seat = 0; seat < 4; ++seat) {
    const auto& server = kHands[size_t(seat)];
    Hand* hand = HandAt(map.at(seat));
    EXPECT_EQ(IndexesOf(*hand), std::vector<int32_t>(server.begin(), server.begin() + 5)) << seat;
    EXPECT_EQ(ObjectIndexesOf(*hand), IndexesOf(*hand));
  }

  // The round's deal adds only the missing cards and ends in the server's order.
  auto round = kHands;
  // The same eight cards in ascending order. The seat already holds 12, 3, 27, 0 and 9, so 18, 22
  // and 31 are new and the rest must be moved.
  round[0] = {0, 3, 9, 12, 18, 22, 27, 31};
  // Cleared so that only this deal is counted: 8 - 5 = 3 new cards for each of four seats, 12 in
  // all.
  created.clear();
  manager->DistributeCards(players, round, -1, -1, true, 0, nullptr);
  Advance(1);
  EXPECT_EQ(created.size(), 12u);
  Hand* south = HandAt(PlayerPos::SOUTH);
  EXPECT_EQ(IndexesOf(*south), round[0]);
  // Definitions and card objects are two lists addressed by the same position, so both must end in
  // the same order.
  EXPECT_EQ(ObjectIndexesOf(*south), round[0]);

  const engine::Vector3 p = south->transform().position();
  // Each next card lies 0.25 further left and 0.075 further along z, so overlapping cards never
  // share a depth.
  for (int32_t i = 0; i < 8; ++i) {
    const auto& tr = south->GetCardObjectByIndex(i)->transform();
    EXPECT_NEAR(tr.position().x, p.x + 0.25f * (7 / 1.5f - i), 1e-4) << i;
    EXPECT_NEAR(tr.position().y, p.y - 0.09f, 1e-4);
    EXPECT_NEAR(tr.position().z, p.z + 0.075f * i, 1e-4);
    EXPECT_NEAR(tr.localScale().x, 2.05f, 1e-5);
  }
  EXPECT_NEAR(south->GetCardObjectByIndex(0)->transform().position().x, p.x + 1.1667f, 1e-3);
  EXPECT_NEAR(south->GetCardObjectByIndex(7)->transform().position().x, p.x - 0.5833f, 1e-3);
  // The other seats' cards are shown from behind, fanned by rotation.
  const auto& east = HandAt(PlayerPos::EAST)->GetCardObjectByIndex(0)->transform();
  EXPECT_NEAR(east.localScale().x, 0.65f, 1e-5);
  const engine::Vector3 eastTurn = east.rotation().eulerAngles();
  EXPECT_NEAR(eastTurn.y, 180, 1e-2);
  // The first of eight cards is turned by 9 * 4.667 = 42 degrees, from the same 7 / 1.5 term that
  // spreads the local fan.
  EXPECT_NEAR(eastTurn.z, 9 * (7 / 1.5f), 1e-2);
}

TEST_F(HandTest, BadServerCardsAreLoggedAndDealingGoesOn) {
  auto hands = kHands;
  // Three faults in one list: 40 is outside the deck, the second 3 is a duplicate, and five cards
  // are asked of a list of four. Each is logged and skipped, which leaves 12 and 3.
  hands[0] = {12, 40, 3, 3};
  SeatPlayers(0);
  SceneGeneralManager::Instance()->DistributeCards(players, hands, 0, 5, false, 0, nullptr);
  Advance(1);
  EXPECT_EQ(IndexesOf(*HandAt(PlayerPos::SOUTH)), (std::vector<int32_t>{12, 3}));
  EXPECT_EQ(HandAt(PlayerPos::SOUTH)->goCardS.size(), 2u);
  EXPECT_TRUE(LogContains("Card index 40 is not a card"));
  EXPECT_TRUE(LogContains("Card 4 of a hand of 4 could not be dealt"));
  EXPECT_TRUE(LogContains("already holds Heart-9"));

  // A start seat that is no seat deals from seat 0, and the callback still comes.
  bool done = false;
  // Asks for zero cards, so only the choice of the start seat and the callback are exercised.
  SceneGeneralManager::Instance()->DistributeCards(players, hands, 0, 0, false, 7,
                                                   [&] { done = true; });
  Advance(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(LogContains("asked to start at seat 7"));
}

TEST_F(HandTest, TapsRaiseThenPlayTheChosenCard) {
  DealRound();
  int raised = 0;
  BaseGameplayManager::Instance()->CardPlayerd.AddListener([&] { ++raised; }, "count");
  StartTurn({1, 4});
  EXPECT_EQ(Played("YourTurn"), 1);
  EXPECT_TRUE(InputAt(1)->canPlayCard);
  EXPECT_FALSE(InputAt(2)->canSelectCard);
  EXPECT_EQ(ColourOf(CardAt(2)), engine::Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_NEAR(CardAt(4)->transform().position().y, PlayerCardController::kPlayableY, 1e-4);
  EXPECT_NEAR(CardAt(2)->transform().position().y, PlayerCardController::kRestingY, 1e-4);

  TapCard(CardAt(2));  // not allowed: nothing happens
  TapCard(CardAt(4));
  Advance(0.2);
  // A first tap only raises the card and tags it; nothing is sent yet.
  EXPECT_NEAR(CardAt(4)->transform().position().y, PlayerCardController::kRaisedPlayableY, 1e-4);
  EXPECT_TRUE(CardAt(4)->CompareTag(PlayerCardController::kHighlightedTag));
  TapCard(CardAt(1));
  Advance(0.2);
  EXPECT_NEAR(CardAt(4)->transform().position().y, PlayerCardController::kPlayableY, 1e-4)
      << "raising another card lowers the first";
  EXPECT_TRUE(requests->plays.empty());

  // Kept as a pointer because after the confirmation position 1 belongs to the next card, 27.
  engine::GameObject* chosen = CardAt(1);
  TapCard(chosen);
  // Of the three taps on allowed cards only the last was the second on a raised card, so one play
  // is sent.
  EXPECT_EQ(requests->plays, (std::vector<int32_t>{1}));
  EXPECT_EQ(raised, 1);
  Advance(0.2);
  const engine::Vector3 spot = Seat(PlayerPos::SOUTH)->tPlayerTablePos->position();
  EXPECT_NEAR(chosen->transform().position().x, spot.x, 0.041);
  EXPECT_NEAR(chosen->transform().position().y, spot.y, 0.011);
  EXPECT_FLOAT_EQ(chosen->transform().position().z, 1.0f) << "first card of the trick";
  EXPECT_NEAR(chosen->transform().localScale().x, 1.19f, 1e-5);
  EXPECT_EQ(South()->goCardS.size(), 8u) << "kept until the server confirms";
  // Input goes off with the local play, so no second card can be sent while the server's answer is
  // awaited.
  for (int32_t i = 0; i < 8; ++i) EXPECT_FALSE(InputAt(i)->canSelectCard);

  // The server confirms it.
  South()->PutCardOnTable(1, true);
  // Position 1, card 3, is gone and the later cards have moved down by one.
  EXPECT_EQ(IndexesOf(*South()), (std::vector<int32_t>{12, 27, 0, 9, 31, 18, 22}));
  EXPECT_EQ(South()->cardOnTable.get(), chosen->GetComponent<Card>());
  EXPECT_EQ(South()->localPlayedCardIndex, -1);
  // The local play and its confirmation together make one sound, not two.
  EXPECT_EQ(Played("cardPlay1"), 1);
  Advance(0.2);
  EXPECT_NEAR(CardAt(0)->transform().position().x, FanX(0, 7), 1e-4);
  EXPECT_EQ(TableCards(), 1);
}

TEST_F(HandTest, DragsPlayAboveTheLineAndReturnBelowIt) {
  CardPlaySetting::UpdateCardPlaySetting(CardPlayController::Dragging);
  DealRound();
  StartTurn();
  // The drags below are measured against this line: from -1.3 up to -1.2 stays under -1.15, while
  // up to -0.4 ends well above it.
  ASSERT_NEAR(PlayerCardController::cardViewLimit, -1.15f, 1e-4);

  engine::GameObject* card = CardAt(0);
  const engine::Vector3 home = card->transform().position();
  const engine::Vector2 from = VisiblePointOf(card);
  // A drag is given in screen pixels, so its length is the difference of two projected world
  // points and does not depend on where the card was grabbed.
  auto screenOf = [](engine::Vector3 world) {
    const engine::Vector3 s = ui::Camera::main()->WorldToScreenPoint(world);
    return engine::Vector2{s.x, s.y};
  };
  // Held just above the fan, below the line: it grows, and on release only returns.
  ui::Drag(card, from, from + (screenOf({0, -1.2f}) - screenOf({0, -1.3f})), 20);
  // Stops inside the twenty-frame drag to look at the card while it is held; the ten frames after
  // the checks bring the release.
  Frames(15);
  EXPECT_GT(card->transform().localScale().x, 2.05f * 1.1f);
  EXPECT_TRUE(InputAt(0)->higlighted);
  Frames(10);
  Advance(0.2);
  EXPECT_TRUE(requests->plays.empty());
  EXPECT_NEAR(card->transform().position().x, home.x, 1e-4);
  EXPECT_NEAR(card->transform().position().y, home.y, 1e-4);
  EXPECT_NEAR(card->transform().localScale().x, 2.05f, 1e-4);
  EXPECT_FALSE(InputAt(0)->goingBack);

  // Dragged well above the line it shrinks and, released there, is played.
  ui::Drag(card, from, from + (screenOf({0, -0.4f}) - screenOf({0, -1.3f})), 20);
  // Again still held, now above the line: the height is checked first because the shrinking
  // depends on it.
  Frames(18);
  EXPECT_GT(card->transform().position().y, PlayerCardController::cardViewLimit);
  EXPECT_LT(card->transform().localScale().x, 2.05f);
  Frames(10);
  EXPECT_EQ(requests->plays, (std::vector<int32_t>{0}));
  Advance(0.2);
  EXPECT_TRUE(card->CompareTag(Card::kTableCardTag));
  EXPECT_NEAR(card->transform().position().y, Seat(PlayerPos::SOUTH)->tPlayerTablePos->position().y,
              0.011);
}

TEST_F(HandTest, ServerPlayingAnotherCardLeavesTheHandConsistent) {
  DealRound();
  StartTurn();
  engine::GameObject* tried = CardAt(3);
  engine::GameObject* confirmed = CardAt(5);
  // Read now, because the card leaves the hand below and its index must then be found nowhere in
  // it.
  const int32_t confirmedIndex = confirmed->GetComponent<Card>()->Def->Index;
  TapCard(tried);
  TapCard(tried);
  ASSERT_EQ(requests->plays, (std::vector<int32_t>{3}));
  Advance(0.2);
  // The tried card already counts as a table card, the state the server's different choice has to
  // undo.
  ASSERT_TRUE(tried->CompareTag(Card::kTableCardTag));

  // Time ran out on the server, which played position 5 for the player.
  South()->PutCardOnTable(5, true);
  Advance(0.2);
  EXPECT_EQ(South()->goCardS.size(), 7u);
  EXPECT_EQ(South()->IndexOfCardObject(confirmed), -1);
  // Removing position 5 shifts only the cards behind it, so the tried card keeps position 3.
  EXPECT_EQ(South()->IndexOfCardObject(tried), 3);
  for (int32_t index : IndexesOf(*South())) EXPECT_NE(index, confirmedIndex);
  EXPECT_EQ(ObjectIndexesOf(*South()), IndexesOf(*South()));
  EXPECT_EQ(South()->cardOnTable.get(), confirmed->GetComponent<Card>());
  EXPECT_EQ(South()->localPlayedCardIndex, -1);
  EXPECT_TRUE(tried->CompareTag(Hand::kUntagged));
  // Only the confirmed card may keep the table tag, or the trick would show two cards of one
  // player.
  EXPECT_EQ(TableCards(), 1);
  // The first depth of the trick: the withdrawn card must no longer be counted when the confirmed
  // one is placed.
  EXPECT_FLOAT_EQ(confirmed->transform().position().z, 1.0f);
  // In a fan of seven, position 3 lies 0.25 * (4 - 3) = 0.25 to the right of the hand.
  EXPECT_NEAR(tried->transform().position().x, FanX(3, 7), 1e-4) << "back in the fan";
  EXPECT_NEAR(tried->transform().position().y, South()->transform().position().y - 0.09f, 1e-4);
  EXPECT_FALSE(InputAt(3)->goingBack);

  // The trick goes to its winner: the confirmed card is destroyed, the tried one stays.
  bool given = false;
  GameHelper::GiveTrickToWinner(players, 2, false, [&] { given = true; });
  Advance(0.2);
  EXPECT_TRUE(given);
  EXPECT_FALSE(South()->cardOnTable);
  EXPECT_EQ(South()->GetCardObjectByIndex(3), tried);
  EXPECT_EQ(Played("cardShove1"), 1);

  // The next turn starts from a clean hand.
  StartTurn({3});
  // Two taps raise and play again, which works only if the withdrawn card kept no tap count or
  // tag. The second 3 in the requests is this new play.
  TapCard(tried);
  TapCard(tried);
  EXPECT_EQ(requests->plays, (std::vector<int32_t>{3, 3}));
}

TEST_F(HandTest, AConfirmedPlayNotChosenHereStillDisablesAndAnimates) {
  DealRound();
  StartTurn();
  engine::GameObject* card = CardAt(6);
  South()->PutCardOnTable(6, true);
  Advance(0.2);
  EXPECT_TRUE(card->CompareTag(Card::kTableCardTag));
  EXPECT_NEAR(card->transform().localScale().x, 1.19f, 1e-5);
  // Seven positions are left after the play. Input must go off although no local tap started it.
  for (int32_t i = 0; i < 7; ++i) EXPECT_FALSE(InputAt(i)->canSelectCard);
  EXPECT_TRUE(requests->plays.empty()) << "nothing is sent for the server's own play";

  // Another seat's play, and positions that are not in a hand.
  Hand* east = HandAt(PlayerPos::EAST);
  engine::GameObject* eastCard = east->GetCardObjectByIndex(2);
  east->PutCardOnTable(2, false);
  Advance(0.2);
  EXPECT_EQ(east->goCardS.size(), 7u);
  // The local card already lies at depth 1.0, and the next one is put 0.1 lower in z.
  EXPECT_FLOAT_EQ(eastCard->transform().position().z, 0.9f) << "second card of the trick";
  // 9 lies past the end and -1 before the start; both must leave the hand as it was.
  east->PutCardOnTable(9, false);
  east->PutCardOnTable(-1, false);
  EXPECT_EQ(east->goCardS.size(), 7u);
  EXPECT_TRUE(LogContains("The server played position 9 of a hand of 7 cards"));
}

TEST_F(HandTest, MarkedCardsAndLastCardsPlayWhenTheTurnComes) {
  DealRound();
  // Browsing before the turn: cards can be selected but not played, so taps can only raise or
  // mark.
  South()->EnablePlayerToSelect();
  Advance(0.3);
  ASSERT_TRUE(InputAt(2)->canSelectCard);
  ASSERT_FALSE(InputAt(2)->canPlayCard);
  TapCard(CardAt(2));
  Advance(0.2);
  EXPECT_NEAR(CardAt(2)->transform().position().y, PlayerCardController::kRaisedY, 1e-4);
  // While browsing, the second tap marks the card for later instead of sending it, and the mark
  // shows as a tag and a colour.
  TapCard(CardAt(2));
  EXPECT_TRUE(CardAt(2)->CompareTag(PlayerCardController::TAG_DOUBLE_HIGHLIGHTED));
  EXPECT_EQ(ColourOf(CardAt(2)), SceneGeneralManager::Instance()->Stock->DoubleHighlightColor);

  // A marked card that is not allowed waits for the normal enabling.
  StartTurn({4, 5});
  // Position 2 is marked but only 4 and 5 are allowed, so the turn opens normally, with its sound.
  EXPECT_TRUE(requests->plays.empty());
  EXPECT_EQ(Played("YourTurn"), 1);

  // Marked again while browsing, then allowed: played at once.
  South()->EnablePlayerToSelect();
  Advance(0.3);
  TapCard(CardAt(2));
  TapCard(CardAt(2));
  // A tap on the empty table clears every mark.
  const engine::Vector3 empty = ui::Camera::main()->WorldToScreenPoint({0.9f, 0.55f, 0});
  ui::TapAt({empty.x, empty.y});
  Frames(3);
  EXPECT_TRUE(CardAt(2)->CompareTag(Hand::kUntagged));
  // The tap count has to go back to 0 with the tag; otherwise the next single tap would already
  // count as the second.
  EXPECT_EQ(InputAt(2)->tabsCount, 0);
  TapCard(CardAt(2));
  TapCard(CardAt(2));
  South()->turnAvailCards = {2, 5};
  // Called directly and checked without advancing time, because an allowed marked card is played
  // within the call.
  South()->EnablePlayerToPlay();
  EXPECT_EQ(requests->plays, (std::vector<int32_t>{2}));
  // Still one from the earlier turn: a card played at once skips the turn sound.
  EXPECT_EQ(Played("YourTurn"), 1);

  // With one card left it is played without waiting for input.
  South()->PutCardOnTable(2, true);
  while (South()->goCardS.size() > 1) South()->PutCardOnTable(0, false);
  // The only position left in a hand of one.
  South()->turnAvailCards = {0};
  South()->EnablePlayerToPlay();
  EXPECT_EQ(requests->plays, (std::vector<int32_t>{2, 0}));
}

TEST_F(HandTest, ARefusedAttemptReturnsAndReleasesAreHandledOnce) {
  DealRound();
  StartTurn();
  // Two releases within 0.03 s count as one tap.
  InputAt(4)->OnReleaseReaction();
  InputAt(4)->OnReleaseReaction();
  // The second release came with no time passed, so it was dropped and the card is raised but not
  // played.
  EXPECT_EQ(InputAt(4)->tabsCount, 1);
  // 0.05 s is past the 0.03 s limit, so the next release counts as the second tap and plays the
  // card.
  Advance(0.05);
  InputAt(4)->OnReleaseReaction();
  ASSERT_EQ(requests->plays, (std::vector<int32_t>{4}));
  Advance(0.2);

  engine::GameObject* card = CardAt(4);
  // A refused play never left the hand, so the card goes back to position 4 in a fan of eight and
  // loses its table tag.
  South()->FailPutCardOnTable();
  EXPECT_FALSE(South()->cardOnTable);
  EXPECT_TRUE(card->CompareTag(Hand::kUntagged));
  Advance(0.2);
  EXPECT_NEAR(card->transform().position().x, FanX(4, 8), 1e-4);
  EXPECT_FALSE(InputAt(4)->canSelectCard);
  // With the 0.2 s above this makes 0.8 s, enough for the 0.5 s pause and the enabling's own short
  // delay.
  Advance(0.6);
  EXPECT_TRUE(InputAt(4)->canPlayCard) << "play is enabled again 0.5 s later";

  // Disabling calls off an enabling that is still waiting.
  South()->EnablePlayerToPlay();
  South()->DisablePlayerToPlay();
  Advance(0.3);
  EXPECT_FALSE(InputAt(0)->canSelectCard);
}

TEST_F(HandTest, LostCardObjectsAskForAResynchronisation) {
  DealRound();
  // The frame after this lets the destruction take effect before the hand looks at its cards.
  engine::Object::Destroy(CardAt(3));
  Frames(1);
  South()->EnablePlayerToPlay();
  EXPECT_EQ(requests->resyncs, (std::vector<bool>{false}));
  South()->DisablePlayerToPlay();
  // Enabling and disabling each notice the lost object, so each sends its own request.
  EXPECT_EQ(requests->resyncs.size(), 2u);
  EXPECT_TRUE(LogContains("lost its card objects"));
}

}  // namespace
