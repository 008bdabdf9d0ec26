#pragma once

#include <optional>
#include <span>

#include "rules/card.h"
#include "rules/names.h"

namespace devserver::rules {

struct TrickCard {
  int seat = -1;
  Card card;
  friend bool operator==(const TrickCard&, const TrickCard&) = default;
};

// What binds the players while they choose a card.
struct PlayContext {
  CardColor trump = CardColor::None;  // None in Sun
  bool closed = false;                // trump may not be led while holding another suit
  int closed_team = -1;               // when set (0 or 1), only that team is bound by `closed`
  // Trump led and the partner winning the trick: any trump may follow, not only one that
  // beats the trumps down.
  bool any_trump_under_partner = false;
};

// The card that currently takes the trick: the highest trump in it, else the highest card of
// the led suit. The trick must not be empty.
TrickCard TrickLeader(std::span<const TrickCard> trick, CardColor trump);
inline int TrickWinner(std::span<const TrickCard> trick, CardColor trump) {
  return TrickLeader(trick, trump).seat;
}
// Whether `seat`'s partner takes the trick as it stands; false for an empty trick.
bool PartnerWinning(std::span<const TrickCard> trick, int seat, CardColor trump);

// Why playing `card` from `hand` is against the rules, with the held cards that prove it
// (the cards the player was bound to play, or for a closed lead the cards of other suits).
struct Offence {
  CheatingType type = CheatingType::NO_CHEAT_TYPE;
  CardSet proof;
};
std::optional<Offence> FindOffence(CardSet hand, std::span<const TrickCard> trick, int seat,
                                   Card card, const PlayContext& ctx);

// The cards of `hand` that `seat` may play onto `trick`; never empty for a non-empty hand.
CardSet LegalCards(CardSet hand, std::span<const TrickCard> trick, int seat,
                   const PlayContext& ctx);

}  // namespace devserver::rules
