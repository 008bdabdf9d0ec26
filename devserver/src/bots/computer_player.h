#pragma once

#include <cstdint>
#include <vector>

#include "rules/match.h"
#include "rules/rng.h"
#include "rules/round.h"

namespace devserver::bots {

// A computer player for one seat: plain, deterministic for a seed, always legal. It bids on
// simple hand counts, answers doubles and the Opened/Closed question, declares every project
// it holds, plays a cheap winner or a cheap loser, and never claims Sawa or calls a cheat.
class ComputerPlayer {
 public:
  ComputerPlayer(int seat, uint64_t seed) : seat_(seat), rng_(seed) {}

  int Seat() const { return seat_; }

  struct BidChoice {
    rules::BiddingType bid = rules::BiddingType::Pass;
    rules::CardColor colour = rules::CardColor::None;
  };
  // Only when the round's prompt asks this seat.
  BidChoice ChooseBid(const rules::Round& round);

  struct PlayChoice {
    int position = 0;
    std::vector<int> projects;  // project type numbers to declare with this card
  };
  // Only when it is this seat's turn.
  PlayChoice ChoosePlay(const rules::Round& round);

  // Acts for the seat when the match waits on it; true when it did.
  bool Act(rules::Match& match);

 private:
  int seat_;
  rules::Rng rng_;
};

}  // namespace devserver::bots
