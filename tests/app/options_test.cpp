#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"

namespace {

// The player driver's options: the clock speed and the time limit are range-checked, and a
// bad value is an error rather than a silent default.
TEST(ProgramOptions, SpeedAndTimeLimitAreCheckedAsRead) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    double speed;
    double timeLimit;
  };
  const Case cases[] = {
      {{"--autoplay"}, true, 1, 600},
      {{"--autoplay", "--speed", "4", "--time-limit", "120"}, true, 4, 120},
      {{"--play", "--speed", "0.5"}, true, 0.5, 600},
      {{"--speed", "9"}, false, 0, 0},
      {{"--speed", "0"}, false, 0, 0},
      {{"--speed", "fast"}, false, 0, 0},
      {{"--speed"}, false, 0, 0},
      {{"--time-limit", "-1"}, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const app::Options o = app::ParseOptions(c.args);
    EXPECT_EQ(o.error.empty(), c.ok) << o.error;
    if (!c.ok) continue;
    EXPECT_DOUBLE_EQ(o.speed, c.speed);
    EXPECT_DOUBLE_EQ(o.timeLimit, c.timeLimit);
  }
}

}  // namespace
