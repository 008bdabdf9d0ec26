/*
 * Chains rounds into a match. Each player action goes through Act to the current Round, and when
 * it succeeds Absorb collects the round's events, adds a finished round to the totals and deals
 * the next one until there is a winner. Events pile up in events_ until TakeEvents is called.
 * Start must come first, since actions are refused while there is no round.
 */
#include "rules/match.h"

#include <algorithm>
#include <utility>

namespace devserver::rules {

std::optional<int> MatchWinner(const std::array<int, 2>& totals, int target) {
  // Level totals never win, even above the target: with target 100, 104 to 98 gives team 0, but
  // 104 to 104 plays on.
  if (std::max(totals[0], totals[1]) < target || totals[0] == totals[1]) return std::nullopt;
  return totals[0] > totals[1] ? 0 : 1;
}

// The generator and the dealer read options_, not the parameter, which has been moved from by
// then. This relies on options_ being declared before them.
Match::Match(MatchOptions options)
    : options_(std::move(options)), rng_(options_.seed), dealer_(options_.first_dealer % 4) {}

void Match::Start() {
  // A second Start changes nothing.
  if (round_) return;
  Deal();
  Absorb();
}

ChallengeStatus Match::Status() const {
  if (!round_) return ChallengeStatus::Initing;
  if (winner_) return ChallengeStatus::Finished;
  switch (round_->Phase()) {
    case RoundPhase::Bidding:
    case RoundPhase::Doubling:
      return ChallengeStatus::Bidding;
    default:
      return ChallengeStatus::Playing;
  }
}

void Match::Deal() {
  RoundSetup setup;
  setup.rules = options_.rules;
  setup.free_play = options_.free_play;
  setup.dealer = dealer_;
  setup.match_scores = scores_;
  // A preset deck serves one deal and does not advance rng_, so the next shuffled deal gets the
  // deck this one would have had.
  std::array<Card, kDeckSize> deck = next_deck_ ? *next_deck_ : rng_.ShuffledDeck();
  next_deck_.reset();
  // Replaces the old round, so its events must have been taken before.
  round_.emplace(setup, deck);
  ++deals_;
}

template <class F>
ActionError Match::Act(F&& action) {
  if (!round_ || winner_) return ActionError::WrongPhase;
  const ActionError e = action(*round_);
  if (e == ActionError::None) Absorb();
  return e;
}

ActionError Match::Bid(int seat, BiddingType bid, CardColor colour) {
  return Act([&](Round& r) { return r.Bid(seat, bid, colour); });
}
ActionError Match::PlayCard(int seat, int position, const std::vector<int>& selected_projects) {
  return Act([&](Round& r) { return r.Play(seat, position, selected_projects); });
}
ActionError Match::ClaimSawa(int seat) {
  return Act([&](Round& r) { return r.ClaimSawa(seat); });
}
ActionError Match::CallCheat(int seat) {
  return Act([&](Round& r) { return r.CallCheat(seat); });
}
ActionError Match::UpdateCheat(int seat, const CheatingData& data) {
  return Act([&](Round& r) { return r.UpdateCheat(seat, data); });
}
ActionError Match::SubmitCheat(int seat, const CheatingData& data) {
  return Act([&](Round& r) { return r.SubmitCheat(seat, data); });
}
ActionError Match::ExpireCheatCall() {
  return Act([](Round& r) { return r.ExpireCheatCall(); });
}

// Loops so that the new deal's events follow those of the round just finished. A round that
// finishes without a RoundFinishedEvent still moves the dealer on but scores nothing.
void Match::Absorb() {
  while (true) {
    for (Event& ev : round_->TakeEvents()) {
      // Must come before the push, because it fills in the event's totals and winner.
      if (auto* finished = std::get_if<RoundFinishedEvent>(&ev)) ApplyRound(*finished);
      events_.push_back(std::move(ev));
    }
    if (round_->Phase() != RoundPhase::Finished || winner_) return;
    dealer_ = NextSeat(dealer_);
    Deal();
  }
}

void Match::ApplyRound(RoundFinishedEvent& ev) {
  RoundScore& score = ev.score;
  const bool kahwa = ev.contract.factor == 5;
  if (kahwa) {
    // The whole game: the round's winner takes the match, its total raised to the target
    // and above the other team's.
    const int w = score.winner_team;
    const int other_total = scores_[1 - w] + score.rounded_sums[1 - w];
    // scores_ does not include this round yet. With target 100, own total 30 and the other team at
    // 60, the winner needs 70; with the other team at 104 it needs 75.
    const int needed = std::max(options_.rules.match_target, other_total + 1) - scores_[w];
    score.rounded_sums[w] = std::max(score.rounded_sums[w], needed);
  }
  for (int t = 0; t < 2; ++t) scores_[t] += score.rounded_sums[t];
  // Stored after the Kahwa adjustment, so the history adds up to the totals.
  history_.push_back(score);
  if (kahwa) {
    winner_ = score.winner_team;
  } else {
    winner_ = MatchWinner(scores_, options_.rules.match_target);
  }
  ev.match_scores = scores_;
  ev.match_winner = winner_;
}

std::vector<Event> Match::TakeEvents() {
  std::vector<Event> out;
  out.swap(events_);
  return out;
}

}  // namespace devserver::rules
