#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/match_enums.h"
#include "data/ordered_map.h"
#include "engine/math.h"
#include "match/card_ref.h"

namespace engine {
class GameObject;
}

using CardsList = std::vector<std::shared_ptr<CardRef>>;

// The table's fixed card data: the deck by card index, the short value texts, the Baloot
// points and a card order. The table decides no trick: these serve display and ordering.
class CardsHelper {
 public:
  static constexpr int32_t CARDS_COUNT = 32;
  static constexpr float FLY_TIME = 0.11f;

  // 32 new definitions in deck order.
  static std::array<std::shared_ptr<CardRef>, CARDS_COUNT> NewDeck();

  // The deck: index = 8 x suit (Heart, Spade, Diamond, Club) + position (Ace, Seven, Eight,
  // Nine, Ten, Jack, Queen, King). It holds a deck from the start, so a card index resolves
  // before the first table has woken; each table rebuilds it with new definitions.
  static inline std::array<std::shared_ptr<CardRef>, CARDS_COUNT> CARDS_BY_INDEX = NewDeck();
  // Ace "A", Seven "7", ... King "K".
  static inline const OrderedMap<CardValue, std::string> CARDS_VALS_TXT = {
      {CardValue::Ace, "A"},   {CardValue::Seven, "7"}, {CardValue::Eight, "8"},
      {CardValue::Nine, "9"},  {CardValue::Ten, "10"},  {CardValue::Jack, "J"},
      {CardValue::Queen, "Q"}, {CardValue::King, "K"},
  };

  // Fills CARDS_BY_INDEX with 32 new definitions.
  static void InitCardsDefsArray();

  static bool IsValidCardIndex(int32_t index) { return index >= 0 && index < CARDS_COUNT; }
  // The definition of a card index; null (logged) for an index outside 0 to 31.
  static std::shared_ptr<CardRef> GetCardRef(int32_t index);

  // Jack 20 / 2, Nine 14 / 0, Ace 11, Ten 10, King 4, Queen 3, Eight and Seven 0, for the
  // trump suit / any other suit. With trump None every suit scores as another suit.
  static int32_t getPoints(const CardRef& def, CardColor trumpColor);
  // Order of two cards of one suit: by points, and among equal points Seven < Eight < Nine.
  static int32_t compareTo(const CardRef& card1, const CardRef& card2, CardColor trumpColor);
  static bool containsColor(const CardsList& Cards, CardColor color);
  static bool containsOtherColorThan(const CardsList& Cards, CardColor color);
  // The position of the first card with the same colour and value; -1 when there is none.
  static int32_t GetCardIndex(const CardsList& Cards, const CardRef& c);
  // Appends the definition unless the list holds that very definition; true when appended.
  static bool addCard(CardsList& Cards, std::shared_ptr<CardRef> card);
  // Sorts in place (stably) with the comparator: no led suit, and the given trump (none
  // for None).
  static void sort(CardsList& Cards, CardColor trumpColor);

  // A new card object for `c1` under the table's cards parent: named "Card_" + value +
  // "_" + suit, with a collider for touch, built, placed face down on the cards parent at
  // scale 0.7 and flying to `targetVector` with rotation `rot` and scale `scale` in one
  // card flight; the dealing sound with playSfx. Null (nothing made) without a card.
  static engine::GameObject* CreateCardAndMoveToPosition(engine::Vector3 targetVector,
                                                         std::shared_ptr<CardRef> c1,
                                                         engine::Quaternion rot, bool playSfx,
                                                         float scale);
};

// Orders two cards by trump and led suit. Its trump and led suit are static and stay set
// until the next instance() call, as the table has always used it.
class CardComparator {
 public:
  static inline CardColor trumpColor = CardColor::None;
  static inline CardColor playedColor = CardColor::None;

  static CardComparator& instance();
  static CardComparator& instance(CardColor trumpColor);
  static CardComparator& instance(CardColor trumpColor, CardColor playedColor);

  // Negative, 0 or positive. Trump beats the led suit, which beats the rest; other suits
  // rank by a fixed suit order; without trump and led suit only the values count.
  int32_t Compare(const CardRef& c1, const CardRef& c2) const;
};
