#include <gtest/gtest.h>

#include "rules/round.h"
#include "rules_support.h"

namespace devserver::rules {
namespace {

using testing::C;
using testing::HandsOf;

// Hokum in hearts taken by seat 0, who leads. Seat 0 holds a Fifty (J Q K A of hearts), a
// Sira (7 8 9 of spades) and the Baloot (K and Q of trump); seats 2 and 3 each hold a whole
// suit, one Hundred, level, so seat 2 (nearer the leader) has the best project.
const Hands kHands = HandsOf("JH 9H AH KH QH 7S 8S 9S", "10H 7H 8H AS 10S KS QS JS",
                             "AD 10D KD QD JD 9D 8D 7D", "AC 10C KC QC JC 9C 8C 7C");

Contract HokumHearts() {
  Contract c;
  c.bid = BiddingType::Hukum;
  c.taker = 0;
  c.card_taker = 0;
  c.trump = CardColor::Heart;
  return c;
}

Round Start(bool free_play = false) {
  RoundSetup setup;
  setup.dealer = 3;
  setup.free_play = free_play;
  Round r = Round::ForPlay(setup, kHands, HokumHearts());
  r.TakeEvents();
  return r;
}

ActionError PlayCard(Round& r, int seat, const char* card, std::vector<int> projects = {}) {
  const int pos = r.PositionOf(seat, C(card));
  EXPECT_GE(pos, 0) << card;
  return r.Play(seat, pos, projects);
}

std::vector<CardPlayedEvent> CardsPlayed(Round& r) {
  std::vector<CardPlayedEvent> out;
  for (const Event& e : r.TakeEvents()) {
    if (const auto* cp = std::get_if<CardPlayedEvent>(&e)) out.push_back(*cp);
  }
  return out;
}

TEST(TrickPlay, IllegalCardsAreRefusedUnlessThePlayIsFree) {
  Round r = Start();
  ASSERT_EQ(PlayCard(r, 0, "JH"), ActionError::None);
  EXPECT_EQ(PlayCard(r, 2, "7D"), ActionError::NotYourTurn);
  EXPECT_EQ(PlayCard(r, 1, "AS"), ActionError::IllegalCard);
  EXPECT_EQ(r.Play(1, 8), ActionError::BadPosition);
  EXPECT_EQ(r.Play(1, -1), ActionError::BadPosition);
  std::vector<int> hearts;
  for (const char* c : {"10H", "7H", "8H"}) hearts.push_back(r.PositionOf(1, C(c)));
  std::sort(hearts.begin(), hearts.end());
  EXPECT_EQ(r.PlayablePositions(1), hearts);
  EXPECT_TRUE(r.PlayablePositions(2).empty());

  Round free = Start(true);
  ASSERT_EQ(PlayCard(free, 0, "JH"), ActionError::None);
  EXPECT_EQ(free.PlayablePositions(1), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(free.LegalPositions(1), hearts);
  EXPECT_EQ(PlayCard(free, 1, "AS"), ActionError::None);
}

TEST(TrickPlay, ProjectsAreDeclaredWithTheFirstCardAndShownByTheScoringTeam) {
  Round r = Start();
  const auto offered = r.AvailableProjects(0);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_EQ(offered[0].type, ProjectType::Fifty);
  EXPECT_EQ(offered[1].type, ProjectType::Sira);

  // First trick: declarations go with the cards; kinds the hand lacks are dropped.
  ASSERT_EQ(PlayCard(r, 0, "JH", {1, 0, 2}), ActionError::None);
  EXPECT_TRUE(r.AvailableProjects(0).empty());
  ASSERT_EQ(PlayCard(r, 1, "10H"), ActionError::None);
  ASSERT_EQ(PlayCard(r, 2, "7D", {2, 0}), ActionError::None);
  ASSERT_EQ(PlayCard(r, 3, "7C", {2, 0}), ActionError::None);
  auto first = CardsPlayed(r);
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first[0].projects.size(), 2u);
  EXPECT_TRUE(first[1].projects.empty());
  EXPECT_EQ(first[2].projects.size(), 1u);
  EXPECT_EQ(first[3].projects.size(), 1u);
  EXPECT_TRUE(first[3].ends_trick);

  // Second trick: only the team of the best project (seat 2's, nearer the leader than
  // seat 3's level Hundred) shows its projects. QH is the first Baloot card.
  ASSERT_EQ(PlayCard(r, 0, "QH"), ActionError::None);
  ASSERT_EQ(PlayCard(r, 1, "8H"), ActionError::None);
  ASSERT_EQ(PlayCard(r, 2, "8D"), ActionError::None);
  ASSERT_EQ(PlayCard(r, 3, "8C"), ActionError::None);
  auto second = CardsPlayed(r);
  ASSERT_EQ(second.size(), 4u);
  EXPECT_EQ(second[0].trick_index, 1);
  EXPECT_EQ(second[0].projects.size(), 2u);
  EXPECT_TRUE(second[1].projects.empty());
  EXPECT_EQ(second[2].projects.size(), 1u);
  EXPECT_TRUE(second[3].projects.empty());
  EXPECT_FALSE(second[0].has_baloot);

  // Baloot is called with the second of its cards.
  ASSERT_EQ(PlayCard(r, 0, "KH"), ActionError::None);
  auto third = CardsPlayed(r);
  ASSERT_EQ(third.size(), 1u);
  EXPECT_TRUE(third[0].has_baloot);
}

TEST(TrickPlay, TricksGoToTheWinnerWhoLeadsNext) {
  Round r = Start();
  for (const char* c : {"JH", "7H"})
    ASSERT_EQ(PlayCard(r, r.TurnSeat().value(), c), ActionError::None);
  ASSERT_EQ(PlayCard(r, 2, "AD"), ActionError::None);
  ASSERT_EQ(PlayCard(r, 3, "AC"), ActionError::None);
  EXPECT_EQ(r.CompletedTricks(), 1);
  EXPECT_EQ(r.TurnSeat(), 0);
  EXPECT_EQ(r.StackPoints(), (std::array<int, 2>{20 + 0 + 11 + 11, 0}));
  // Seat 0 leads a spade; seat 1 takes it with the ace and leads next.
  for (auto [seat, c] : {std::pair{0, "7S"}, {1, "AS"}, {2, "7D"}, {3, "7C"}}) {
    ASSERT_EQ(PlayCard(r, seat, c), ActionError::None);
  }
  EXPECT_EQ(r.TurnSeat(), 1);
  EXPECT_EQ(r.Tricks()[1].winner, 1);
  EXPECT_EQ(r.Tricks()[1].base_color, CardColor::Spade);
}

}  // namespace
}  // namespace devserver::rules
