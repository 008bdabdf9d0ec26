/*
 * Runs whole matches with four computer players and checks the winning rule, the score bookkeeping
 * and replay from a seed. RunBots is the shared driver: it lets the seats act, drains the match's
 * events into a Played record and stops once the match is over or the caller's condition holds.
 * PlayMatch wraps it for a freshly started match, while the last two tests start their own Match
 * before handing it over. The recorded events are then compared with what the match itself
 * reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/computer_player.h"
#include "rules/match.h"
#include "rules_support.h"

namespace devserver::rules {
namespace {

using bots::ComputerPlayer;

// log[i] is the description of events[i]. scores and winner are filled in only when RunBots
// reaches its end, so a failed assertion there leaves zeros and no winner.
struct Played {
  std::vector<std::string> log;
  std::vector<Event> events;
  std::array<int, 2> scores{};
  std::optional<int> winner;
};

// Lets the computer players act until the match is over or `until` says stop.
template <class Stop>
void RunBots(Match& match, uint64_t seed, Played& out, Stop until) {
  ComputerPlayer players[4] = {{0, seed + 11}, {1, seed + 22}, {2, seed + 33}, {3, seed + 44}};
  // The step cap keeps a match that never ends from hanging the test; callers detect that case
  // through the missing winner or Over().
  for (int step = 0; step < 20000 && !match.Over(); ++step) {
    bool acted = false;
    // Act stands left of || so that every seat gets its call; the other way round, the first
    // success would short-circuit the rest.
    for (auto& p : players) acted = p.Act(match) || acted;
    for (Event& e : match.TakeEvents()) {
      // Describe has to run before the move, which leaves e in an unspecified state.
      out.log.push_back(Describe(e));
      out.events.push_back(std::move(e));
    }
    ASSERT_TRUE(acted) << "nobody could act: " << out.log.back();
    // Tested after the events are drained, so out already holds those of the step that met the
    // condition.
    if (until()) break;
  }
  out.scores = match.Scores();
  out.winner = match.Winner();
}

Played PlayMatch(uint64_t seed) {
  MatchOptions options;
  options.seed = seed;
  Match match(options);
  match.Start();
  Played out;
  for (Event& e : match.TakeEvents()) {
    out.log.push_back(Describe(e));
    out.events.push_back(std::move(e));
  }
  RunBots(match, seed, out, [] { return false; });
  return out;
}

TEST(MatchEnd, TheHigherTotalWinsOnceTheTargetIsReached) {
  struct Case {
    std::array<int, 2> totals;
    std::optional<int> winner;
  };
  // 151 falls just short of 152; at 160/155 both teams are past it and the higher wins; a 152/152
  // tie leaves the match open.
  const Case cases[] = {
      {{0, 0}, std::nullopt}, {{151, 140}, std::nullopt}, {{152, 100}, 0}, {{100, 160}, 1},
      {{160, 155}, 0},        {{152, 152}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchWinner(c.totals, 152), c.winner) << c.totals[0] << "/" << c.totals[1];
  }
}

TEST(FullMatch, ComputerPlayersFinishAMatchAndTheSeedReplaysIt) {
  const Played first = PlayMatch(7);
  ASSERT_TRUE(first.winner.has_value());
  EXPECT_GE(first.scores[*first.winner], 152);
  EXPECT_GT(first.scores[*first.winner], first.scores[1 - *first.winner]);

  int rounds = 0;
  std::array<int, 2> totals{};
  for (const Event& e : first.events) {
    const auto* f = std::get_if<RoundFinishedEvent>(&e);
    if (!f) continue;
    ++rounds;
    const RoundScore& s = f->score;
    if (s.end == RoundEnd::Played) {
      // points covers card values alone, as the stack check below confirms, so grounds must make
      // up the remainder.
      EXPECT_EQ(s.points[0] + s.points[1] + s.grounds[0] + s.grounds[1],
                f->contract.Sun() ? 130 : 162);
      EXPECT_EQ(f->card_stacks[0].size() + f->card_stacks[1].size(), 32u);
      for (int t = 0; t < 2; ++t) {
        int stack_points = 0;
        for (Card c : f->card_stacks[t]) stack_points += CardPoints(c, f->contract.trump);
        EXPECT_EQ(stack_points, s.points[t]);
      }
    }
    for (int t = 0; t < 2; ++t) totals[t] += s.rounded_sums[t];
    EXPECT_EQ(f->match_scores, totals);
  }
  EXPECT_GT(rounds, 1);
  EXPECT_EQ(totals, first.scores);
  // std::get throws on another type, so this also requires that no deal follows the deciding
  // round.
  EXPECT_EQ(std::get<RoundFinishedEvent>(first.events.back()).match_winner, first.winner);

  const Played again = PlayMatch(7);
  EXPECT_EQ(again.log, first.log);
  EXPECT_NE(PlayMatch(8).log, first.log);
}

TEST(FullMatch, KahwaEndsTheMatchWithTheRound) {
  using B = BiddingType;
  MatchOptions options;
  Match match(options);
  // Dealer 3; seat 0 takes a Hokum in diamonds and the doubling runs to Kahwa.
  const Hands five =
      testing::HandsOf("JH 9H AH 7S 8S", "10H KH QH 9S 10S", "8H 7H AS KS QS", "JS AD 10D KD QD");
  // Seat 0 gets two cards here and the others three, because the taker also receives the turned-up
  // JD: 5 + 1 + 2 = 8.
  const Hands rest = testing::HandsOf("7D 8D", "9D AC 7C", "8C 9C 10C", "JC QC KC");
  // The deck must be set before Start, which deals.
  match.SetNextDeck(testing::DeckFor(3, five, testing::C("JD"), rest));
  match.Start();
  const std::pair<int, B> bids[] = {{0, B::Hukum}, {1, B::Pass},   {2, B::Pass},
                                    {3, B::Pass},  {1, B::Double}, {1, B::Opened},
                                    {0, B::Three}, {1, B::Four},   {0, B::Kahwa}};
  for (auto [seat, bid] : bids) ASSERT_EQ(match.Bid(seat, bid), ActionError::None) << NameOf(bid);
  EXPECT_EQ(match.CurrentRound().GetContract().factor, 5);
  EXPECT_EQ(match.Status(), ChallengeStatus::Playing);

  Played out;
  RunBots(match, 3, out, [] { return false; });
  ASSERT_TRUE(match.Over());
  ASSERT_EQ(match.History().size(), 1u);
  EXPECT_EQ(match.Winner(), match.History()[0].winner_team);
  EXPECT_GE(match.Scores()[*match.Winner()], 152);
  EXPECT_EQ(match.Status(), ChallengeStatus::Finished);
  EXPECT_EQ(match.Bid(0, B::Pass), ActionError::WrongPhase);
}

TEST(FullMatch, ARoundEndAndTheNextDealComeTogether) {
  MatchOptions options;
  options.seed = 21;
  Match match(options);
  match.Start();
  EXPECT_EQ(match.Status(), ChallengeStatus::Bidding);
  Played out;
  // Stops after the step that closes the first round, so a following deal is in out only if it
  // came in that same step.
  RunBots(match, 21, out, [&] { return !match.History().empty(); });
  ASSERT_EQ(match.History().size(), 1u);
  // The deal after the round went to the next dealer.
  size_t finished = 0;
  while (!std::holds_alternative<RoundFinishedEvent>(out.events[finished])) ++finished;
  ASSERT_LT(finished + 1, out.events.size());
  const auto& next = std::get<DealtEvent>(out.events[finished + 1]);
  EXPECT_EQ(next.dealer, match.CurrentRound().Dealer());
  EXPECT_NE(next.dealer, 3);
  EXPECT_EQ(match.CurrentRound().Setup().match_scores, match.Scores());
}

}  // namespace
}  // namespace devserver::rules
