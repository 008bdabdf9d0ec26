/*
 * Checks date arithmetic, time span texts and the JSON writer for script arguments. Conversions
 * from epoch milliseconds and the text formats are tested on fixed values. Local time and midnight
 * depend on the engine clock, so those tests use the fixture and set the offset or the current
 * time first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "data/bc_json_serilaizer.h"
#include "data/dates_helper.h"
#include "engine/time.h"
#include "foundation/game_helper.h"
#include "services/json.h"
#include "support/engine_fixture.h"

namespace {

using Utilities::Dates::DatesHelper;

TEST(DatesHelperTest, ServerMillisecondsAreUtcInstants) {
  // The instant -1 lies one millisecond before the epoch and must borrow from the previous day,
  // giving 23:59:59.999 in 1969. The last row falls on a leap day.
  struct Case {
    int64_t ms;
    const char* iso;
  } cases[] = {{0, "1970-01-01T00:00:00.000Z"},
               {86'400'000, "1970-01-02T00:00:00.000Z"},
               {-1, "1969-12-31T23:59:59.999Z"},
               {1'767'225'600'123, "2026-01-01T00:00:00.123Z"},
               {951'825'600'000, "2000-02-29T12:00:00.000Z"}};
  for (const auto& c : cases) {
    DateTime date = DatesHelper::CalcUTCDateOutOfTicks(c.ms);
    EXPECT_EQ(date.ToIsoString(), c.iso) << c.ms;
    EXPECT_EQ(date.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(date.MillisecondsSinceEpoch(), c.ms);
  }
  EXPECT_EQ(DateTime(2000, 2, 29, 12).MillisecondsSinceEpoch(), 951'825'600'000);
  EXPECT_EQ(DatesHelper::CalcUTCDateOutOfTicks(0).DayOfWeek(), 4);  // a Thursday
}

class DatesOnTheClock : public testing_support::EngineTest {};

TEST_F(DatesOnTheClock, LocalDatesAreShiftedByTheDeviceOffset) {
  // An offset of 180 minutes makes instant 0 read as 03:00 locally, and converting back must give
  // 0 again. The last check adds 3 to the UTC hour without wrapping, so it needs a clock that
  // stands before 21:00 UTC.
  engine::Clock::SetLocalOffsetMinutes(180);
  DateTime local = DatesHelper::CalcLocalDateOutOfTicks(0, DateTimeKind::Local);
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(local.Hour(), 3);
  EXPECT_EQ(local.ToUniversalTime().MillisecondsSinceEpoch(), 0);
  EXPECT_EQ(DatesHelper::CalcLocalDateOutOfTicks(0, DateTimeKind::Utc).Hour(), 0);
  EXPECT_EQ(DateTime::Now().Hour(), DateTime::UtcNow().Hour() + 3);
}

TEST_F(DatesOnTheClock, SpanTillMidnightFollowsTheClock) {
  // At exactly 00:00:00 the span is a whole day, 86400 seconds, and not zero, since the midnight
  // meant is the next one.
  struct Case {
    int h, m, s;
    double seconds;
  } cases[] = {{23, 59, 30, 30}, {0, 0, 0, 86'400}, {12, 0, 0, 43'200}};
  for (const auto& c : cases) {
    engine::Clock::SetUtcNowMs(DateTime(2026, 3, 14, c.h, c.m, c.s).MillisecondsSinceEpoch());
    EXPECT_EQ(DatesHelper::CalcSpanTillMidNight().TotalSeconds(), c.seconds) << c.h;
    EXPECT_EQ(DatesHelper::CalcLast00AmUTCDate(), DateTime(2026, 3, 14));
  }
  // One second before midnight plus two seconds of frames lands on the 15th, so the start of the
  // day must be worked out from the current clock on each call.
  engine::Clock::SetUtcNowMs(DateTime(2026, 3, 14, 23, 59, 59).MillisecondsSinceEpoch());
  Advance(2.0);  // the clock moves with the frames
  EXPECT_EQ(DatesHelper::CalcLast00AmUTCDate(), DateTime(2026, 3, 15));
}

// Spans of a day or more show days, hours and minutes and drop the seconds; shorter ones show
// hours, minutes and seconds. 2d 3h 5m is 172800 + 10800 + 300 = 183900 seconds. Fractions are
// cut, so 5.9 becomes 5, and the seconds text is padded to two digits.
TEST(GameHelperTest, TimeSpanTexts) {
  struct Case {
    TimeSpan span;
    const char* dhm;
    const char* dots;
    const char* seconds;
  } cases[] = {
      {TimeSpan(2, 3, 5, 0), "2d 3h 5m", "02:03:05", "183900"},
      {TimeSpan(0, 4, 0, 9), "4h 0m 9s", "04:00:09", "14409"},
      {TimeSpan(1, 0, 0, 0), "1d 0h 0m", "01:00:00", "86400"},
      {TimeSpan(0, 0, 0, 59), "0h 0m 59s", "00:00:59", "59"},
      {TimeSpan(1, 2, 3, 0), "1d 2h 3m", "01:02:03", "93780"},
      {TimeSpan(0, 0, 5, 7), "0h 5m 7s", "00:05:07", "307"},
      {TimeSpan::FromSeconds(5.9), "0h 0m 5s", "00:00:05", "05"},
      {TimeSpan::Zero(), "0h 0m 0s", "00:00:00", "00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GameHelper::GetTimeSpanInFormat_D_H_M(c.span), c.dhm);
    EXPECT_EQ(GameHelper::GetTimeSpanInFormat_DotsSeparated(c.span), c.dots);
    EXPECT_EQ(GameHelper::GetTimeSpanInFormat_OnlySeconds(c.span), c.seconds);
  }
}

TEST(BCJsonSerilaizerTest, WritesScriptArgumentsInOrder) {
  // Members are written in the order given, as "z" before "a" shows. The whole double 4.0 loses
  // its fraction, NaN and an empty value both become null, an enum member is written by name, and
  // UTF-8 bytes pass through unescaped.
  BCGSMap args{{"playerId", "p1"},
               {"count", 3},
               {"ratio", 2.5},
               {"whole", 4.0},
               {"name", "\xd8\xa8"},
               {"nan", std::numeric_limits<double>::quiet_NaN()},
               {"game", BCGSEnumMember{1, "roomBased"}},
               {"ids", std::vector<int32_t>{1, 2}},
               {"nested", BCGSMap{{"z", true}, {"a", BCGSValue()}}}};
  EXPECT_EQ(
      Utilities::Json::BCJsonSerilaizer::Serialize(args),
      "{\"playerId\":\"p1\",\"count\":3,\"ratio\":2.5,\"whole\":4,\"name\":\"\xd8\xa8\","
      "\"nan\":null,\"game\":\"roomBased\",\"ids\":[1,2],\"nested\":{\"z\":true,\"a\":null}}");
  EXPECT_EQ(Utilities::Json::BCJsonSerilaizer::Serialize({}), "{}");
}

}  // namespace
