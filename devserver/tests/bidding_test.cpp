/*
 * Drives a Round through bidding and doubling from a fixed deal and checks what it offers,
 * accepts, refuses and settles on as a contract. Deal builds the Round from the constants and the
 * cards RestFor adds; a test then reads Prompt, sends Bid, and looks at the phase, the contract or
 * the queued events. The Round keeps its state between bids, so a bid must come from a seat being
 * asked. TakeEvents empties the queue, so tests about later events drain the earlier ones first.
 */
#include <gtest/gtest.h>

#include "rules/round.h"
#include "rules_support.h"

namespace devserver::rules {
namespace {

using testing::C;
using testing::Cards;
using testing::DeckFor;
using testing::HandsOf;
using testing::Set;

using B = BiddingType;

// Dealer 3, so seat 0 bids first. The bidding card is JD.
const Hands kFive =
    HandsOf("JH 9H AH 7S 8S", "10H KH QH 9S 10S", "8H 7H AS KS QS", "JS AD 10D KD QD");
// Its suit matters to the auction: a first-round Hukum makes Diamond trump, and in the second
// round Diamond is the suit that may not be named.
const Card kBidCard = C("JD");

// The rest of the deck, for a deal whose bidding card goes to `taker`.
Hands RestFor(int taker) {
  // These 11 cards, the 20 in kFive and the bidding card make up the deck of 32. The taker draws 2
  // and the other three seats 3 each, 2 + 9 = 11, because the bidding card brings the taker to 8
  // as well.
  const std::vector<Card> pool = Cards("7D 8D 9D AC 7C 8C 9C 10C JC QC KC");
  Hands rest;
  size_t n = 0;
  for (int seat = 0; seat < 4; ++seat) {
    for (int i = 0; i < (seat == taker ? 2 : 3); ++i) rest[seat].push_back(pool[n++]);
  }
  return rest;
}

// card_taker has to be the seat that receives the bidding card under the bids the test will make.
// For Ashkel that is not the bidder: seat 2 bids and the deal is built for seat 0.
Round Deal(int card_taker, std::array<int, 2> match_scores = {}) {
  RoundSetup setup;
  setup.dealer = 3;
  setup.match_scores = match_scores;
  return Round(setup, DeckFor(3, kFive, kBidCard, RestFor(card_taker)));
}

void Bids(Round& r, std::initializer_list<std::pair<int, B>> bids) {
  // ASSERT_EQ returns from this helper only, so after a refused bid the remaining ones are dropped
  // while the calling test goes on.
  for (auto [seat, bid] : bids) ASSERT_EQ(r.Bid(seat, bid), ActionError::None) << NameOf(bid);
}

TEST(Bidding, DealsFiveThenCompletesTheHandsAfterTheBidding) {
  Round r = Deal(0);
  const auto events = r.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  const auto& dealt = std::get<DealtEvent>(events[0]);
  EXPECT_EQ(dealt.bidding_card, kBidCard);
  EXPECT_EQ(dealt.first_bidder, 0);
  for (int s = 0; s < 4; ++s) EXPECT_EQ(CardSet::From(dealt.hands[s]), CardSet::From(kFive[s]));

  // Four bids close the first round; the last two are the opponents of taker 0 declining to
  // double, without which the round would stay in Doubling.
  Bids(r, {{0, B::Hukum}, {1, B::Pass}, {2, B::Pass}, {3, B::Pass}, {1, B::Pass}, {3, B::Pass}});
  ASSERT_EQ(r.Phase(), RoundPhase::Playing);
  const Contract& c = r.GetContract();
  EXPECT_EQ(c.bid, B::Hukum);
  EXPECT_EQ(c.taker, 0);
  EXPECT_EQ(c.card_taker, 0);
  EXPECT_EQ(c.trump, CardColor::Diamond);
  EXPECT_EQ(c.factor, 1);
  const Hands rest = RestFor(0);
  for (int s = 0; s < 4; ++s) {
    CardSet expected = CardSet::From(kFive[s]) | CardSet::From(rest[s]);
    if (s == 0) expected.Add(kBidCard);
    EXPECT_EQ(CardSet::From(r.Hand(s)), expected) << s;
    EXPECT_EQ(r.Hand(s).size(), 8u);
  }
  EXPECT_EQ(r.TurnSeat(), 0);
  // Hands are kept by suit, strongest first (Diamond is trump: J, 9, A...).
  EXPECT_EQ(CardNames(r.Hand(3)), "JS AD 10D KD QD KC QC JC");
}

TEST(Bidding, FirstRoundOffersAndSunOverHokum) {
  Round r = Deal(2);
  struct Step {
    int seat;
    std::vector<B> offered;
    B bid;
  };
  const Step steps[] = {
      {0, {B::Hukum, B::Sun, B::Pass}, B::Pass},
      {1, {B::Hukum, B::Sun, B::Pass}, B::Hukum},
      // After a Hokum bid the seats still to speak may only go over it with Sun.
      {2, {B::Sun, B::Pass, B::Ashkel}, B::Sun},
  };
  for (const Step& s : steps) {
    const auto prompt = r.Prompt();
    ASSERT_TRUE(prompt.has_value());
    EXPECT_EQ(prompt->stage, 1);
    EXPECT_EQ(prompt->seats, std::vector<int>{s.seat});
    EXPECT_EQ(prompt->options, s.offered) << "seat " << s.seat;
    ASSERT_EQ(r.Bid(s.seat, s.bid), ActionError::None);
  }
  // Sun ends the bidding at once; a Sun cannot be doubled at 0 to 0.
  EXPECT_EQ(r.Phase(), RoundPhase::Playing);
  EXPECT_EQ(r.GetContract().bid, B::Sun);
  EXPECT_EQ(r.GetContract().taker, 2);
  EXPECT_EQ(r.GetContract().trump, CardColor::None);
}

// Ashkel closes the auction like a Sun, but taker and card_taker part: seat 2 keeps the contract
// and its partner, (2 + 2) % 4 = 0, picks up JD. Seats 0 and 1 are not offered it in the test
// above.
TEST(Bidding, AshkelGivesTheBiddingCardToThePartner) {
  Round r = Deal(0);
  Bids(r, {{0, B::Pass}, {1, B::Pass}});
  EXPECT_EQ(r.Prompt()->options, (std::vector<B>{B::Hukum, B::Sun, B::Pass, B::Ashkel}));
  ASSERT_EQ(r.Bid(2, B::Ashkel), ActionError::None);
  ASSERT_EQ(r.Phase(), RoundPhase::Playing);
  EXPECT_EQ(r.GetContract().bid, B::Ashkel);
  EXPECT_EQ(r.GetContract().taker, 2);
  EXPECT_EQ(r.GetContract().card_taker, 0);
  EXPECT_TRUE(CardSet::From(r.Hand(0)).Contains(kBidCard));
}

TEST(Bidding, SecondRoundNamesAnotherSuitInTwoSteps) {
  Round r = Deal(1);
  Bids(r, {{0, B::Pass}, {1, B::Pass}, {2, B::Pass}, {3, B::Pass}});
  auto prompt = r.Prompt();
  ASSERT_TRUE(prompt.has_value());
  EXPECT_EQ(prompt->stage, 2);
  // Confirm Hukum, then one of the colours other than the bidding card's (Diamond).
  EXPECT_EQ(prompt->options,
            (std::vector<B>{B::ConfirmHukum, B::Sun, B::Wala, B::Heart, B::Spade, B::Club}));
  // The prompt offers Wala in this round, yet Pass is accepted and recorded as Wala. ConfirmHukum
  // is likewise recorded as Hukum, with the colour sent along.
  ASSERT_EQ(r.Bid(0, B::Pass), ActionError::None);
  EXPECT_EQ(r.Bids().back().bid, B::Wala);

  EXPECT_EQ(r.Bid(1, B::ConfirmHukum, CardColor::Diamond), ActionError::BadColour);
  EXPECT_EQ(r.Bid(1, B::ConfirmHukum), ActionError::BadColour);
  ASSERT_EQ(r.Bid(1, B::ConfirmHukum, CardColor::Club), ActionError::None);
  const BidEvent& hokum = r.Bids().back();
  EXPECT_EQ(hokum.bid, B::Hukum);
  EXPECT_EQ(hokum.colour, CardColor::Club);
  EXPECT_EQ(hokum.encoded_stage, 2);

  EXPECT_EQ(r.Prompt()->options, (std::vector<B>{B::Sun, B::Wala}));
  // Seat 0 passed before the Hukum and is not asked again, so the auction closes after seat 3.
  // Doubling then asks the opponents of taker 1, starting from the seat after it: 2, then 0.
  Bids(r, {{2, B::Wala}, {3, B::Waraq}});
  ASSERT_EQ(r.Phase(), RoundPhase::Doubling);
  EXPECT_EQ(r.GetContract().trump, CardColor::Club);
  EXPECT_EQ(r.GetContract().taker, 1);
  EXPECT_EQ(r.Prompt()->seats, (std::vector<int>{2, 0}));
}

TEST(Bidding, AllPassTwiceRedeals) {
  Round r = Deal(0);
  r.TakeEvents();
  for (int i = 0; i < 8; ++i) ASSERT_EQ(r.Bid(i % 4, B::Pass), ActionError::None);
  EXPECT_EQ(r.Phase(), RoundPhase::Finished);
  EXPECT_TRUE(r.Redealt());
  // A redeal finishes the round without a score, so Finished alone does not mean that Score holds
  // a value.
  EXPECT_FALSE(r.Score().has_value());
  const auto events = r.TakeEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_TRUE(std::holds_alternative<RedealEvent>(events.back()));
}

TEST(Bidding, RefusedBidsChangeNothing) {
  Round r = Deal(0);
  r.TakeEvents();
  EXPECT_EQ(r.Bid(1, B::Pass), ActionError::NotYourTurn);
  EXPECT_EQ(r.Bid(0, B::Ashkel), ActionError::NotOffered);
  EXPECT_EQ(r.Bid(0, B::Double), ActionError::NotOffered);
  EXPECT_EQ(r.Bid(0, B::Hukum, CardColor::Club), ActionError::BadColour);
  EXPECT_EQ(r.Bid(7, B::Pass), ActionError::BadSeat);
  EXPECT_EQ(r.Play(0, 0), ActionError::WrongPhase);
  EXPECT_TRUE(r.TakeEvents().empty());
  EXPECT_TRUE(r.Bids().empty());
  EXPECT_EQ(r.Prompt()->seats, std::vector<int>{0});
}

// Opponents 1 and 3 are asked together, and a pass takes just that seat out. Once 3 doubles, the
// exchange runs between 3 and taker 0. The encoded stage ends in the factor the raise would give,
// 402 for Double up to 405 for Kahwa; the Opened or Closed question also carries 403 and is told
// from Three by its flag.
TEST(Doubling, HokumChainWithTheOpenedClosedQuestion) {
  Round r = Deal(0);
  Bids(r, {{0, B::Hukum}, {1, B::Pass}, {2, B::Pass}, {3, B::Pass}});
  struct Step {
    std::vector<int> seats;
    std::vector<B> options;
    int encoded;
    bool question;
    int seat;
    B answer;
  };
  const Step steps[] = {
      {{1, 3}, {B::Pass, B::Double}, 402, false, 1, B::Pass},
      {{3}, {B::Pass, B::Double}, 402, false, 3, B::Double},
      {{3}, {B::Opened, B::Closed}, 403, true, 3, B::Closed},
      {{0}, {B::Pass, B::Three}, 403, false, 0, B::Three},
      {{3}, {B::Pass, B::Four}, 404, false, 3, B::Four},
      {{0}, {B::Pass, B::Kahwa}, 405, false, 0, B::Kahwa},
  };
  for (const Step& s : steps) {
    const auto prompt = r.Prompt();
    ASSERT_TRUE(prompt.has_value());
    EXPECT_EQ(prompt->stage, 4);
    EXPECT_EQ(prompt->seats, s.seats);
    EXPECT_EQ(r.WaitingSeats(), s.seats);
    EXPECT_EQ(prompt->options, s.options);
    EXPECT_EQ(prompt->encoded_stage, s.encoded);
    EXPECT_EQ(prompt->opened_closed_question, s.question);
    EXPECT_EQ(r.Bid(2, B::Pass), ActionError::NotYourTurn);
    ASSERT_EQ(r.Bid(s.seat, s.answer), ActionError::None) << NameOf(s.answer);
    EXPECT_EQ(r.Bids().back().encoded_stage, s.encoded);
  }
  ASSERT_EQ(r.Phase(), RoundPhase::Playing);
  EXPECT_EQ(r.GetContract().factor, 5);
  EXPECT_TRUE(r.GetContract().closed);
  EXPECT_EQ(r.GetContract().doubler, 3);
}

// A pass keeps the factor of the last accepted raise: 1 with no double, 2 after Double, 3 after
// Three. The last two cases also show that either opponent may double without waiting for the
// other.
TEST(Doubling, ChainStopsAtThePass) {
  struct Case {
    std::vector<std::pair<int, B>> answers;
    int factor;
    bool closed;
  };
  const Case cases[] = {
      {{{1, B::Pass}, {3, B::Pass}}, 1, false},
      {{{1, B::Double}, {1, B::Opened}, {0, B::Pass}}, 2, false},
      {{{3, B::Double}, {3, B::Closed}, {0, B::Three}, {3, B::Pass}}, 3, true},
  };
  for (const Case& c : cases) {
    Round r = Deal(0);
    Bids(r, {{0, B::Hukum}, {1, B::Pass}, {2, B::Pass}, {3, B::Pass}});
    for (auto [seat, bid] : c.answers) ASSERT_EQ(r.Bid(seat, bid), ActionError::None);
    ASSERT_EQ(r.Phase(), RoundPhase::Playing);
    EXPECT_EQ(r.GetContract().factor, c.factor);
    EXPECT_EQ(r.GetContract().closed, c.closed);
  }
}

// The taker's team needs at least 100 and the other team less than 100. So 100 to 99 offers a
// double, 100 to 100 fails on the second condition and 99 to 50 on the first.
TEST(Doubling, SunOnlyWhenTheTakerHasAHundredAndTheDoublerLess) {
  struct Case {
    std::array<int, 2> scores;  // team_1 (the taker's, seat 2) first
    bool offered;
  };
  const Case cases[] = {
      {{0, 0}, false},     {{101, 99}, true},   {{100, 50}, true}, {{100, 99}, true},
      {{120, 100}, false}, {{100, 100}, false}, {{99, 50}, false}, {{99, 101}, false},
  };
  for (const Case& c : cases) {
    Round r = Deal(2, c.scores);
    Bids(r, {{0, B::Pass}, {1, B::Pass}, {2, B::Sun}});
    if (!c.offered) {
      EXPECT_EQ(r.Phase(), RoundPhase::Playing) << c.scores[0] << "/" << c.scores[1];
      continue;
    }
    ASSERT_EQ(r.Phase(), RoundPhase::Doubling);
    EXPECT_EQ(r.Prompt()->seats, (std::vector<int>{3, 1}));
    EXPECT_EQ(r.Prompt()->options, (std::vector<B>{B::Pass, B::Double}));
    ASSERT_EQ(r.Bid(1, B::Double), ActionError::None);
    // Sun has no Three and no Opened/Closed question.
    EXPECT_EQ(r.Phase(), RoundPhase::Playing);
    EXPECT_EQ(r.GetContract().factor, 2);
  }
}

}  // namespace
}  // namespace devserver::rules
