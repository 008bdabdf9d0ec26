// Many rooms of computer players at once, on a clock moved as fast as the rooms allow.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

#include "room/room_server.h"

namespace devserver::room {
namespace {

TEST(RoomSoak, TwoHundredComputerMatchesInParallelRoomsAllFinish) {
  constexpr int kRooms = 200;
  constexpr int64_t kStart = 1'800'000'000'000;
  TimerQueue clock(kStart);
  RoomServerOptions options;
  options.seed = 2024;
  RoomServer server(clock, options);
  std::map<std::string, RoomOutcome> outcomes;
  server.on_match_ended = [&](const RoomOutcome& o) { outcomes[o.room_id] = o; };

  const auto wall_start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRooms; ++i) {
    RoomSetup setup;
    setup.id = "soak-" + std::to_string(i);
    setup.settings_json = R"({"playSpeed":10,"isFreePlay":0,"gameType":"playNow"})";
    server.CreateRoom(setup);
  }
  // A computer match lasts well under a simulated day; running out of timers before every
  // room has finished means a room stalled.
  const int64_t limit = kStart + 24 * 3600 * 1000LL;
  while (outcomes.size() < kRooms) {
    const auto due = clock.NextDue();
    if (!due || *due > limit) break;
    clock.AdvanceTo(*due);
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();

  ASSERT_EQ(outcomes.size(), static_cast<size_t>(kRooms)) << "rooms stalled";
  for (const auto& [id, o] : outcomes) {
    EXPECT_TRUE(o.finished) << id;
    EXPECT_TRUE(o.winner_team == 0 || o.winner_team == 1) << id;
    EXPECT_GE(std::max(o.scores[0], o.scores[1]), 152) << id;
  }
  EXPECT_EQ(server.MatchesPlayed(), static_cast<uint64_t>(kRooms));
  // Finished rooms close after their linger time.
  clock.AdvanceBy(RoomTimings{}.linger_ms);
  EXPECT_EQ(server.RoomCount(), 0u);
  EXPECT_EQ(clock.Pending(), 0u);

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "soak: %d matches in %.2f s wall (%.1f matches/s), %.1f simulated hours, peak RSS %ld KiB\n",
      kRooms, wall, kRooms / wall, static_cast<double>(clock.Now() - kStart) / 3.6e6,
      usage.ru_maxrss);
}

}  // namespace
}  // namespace devserver::room
