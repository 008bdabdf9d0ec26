// The key by which the match intake knows a message it has taken in before: the same for
// the same message sent again (whatever its date), different whenever anything else in it
// differs.
#include <gtest/gtest.h>

#include <string>

#include "data/bcgs_data.h"
#include "match/base_challenge_processor.h"

namespace {

uint64_t Key(const std::string& text) {
  return BaseChallengeProcessor::ContentKey(BCGSData(std::string_view(text)));
}

TEST(MatchContentKeyTest, OnlyTheDateIsLeftOut) {
  const std::string update =
      R"({"event":"GameGeneralUpdate","msgPriority":4,"date":1700000000000,)"
      R"("TurnCardPlayed":{"playerIndex":2,"cardIndex":17,"ground":[{"a":[1]},2]}})";
  const std::string later =
      R"({"event":"GameGeneralUpdate","msgPriority":4,"date":1700000009999,)"
      R"("TurnCardPlayed":{"playerIndex":2,"cardIndex":17,"ground":[{"a":[1]},2]}})";
  EXPECT_EQ(Key(update), Key(later));
  EXPECT_NE(Key(update), Key("{}"));

  struct Case {
    const char* what;
    const char* a;
    const char* b;
  };
  const Case differ[] = {
      {"a number", R"({"x":{"c":17}})", R"({"x":{"c":18}})"},
      {"a text", R"({"x":"ab"})", R"({"x":"ba"})"},
      {"text and number", R"({"x":"1"})", R"({"x":1})"},
      {"a key", R"({"x":{"c":1}})", R"({"x":{"d":1}})"},
      {"nesting of lists", R"({"x":[[1],2]})", R"({"x":[[1,2]]})"},
      {"keys and texts run together", R"({"ab":"c"})", R"({"a":"bc"})"},
      {"a nested date", R"({"x":{"date":1}})", R"({"x":{"date":2}})"},
      {"null and missing", R"({"x":null})", R"({})"},
      {"true and 1", R"({"x":true})", R"({"x":1})"},
  };
  for (const Case& c : differ) EXPECT_NE(Key(c.a), Key(c.b)) << c.what;
}

}  // namespace
