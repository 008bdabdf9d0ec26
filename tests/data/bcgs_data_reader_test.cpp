/*
 * These tests fix how the JSON reader treats well-formed, sloppy and broken text. Most cases go
 * through Reread, which parses the text and writes the result back, so one string comparison shows
 * what was understood. The reader is lenient: many malformed texts yield a value, and the first
 * table lists which value. The second table lists texts that must end in a ParseError, both from
 * Parse and through TryParse. The last tests cover the nesting limit, number storage and exact
 * round trips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/bcgs_data.h"

namespace {

// The result depends on the writer as well as the reader, so a change in the writer's escapes or
// number format also fails these cases.
std::string Reread(std::string_view text) {
  return BCGSJson::To(BCGSJson::Parser::Parse(text));
}

struct ReadCase {
  const char* name;
  // Held as a std::string because some rows build long texts, such as a run of 5000 nines.
  std::string text;
  std::string written;  // what the writer makes of what was read
};

class ReaderQuirks : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReaderQuirks, ReadsAsTheBagsCallersExpect) {
  const auto& c = GetParam();
  EXPECT_EQ(Reread(c.text), c.written) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReaderQuirks,
    ::testing::Values(
        ReadCase{"ArrayWithoutCommas", "[1 2]", "[1,2]"},
        ReadCase{"RepeatedCommas", R"({"a":1,,"b":2})", R"({"a":1,"b":2})"},
        ReadCase{"MembersWithoutCommas", R"({"a":1 "b":2})", R"({"a":1,"b":2})"},
        ReadCase{"RepeatedKeyKeepsFirstPlaceLastValue", R"({"a":1,"b":2,"a":3})",
                 R"({"a":3,"b":2})"},
        ReadCase{"InsertionOrderKept", R"({"z":1,"a":2,"m":3})", R"({"z":1,"a":2,"m":3})"},
        ReadCase{"NaNAndInfinities", "[NaN,Infinity,-Infinity]", "[NaN,Infinity,-Infinity]"},
        ReadCase{"UnknownWordAtTop", "undefined", "null"},
        ReadCase{"UnknownWordInObject", R"({"a":tru})", R"({"a":null})"},
        ReadCase{"NumberWordThatDoesNotParse", "12abc", "0"},
        ReadCase{"WordStartingLikeNaN", "None", "0"},
        ReadCase{"UnterminatedStringAtEnd", "\"abc", "\"abc\""},
        ReadCase{"StrayCloseBraceInArray", "[1,}]", "[1,null]"},
        ReadCase{"MemberWithoutColon", R"({"a" 1})", "null"},
        ReadCase{"WhiteSpaceOnly", "  \t\r\n", "null"},
        ReadCase{"UnfinishedObjectBeforeWhiteSpace", R"({"a":1 )", "null"},
        ReadCase{"UnfinishedArrayBeforeWhiteSpace", "[1, ", "null"},
        ReadCase{"TextAfterValueIgnored", R"({"a":1} trailing {)", R"({"a":1})"},
        ReadCase{"Literals", "[true,false,null]", "[true,false,null]"},
        ReadCase{"UnknownEscapeDropped", R"("a\qb")", R"("ab")"},
        ReadCase{"SimpleEscapes", R"("\"\\\/\b\f\n\r\t")", R"("\"\\/\b\f\n\r\t")"},
        ReadCase{"SurrogatePair", R"("\ud83d\ude00")", R"("\ud83d\ude00")"},
        ReadCase{"LoneHighSurrogate", R"("\ud83dx")", R"("\ufffdx")"},
        ReadCase{"LoneLowSurrogate", R"("\ude00")", R"("\ufffd")"},
        ReadCase{"HighSurrogateTwice", R"("\ud83d\ud83d\ude00")", R"("\ufffd\ud83d\ude00")"},
        ReadCase{"HighSurrogateAtEnd", R"("\ud83d")", R"("\ufffd")"},
        ReadCase{"RawUtf8Arabic", "\"\xd9\x85\xd8\xb1\"", R"("\u0645\u0631")"},
        ReadCase{"ByteThatIsNotUtf8", "\"a\xff\"", R"("a\ufffd")"},
        ReadCase{"TruncatedUtf8BeforeQuote", "\"\xd9\"", R"("\ufffd")"},
        ReadCase{"NegativeZero", "-0", "-0"}, ReadCase{"Exponent", "1.5e3", "1500"},
        ReadCase{"LeadingPointFraction", "-.5", "-0.5"},
        ReadCase{"Overflow", "[1e400,-1e400]", "[Infinity,-Infinity]"},
        ReadCase{"Underflow", "1e-400", "0"},
        ReadCase{"HugeDigitRun", std::string(5000, '9'), "Infinity"},
        ReadCase{"HugeExponentDigits", "1e" + std::string(100, '9'), "Infinity"},
        ReadCase{"TinyExponentDigits", "1e-" + std::string(100, '9'), "0"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text that must be refused. There is no expected value, only the failure itself.
struct FailCase {
  const char* name;
  std::string text;
};

class ReaderRefuses : public ::testing::TestWithParam<FailCase> {};

// Texts the reader cannot finish: they end where a token is required, carry a broken
// \u escape, put a colon where an array wants a value, or nest past the limit. Each
// must end in a ParseError (never a hang or a crash).
TEST_P(ReaderRefuses, WithAParseError) {
  const auto& c = GetParam();
  EXPECT_THROW(BCGSJson::Parser::Parse(c.text), BCGSJson::ParseError);
  // TryParse must report the same failure without throwing and must fill in a reason.
  std::string error;
  EXPECT_FALSE(BCGSJson::TryParse(c.text, &error));
  EXPECT_FALSE(error.empty());
}

// The two deep texts are also never closed, so they would fail at their end in any case. They show
// that deep nesting ends in an error and does not exhaust the stack; the exact limit is checked in
// NestingUpToTheLimitReads.
INSTANTIATE_TEST_SUITE_P(Table, ReaderRefuses,
                         ::testing::Values(FailCase{"EmptyText", ""},
                                           FailCase{"OpenBraceOnly", "{"},
                                           FailCase{"ObjectEndsAfterValue", R"({"a":1)"},
                                           FailCase{"ObjectEndsAfterName", R"({"a")"},
                                           FailCase{"ArrayEndsAfterComma", "[1,"},
                                           FailCase{"ArrayEndsAfterValue", "[1"},
                                           FailCase{"ShortUnicodeEscape", R"("\u12)"},
                                           FailCase{"NonHexUnicodeEscape", R"("\u12zz")"},
                                           FailCase{"ColonInArray", "[1:2]"},
                                           FailCase{"ColonInNestedArray", R"({"a":[:]})"},
                                           FailCase{"DeepArrays", std::string(100000, '[')},
                                           FailCase{"DeepObjects",
                                                    [] {
                                                      // The std::string fill constructor repeats a single
                                                      // character, so this repeated piece is built in a
                                                      // loop.
                                                      std::string s;
                                                      for (int i = 0; i < 5000; ++i)
                                                        s += R"({"a":)";
                                                      return s;
                                                    }()}),
                         [](const auto& info) { return std::string(info.param.name); });

// MaxDepth is inclusive: exactly that many open arrays are read, and one more throws. Both texts
// are properly closed, so depth is the only reason left for the failure.
TEST(BCGSJsonReader, NestingUpToTheLimitReads) {
  const int limit = BCGSJson::Parser::MaxDepth;
  std::string ok = std::string(limit, '[') + std::string(limit, ']');
  EXPECT_EQ(Reread(ok), ok);
  std::string deep = std::string(limit + 1, '[') + std::string(limit + 1, ']');
  EXPECT_THROW(BCGSJson::Parser::Parse(deep), BCGSJson::ParseError);
}

// The reader has no integer kind, so 5 is stored as a double just like 1.25. A millisecond time
// such as 1767225600123 stays exact because it is below 2^53, but larger integers may lose digits.
TEST(BCGSJsonReader, EveryNumberIsADouble) {
  BCGSValue v = BCGSJson::Parser::Parse(R"({"i":5,"f":1.25,"big":1767225600123})");
  auto map = v.AsMap();
  ASSERT_TRUE(map);
  for (const auto& [key, value] : *map) EXPECT_EQ(value.kind(), BCGSValue::Kind::Double) << key;
  EXPECT_EQ(*map->at("big").Get<double>(), 1767225600123.0);
  auto nan = BCGSJson::Parser::Parse("NaN");
  // NaN is not equal to itself, so it has to be tested with isnan.
  EXPECT_TRUE(std::isnan(*nan.Get<double>()));
}

TEST(BCGSJsonReader, FromGivesNullForNoText) {
  // From treats empty text as null, where Parser::Parse throws on the same input.
  EXPECT_TRUE(BCGSJson::From("").IsNull());
  // The expected element is 1.0 and not 1, as the reader produces doubles.
  EXPECT_EQ(BCGSJson::From("[1]"), BCGSValue(BCGSList{1.0}));
}

// Canonical texts read and write back unchanged.
TEST(BCGSJsonReader, CanonicalTextsRoundTrip) {
  const char* texts[] = {
      R"({"service":"lobby","op":"CONNECT","data":{"passcode":"x","n":[1,2.5,-3],"ok":true,"none":null}})",
      R"([[],{},"",0,-1.5,1e+21,0.001])",
      R"("tab\tquote\"back\\slash/\u0000\u001f\u007f\u00e9\u0627\ud83d\ude00")",
      R"({"":{"":[{"":""}]}})",
  };
  for (const char* text : texts) EXPECT_EQ(Reread(text), text);
}

}  // namespace
