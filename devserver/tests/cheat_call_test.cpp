/*
 * Plays a round in which one seat fails to follow suit, has another seat call the cheat, and
 * checks how the call suspends play and settles the score. RoundWithARevoke hands a test that
 * round after two tricks with its event queue emptied, and Call builds the accusation. The order
 * is CallCheat, then UpdateCheat if wanted, then SubmitCheat or ExpireCheatCall, which ends the
 * round with a score.
 */
#include <gtest/gtest.h>

#include "rules/round.h"
#include "rules_support.h"

namespace devserver::rules {
namespace {

using testing::C;
using testing::HandsOf;

// Free play, Hokum in hearts taken by seat 0. In the first trick seat 1 answers the JH lead
// with AS though holding hearts; the 8H it held then comes out in the second trick.
Round RoundWithARevoke(RulesConfig rules = {}) {
  RoundSetup setup;
  setup.dealer = 3;
  setup.free_play = true;
  setup.rules = rules;
  Contract c;
  c.bid = BiddingType::Hukum;
  c.taker = 0;
  c.card_taker = 0;
  c.trump = CardColor::Heart;
  Round r = Round::ForPlay(setup,
                           HandsOf("JH 9H AH KH QH 7S 8S 9S", "10H 7H 8H AS 10S KS QS JS",
                                   "AD 10D KD QD JD 9D 8D 7D", "AC 10C KC QC JC 9C 8C 7C"),
                           c);
  // Seats 2 and 3 hold nothing but diamonds and clubs, so their discards on the heart leads are
  // legal and AS is the one offence. JH and then QH win, which keeps seat 0 on lead.
  const std::pair<int, const char*> plays[] = {{0, "JH"}, {1, "AS"}, {2, "7D"}, {3, "7C"},
                                               {0, "QH"}, {1, "8H"}, {2, "8D"}, {3, "8C"}};
  for (auto [seat, card] : plays) {
    // Seat 0 declares its Fifty and Sira with the first card.
    const std::vector<int> projects =
        card == std::string_view("JH") ? std::vector<int>{1, 0} : std::vector<int>{};
    // The position is looked up just before the play because the hand changes as cards leave it.
    // EXPECT is used since ASSERT cannot return from a function that has a result.
    EXPECT_EQ(r.Play(seat, r.PositionOf(seat, C(card)), projects), ActionError::None) << card;
  }
  r.TakeEvents();
  return r;
}

// The card is given by name but the proof as a raw index, so that a case can pass -1 for no proof
// or a number outside the deck. The caller is not set here; the round reports it from the seat
// that sends the data.
CheatingData Call(int cheater, int trick, const char* card, int proof) {
  CheatingData d;
  d.cheater = cheater;
  d.trick_index = trick;
  d.card_index = C(card).Index();
  d.proof_card_index = proof;
  d.type = CheatingType::QAYD_QATE3;
  return d;
}

TEST(CheatCall, CallStopsPlayAndShowsTheTricks) {
  Round r = RoundWithARevoke();
  ASSERT_EQ(r.CallCheat(2), ActionError::None);
  EXPECT_EQ(r.Phase(), RoundPhase::CheatCall);
  EXPECT_EQ(r.CheatCaller(), 2);
  EXPECT_FALSE(r.TurnSeat().has_value());
  EXPECT_EQ(r.WaitingSeats(), std::vector<int>{2});
  EXPECT_EQ(r.Play(0, 0), ActionError::WrongPhase);
  EXPECT_EQ(r.ClaimSawa(0), ActionError::WrongPhase);
  EXPECT_EQ(r.CallCheat(1), ActionError::WrongPhase);

  auto events = r.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  const auto& called = std::get<CheatCalledEvent>(events[0]);
  EXPECT_EQ(called.caller, 2);
  ASSERT_EQ(called.tricks.size(), 2u);
  EXPECT_EQ(called.tricks[0].winner, 0);
  EXPECT_EQ(called.tricks[0].base_color, CardColor::Heart);
  EXPECT_EQ(called.tricks[0].cards[1], (TrickCard{1, C("AS")}));

  // Live updates come only from the caller and are passed on as they are.
  EXPECT_EQ(r.UpdateCheat(1, Call(1, 0, "AS", -1)), ActionError::NotCaller);
  ASSERT_EQ(r.UpdateCheat(2, Call(1, 0, "AS", -1)), ActionError::None);
  events = r.TakeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<CheatUpdatedEvent>(events[0]).data.caller, 2);
  EXPECT_EQ(std::get<CheatUpdatedEvent>(events[0]).data.proof_card_index, -1);
}

TEST(CheatCall, RightCallWinsTheRoundWithTheCallersProjects) {
  Round r = RoundWithARevoke();
  ASSERT_EQ(r.CallCheat(2), ActionError::None);
  r.TakeEvents();
  // Seat 1 played 8H in the second trick, which proves that it still held a heart when it put AS
  // on the JH lead in trick 0.
  ASSERT_EQ(r.SubmitCheat(2, Call(1, 0, "AS", C("8H").Index())), ActionError::None);
  const auto events = r.TakeEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(std::get<CheatResultEvent>(events[0]).data.result, 1);
  const RoundScore& s = r.Score().value();
  EXPECT_EQ(s.end, RoundEnd::CheatRight);
  // 16 for the round and seat 0's Fifty and Sira (70 / 10).
  EXPECT_EQ(s.rounded_sums, (std::array<int, 2>{16 + 7, 0}));
  EXPECT_TRUE(s.contract_won);
}

TEST(CheatCall, WrongCallsLoseTheRoundForTheCaller) {
  struct Case {
    const char* what;
    int caller;
    CheatingData data;
  };
  // These calls are accepted and then judged wrong, even the one with trick 9 and card 77, whose
  // numbers are out of range but bring no error. In the partner case the offence is real, yet
  // seats 3 and 1 are on the same team.
  const Case cases[] = {
      {"the proof card was not the offender's", 2, Call(1, 0, "AS", C("8D").Index())},
      {"no proof card", 2, Call(1, 0, "AS", -1)},
      {"a legal card", 0, Call(3, 0, "7C", C("8C").Index())},
      {"the wrong trick", 2, Call(1, 1, "AS", C("8H").Index())},
      {"the wrong offender", 2, Call(3, 0, "AS", C("8H").Index())},
      {"a partner's offence", 3, Call(1, 0, "AS", C("8H").Index())},
      {"out of range", 2, Call(1, 9, "AS", 77)},
  };
  for (const Case& c : cases) {
    Round r = RoundWithARevoke();
    ASSERT_EQ(r.CallCheat(c.caller), ActionError::None);
    r.TakeEvents();
    ASSERT_EQ(r.SubmitCheat(c.caller, c.data), ActionError::None);
    const auto events = r.TakeEvents();
    EXPECT_EQ(std::get<CheatResultEvent>(events.front()).data.result, 0) << c.what;
    const RoundScore& s = r.Score().value();
    EXPECT_EQ(s.end, RoundEnd::CheatWrong) << c.what;
    // For caller 3 TeamOf gives 1, so team 0 wins 16 + 7 = 23; for callers 0 and 2 team 1 wins 16,
    // as it declared nothing.
    const int winner = 1 - TeamOf(c.caller);
    EXPECT_EQ(s.winner_team, winner) << c.what;
    // The winners' own declared projects go with the round: only seat 0 declared.
    EXPECT_EQ(s.rounded_sums[winner], 16 + (winner == 0 ? 7 : 0)) << c.what;
    EXPECT_EQ(s.rounded_sums[1 - winner], 0) << c.what;
  }
}

TEST(CheatCall, UnansweredCallIsWrongAndTheKindMayBeRequired) {
  Round r = RoundWithARevoke();
  ASSERT_EQ(r.CallCheat(1), ActionError::None);
  // Letting the call run out counts against the caller's team just like a wrong submission.
  ASSERT_EQ(r.ExpireCheatCall(), ActionError::None);
  EXPECT_EQ(r.Score()->end, RoundEnd::CheatWrong);
  EXPECT_EQ(r.Score()->winner_team, 0);

  // Offender, trick, card and proof are right here and just the kind is not, which matters only
  // when cheat_call_needs_type is set.
  CheatingData wrong_kind = Call(1, 0, "AS", C("8H").Index());
  wrong_kind.type = CheatingType::MA_DAQQ_B_HUKUM;
  Round lenient = RoundWithARevoke();
  ASSERT_EQ(lenient.CallCheat(2), ActionError::None);
  ASSERT_EQ(lenient.SubmitCheat(2, wrong_kind), ActionError::None);
  EXPECT_EQ(lenient.Score()->end, RoundEnd::CheatRight);

  RulesConfig strict_rules;
  strict_rules.cheat_call_needs_type = true;
  Round strict = RoundWithARevoke(strict_rules);
  ASSERT_EQ(strict.CallCheat(2), ActionError::None);
  ASSERT_EQ(strict.SubmitCheat(2, wrong_kind), ActionError::None);
  EXPECT_EQ(strict.Score()->end, RoundEnd::CheatWrong);
}

}  // namespace
}  // namespace devserver::rules
