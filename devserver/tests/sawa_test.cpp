/*
 * Checks claims to win every remaining trick, first against the bare search and then inside a
 * round. The search tests build a SawaPosition by hand and ask SawaHolds about one team. The round
 * test starts from HokumRound, which drains the opening events, so what TakeEvents returns after
 * ClaimSawa comes from the claim alone.
 */
#include <gtest/gtest.h>

#include "rules/round.h"
#include "rules/sawa.h"
#include "rules_support.h"

namespace devserver::rules {
namespace {

using testing::HandsOf;
using testing::Set;
using testing::Trick;

struct SawaCase {
  const char* what;
  CardColor trump;
  // Cards already on the table are left out: when seat 1 has led AS, its hand here is one card
  // shorter than the others.
  std::array<const char*, 4> hands;
  int leader;
  const char* trick;  // already played, from the leader
  int team;
  bool holds;
};

TEST(Sawa, ClaimIsCheckedAgainstEveryDefence) {
  // In the first mid-trick case seat 2 trumps AS with 9H, seat 3 has to follow with 8S, and JH
  // then draws 7H. In the second, seat 3 holds JH and beats whichever trump seat 2 leads next.
  const SawaCase cases[] = {
      {"top trumps from the lead",
       CardColor::Heart,
       {"JH 9H AH", "7S 8S 9S", "7D 8D 9D", "7C 8C 9C"},
       0,
       "",
       0,
       true},
      {"the third spade gets trumped",
       CardColor::Heart,
       {"AS KS QS", "7H 8S 9S", "7D 8D 9D", "7C 8C 9C"},
       0,
       "",
       0,
       false},
      // Holds only if the partner keeps the ace of diamonds: the search must find that line.
      {"partner must keep the right card",
       CardColor::None,
       {"AS 7D", "KS KD", "AD 8C", "QS QD"},
       0,
       "",
       0,
       true},
      {"mid-trick: trump the ace, then draw the last trump",
       CardColor::Heart,
       {"9S 8D", "7S", "JH 9H", "8S 7H"},
       1,
       "AS",
       0,
       true},
      {"mid-trick: the master trump is against them",
       CardColor::Heart,
       {"9S 8D", "7S", "9H 7H", "JH 8S"},
       1,
       "AS",
       0,
       false},
      {"an opponent's claim on the same cards",
       CardColor::Heart,
       {"JH 9H AH", "7S 8S 9S", "7D 8D 9D", "7C 8C 9C"},
       0,
       "",
       1,
       false},
  };
  for (const SawaCase& c : cases) {
    SawaPosition pos;
    for (int s = 0; s < 4; ++s) pos.hands[s] = Set(c.hands[s]);
    pos.trick = Trick(c.leader, c.trick);
    pos.leader = c.leader;
    pos.ctx.trump = c.trump;
    EXPECT_EQ(SawaHolds(pos, c.team), c.holds) << c.what;
  }
}

TEST(Sawa, FullHandClaimFromTheLeadIsSearchedQuickly) {
  // Eight tricks, every defence tried: the claimant holds six trumps and two side aces.
  SawaPosition pos;
  // Two trump leads draw 7H and 8H from seat 3, after which nothing can beat the side aces.
  pos.hands = {Set("JH 9H AH 10H KH QH AS AD"), Set("7S 8S 9S 10S 7D 8D 9D 10D"),
               Set("KS QS JS KD QD JD 7C 8C"), Set("9C 10C JC QC KC AC 7H 8H")};
  pos.ctx.trump = CardColor::Heart;
  EXPECT_TRUE(SawaHolds(pos, 0));
  // Seats 0 and 1 swap 7D and AD, which keeps all 32 cards distinct. Seat 1 can hold AD back until
  // 7D is led, so one trick is lost.
  pos.hands[0] = Set("JH 9H AH 10H KH QH AS 7D");
  pos.hands[1] = Set("7S 8S 9S 10S AD 8D 9D 10D");
  EXPECT_FALSE(SawaHolds(pos, 0));
}

Round HokumRound(const Hands& hands) {
  RoundSetup setup;
  // With dealer 3, seat 0 acts first, so only the taker's seat can claim at the start.
  setup.dealer = 3;
  Contract c;
  c.bid = BiddingType::Hukum;
  c.taker = 0;
  c.card_taker = 0;
  c.trump = CardColor::Heart;
  Round r = Round::ForPlay(setup, hands, c);
  r.TakeEvents();
  return r;
}

TEST(Sawa, TrueClaimTakesTheRestFalseClaimLosesTheRound) {
  {
    Round r = HokumRound(HandsOf("JH 9H AH 10H KH QH 8H 7H", "AS 10S KS QS JS 9S 8S 7S",
                                 "AD 10D KD QD JD 9D 8D 7D", "AC 10C KC QC JC 9C 8C 7C"));
    EXPECT_FALSE(r.SawaAvailable(1));
    EXPECT_EQ(r.ClaimSawa(1), ActionError::NotYourTurn);
    ASSERT_TRUE(r.SawaAvailable(0));
    ASSERT_EQ(r.ClaimSawa(0), ActionError::None);
    const auto events = r.TakeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(std::get<SawaEvent>(events[0]).holds);
    EXPECT_TRUE(std::get<TrickEndedEvent>(events[1]).sawa);
    const RoundScore& s = r.Score().value();
    // Kaboot, and the Baloot among the claimed cards.
    EXPECT_EQ(s.kaboot_team, 0);
    EXPECT_EQ(s.rounded_sums, (std::array<int, 2>{25 + 2, 0}));
    // 152 card points plus 10 for the ground: the claim counts the whole deck though no card was
    // played.
    EXPECT_EQ(s.points[0] + s.grounds[0], 162);
    EXPECT_TRUE(r.Hand(2).empty());
    EXPECT_EQ(r.CardStacks()[0].size(), 32u);
    EXPECT_TRUE(r.WaitingSeats().empty());
  }
  {
    Round r = HokumRound(HandsOf("JH 9H AH KH QH 7S 8S 9S", "10H 7H 8H AS 10S KS QS JS",
                                 "AD 10D KD QD JD 9D 8D 7D", "AC 10C KC QC JC 9C 8C 7C"));
    ASSERT_EQ(r.ClaimSawa(0), ActionError::None);
    EXPECT_FALSE(std::get<SawaEvent>(r.TakeEvents().front()).holds);
    const RoundScore& s = r.Score().value();
    EXPECT_EQ(s.end, RoundEnd::FalseSawa);
    // The other side gets the full 16, and seat 0 gets no 2 for holding KH and QH.
    EXPECT_EQ(s.rounded_sums, (std::array<int, 2>{0, 16}));
    EXPECT_FALSE(s.contract_won);
    EXPECT_EQ(r.Phase(), RoundPhase::Finished);
  }
}

}  // namespace
}  // namespace devserver::rules
