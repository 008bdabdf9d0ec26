/*
 * Looks up the bids and cards of a scripted deal, and checks a script by playing it through a real
 * Round. The check goes through the deck, then the bids in their listed order, then eight tricks,
 * where the round names the seat to play and PlayOf supplies its card. It stops at the first
 * misfit and returns a sentence about it.
 */
#include "bots/match_script.h"

#include <algorithm>

namespace devserver::bots {

using rules::ActionError;
using rules::Card;
using rules::Round;
using rules::RoundPhase;

namespace {
constexpr int kTricks = 8;
}  // namespace

std::optional<MatchScript::Bid> MatchScript::BidOf(int seat, int nth) const {
  if (nth < 0) return std::nullopt;
  for (const Bid& b : bids) {
    if (b.seat != seat) continue;
    // The count goes down only on this seat's bids. With bids by seats 0, 1, 0, asking for seat 0
    // and nth 1 returns the third entry.
    if (nth-- == 0) return b;
  }
  return std::nullopt;
}

std::optional<Card> MatchScript::PlayOf(int seat, int trick) const {
  if (seat < 0 || seat >= rules::kSeats || trick < 0) return std::nullopt;
  const auto& cards = plays[seat];
  // A seat's list may be shorter than eight cards; the tricks beyond its end have no scripted
  // card.
  if (trick >= static_cast<int>(cards.size())) return std::nullopt;
  return cards[trick];
}

std::string CheckMatchScript(const MatchScript& script, const rules::MatchOptions& options) {
  std::array<bool, rules::kDeckSize> seen{};
  for (const Card c : script.deck) {
    // The range test must come first, because the index is used as a subscript into seen.
    if (c.Index() < 0 || c.Index() >= rules::kDeckSize) return "the deck holds a card twice";
    if (seen[c.Index()]) return "the deck holds " + c.Name() + " twice";
    seen[c.Index()] = true;
  }
  rules::RoundSetup setup;
  setup.rules = options.rules;
  setup.free_play = false;
  setup.dealer = options.first_dealer;
  Round round(setup, script.deck);

  int n = 0;
  for (const MatchScript::Bid& b : script.bids) {
    ++n;
    const ActionError e = round.Bid(b.seat, b.bid, b.colour);
    if (e != ActionError::None) {
      return "bid " + std::to_string(n) + ": seat " + std::to_string(b.seat) + " may not bid " +
             std::string(rules::NameOf(b.bid)) + " (" + std::string(rules::NameOf(e)) + ")";
    }
  }
  // Every bid can be legal and the bidding still be open or without a contract, so the phase is
  // tested separately.
  if (round.Phase() != RoundPhase::Playing) return "the bids do not end in a contract";

  for (int trick = 0; trick < kTricks; ++trick) {
    for (int k = 0; k < rules::kSeats; ++k) {
      // The seat comes from the round, not from k, because the order within a trick depends on who
      // leads it.
      const std::optional<int> seat = round.TurnSeat();
      if (!seat) return "the deal ends before trick " + std::to_string(trick + 1);
      const std::string who =
          "trick " + std::to_string(trick + 1) + ": seat " + std::to_string(*seat);
      const std::optional<Card> card = script.PlayOf(*seat, trick);
      if (!card) return who + " has no card in the script";
      // The script names cards while LegalPositions and Play work with places in the hand, so each
      // card is looked up again at its turn.
      const int position = round.PositionOf(*seat, *card);
      if (position < 0) return who + " does not hold " + card->Name();
      const std::vector<int> legal = round.LegalPositions(*seat);
      if (std::find(legal.begin(), legal.end(), position) == legal.end())
        return who + " may not play " + card->Name();
      const ActionError e = round.Play(*seat, position);
      if (e != ActionError::None)
        return who + " may not play " + card->Name() + " (" + std::string(rules::NameOf(e)) + ")";
    }
  }
  if (round.Phase() != RoundPhase::Finished) return "the deal does not end after eight tricks";
  return {};
}

}  // namespace devserver::bots
