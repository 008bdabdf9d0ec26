#pragma once

#include <array>
#include <vector>

#include "rules/card.h"
#include "rules/play.h"

namespace devserver::rules {

// The cards still to be played when a player claims the remaining tricks.
struct SawaPosition {
  std::array<CardSet, 4> hands;
  std::vector<TrickCard> trick;  // the trick in progress, lead first; may be empty
  int leader = 0;                // the seat that led, or is to lead, the trick in progress
  PlayContext ctx;
};

// True when `team` can win every remaining trick, the one in progress included, whatever the
// other side plays: a search over every legal play of the opponents, the claimant's side
// choosing its own cards to that end.
bool SawaHolds(const SawaPosition& pos, int team);

}  // namespace devserver::rules
