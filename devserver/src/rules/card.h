#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver::rules {

// Suits in the client's colour order. None stands for "no trump" (Sun) and for "no led suit".
enum class CardColor : int32_t { Heart = 0, Spade = 1, Diamond = 2, Club = 3, None = 4 };

// The client's value numbering, which is also the strength order of a plain suit.
enum class CardValue : int32_t {
  Seven = 0,
  Eight = 1,
  Nine = 2,
  Jack = 3,
  Queen = 4,
  King = 5,
  Ten = 6,
  Ace = 7
};

// A card's place inside its suit's block of eight card indexes.
enum class Rank : int32_t {
  Ace = 0,
  Seven = 1,
  Eight = 2,
  Nine = 3,
  Ten = 4,
  Jack = 5,
  Queen = 6,
  King = 7
};

inline constexpr int kDeckSize = 32;
inline constexpr int kSeats = 4;

constexpr int TeamOf(int seat) {
  return seat % 2;
}
constexpr int PartnerOf(int seat) {
  return (seat + 2) % 4;
}
constexpr int NextSeat(int seat) {
  return (seat + 1) % 4;
}
constexpr bool SameTeam(int a, int b) {
  return TeamOf(a) == TeamOf(b);
}

// One card of the 32-card deck, addressed by the card index the client uses: suit * 8 + rank.
class Card {
 public:
  constexpr Card() = default;
  static constexpr Card FromIndex(int index) { return Card(index); }
  static constexpr Card Of(CardColor suit, Rank rank) {
    return Card(static_cast<int>(suit) * 8 + static_cast<int>(rank));
  }
  // Short names as players write them: rank then suit letter, "JH", "10S", "AD", "7C".
  static std::optional<Card> Parse(std::string_view text);

  constexpr int Index() const { return index_; }
  constexpr CardColor Suit() const { return static_cast<CardColor>(index_ / 8); }
  constexpr Rank GetRank() const { return static_cast<Rank>(index_ % 8); }
  CardValue Value() const;
  std::string Name() const;

  friend constexpr bool operator==(Card a, Card b) { return a.index_ == b.index_; }

 private:
  constexpr explicit Card(int index) : index_(static_cast<int8_t>(index)) {}
  int8_t index_ = 0;
};

inline constexpr bool ValidCardIndex(int index) {
  return index >= 0 && index < kDeckSize;
}

// A set of cards as a mask over card indexes; iteration runs in card-index order.
class CardSet {
 public:
  constexpr CardSet() = default;
  constexpr explicit CardSet(uint32_t bits) : bits_(bits) {}
  template <class Range>
  static CardSet From(const Range& cards) {
    CardSet set;
    for (Card c : cards) set.Add(c);
    return set;
  }
  static constexpr CardSet Suit(CardColor suit) {
    return CardSet(suit == CardColor::None ? 0u : 0xFFu << (static_cast<int>(suit) * 8));
  }

  constexpr uint32_t Bits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr int Count() const { return std::popcount(bits_); }
  constexpr bool Contains(Card c) const { return (bits_ >> c.Index()) & 1u; }
  constexpr void Add(Card c) { bits_ |= 1u << c.Index(); }
  constexpr void Remove(Card c) { bits_ &= ~(1u << c.Index()); }
  constexpr CardSet OfSuit(CardColor suit) const { return *this & Suit(suit); }
  constexpr bool HasSuit(CardColor suit) const { return !OfSuit(suit).Empty(); }
  std::vector<Card> List() const {
    std::vector<Card> out;
    for (Card c : *this) out.push_back(c);
    return out;
  }

  friend constexpr CardSet operator&(CardSet a, CardSet b) { return CardSet(a.bits_ & b.bits_); }
  friend constexpr CardSet operator|(CardSet a, CardSet b) { return CardSet(a.bits_ | b.bits_); }
  friend constexpr CardSet operator-(CardSet a, CardSet b) { return CardSet(a.bits_ & ~b.bits_); }
  friend constexpr bool operator==(CardSet a, CardSet b) { return a.bits_ == b.bits_; }

  class Iterator {
   public:
    constexpr explicit Iterator(uint32_t bits) : bits_(bits) {}
    constexpr Card operator*() const { return Card::FromIndex(std::countr_zero(bits_)); }
    constexpr Iterator& operator++() {
      bits_ &= bits_ - 1;
      return *this;
    }
    constexpr bool operator!=(const Iterator& o) const { return bits_ != o.bits_; }

   private:
    uint32_t bits_;
  };
  constexpr Iterator begin() const { return Iterator(bits_); }
  constexpr Iterator end() const { return Iterator(0); }

 private:
  uint32_t bits_ = 0;
};

// Space-separated short names ("JH 9H AH"); nullopt when any name is not a card.
std::optional<std::vector<Card>> ParseCards(std::string_view text);
std::string CardNames(const std::vector<Card>& cards);

// Strength inside one suit for taking tricks, 0 (weakest) to 7: the trump order is
// J 9 A 10 K Q 8 7, every other suit (all suits in Sun) A 10 K Q J 9 8 7.
int TrickStrength(Card c, CardColor trump);
// Card points: trump J 20, 9 14; otherwise J 2, 9 0; A 11, 10 10, K 4, Q 3 in every suit.
int CardPoints(Card c, CardColor trump);
// Order of sequences for projects: 7 8 9 10 J Q K A, 0 to 7, whatever the contract.
int SequenceOrder(Rank r);
Rank RankAtSequence(int order);

}  // namespace devserver::rules
