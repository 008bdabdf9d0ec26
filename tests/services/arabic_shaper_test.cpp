/*
 * Runs the Arabic shaper over a table of strings in reading order and compares each result with
 * the visual string a left-to-right renderer needs. The table is written in UTF-32 so that every
 * code point is visible, and it is turned into UTF-8 only at the call, because the shaper takes
 * and returns UTF-8. Further tests cover line wrapping, which has to happen before the reversal,
 * and the helpers that count UTF-16 units, decode UTF-8 and detect right-to-left text.
 */
#include "services/arabic_shaper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using services::ArabicShapeOptions;
using services::ArabicShaper;

std::string U8(std::u32string_view s) {
  return services::Utf32ToUtf8(s);
}

// One row of the table. The name becomes the suffix of the generated test, so it must be unique
// and hold only letters, digits and underscores, as GoogleTest requires.
struct ShapeCase {
  const char* name;
  std::u32string input;
  ArabicShapeOptions options;
  std::u32string expected;
};

// The first flag keeps the diacritics, the second turns the digits 0-9 into U+0660-U+0669, so 15
// becomes U+0661 U+0665.
constexpr ArabicShapeOptions kPlain{true, false};
constexpr ArabicShapeOptions kNoMarks{false, false};
constexpr ArabicShapeOptions kHindi{true, true};

