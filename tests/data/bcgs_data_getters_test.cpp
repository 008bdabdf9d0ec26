/*
 * These tests pin what the BCGSData getters return for each kind of stored value and how a bag is
 * built, copied and refused. A bag made from JSON text holds what the reader produced, while one
 * made from a BCGSMap holds values with the types the code gave them, and the same getters serve
 * both. Number getters convert, text and boolean getters do not, and a value that cannot convert
 * comes back empty. The two suites built on EngineTest also check the log, which is where refused
 * lists and unreadable text are reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "data/bcgs_data.h"
#include "support/engine_fixture.h"

namespace {

// One row of the conversion table. An empty optional means the getter must give no value, which is
// different from 0.
struct NumberCase {
  const char* json;  // the value stored under "v"
  std::optional<int32_t> asInt;
  std::optional<int64_t> asLong;
};

class NumberRule : public ::testing::TestWithParam<NumberCase> {};

// GetNumber is held to the same expectation as GetLong, so the two must agree on every row.
TEST_P(NumberRule, IntAndLongGetters) {
  const auto& c = GetParam();
  // The case text is pasted in without quotes, so a row chooses its JSON type itself: 12 is a
  // number and "12" with its own quotes is a string.
  BCGSData bag(std::string(R"({"v":)") + c.json + "}");
  ASSERT_TRUE(bag.HasMap()) << c.json;
  EXPECT_EQ(bag.GetInt("v"), c.asInt) << c.json;
  EXPECT_EQ(bag.GetLong("v"), c.asLong) << c.json;
  EXPECT_EQ(bag.GetNumber("v"), c.asLong) << c.json;
}

INSTANTIATE_TEST_SUITE_P(Table, NumberRule,
                         ::testing::Values(NumberCase{"1", 1, 1}, NumberCase{"2.5", 2, 2},
                                           NumberCase{"3.5", 4, 4}, NumberCase{"-2.5", -2, -2},
                                           NumberCase{"2.6", 3, 3},
                                           NumberCase{"3000000000", std::nullopt, 3000000000},
                                           NumberCase{"1767225600123", std::nullopt, 1767225600123},
                                           NumberCase{"2147483647.5", std::nullopt, 2147483648},
                                           NumberCase{"-2147483648.5", INT32_MIN, -2147483648},
                                           NumberCase{"1e19", std::nullopt, std::nullopt},
                                           NumberCase{"NaN", std::nullopt, std::nullopt},
                                           NumberCase{"Infinity", std::nullopt, std::nullopt},
                                           NumberCase{"null", 0, 0}, NumberCase{"true", 1, 1},
                                           NumberCase{"false", 0, 0}, NumberCase{R"("12")", 12, 12},
                                           NumberCase{R"(" -7 ")", -7, -7},
                                           NumberCase{R"("+7")", 7, 7},
                                           NumberCase{R"("abc")", std::nullopt, std::nullopt},
                                           NumberCase{R"("1.5")", std::nullopt, std::nullopt},
                                           NumberCase{R"("")", std::nullopt, std::nullopt},
                                           NumberCase{R"("9999999999")", std::nullopt, 9999999999},
                                           NumberCase{R"({"a":1})", std::nullopt, std::nullopt},
                                           NumberCase{"[1]", std::nullopt, std::nullopt}));

// A missing key and a stored null read alike through the getters: numbers give 0, the rest come
// back empty. ContainsKey is the way to tell the two apart.
TEST(BCGSDataGetters, MissingKeyGivesZeroForNumbersAndEmptyOtherwise) {
  BCGSData bag(R"({"n":null})");
  for (const char* key : {"missing", "n"}) {
    EXPECT_EQ(bag.GetInt(key), 0) << key;
    EXPECT_EQ(bag.GetLong(key), 0) << key;
    EXPECT_EQ(bag.GetFloat(key), 0.0f) << key;
    EXPECT_EQ(bag.GetDouble(key), 0.0) << key;
    EXPECT_FALSE(bag.GetString(key)) << key;
    EXPECT_FALSE(bag.GetBoolean(key)) << key;
    EXPECT_FALSE(bag.GetBCGSData(key)) << key;
    EXPECT_FALSE(bag.GetObjectList(key)) << key;
    EXPECT_FALSE(bag.GetIntList(key)) << key;
    EXPECT_FALSE(bag.GetDate(key)) << key;
  }
  EXPECT_FALSE(bag.ContainsKey("missing"));
  EXPECT_TRUE(bag.ContainsKey("n"));
}

// Conversion runs one way. GetInt turns true into 1 and the string "12" into 12, but GetString
// does not format a number and GetBoolean takes neither 1 nor the string "true".
TEST(BCGSDataGetters, TextAndBooleanAreNeverConverted) {
  BCGSData bag(R"({"n":1,"s":"true","b":true})");
  EXPECT_FALSE(bag.GetString("n"));
  EXPECT_FALSE(bag.GetBoolean("n"));
  EXPECT_FALSE(bag.GetBoolean("s"));
  EXPECT_EQ(bag.GetString("s"), "true");
  EXPECT_EQ(bag.GetBoolean("b"), true);
  EXPECT_FALSE(bag.GetString("b"));
}

TEST(BCGSDataGetters, FloatAndDouble) {
  // Unlike the integer getters, GetDouble accepts a fraction or exponent in a string: " 2.5e1 "
  // gives 25. A decimal comma is refused.
  BCGSData bag(R"({"d":0.1,"big":1e40,"s":" 2.5e1 ","bad":"1,5","nan":NaN})");
  EXPECT_EQ(bag.GetDouble("d"), 0.1);
  EXPECT_EQ(bag.GetFloat("d"), 0.1f);
  // 1e40 is above the largest float, about 3.4e38, so the result is infinity and not an empty
  // optional.
  EXPECT_TRUE(std::isinf(*bag.GetFloat("big")));  // narrowed, as a float cast does
  EXPECT_EQ(bag.GetDouble("s"), 25.0);
  EXPECT_FALSE(bag.GetDouble("bad"));
  EXPECT_TRUE(std::isnan(*bag.GetDouble("nan")));
}

// Values put in by code are not turned into doubles as the reader's numbers are, so 1 << 40 stays
// a 64-bit integer and a typed list comes back as the same shared object.
TEST(BCGSDataGetters, ValuesStoredByCodeKeepTheirOwnType) {
  auto ints = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2});
  auto names = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a"});
  DateTime when(2026, 1, 2, 3, 4, 5);
  BCGSData bag(BCGSMap{{"i", 7},
                       {"l", int64_t(1) << 40},
                       {"f", 1.5f},
                       {"ints", ints},
                       {"names", names},
                       {"when", when}});
  EXPECT_EQ(bag.GetInt("i"), 7);
  EXPECT_EQ(bag.GetInt("l"), std::nullopt);  // 64-bit integer out of 32-bit range
  EXPECT_EQ(bag.GetLong("l"), int64_t(1) << 40);
  EXPECT_EQ(bag.GetFloat("f"), 1.5f);
  EXPECT_EQ(bag.GetDouble("i"), 7.0);
  EXPECT_EQ(bag.GetIntList("ints"), ints);  // the stored list itself
  EXPECT_EQ(bag.GetStringList("names"), names);
  EXPECT_EQ(bag.GetDate("when"), when);
}

// The reader stores an array as a general list, so the string, boolean and bag list getters find
// no list of their own type and return nothing. The number list getters build a new list,
// converting each element by the rounding rule for single values: 2.5 gives 2 and 3.5 gives 4.
TEST(BCGSDataGetters, ReaderListsOnlyThroughObjectAndNumberLists) {
  BCGSData bag(R"({"s":["a","b"],"n":[1,2.5,3.5],"b":[true]})");
  EXPECT_FALSE(bag.GetStringList("s"));
  EXPECT_FALSE(bag.GetBooleanList("b"));
  EXPECT_FALSE(bag.GetBCGSDataList("s"));
  auto list = bag.GetObjectList("s");
  ASSERT_TRUE(list);
  EXPECT_EQ(list, bag.GetObjectList("s"));  // not a copy
  EXPECT_EQ(*bag.GetIntList("n"), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(*bag.GetLongList("n"), (std::vector<int64_t>{1, 2, 4}));
  EXPECT_EQ(*bag.GetFloatList("n"), (std::vector<float>{1, 2.5f, 3.5f}));
  EXPECT_EQ(*bag.GetDoubleList("n"), (std::vector<double>{1, 2.5, 3.5}));
}

class BCGSDataListFailures : public testing_support::EngineTest {};

TEST_F(BCGSDataListFailures, AnElementThatDoesNotConvertEmptiesTheListAndIsLogged) {
  BCGSData bag(R"({"text":[1,"2"],"wide":[1,1e19],"nested":[[1]],"notList":5})");
  // A string inside a list is not parsed, although GetInt does parse a single stored string. One
  // such element loses the whole list, not just its own place.
  EXPECT_FALSE(bag.GetIntList("text"));
  EXPECT_TRUE(LogContains("\"text\""));
  // 1e19 does not fit an int, so the 1 before it is lost as well.
  EXPECT_FALSE(bag.GetIntList("wide"));
  EXPECT_TRUE(bag.GetLongList("text") == nullptr);
  EXPECT_FALSE(bag.GetDoubleList("nested"));
  EXPECT_FALSE(bag.GetIntList("notList"));
  EXPECT_TRUE(bag.GetFloatList("wide"));  // narrowing never fails
}

TEST(BCGSDataGetters, NestedObjectIsACopyAndStoredBagIsItself) {
  BCGSData bag(R"({"o":{"x":1}})");
  auto nested = bag.GetBCGSData("o");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->GetInt("x"), 1);
  // The new key goes into the map of the returned bag. The next GetBCGSData call starts again from
  // the stored object, so "y" must not show up there.
  nested->BaseData()->insert_or_assign("y", 2);
  EXPECT_FALSE(bag.GetBCGSData("o")->ContainsKey("y"));

  // A bag stored by code is kept as a shared pointer, and GetObject hands back that same bag.
  auto stored = std::make_shared<BCGSData>();
  BCGSData holder(BCGSMap{{"bag", stored}});
  EXPECT_EQ(holder.GetObject("bag"), stored);
  EXPECT_FALSE(bag.GetBCGSData("missing"));
}

// Blank text and valid JSON that is not an object leave the bag without a map but are not read
// errors, so ReadError stays empty. Getters still answer as for a missing key, and the bag is
// written as null, not as {}.
TEST(BCGSDataConstruction, TextThatIsNotAnObjectHoldsNoMap) {
  for (const char* text : {"", "[1]", "5", "\"s\"", "  "}) {
    BCGSData bag(text);
    EXPECT_FALSE(bag.HasMap()) << text;
    EXPECT_FALSE(bag.ReadError()) << text;
    EXPECT_EQ(bag.GetInt("a"), 0);
    EXPECT_FALSE(bag.ContainsKey("a"));
    EXPECT_EQ(bag.JSON(), "null");
  }
}

class BCGSDataRefusal : public testing_support::EngineTest {};

TEST_F(BCGSDataRefusal, UnreadableTextGivesNoMapAndAReason) {
  // A colon inside an array is one of the few things the lenient reader refuses, and the reason it
  // gives must name the colon.
  BCGSData bag(R"({"a":[1:2]})");
  EXPECT_FALSE(bag.HasMap());
  ASSERT_TRUE(bag.ReadError());
  EXPECT_NE(bag.ReadError()->find("colon"), std::string::npos);
  EXPECT_TRUE(LogContains("unreadable JSON"));

  std::string error;
  EXPECT_FALSE(BCGSData::TryParse(R"({"a":1)", &error));
  EXPECT_FALSE(error.empty());
  // Readable text that is not an object is also a failure for TryParse, whereas the constructor
  // accepts it and makes a bag without a map.
  EXPECT_FALSE(BCGSData::TryParse("[1]", &error));
  // The error argument may be left out.
  auto ok = BCGSData::TryParse(R"({"a":1})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->GetInt("a"), 1);
}

TEST(BCGSDataConstruction, CopiesAreShallow) {
  BCGSData source(R"({"a":1,"o":{"x":1}})");
  // Both ways of copying are checked, from a bag and from its map. Each must get a top-level map
  // of its own, so that adding "b" to the copy leaves the source alone.
  for (BCGSData copy : {BCGSData(source), BCGSData(*source.BaseData())}) {
    EXPECT_EQ(copy.JSON(), source.JSON());
    EXPECT_NE(copy.BaseData(), source.BaseData());
    copy.BaseData()->insert_or_assign("b", 2);
    EXPECT_FALSE(source.ContainsKey("b"));
    // Nested maps are shared with the source.
    EXPECT_EQ(copy.Find("o")->AsMap(), source.Find("o")->AsMap());
  }
}

TEST(BCGSDataConstruction, BaseDataIsAssignable) {
  BCGSData bag;
  // A default bag has an empty map, unlike one built from empty text, which has none.
  EXPECT_EQ(bag.JSON(), "{}");
  auto map = std::make_shared<BCGSMap>();
  map->insert_or_assign("k", "v");
  bag.SetBaseData(map);
  // SetBaseData keeps the given map without copying it, so later changes through either pointer
  // are seen by both.
  EXPECT_EQ(bag.BaseData(), map);
  EXPECT_EQ(bag.GetString("k"), "v");
}

}  // namespace
