#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "rules/events.h"
#include "rules/names.h"
#include "rules/rng.h"
#include "rules/round.h"
#include "rules/rules_config.h"

namespace devserver::rules {

struct MatchOptions {
  uint64_t seed = 1;  // fixes every deal
  RulesConfig rules;
  bool free_play = false;
  int first_dealer = 3;  // so that seat 0 bids and leads first
};

// The winning team once a total has reached the target: the higher total; nullopt below the
// target or while the totals are level (the match goes on).
std::optional<int> MatchWinner(const std::array<int, 2>& totals, int target);

// A whole match: rounds one after another, the dealer moving one seat each deal (a redeal
// included), match totals, and the end at the target or on Kahwa. A finished round is
// followed at once by the next deal, so one action can end a round and deal the next; the
// events say both, in order.
class Match {
 public:
  explicit Match(MatchOptions options);

  // Deals the first round.
  void Start();
  bool Started() const { return round_.has_value(); }
  bool Over() const { return winner_.has_value(); }
  ChallengeStatus Status() const;
  const MatchOptions& Options() const { return options_; }
  // The round being played, or the last one once the match is over; only after Start.
  const Round& CurrentRound() const { return *round_; }
  int Deals() const { return deals_; }
  const std::array<int, 2>& Scores() const { return scores_; }
  std::optional<int> Winner() const { return winner_; }
  const std::vector<RoundScore>& History() const { return history_; }

  ActionError Bid(int seat, BiddingType bid, CardColor colour = CardColor::None);
  ActionError PlayCard(int seat, int position, const std::vector<int>& selected_projects = {});
  ActionError ClaimSawa(int seat);
  ActionError CallCheat(int seat);
  ActionError UpdateCheat(int seat, const CheatingData& data);
  ActionError SubmitCheat(int seat, const CheatingData& data);
  ActionError ExpireCheatCall();

  // The next deal uses this deck instead of a shuffled one.
  void SetNextDeck(const std::array<Card, kDeckSize>& deck) { next_deck_ = deck; }

  std::vector<Event> TakeEvents();

 private:
  template <class F>
  ActionError Act(F&& action);
  void Deal();
  void Absorb();
  void ApplyRound(RoundFinishedEvent& ev);

  MatchOptions options_;
  Rng rng_;
  std::optional<Round> round_;
  std::optional<std::array<Card, kDeckSize>> next_deck_;
  int dealer_;
  int deals_ = 0;
  std::array<int, 2> scores_{};
  std::optional<int> winner_;
  std::vector<RoundScore> history_;
  std::vector<Event> events_;
};

}  // namespace devserver::rules
