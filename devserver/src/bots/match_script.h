#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "rules/card.h"
#include "rules/match.h"
#include "rules/names.h"
#include "rules/round.h"

namespace devserver::bots {

// A scripted first deal: the deck it is dealt from, and the line of play the script expects
// (every seat's bids in the order they are made, and every seat's card of each trick). The
// computer players of a scripted room take the script's choice while it is one the rules
// allow at that moment, and choose for themselves otherwise (after a member went off the
// script, for instance). Only the match's first deal is scripted.
struct MatchScript {
  struct Bid {
    int seat = 0;
    rules::BiddingType bid = rules::BiddingType::Pass;
    rules::CardColor colour = rules::CardColor::None;
  };

  std::array<rules::Card, rules::kDeckSize> deck{};
  std::vector<Bid> bids;
  // Per seat, its card of trick 0 to 7.
  std::array<std::vector<rules::Card>, 4> plays;

  // The seat's `nth` bid of the deal (counted from 0), when the script has one.
  std::optional<Bid> BidOf(int seat, int nth) const;
  // The seat's card of the trick, when the script has one.
  std::optional<rules::Card> PlayOf(int seat, int trick) const;
};

// Plays the whole script through the rules from the deal the match options give (its first
// dealer and rules): empty when every bid and card is one the rules take at its turn and the
// deal is played to its end, else what does not fit ("trick 3: seat 1 may not play 7S").
std::string CheckMatchScript(const MatchScript& script, const rules::MatchOptions& options);

}  // namespace devserver::bots
