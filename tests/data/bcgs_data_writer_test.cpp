/*
 * These tests fix the exact text BCGSJson::To produces for each kind of BCGSValue. Output is
 * compact, ASCII only, and keeps the insertion order of maps. The table covers single values and
 * typed lists, and the tests after it cover key order, reading the output back, and a map that
 * contains itself. The expected strings are compared character by character, so any change of
 * format shows up here.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "data/bcgs_data.h"
#include "support/engine_fixture.h"

namespace {

// A small enum for the EnumByName row. Suit(9) has no entry in the name table, so it is written as
// its number in quotes, "9".
enum class Suit : int32_t { Heart = 0, Spade = 1 };
constexpr EnumEntry<Suit> kSuitNames[] = {ENUM_ENTRY(Suit, Heart), ENUM_ENTRY(Suit, Spade)};
// The parameter has no name because its value is not used; its type alone selects this overload.
constexpr std::span<const EnumEntry<Suit>> EnumEntries(Suit) {
  return kSuitNames;
}

struct WriteCase {
  const char* name;
  BCGSValue value;
  std::string written;
};

class Writer : public ::testing::TestWithParam<WriteCase> {};

TEST_P(Writer, WritesCompactJson) {
  EXPECT_EQ(BCGSJson::To(GetParam().value), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Writer,
    ::testing::Values(
        WriteCase{"RoomOperation",
                  BCGSMap{{"cardHandIndex", 5}, {"selectedProjects", std::vector<int32_t>{1, 2}}},
                  R"({"cardHandIndex":5,"selectedProjects":[1,2]})"},
        WriteCase{"EmptyMap", BCGSMap{}, "{}"}, WriteCase{"EmptyList", BCGSList{}, "[]"},
        WriteCase{"Null", BCGSValue(), "null"},
        WriteCase{"Booleans", BCGSList{true, false}, "[true,false]"},
        WriteCase{"SlashUnchanged", "a/b", R"("a/b")"},
        WriteCase{"ShortEscapes", "\"\\\b\f\n\r\t", R"("\"\\\b\f\n\r\t")"},
        WriteCase{"OtherControlsAndDelete", std::string("\x01\x1f\x7f", 3),
                  R"("\u0001\u001f\u007f")"},
        WriteCase{"AccentedLetter", "\xc3\xa9", R"("\u00e9")"},
        WriteCase{"ArabicLetters", "\xd8\xa8\xd9\x84", R"("\u0628\u0644")"},
        WriteCase{"AstralAsSurrogatePair", "\xf0\x9f\x98\x80", R"("\ud83d\ude00")"},
        WriteCase{"InvalidUtf8", std::string("a\xc3", 2), R"("a\ufffd")"},
        WriteCase{"WholeDoubles", BCGSList{5.0, -3.0, 0.0, 1e20}, "[5,-3,0,100000000000000000000]"},
        WriteCase{"Fractions", BCGSList{1.5, -0.25, 0.1, 1e-7}, "[1.5,-0.25,0.1,1e-07]"},
        WriteCase{"HugeDouble", 1e300, "1e+300"},
        WriteCase{"SpecialDoubles",
                  BCGSList{std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()},
                  "[NaN,Infinity,-Infinity]"},
        WriteCase{"Floats", BCGSList{1.5f, 0.1f, 3.0f}, "[1.5,0.1,3]"},
        WriteCase{"Integers", BCGSList{int64_t(1767225600123), -7, uint32_t(4294967295u)},
                  "[1767225600123,-7,4294967295]"},
        WriteCase{"EnumByName", BCGSList{Suit::Spade, Suit(9)}, R"(["Spade","9"])"},
        WriteCase{"Character", BCGSList{'x', u'\u00e9'}, R"(["x","\u00e9"])"},
        WriteCase{"Date", DateTime(2026, 1, 2, 3, 4, 5, 6), R"("2026-01-02T03:04:05.006Z")"},
        WriteCase{"TypedLists",
                  BCGSMap{{"s", std::vector<std::string>{"a"}},
                          {"b", std::vector<bool>{true}},
                          {"d", std::vector<double>{0.5}},
                          {"l", std::vector<int64_t>{-1}}},
                  R"({"s":["a"],"b":[true],"d":[0.5],"l":[-1]})"},
        WriteCase{"NestedBagAsItsMap", BCGSMap{{"bag", BCGSData(R"({"x":[1]})")}},
                  R"({"bag":{"x":[1]}})"},
        WriteCase{"BagWithoutMap", BCGSMap{{"bag", std::make_shared<BCGSData>("[1]")}},
                  R"({"bag":null})"},
        WriteCase{"KeysEscaped", BCGSMap{{"a\"b", 1}}, R"({"a\"b":1})"}),
    [](const auto& info) { return std::string(info.param.name); });

// Replacing the value of "op" must not move it behind "lobbyId", so the text starts with the new
// value in the old place.
TEST(BCGSJsonWriter, BagJsonFollowsInsertionOrder) {
  BCGSMap map;
  map.insert_or_assign("op", "SUBMIT_CARD_PLAY");
  map.insert_or_assign("data", BCGSMap{{"cardHandIndex", 3}});
  map.insert_or_assign("lobbyId", "L1");
  map.insert_or_assign("op", "SUBMIT_BIDDING");  // replaced in place
  BCGSData bag(std::move(map));
  EXPECT_EQ(bag.JSON(), R"({"op":"SUBMIT_BIDDING","data":{"cardHandIndex":3},"lobbyId":"L1"})");
  EXPECT_EQ(bag.ToString(), bag.JSON());
}

TEST(BCGSJsonWriter, ReaderValuesRoundTrip) {
  // The numbers are doubles on purpose. The reader returns every number as a double, so integers
  // stored here would come back as another kind.
  BCGSValue value = BCGSMap{
      {"text", "\xd9\x85 \"q\" \\ / \x01"},
      {"numbers", BCGSList{0.0, -1.0, 2.5, 1e-300, 123456789.125, 1e21}},
      {"flags", BCGSList{true, false, BCGSValue()}},
      {"nested", BCGSMap{{"list", BCGSList{BCGSMap{}, BCGSList{}}}}},
  };
  // The comparison is between values, not texts, so it also checks that the order of nested data
  // and the control character survive.
  EXPECT_EQ(BCGSJson::From(BCGSJson::To(value)), value);
}

class BCGSJsonWriterLimits : public testing_support::EngineTest {};

TEST_F(BCGSJsonWriterLimits, SelfContainingMapStopsAtTheDepthLimit) {
  auto map = std::make_shared<BCGSMap>();
  // The map now holds a shared pointer to itself, so the writer would recurse without end if it
  // had no depth limit.
  map->insert_or_assign("self", map);
  std::string text = BCGSJson::To(map);
  // At the limit the writer puts null in place of the next level and logs it, and still returns
  // text.
  EXPECT_NE(text.find("null"), std::string::npos);
  EXPECT_TRUE(LogContains("nested too deep"));
  map->erase("self");  // break the cycle so the map is freed
}

}  // namespace
