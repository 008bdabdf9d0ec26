/*
 * Converts cards to and from their short names and looks up their strength, points and sequence
 * order. The tables share the rank index as key, and the trump suit decides which of two tables
 * applies. ParseCards builds on Card::Parse, and CardNames on Card::Name.
 */
#include "rules/card.h"

#include <array>
#include <cctype>

namespace devserver::rules {
namespace {

// All tables are indexed by Rank: A 7 8 9 10 J Q K.
constexpr std::array<std::string_view, 8> kRankText = {"A", "7", "8", "9", "10", "J", "Q", "K"};
constexpr std::array<char, 4> kSuitLetter = {'H', 'S', 'D', 'C'};
// Also the CardValue numbering, which is why Value can cast an entry directly: Ten has index 4 and
// gives 6, CardValue::Ten.
constexpr std::array<int, 8> kPlainStrength = {7, 0, 1, 2, 6, 3, 4, 5};
constexpr std::array<int, 8> kTrumpStrength = {5, 0, 1, 6, 4, 7, 2, 3};
constexpr std::array<int, 8> kSequenceOrder = {7, 0, 1, 2, 3, 4, 5, 6};
constexpr std::array<int, 8> kPlainPoints = {11, 0, 0, 0, 10, 2, 3, 4};
constexpr std::array<int, 8> kTrumpPoints = {11, 0, 0, 14, 10, 20, 3, 4};

int RankIndex(Card c) {
  return static_cast<int>(c.GetRank());
}

}  // namespace

// Case does not matter. "10s" splits into rank "10" (4) and suit S (1), giving card index 1 * 8 +
// 4 = 12.
std::optional<Card> Card::Parse(std::string_view text) {
  if (text.size() < 2 || text.size() > 3) return std::nullopt;
  // The cast to unsigned char matters: toupper is undefined for negative char values.
  const char suit_letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
  std::string rank_text(text.substr(0, text.size() - 1));
  for (char& ch : rank_text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  for (int s = 0; s < 4; ++s) {
    if (kSuitLetter[s] != suit_letter) continue;
    for (int r = 0; r < 8; ++r) {
      if (kRankText[r] == rank_text)
        return Card::Of(static_cast<CardColor>(s), static_cast<Rank>(r));
    }
  }
  return std::nullopt;
}

CardValue Card::Value() const {
  return static_cast<CardValue>(kPlainStrength[RankIndex(*this)]);
}

std::string Card::Name() const {
  std::string name(kRankText[RankIndex(*this)]);
  name += kSuitLetter[static_cast<int>(Suit())];
  return name;
}

// Only spaces separate names, and text without names gives an empty list, not nullopt.
std::optional<std::vector<Card>> ParseCards(std::string_view text) {
  std::vector<Card> cards;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    // Trailing spaces leave j equal to i, and no empty name must reach Parse.
    if (j > i) {
      auto card = Card::Parse(text.substr(i, j - i));
      if (!card) return std::nullopt;
      cards.push_back(*card);
    }
    i = j;
  }
  return cards;
}

std::string CardNames(const std::vector<Card>& cards) {
  std::string out;
  for (Card c : cards) {
    if (!out.empty()) out += ' ';
    out += c.Name();
  }
  return out;
}

int TrickStrength(Card c, CardColor trump) {
  // A deck card's suit is never None, so with trump None every card takes the plain table.
  return c.Suit() == trump ? kTrumpStrength[RankIndex(c)] : kPlainStrength[RankIndex(c)];
}

int CardPoints(Card c, CardColor trump) {
  return c.Suit() == trump ? kTrumpPoints[RankIndex(c)] : kPlainPoints[RankIndex(c)];
}

int SequenceOrder(Rank r) {
  return kSequenceOrder[static_cast<int>(r)];
}

// Inverse of SequenceOrder by search: 3 gives Ten. An order outside 0 to 7 falls through to Ace.
Rank RankAtSequence(int order) {
  for (int r = 0; r < 8; ++r) {
    if (kSequenceOrder[r] == order) return static_cast<Rank>(r);
  }
  return Rank::Ace;
}

}  // namespace devserver::rules