// Expected strings are the visual order a left-to-right renderer draws, in presentation
// forms: initial / medial / final / isolated chosen by the neighbours that join.
const ShapeCase kShapeCases[] = {
    {"Empty", U"", kPlain, U""},
    {"SingleLetterIsolated", U"\u0628", kPlain, U"\uFE8F"},
    {"InitialMedialFinal", U"\u0628\u064A\u062A", kPlain, U"\uFE96\uFEF4\uFE91"},
    {"TwoLetters", U"\u0645\u0646", kPlain, U"\uFEE6\uFEE3"},
    {"LamAlefAlone", U"\u0644\u0627", kPlain, U"\uFEFB"},
    // Seen joins the lam-alef ligature, which does not join the meem after it.
    {"LamAlefInsideWord", U"\u0633\u0644\u0627\u0645", kPlain, U"\uFEE1\uFEFC\uFEB3"},
    // Reh joins only its right neighbour, so the hah after it starts a new form.
    {"NonLeftJoiningLetter", U"\u0645\u0631\u062D\u0628\u0627", kPlain,
     U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
    {"TwoWordsReversed", U"\u0645\u0646 \u0628\u064A\u062A", kPlain,
     U"\uFE96\uFEF4\uFE91 \uFEE6\uFEE3"},
    {"LatinAndDigitsKeepTheirOrder", U"\u0645\u0631\u062D\u0628\u0627 Ali 123", kPlain,
     U"Ali 123 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
    {"NumberInsideArabic", U"\u0644\u062F\u064A\u0643 15 \u062C\u0648\u0647\u0631\u0629", kPlain,
     U"\uFE93\uFEAE\uFEEB\uFEEE\uFE9F 15 \uFEDA\uFEF3\uFEAA\uFEDF"},
    {"HinduDigits", U"\u0644\u062F\u064A\u0643 15 \u062C\u0648\u0647\u0631\u0629", kHindi,
     U"\uFE93\uFEAE\uFEEB\uFEEE\uFE9F \u0661\u0665 \uFEDA\uFEF3\uFEAA\uFEDF"},
    {"HinduDigitsInLatinText", U"Score 10", kHindi, U"Score \u0661\u0660"},
    {"KeycapEmojiKeepsItsDigit", U"\u0628 1\uFE0F\u20E3", kHindi, U"1\uFE0F\u20E3 \uFE8F"},
    {"DiacriticsKeptAfterTheirLetter", U"\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627",
     kPlain, U"\uFE8E\uFE92\u064B\uFEA3\u064E\uFEAE\u0652\uFEE3\u064E"},
    {"DiacriticsDropped", U"\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627", kNoMarks,
     U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
    {"EmojiWithSkinToneStaysWhole", U"\u0645\u0631\u062D\u0628\u0627 \U0001F44D\U0001F3FD", kPlain,
     U"\U0001F44D\U0001F3FD \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
    {"EmojiJoinedSequenceStaysWhole",
     U"\u0639\u0627\u0626\u0644\u0629 \U0001F468\u200D\U0001F469\u200D\U0001F467", kPlain,
     U"\U0001F468\u200D\U0001F469\u200D\U0001F467 \uFE94\uFEE0\uFE8B\uFE8E\uFECB"},
    {"EmojiWithSelectorAndSpaces", U" \u0635\u0646 \u2600\uFE0F ", kPlain,
     U" \u2600\uFE0F \uFEE6\uFEBB "},
    {"BracketsMirrored", U"(\u0643\u0633\u0628\u0627\u0646\u0647)", kPlain,
     U"(\uFEEA\uFEE7\uFE8E\uFE92\uFEB4\uFEDB)"},
    {"LatinOnlyUntouched", U"Hello, World! (1-2)", kPlain, U"Hello, World! (1-2)"},
    {"EachLineOnItsOwn", U"\u0633\u0644\u0627\u0645\n\u0628\u064A\u062A\nok", kPlain,
     U"\uFEE1\uFEFC\uFEB3\n\uFE96\uFEF4\uFE91\nok"},
    {"DirectionMarksRemoved", U"\u200F\u0628\u200E", kPlain, U"\uFE8F"},
};

class ArabicShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// In InitialMedialFinal the letters U+0628 U+064A U+062A take their initial, medial and final
// forms FE91, FEF4, FE96 and are then reversed, so the expected string starts with FE96.
TEST_P(ArabicShapeTest, GivesTheVisualString) {
  const auto& c = GetParam();
  EXPECT_EQ(ArabicShaper::Shape(U8(c.input), c.options), U8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, ArabicShapeTest, ::testing::ValuesIn(kShapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArabicShaperTest, WrapsAtSpacesBeforeShapingEachLine) {
  struct Case {
    std::string input;
    // Zero or a negative number turns wrapping off.
    int limit;
    std::string expected;
  };
  // With limit 5, "aa bb" just fits, so the space before "cc" becomes the line break. A word
  // longer than the limit stays whole, and a newline already in the text starts the count again.
  const Case cases[] = {
      {"aa bb cc", 5, "aa bb\ncc"},  {"aa bb cc", 0, "aa bb cc"},
      {"aa bb cc", -1, "aa bb cc"},  {"averyverylongword b", 4, "averyverylongword\nb"},
      {"aa\nbb cc", 5, "aa\nbb cc"}, {"", 3, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ArabicShaper::Wrap(c.input, c.limit), c.expected) << c.input << " / " << c.limit;

  // Wrapped lines keep their top-to-bottom order; each is reversed on its own.
  EXPECT_EQ(ArabicShaper::ShapeWrapped(U8(U"\u0645\u0646 \u0628\u064A\u062A"), 3),
            U8(U"\uFEE6\uFEE3\n\uFE96\uFEF4\uFE91"));
}

TEST(ArabicShaperTest, Utf16Counting) {
  // U+1F600 lies outside the basic plane and takes two UTF-16 units, so the sum is 1 + 2 + 1.
  EXPECT_EQ(services::Utf16Length(U8(U"a\U0001F600\u0628")), 4u);
  // Two units would end between the halves of the surrogate pair, so the prefix stops before the
  // emoji instead of cutting it.
  EXPECT_EQ(services::Utf16Prefix(U8(U"a\U0001F600b"), 2), "a");
  EXPECT_EQ(services::Utf16Prefix(U8(U"a\U0001F600b"), 3), U8(U"a\U0001F600"));
  // A limit beyond the end returns the whole text. In the malformed sample below, the literal is
  // split after \xFF because a hex escape would otherwise take the following b as one more digit.
  EXPECT_EQ(services::Utf16Prefix("abc", 10), "abc");
  // Malformed bytes count as one replacement character each.
  EXPECT_EQ(services::Utf8ToUtf32("a\xFF"
                                  "b\xE2\x82"),
            U"a\uFFFDb\uFFFD\uFFFD");
  EXPECT_TRUE(ArabicShaper::HasRightToLeft(U8(U"x \u0628")));
  EXPECT_FALSE(ArabicShaper::HasRightToLeft("plain 123"));
}

}  // namespace
