/*
 * Checks which cards a seat may play, which offence an illegal card commits and who takes a trick,
 * using tables of hands written as short card names. LegalCards and FindOffence are first pinned
 * apart on chosen cases, then a seeded random run requires them to agree card by card. Both need
 * the hand, the cards already down, the acting seat and a PlayContext holding trump and the
 * closed-game settings. Expected cards are compared as text, so their order counts as well as
 * their content.
 */
#include <gtest/gtest.h>

#include "rules/play.h"
#include "rules/rng.h"
#include "rules_support.h"

namespace devserver::rules {
namespace {

using testing::C;
using testing::Names;
using testing::Set;
using testing::Trick;

// A sun game has no trump, which the rules receive as colour None; the alias lets the rows read by
// kind of game.
constexpr CardColor kSun = CardColor::None;

struct LegalCase {
  const char* what;
  CardColor trump;
  bool closed;
  const char* hand;
  int leader;
  const char* trick;  // cards already down, from the leader
  const char* legal;  // in card-index order
  // Only two rows switch this on. With 10C 7C down, seat 2's partner is winning and 8C becomes
  // legal beside 9C; with 7C 10C down an opponent is winning, so 9C stays the only choice.
  bool any_trump_under_partner = false;
};

TEST(LegalCards, FollowTrumpAndOvertrump) {
  // The rows rank trumps jack over nine over ten. With AH 9C down, KS 8C JC may play only JC,
  // while KS 7C 8C, which cannot beat the nine, may play either trump.
  const LegalCase cases[] = {
      {"sun: follow the led suit", kSun, false, "AH 7H KS 9D", 0, "10H", "AH 7H"},
      {"sun: void, anything goes", kSun, false, "KS 9D", 0, "10H", "KS 9D"},
      {"hokum: follow a plain lead though holding trumps", CardColor::Club, false, "AH 7H JC", 0,
       "10H", "AH 7H"},
      {"hokum: void, must trump", CardColor::Club, false, "KS 9D 7C 8C", 0, "10H", "7C 8C"},
      {"hokum: partner winning, free to discard or trump", CardColor::Club, false, "KS 7C", 0,
       "AH 7H", "KS 7C"},
      {"hokum: opponent trumped partner's card, must overtrump", CardColor::Club, false, "KS 8C JC",
       0, "AH 9C", "JC"},
      {"hokum: must beat the trump down when able", CardColor::Club, false, "KS 7C 9C", 0, "AH 10C",
       "9C"},
      {"hokum: cannot beat the trump down, still must trump", CardColor::Club, false, "KS 7C 8C", 0,
       "AH 9C", "7C 8C"},
      {"hokum: trump led, must beat when able", CardColor::Club, false, "AH 7C JC", 0, "10C", "JC"},
      {"hokum: trump led, cannot beat, any trump", CardColor::Club, false, "AH 7C 9C", 0, "JC",
       "7C 9C"},
      {"hokum: partner trumped, void: any card, a lower trump included", CardColor::Club, false,
       "KS 7C JC", 0, "AH 9C 7H", "KS 7C JC"},
      {"hokum: partner winning a plain lead, void: any card", CardColor::Club, false, "KS 7C 9C", 0,
       "AH 7H", "KS 7C 9C"},
      {"hokum: opponent winning, void: trumps only", CardColor::Club, false, "KS 7C 9C", 0, "7H AH",
       "7C 9C"},
      {"hokum: trump led, partner winning: still beat when able", CardColor::Club, false,
       "AH 8C 9C", 0, "10C 7C", "9C"},
      {"hokum: trump led, partner winning, switch: any trump", CardColor::Club, false, "AH 8C 9C",
       0, "10C 7C", "8C 9C", true},
      {"hokum: trump led, opponent winning, switch: still beat", CardColor::Club, false, "AH 8C 9C",
       0, "7C 10C", "9C", true},
      {"closed: no trump lead while holding another suit", CardColor::Club, true, "AH 9C JC", 0, "",
       "AH"},
      {"closed: a hand of trumps may lead them", CardColor::Club, true, "9C JC", 0, "", "9C JC"},
      {"opened: trump may be led", CardColor::Club, false, "AH JC", 0, "", "AH JC"},
      {"closed: following is unchanged", CardColor::Club, true, "AH JC", 0, "7C", "JC"},
  };
  for (const LegalCase& c : cases) {
    const auto trick = Trick(c.leader, c.trick);
    // The hand belongs to the seat after the last card down. With leader 0 and AH 9C 7H that is
    // seat 3, whose partner, seat 1, is winning with 9C.
    const int seat = (c.leader + static_cast<int>(trick.size())) % 4;
    // With -1 no taking team is named, and the closed rows still bind the leading seat.
    const PlayContext ctx{c.trump, c.closed, -1, c.any_trump_under_partner};
    EXPECT_EQ(Names(LegalCards(Set(c.hand), trick, seat, ctx)), c.legal) << c.what;
  }
}

TEST(LegalCards, ClosedMayBindOnlyTheTakingTeam) {
  const PlayContext ctx{CardColor::Club, true, 1};
  // Teams are seat modulo 2. With team 1 as the taker, seat 0 may lead the trump jack, but seat 1
  // holding the same two cards must lead AH.
  EXPECT_EQ(Names(LegalCards(Set("AH JC"), {}, 0, ctx)), "AH JC");
  EXPECT_EQ(Names(LegalCards(Set("AH JC"), {}, 1, ctx)), "AH");
}

TEST(LegalCards, OffenceNamesTheRuleAndTheProof) {
  struct Case {
    const char* what;
    CardColor trump;
    bool closed;
    const char* hand;
    const char* trick;
    const char* card;
    CheatingType type;
    // The cards in hand that show another play was due: 7C on 10C is proved wrong by the 9C still
    // held.
    const char* proof;
  };
  const Case cases[] = {
      {"revoke", kSun, false, "AH KS", "10H", "KS", CheatingType::QAYD_QATE3, "AH"},
      {"no trump when bound", CardColor::Club, false, "KS 7C", "10H", "KS",
       CheatingType::MA_DAQQ_B_HUKUM, "7C"},
      {"under-trump when able to beat", CardColor::Club, false, "KS 7C 9C", "AH 10C", "7C",
       CheatingType::MA_KABAR_B_HUKUM, "9C"},
      {"trump led in a closed game", CardColor::Club, true, "AH JC", "", "JC",
       CheatingType::RABBA3_FE_DOUBLE, "AH"},
  };
  for (const Case& c : cases) {
    const auto trick = Trick(0, c.trick);
    // Seat 0 leads in these rows, so the number of cards down is the acting seat without wrapping.
    const int seat = static_cast<int>(trick.size());
    const auto offence = FindOffence(Set(c.hand), trick, seat, C(c.card), {c.trump, c.closed, -1});
    // A fatal check, because the lines below read through the optional.
    ASSERT_TRUE(offence.has_value()) << c.what;
    EXPECT_EQ(offence->type, c.type) << c.what;
    EXPECT_EQ(Names(offence->proof), c.proof) << c.what;
  }
  EXPECT_FALSE(FindOffence(Set("AH KS"), Trick(0, "10H"), 1, C("AH"), {}).has_value());
  // Under a partner's winning trump a lower trump is no offence.
  EXPECT_FALSE(
      FindOffence(Set("KS 7C JC"), Trick(0, "AH 9C 7H"), 3, C("7C"), {CardColor::Club, false, -1})
          .has_value());
}

TEST(LegalCards, AreExactlyTheCardsWithoutAnOffence) {
  // The fixed seed repeats the same 2000 positions on each run, so a failure can be reproduced.
  Rng rng(99);
  for (int i = 0; i < 2000; ++i) {
    const auto deck = rng.ShuffledDeck();
    const int leader = static_cast<int>(rng.Below(4));
    const int down = static_cast<int>(rng.Below(4));
    std::vector<TrickCard> trick;
    for (int k = 0; k < down; ++k) trick.push_back({(leader + k) % 4, deck[k]});
    const int seat = (leader + down) % 4;
    // At most three cards are down, from deck positions 0 to 2, and the hand starts at position 4,
    // so no card is in both. Its size is 1 plus 0 to 7, so it is never empty.
    const CardSet hand =
        CardSet::From(std::vector<Card>(deck.begin() + 4, deck.begin() + 4 + 1 + rng.Below(8)));
    // Values in a braced list are evaluated left to right, which keeps the order of the draws
    // fixed for the seed. The third draw, 0 to 2 less 1, gives -1, 0 or 1 for the taking team.
    const PlayContext ctx{static_cast<CardColor>(rng.Below(5)), rng.Below(2) == 1,
                          static_cast<int>(rng.Below(3)) - 1, rng.Below(2) == 1};
    CardSet expected;
    for (Card c : hand) {
      if (!FindOffence(hand, trick, seat, c, ctx)) expected.Add(c);
    }
    ASSERT_EQ(LegalCards(hand, trick, seat, ctx), expected) << Names(hand);
    // A hand with cards must leave at least one legal play, or the seat to act would be stuck.
    ASSERT_FALSE(expected.Empty());
  }
}

TEST(TrickWinner, HighestTrumpElseHighestOfTheLedSuit) {
  struct Case {
    CardColor trump;
    int leader;
    const char* trick;
    // A seat, not a position in the trick: with leader 3, the AD in KD 10D JD AD lies fourth and
    // belongs to seat 2.
    int winner;
  };
  const Case cases[] = {
      {kSun, 0, "10H AH KS 7H", 1},
      {kSun, 0, "7H AS KS QS", 0},
      {kSun, 3, "KD 10D JD AD", 2},
      {CardColor::Club, 0, "AH 7C 10H JC", 3},
      {CardColor::Club, 0, "9C JC AC 10C", 1},
      {CardColor::Club, 2, "KH QH 8C AH", 0},
      {CardColor::Club, 1, "AH 9H 8D KH", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TrickWinner(Trick(c.leader, c.trick), c.trump), c.winner) << c.trick;
  }
}

}  // namespace
}  // namespace devserver::rules
