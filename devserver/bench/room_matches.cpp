// Computer-player matches through the room server, on a clock moved as fast as the rooms allow.

#include <benchmark/benchmark.h>

#include <string>

#include "room/room_server.h"

namespace {

using devserver::room::RoomServer;
using devserver::room::RoomServerOptions;
using devserver::room::RoomSetup;
using devserver::room::TimerQueue;

// Plays `rooms` parallel matches to their end.
void PlayRooms(int rooms, uint64_t seed) {
  // The queue's time moves only through AdvanceTo in the loop below, so waits between moves cost
  // no real time.
  TimerQueue clock(1'800'000'000'000);
  RoomServerOptions options;
  options.seed = seed;
  RoomServer server(clock, options);
  for (int i = 0; i < rooms; ++i) {
    RoomSetup setup;
    setup.id = "bench-" + std::to_string(i);
    setup.settings_json = R"({"playSpeed":10,"isFreePlay":0})";
    server.CreateRoom(setup);
  }
  while (server.MatchesPlayed() < static_cast<uint64_t>(rooms)) {
    // Jumping to the next due timer skips idle time. With no timer left nothing more can happen,
    // so the loop ends instead of spinning.
    const auto due = clock.NextDue();
    if (!due) break;
    clock.AdvanceTo(*due);
  }
}

void BM_ComputerMatches(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  uint64_t seed = 1;
  // The seed rises with every iteration (1, 2, 3), so the timing does not rest on one repeated set
  // of games.
  for (auto _ : state) PlayRooms(rooms, seed++);
  // One item is one match: 3 iterations of 200 rooms count as 600.
  state.SetItemsProcessed(state.iterations() * rooms);
  state.counters["matches/s"] = benchmark::Counter(static_cast<double>(state.iterations() * rooms),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComputerMatches)->Arg(1)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
