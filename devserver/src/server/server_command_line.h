#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/config.h"

namespace devserver::server {

// The server's command-line options.
struct ServerCommandLine {
  uint16_t port = 0;         // --port N (0: a free port)
  std::string data_dir;      // --data-dir DIR (the SQLite file); see DefaultDataDir
  std::string seed_dir;      // --seed-dir DIR (seed data); see DefaultSeedDir
  std::string settings_dir;  // --settings-dir DIR (the client's settings); see DefaultSettingsDir
  std::optional<cloud::Maintenance> maintenance;  // --maintenance off|disabled|maintenance
  bool quiet = false;                             // --quiet: no request log on stderr
  bool testing = false;                           // --testing: the scripts end-to-end tests use
  uint16_t room_port = 0;                         // --room-port N: the room server (0: a free port)
  std::optional<uint64_t> seed;                   // deals, computer players, box and wheel draws
  std::optional<int64_t> fill_ms;         // --fill-seconds S: matchmaking lobbies' fill time
  std::optional<double> room_time_scale;  // --room-time-scale F: see room::ScaleTableWaits
};

inline constexpr std::string_view kServerUsage =
    "  --port N           listen on 127.0.0.1:N (default 0: a free port, printed at start)\n"
    "  --data-dir DIR     where the database is kept (default ~/.local/share/baloot-devserver)\n"
    "  --seed-dir DIR     seed catalogue, configuration and content (default devserver/data)\n"
    "  --settings-dir DIR the client's settings, for the shared secrets (default\n"
    "                     $BALOOT_SETTINGS_DIR, else data/settings)\n"
    "  --maintenance M    off, disabled (40322) or maintenance (40330)\n"
    "  --quiet            no request log on stderr\n"
    "  --testing          add the scripts end-to-end tests drive the server with\n"
    "  --room-port N      the room server's port (default 0: a free port, printed at start)\n"
    "  --fill-seconds S   a matchmaking lobby not full after S seconds (default 5) gets\n"
    "                     computer players\n"
    "  --room-time-scale F\n"
    "                     the rooms' waits for the table (start, computer players'\n"
    "                     thinking, dealing, tricks, score boards) times F, above 0 and\n"
    "                     at most 1, for automated clients; turn limits stay as they are\n";

// Takes argv[i] (and the value after it) when it is a server option, moving i past it;
// returns false when it is none. A bad or missing value throws std::invalid_argument.
bool TakeServerOption(int argc, char** argv, int& i, ServerCommandLine& out);

std::string DefaultDataDir();
std::string DefaultSeedDir();
std::string DefaultSettingsDir();

// Runs the server until SIGINT or SIGTERM; returns the exit code (errors go to stderr).
int RunServer(const ServerCommandLine& options);

}  // namespace devserver::server
