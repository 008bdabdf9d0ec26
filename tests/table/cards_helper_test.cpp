/*
 * Checks the deck table, the list helpers, the points and the card comparator as plain unit tests,
 * without a scene. Most tests walk a local table of cases in one loop, so a new case is usually
 * one more row. The definitions sit in one shared array that a test here rebuilds, so cards are
 * fetched through Card when needed and not kept between tests. The comparator's colours are shared
 * static state as well, and its test puts them back to None at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/cards_helper.h"

namespace {

// The index is used unchecked, so only 0 to 31 may be passed here; out-of-range lookups are tested
// through GetCardRef.
std::shared_ptr<CardRef> Card(int32_t index) {
  return CardsHelper::CARDS_BY_INDEX[size_t(index)];
}

// Keeps only the direction of a comparison, so the tests do not depend on its size: 5 gives 1 - 0
// = 1, -3 gives 0 - 1 = -1, and 0 stays 0.
int Sign(int v) {
  return (v > 0) - (v < 0);
}

TEST(CardsHelperTest, DeckIndexesColoursAndValues) {
  struct Case {
    int32_t index;
    CardColor colour;
    CardValue value;
  } cases[] = {
      {0, CardColor::Heart, CardValue::Ace},      {1, CardColor::Heart, CardValue::Seven},
      {3, CardColor::Heart, CardValue::Nine},     {4, CardColor::Heart, CardValue::Ten},
      {5, CardColor::Heart, CardValue::Jack},     {8, CardColor::Spade, CardValue::Ace},
      {12, CardColor::Spade, CardValue::Ten},     {20, CardColor::Diamond, CardValue::Ten},
      {22, CardColor::Diamond, CardValue::Queen}, {26, CardColor::Club, CardValue::Eight},
      {31, CardColor::Club, CardValue::King},
  };
  for (const auto& c : cases) {
    // Fatal on purpose: the lines below dereference the pointer.
    ASSERT_TRUE(Card(c.index)) << c.index;
    EXPECT_EQ(Card(c.index)->Index, c.index);
    EXPECT_EQ(Card(c.index)->Color, c.colour) << c.index;
    EXPECT_EQ(Card(c.index)->Value, c.value) << c.index;
  }
  // A suit takes eight consecutive indexes with its ten at offset 4, so this reads 4, 12, 20 and
  // 28. The cast also ties the colour numbers 0 to 3 to that suit order.
  for (int32_t colour = 0; colour < 4; ++colour) {
    EXPECT_EQ(Card(4 + 8 * colour)->Value, CardValue::Ten);
    EXPECT_EQ(Card(4 + 8 * colour)->Color, CardColor(colour));
  }
  EXPECT_EQ(CardsHelper::CARDS_VALS_TXT.at(CardValue::Ten), "10");
  EXPECT_EQ(CardsHelper::CARDS_VALS_TXT.size(), 8u);
}

TEST(CardsHelperTest, LookupsOutsideTheDeckAreRefused) {
  // -1 and 32 are the nearest misses on each side of the deck; the extremes cover the ends of the
  // integer range.
  for (int32_t index : {-1, 32, 99, INT32_MIN, INT32_MAX}) {
    EXPECT_FALSE(CardsHelper::IsValidCardIndex(index));
    EXPECT_FALSE(CardsHelper::GetCardRef(index));
  }
  EXPECT_EQ(CardsHelper::GetCardRef(31), Card(31));
}

TEST(CardsHelperTest, EachTableBuildsNewDefinitions) {
  // Holding the old definition keeps it alive, so the rebuilt one cannot reuse its address and the
  // inequality below is meaningful.
  auto before = Card(7);
  CardsHelper::InitCardsDefsArray();
  ASSERT_TRUE(Card(7));
  EXPECT_NE(Card(7), before);
  EXPECT_EQ(Card(7)->Value, CardValue::King);

  CardsList hand{Card(1)};
  EXPECT_FALSE(CardsHelper::addCard(hand, Card(1)));
  // The same card of an older deck is another definition.
  EXPECT_TRUE(CardsHelper::addCard(hand, before));
  EXPECT_TRUE(CardsHelper::addCard(hand, Card(7)));
  // One card at the start plus two accepted ones; the refused duplicate added nothing.
  EXPECT_EQ(hand.size(), 3u);
  // By colour and value the older definition is found first.
  EXPECT_EQ(CardsHelper::GetCardIndex(hand, *Card(7)), 1);
  EXPECT_EQ(CardsHelper::GetCardIndex(hand, *Card(30)), -1);
}

TEST(CardsHelperTest, Points) {
  struct Case {
    CardValue value;
    // Points when the card's own colour is trump, and when it is not. Only the Jack and the Nine
    // differ.
    int32_t trump, other;
  } cases[] = {{CardValue::Jack, 20, 2}, {CardValue::Nine, 14, 0}, {CardValue::Ace, 11, 11},
               {CardValue::Ten, 10, 10}, {CardValue::King, 4, 4},  {CardValue::Queen, 3, 3},
               {CardValue::Eight, 0, 0}, {CardValue::Seven, 0, 0}};
  for (const auto& c : cases) {
    // Index 0 is a filler for every row: the points follow from value and colour.
    const CardRef spade(0, c.value, CardColor::Spade);
    EXPECT_EQ(CardsHelper::getPoints(spade, CardColor::Spade), c.trump) << EnumToString(c.value);
    EXPECT_EQ(CardsHelper::getPoints(spade, CardColor::Heart), c.other) << EnumToString(c.value);
    EXPECT_EQ(CardsHelper::getPoints(spade, CardColor::None), c.other) << EnumToString(c.value);
  }
}

TEST(CardsHelperTest, OrderWithinASuit) {
  // Hearts in deck order: A 7 8 9 10 J Q K.
  const std::vector<std::string> sun{"7", "8", "9", "J", "Q", "K", "10", "A"};
  const std::vector<std::string> trump{"7", "8", "Q", "K", "10", "A", "9", "J"};
  struct Case {
    CardColor trumpColor;
    const std::vector<std::string>& order;
  } cases[] = {{CardColor::None, sun}, {CardColor::Spade, sun}, {CardColor::Heart, trump}};
  for (const auto& c : cases) {
    CardsList hearts;
    // Filled from King down to Ace, an order that matches neither expected list, so a sort that
    // did nothing would fail.
    for (int32_t i = 7; i >= 0; --i) hearts.push_back(Card(i));
    CardsHelper::sort(hearts, c.trumpColor);
    std::vector<std::string> got;
    for (const auto& card : hearts) got.push_back(CardsHelper::CARDS_VALS_TXT.at(card->Value));
    // Without trump only the values count, which for one suit is the same order.
    EXPECT_EQ(got, c.order) << EnumToString(c.trumpColor);
  }
}

TEST(CardsHelperTest, Comparator) {
  const CardRef heart7(1, CardValue::Seven, CardColor::Heart);
  const CardRef heartK(7, CardValue::King, CardColor::Heart);
  const CardRef spadeA(8, CardValue::Ace, CardColor::Spade);
  const CardRef spade9(11, CardValue::Nine, CardColor::Spade);
  const CardRef diamond8(18, CardValue::Eight, CardColor::Diamond);
  const CardRef club8(26, CardValue::Eight, CardColor::Club);
  const CardRef clubJ(29, CardValue::Jack, CardColor::Club);
  // One pair of cards with the expected sign of Compare(a, b): -1 when a ranks below b. In the
  // rows without a led suit, clubs as trump put Heart below Diamond below Spade, while diamonds as
  // trump put Spade below Heart.
  struct Case {
    CardColor trump, led;
    const CardRef &a, &b;
    int sign;
  } cases[] = {
      // No trump, no led suit: values only.
      {CardColor::None, CardColor::None, heart7, club8, -1},
      {CardColor::None, CardColor::None, spadeA, heartK, 1},
      {CardColor::None, CardColor::None, diamond8, club8, 0},
      // No trump, a led suit: led beats the rest, the rest are equal.
      {CardColor::None, CardColor::Club, club8, spadeA, 1},
      {CardColor::None, CardColor::Club, spadeA, heartK, 0},
      {CardColor::None, CardColor::Club, club8, clubJ, -1},
      // Trump beats led, led beats the rest.
      {CardColor::Spade, CardColor::Heart, spade9, heartK, 1},
      {CardColor::Spade, CardColor::Heart, heart7, spadeA, -1},
      {CardColor::Spade, CardColor::Heart, heart7, clubJ, 1},
      {CardColor::Spade, CardColor::None, spade9, spadeA, 1},
      // Other suits by suit rank: Heart, Spade, Diamond, Club, shifted for Diamond and Club.
      {CardColor::Spade, CardColor::None, heartK, diamond8, -1},
      {CardColor::Spade, CardColor::None, club8, diamond8, 1},
      {CardColor::Diamond, CardColor::None, heart7, spadeA, 1},
      {CardColor::Club, CardColor::None, diamond8, spadeA, -1},
      {CardColor::Club, CardColor::None, heartK, diamond8, -1},
      // Equal definitions compare equal.
      {CardColor::Heart, CardColor::Spade, heartK, heartK, 0},
  };
  for (const auto& c : cases) {
    // The trump and led colours are static, so the instance is asked for anew in each row, right
    // before its two comparisons.
    auto& comparator = CardComparator::instance(c.trump, c.led);
    EXPECT_EQ(Sign(comparator.Compare(c.a, c.b)), c.sign)
        << c.a.GetSpriteName() << " vs " << c.b.GetSpriteName() << " trump "
        << EnumToString(c.trump) << " led " << EnumToString(c.led);
    // Swapping the cards must flip the sign and leave a tie at 0; sorting needs this symmetry.
    EXPECT_EQ(Sign(comparator.Compare(c.b, c.a)), -c.sign);
  }
  // Called without arguments it sets both colours back to None; the last row had left Heart and
  // Spade.
  CardComparator::instance();
  EXPECT_EQ(CardComparator::trumpColor, CardColor::None);
  EXPECT_EQ(CardComparator::playedColor, CardColor::None);
}

TEST(CardsHelperTest, ColourQueriesAndMixedSort) {
  // Club 8, Heart 7, Spade 9 and Heart King: two hearts, one card each of two other suits, and no
  // diamond.
  CardsList hand{Card(26), Card(1), Card(11), Card(7)};
  EXPECT_TRUE(CardsHelper::containsColor(hand, CardColor::Spade));
  EXPECT_FALSE(CardsHelper::containsColor(hand, CardColor::Diamond));
  EXPECT_TRUE(CardsHelper::containsOtherColorThan(hand, CardColor::Heart));
  EXPECT_FALSE(CardsHelper::containsOtherColorThan(CardsList{Card(1), Card(7)}, CardColor::Heart));
  // Trump spades last; the rest by suit rank, then rank within the suit.
  CardsHelper::sort(hand, CardColor::Spade);
  EXPECT_EQ(hand, (CardsList{Card(1), Card(7), Card(26), Card(11)}));
}

}  // namespace
