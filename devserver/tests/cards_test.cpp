/*
 * Checks the card model of the rules and the text names that go with it: how an index maps to suit
 * and value, how cards are parsed, how they rank and score with and without a trump, and how enum
 * members turn into text and back. The tests share no state, and several cover the whole deck or a
 * range of values instead of samples.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "rules/card.h"
#include "rules/names.h"
#include "rules_support.h"

namespace devserver::rules {
namespace {

using testing::C;
using testing::Cards;

// Suits count Heart 0, Spade 1, Diamond 2, Club 3, and positions in a suit run A 7 8 9 10 J Q K
// from 0. JD is therefore 2 * 8 + 5 = 21, and KC, 3 * 8 + 7 = 31, is the last card.
TEST(Cards, IndexIsSuitTimesEightPlusPosition) {
  struct Case {
    int index;
    const char* name;
    CardColor suit;
    CardValue value;
  };
  const Case cases[] = {
      {0, "AH", CardColor::Heart, CardValue::Ace},
      {1, "7H", CardColor::Heart, CardValue::Seven},
      {4, "10H", CardColor::Heart, CardValue::Ten},
      {8, "AS", CardColor::Spade, CardValue::Ace},
      {12, "10S", CardColor::Spade, CardValue::Ten},
      {20, "10D", CardColor::Diamond, CardValue::Ten},
      {21, "JD", CardColor::Diamond, CardValue::Jack},
      {27, "9C", CardColor::Club, CardValue::Nine},
      {31, "KC", CardColor::Club, CardValue::King},
  };
  for (const Case& c : cases) {
    const Card card = Card::FromIndex(c.index);
    EXPECT_EQ(card.Name(), c.name);
    EXPECT_EQ(card.Suit(), c.suit) << c.name;
    EXPECT_EQ(card.Value(), c.value) << c.name;
    EXPECT_EQ(C(c.name).Index(), c.index);
  }
  for (int i = 0; i < kDeckSize; ++i) {
    EXPECT_EQ(Card::Parse(Card::FromIndex(i).Name())->Index(), i);
  }
}

TEST(Cards, ParseRefusesWhatIsNotACard) {
  for (const char* bad : {"", "H", "1H", "11S", "JX", "10", "AHH"}) {
    EXPECT_FALSE(Card::Parse(bad).has_value()) << bad;
  }
  // One bad entry refuses the whole list, while lower case and extra spaces are accepted and
  // normalised.
  EXPECT_FALSE(ParseCards("JH 9Q").has_value());
  EXPECT_EQ(CardNames(*ParseCards("  jh  10s ")), "JH 10S");
}

TEST(Cards, StrengthOrdersAndPoints) {
  // Weakest to strongest.
  EXPECT_EQ(Cards("7S 8S QS KS 10S AS 9S JS"), [] {
    // The input is the exact reverse of the expected order, so a sort that did nothing could not
    // pass. For trump cards just the relative order is checked; the plain suit below pins the
    // numbers 0 to 7.
    auto v = Cards("JS 9S AS 10S KS QS 8S 7S");
    std::sort(v.begin(), v.end(), [](Card a, Card b) {
      return TrickStrength(a, CardColor::Spade) < TrickStrength(b, CardColor::Spade);
    });
    return v;
  }());
  const auto plain = Cards("7S 8S 9S JS QS KS 10S AS");
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(TrickStrength(plain[i], CardColor::Heart), static_cast<int>(i));
    EXPECT_EQ(TrickStrength(plain[i], CardColor::None), static_cast<int>(i));
  }

  int sun = 0;
  int hokum = 0;
  for (int i = 0; i < kDeckSize; ++i) {
    sun += CardPoints(Card::FromIndex(i), CardColor::None);
    hokum += CardPoints(Card::FromIndex(i), CardColor::Club);
  }
  // Naming a trump adds 32 points to the deck: its jack counts 20 instead of 2 and its nine 14
  // instead of 0, which takes 120 to 152. The 10 added here is not part of CardPoints.
  EXPECT_EQ(sun + 10, 130);
  EXPECT_EQ(hokum + 10, 162);
  EXPECT_EQ(CardPoints(C("JC"), CardColor::Club), 20);
  EXPECT_EQ(CardPoints(C("9C"), CardColor::Club), 14);
  EXPECT_EQ(CardPoints(C("9D"), CardColor::Club), 0);
  EXPECT_EQ(CardPoints(C("JD"), CardColor::Club), 2);
}

TEST(Names, EveryMemberRoundTripsThroughItsText) {
  // The bounds of these loops are written by hand, so a new enum member at the end is covered only
  // once its loop is extended.
  for (int v = 0; v <= 21; ++v) {
    const auto b = static_cast<BiddingType>(v);
    ASSERT_FALSE(NameOf(b).empty()) << v;
    EXPECT_EQ(BiddingTypeFromName(NameOf(b)), b);
  }
  for (int v = 0; v <= 4; ++v)
    EXPECT_EQ(CardColorFromName(NameOf(static_cast<CardColor>(v))), static_cast<CardColor>(v));
  for (int v = 0; v <= 7; ++v)
    EXPECT_EQ(CardValueFromName(NameOf(static_cast<CardValue>(v))), static_cast<CardValue>(v));
  for (int v = 0; v <= 3; ++v)
    EXPECT_EQ(ProjectTypeFromName(NameOf(static_cast<ProjectType>(v))),
              static_cast<ProjectType>(v));
  for (int v = 0; v <= 6; ++v)
    EXPECT_EQ(ChallengeStatusFromName(NameOf(static_cast<ChallengeStatus>(v))),
              static_cast<ChallengeStatus>(v));
  for (int v = 0; v <= 4; ++v)
    EXPECT_EQ(CheatingTypeFromName(NameOf(static_cast<CheatingType>(v))),
              static_cast<CheatingType>(v));

  // A round trip would also succeed with a changed spelling, so these lines fix the text itself.
  EXPECT_EQ(NameOf(BiddingType::ConfirmHukum), "ConfirmHukum");
  EXPECT_EQ(NameOf(BiddingType::Kahwa), "Kahwa");
  EXPECT_EQ(NameOf(ProjectType::Fourhundred), "Fourhundred");
  EXPECT_EQ(NameOf(CheatingType::MA_KABAR_B_HUKUM), "MA_KABAR_B_HUKUM");
  EXPECT_FALSE(BiddingTypeFromName("hukum").has_value());  // case-sensitive
  EXPECT_EQ(DoubleForFactor(2), BiddingType::Double);
  EXPECT_EQ(DoubleForFactor(5), BiddingType::Kahwa);
  EXPECT_FALSE(DoubleForFactor(6).has_value());
  EXPECT_EQ(TeamId(TeamOf(2)), "team_1");
  EXPECT_EQ(TeamId(TeamOf(3)), "team_2");
  EXPECT_EQ(TeamFromId("team_2"), 1);
}

}  // namespace
}  // namespace devserver::rules
