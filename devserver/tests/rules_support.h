#pragma once

// Readable fixed hands for the rules tests: cards by short name ("JH 10S AD 7C").

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "rules/card.h"
#include "rules/events.h"
#include "rules/play.h"

namespace devserver::rules::testing {

inline std::vector<Card> Cards(std::string_view names) {
  auto cards = ParseCards(names);
  EXPECT_TRUE(cards.has_value()) << "not card names: " << names;
  return cards.value_or(std::vector<Card>{});
}

inline Card C(std::string_view name) {
  auto card = Card::Parse(name);
  EXPECT_TRUE(card.has_value()) << "not a card name: " << name;
  return card.value_or(Card());
}

inline CardSet Set(std::string_view names) {
  return CardSet::From(Cards(names));
}

inline std::string Names(CardSet set) {
  return CardNames(set.List());
}

inline Hands HandsOf(std::string_view s0, std::string_view s1, std::string_view s2,
                     std::string_view s3) {
  return {Cards(s0), Cards(s1), Cards(s2), Cards(s3)};
}

// A trick written as the cards played in order, starting with `leader`.
inline std::vector<TrickCard> Trick(int leader, std::string_view names) {
  std::vector<TrickCard> trick;
  int seat = leader;
  for (Card c : Cards(names)) {
    trick.push_back({seat, c});
    seat = NextSeat(seat);
  }
  return trick;
}

// A deck that deals the given cards: `first_five[s]` to seat s (three then two), the bidding
// card, then `rest[s]` to seat s after the bidding (two for the seat that takes the bidding
// card, three for the others). Seats are dealt from the seat after the dealer.
inline std::array<Card, kDeckSize> DeckFor(int dealer, const Hands& first_five, Card bidding_card,
                                           const Hands& rest) {
  std::array<Card, kDeckSize> deck{};
  int n = 0;
  const int first = NextSeat(dealer);
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < 3; ++i) deck[n++] = first_five[(first + k) % 4][i];
  }
  for (int k = 0; k < 4; ++k) {
    for (int i = 3; i < 5; ++i) deck[n++] = first_five[(first + k) % 4][i];
  }
  deck[n++] = bidding_card;
  for (int k = 0; k < 4; ++k) {
    for (Card c : rest[(first + k) % 4]) deck[n++] = c;
  }
  EXPECT_EQ(n, kDeckSize);
  CardSet all;
  for (Card c : deck) all.Add(c);
  EXPECT_EQ(all.Count(), kDeckSize) << "the deck repeats a card";
  return deck;
}

}  // namespace devserver::rules::testing
