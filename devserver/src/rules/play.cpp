/*
 * Judges cards against the trick they are played on: who holds the trick, whether a given card
 * breaks a rule, and which cards of a hand may be played. FindOffence and LegalCards walk the same
 * branches in the same order (leading, following suit, void in the suit), so a rule changed in one
 * must change in the other, or a card offered as legal would be reported as an offence. Both rely
 * on TrickLeader for the partner test and on TrumpsOverTrick for the duty to beat trumps. No state
 * is kept between calls.
 */
#include "rules/play.h"

#include <algorithm>

namespace devserver::rules {
namespace {

// Trumps of `hand` stronger than every trump already in the trick.
CardSet TrumpsOverTrick(CardSet hand, std::span<const TrickCard> trick, CardColor trump) {
  // Stays -1 while the trick holds no trump.
  int best = -1;
  for (const TrickCard& tc : trick) {
    if (tc.card.Suit() == trump) best = std::max(best, TrickStrength(tc.card, trump));
  }
  CardSet over;
  for (Card c : hand.OfSuit(trump)) {
    if (TrickStrength(c, trump) > best) over.Add(c);
  }
  return over;
}

}  // namespace

bool PartnerWinning(std::span<const TrickCard> trick, int seat, CardColor trump) {
  return !trick.empty() && SameTeam(TrickLeader(trick, trump).seat, seat);
}

TrickCard TrickLeader(std::span<const TrickCard> trick, CardColor trump) {
  TrickCard best = trick.front();
  const CardColor led = best.card.Suit();
  for (const TrickCard& tc : trick.subspan(1)) {
    const bool tc_trump = tc.card.Suit() == trump;
    const bool best_trump = best.card.Suit() == trump;
    // The first trump takes the trick whatever its rank; after that only a stronger trump does.
    // With hearts led and spades trump, the 7 of spades beats the ace of hearts, and an ace of
    // diamonds changes nothing.
    if (tc_trump && !best_trump) {
      best = tc;
    } else if (tc.card.Suit() == best.card.Suit() && (tc_trump || tc.card.Suit() == led) &&
               TrickStrength(tc.card, trump) > TrickStrength(best.card, trump)) {
      best = tc;
    }
  }
  return best;
}

std::optional<Offence> FindOffence(CardSet hand, std::span<const TrickCard> trick, int seat,
                                   Card card, const PlayContext& ctx) {
  const CardColor trump = ctx.trump;
  const CardSet trumps = hand.OfSuit(trump);
  if (trick.empty()) {
    const bool bound = ctx.closed && trump != CardColor::None &&
                       (ctx.closed_team < 0 || TeamOf(seat) == ctx.closed_team);
    const CardSet others = hand - trumps;
    // A hand of nothing but trumps has no other lead, so leading one is then no offence.
    if (bound && card.Suit() == trump && !others.Empty()) {
      return Offence{CheatingType::RABBA3_FE_DOUBLE, others};
    }
    return std::nullopt;
  }

  const CardColor led = trick.front().card.Suit();
  const CardSet follow = hand.OfSuit(led);
  if (!follow.Empty()) {
    if (card.Suit() != led) return Offence{CheatingType::QAYD_QATE3, follow};
    // When trump is led the duty to go higher holds even over the partner's card, unless the
    // context lifts it.
    if (led == trump && !(ctx.any_trump_under_partner && PartnerWinning(trick, seat, trump))) {
      const CardSet over = TrumpsOverTrick(hand, trick, trump);
      if (!over.Empty() && !over.Contains(card)) {
        return Offence{CheatingType::MA_KABAR_B_HUKUM, over};
      }
    }
    return std::nullopt;
  }

  // Void in the led suit with the partner winning: any card, a lower trump included.
  if (trump == CardColor::None || trumps.Empty() || PartnerWinning(trick, seat, trump)) {
    return std::nullopt;
  }
  if (card.Suit() != trump) return Offence{CheatingType::MA_DAQQ_B_HUKUM, trumps};
  // A trump played over an opponent's card must beat the trumps already down when able.
  const CardSet over = TrumpsOverTrick(hand, trick, trump);
  if (!over.Empty() && !over.Contains(card)) return Offence{CheatingType::MA_KABAR_B_HUKUM, over};
  return std::nullopt;
}

CardSet LegalCards(CardSet hand, std::span<const TrickCard> trick, int seat,
                   const PlayContext& ctx) {
  // The same rules as FindOffence, worked on whole sets: the Sawa search calls this a lot.
  const CardColor trump = ctx.trump;
  const CardSet trumps = hand.OfSuit(trump);
  if (trick.empty()) {
    const bool bound = ctx.closed && trump != CardColor::None &&
                       (ctx.closed_team < 0 || TeamOf(seat) == ctx.closed_team);
    const CardSet others = hand - trumps;
    // Falling back to the whole hand keeps the result from being empty when only trumps are left.
    return bound && !others.Empty() ? others : hand;
  }
  const CardColor led = trick.front().card.Suit();
  const CardSet follow = hand.OfSuit(led);
  if (!follow.Empty()) {
    if (led != trump) return follow;
    if (ctx.any_trump_under_partner && PartnerWinning(trick, seat, trump)) return follow;
    const CardSet over = TrumpsOverTrick(hand, trick, trump);
    // Unable to beat the trumps down, the player must still follow with a trump.
    return over.Empty() ? follow : over;
  }
  if (trump == CardColor::None || trumps.Empty() || PartnerWinning(trick, seat, trump)) {
    return hand;
  }
  const CardSet over = TrumpsOverTrick(hand, trick, trump);
  return over.Empty() ? trumps : over;
}

}  // namespace devserver::rules
