// baloot-devserver: the local stand-in for the back ends and the room server.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string_view>

#include "bots/computer_player.h"
#include "rules/match.h"
#include "server/server_command_line.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: baloot-devserver [options]\n"
    "\n"
    "Serves both back ends, the remote configuration and the content catalogue on 127.0.0.1\n"
    "until interrupted; prints \"devserver listening on 127.0.0.1:PORT\" when ready.\n"
    "\n"
    "  --seed N           seed of the deals, the computer players and the draws of loot boxes\n"
    "                     and wheels (an unsigned number; default 1 for --selfplay; random\n"
    "                     without it)\n"
    "  --selfplay         play one match between four computer players, print it and exit\n"
    "  --help             show this text\n";

void PrintUsage(FILE* to) {
  // Written by length, because a string_view does not promise a terminating zero.
  std::fwrite(kUsage.data(), 1, kUsage.size(), to);
  const std::string_view server = devserver::server::kServerUsage;
  std::fwrite(server.data(), 1, server.size(), to);
}

int SelfPlay(uint64_t seed) {
  using namespace devserver;
  rules::MatchOptions options;
  options.seed = seed;
  rules::Match match(options);
  // Four seeds per match seed keep the seats apart, also between neighbouring seeds: seed 1 gives
  // 5 to 8, seed 2 gives 9 to 12.
  bots::ComputerPlayer players[4] = {
      {0, seed * 4 + 1}, {1, seed * 4 + 2}, {2, seed * 4 + 3}, {3, seed * 4 + 4}};
  // Must come before the loop, since Act returns false until the match has started.
  match.Start();
  // Every deal ends within a few hundred actions; the bound only guards against a stall.
  for (int step = 0; step < 100000 && !match.Over(); ++step) {
    bool acted = false;
    // Act stands on the left of the || so that it runs for every seat; the other way round, the
    // first success would skip the remaining players.
    for (auto& p : players) acted = p.Act(match) || acted;
    for (const rules::Event& ev : match.TakeEvents()) {
      if (std::holds_alternative<rules::RoundFinishedEvent>(ev)) {
        std::printf("%s\n", rules::Describe(ev).c_str());
      }
    }
    // When no seat could act, another pass would find the same state, so the loop gives up and the
    // check below reports the stall with exit code 1.
    if (!acted) break;
  }
  if (!match.Over()) {
    std::fprintf(stderr, "baloot-devserver: the match stalled\n");
    return 1;
  }
  std::printf("winner %s, %d to %d\n", std::string(rules::TeamId(*match.Winner())).c_str(),
              match.Scores()[0], match.Scores()[1]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t seed = 1;
  bool selfplay = false;
  devserver::server::ServerCommandLine server;
  for (int i = 1; i < argc; ++i) {
    try {
      // The server's own options are tried first; an argument that is not one of them falls
      // through to the tests below. A bad value arrives as invalid_argument and ends the program
      // with code 2.
      if (devserver::server::TakeServerOption(argc, argv, i, server)) continue;
    } catch (const std::invalid_argument& e) {
      std::fprintf(stderr, "baloot-devserver: %s\n", e.what());
      PrintUsage(stderr);
      return 2;
    }
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    if (arg == "--selfplay") {
      selfplay = true;
      continue;
    }
    if (arg == "--seed") {
      // The increment consumes the value, so the loop does not read it again as an option. A
      // missing value becomes an empty view and is refused below.
      const std::string_view value =
          i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
      const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seed);
      // All three tests count: "12x" parses as 12 but stops before the x, and a number too large
      // for 64 bits shows up only in ec.
      if (value.empty() || ec != std::errc() || end != value.data() + value.size()) {
        std::fprintf(stderr, "baloot-devserver: --seed needs an unsigned number\n");
        PrintUsage(stderr);
        return 2;
      }
      server.seed = seed;
      continue;
    }
    std::fprintf(stderr, "baloot-devserver: unknown option %s\n", argv[i]);
    PrintUsage(stderr);
    return 2;
  }
  // Decided after the loop so that option order does not matter: "--selfplay --seed 7" plays with
  // seed 7.
  if (selfplay) return SelfPlay(seed);
  return devserver::server::RunServer(server);
}
