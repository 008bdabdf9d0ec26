// The server's command-line options that tests and tools start it with.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "server/server_command_line.h"

namespace devserver::server {
namespace {

// Parses one option and its value.
ServerCommandLine Take(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  ServerCommandLine out;
  int i = 0;
  // A bad value throws from inside the call, while false means the option was not recognised. The
  // plain logic_error does not satisfy the invalid_argument expectations below, so an unknown
  // option cannot pass for a rejected value.
  if (!TakeServerOption(static_cast<int>(argv.size()), argv.data(), i, out))
    throw std::logic_error("not a server option");
  return out;
}

TEST(ServerCommandLine, RoomTimeScaleTakesAFactorAboveZeroUpToOne) {
  EXPECT_DOUBLE_EQ(*Take({"--room-time-scale", "0.1"}).room_time_scale, 0.1);
  EXPECT_DOUBLE_EQ(*Take({"--room-time-scale", "1"}).room_time_scale, 1.0);
  // "nan" compares false with every bound, and "0.1x" starts with a valid number.
  for (const char* bad : {"0", "-0.5", "1.5", "nan", "fast", "0.1x", ""}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Take({"--room-time-scale", bad}), std::invalid_argument);
  }
  EXPECT_THROW(Take({"--room-time-scale"}), std::invalid_argument);
  // Another option leaves the scale unset.
  EXPECT_FALSE(Take({"--quiet"}).room_time_scale);
}

}  // namespace
}  // namespace devserver::server
