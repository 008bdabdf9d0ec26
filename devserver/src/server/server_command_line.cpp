/*
 * Turns command-line words and environment defaults into a running server. TakeServerOption fills
 * a ServerCommandLine one option at a time, and RunServer copies that into DevServerOptions,
 * asking the Default functions for each folder left empty. Bad option values are thrown to the
 * caller, whereas errors from building or running the server are printed and become the exit code.
 */
#include "server/server_command_line.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "server/dev_server.h"

namespace devserver::server {

namespace fs = std::filesystem;

// An environment variable that is set but empty counts as unset. With HOME=/home/u and no
// XDG_DATA_HOME the folder is /home/u/.local/share/baloot-devserver; with neither, it is relative
// to the working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return (fs::path(xdg) / "baloot-devserver").string();
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return (fs::path(home) / ".local" / "share" / "baloot-devserver").string();
  }
  return "baloot-devserver-data";
}

std::string DefaultSeedDir() {
  // The relative path is tried first, so a server started from the folder that holds devserver/
  // uses that tree's data rather than the path fixed at build time.
  if (fs::exists("devserver/data/server.json")) return "devserver/data";
#ifdef DEVSERVER_SOURCE_DIR
  return std::string(DEVSERVER_SOURCE_DIR) + "/data";
#else
  return "devserver/data";
#endif
}

// The environment variable wins without a check that its folder exists; only the relative default
// is probed for a known file.
std::string DefaultSettingsDir() {
  if (const char* dir = std::getenv("BALOOT_SETTINGS_DIR"); dir && *dir) return dir;
  if (fs::exists("data/settings/braincloud.json")) return "data/settings";
#ifdef DEVSERVER_SOURCE_DIR
  return std::string(DEVSERVER_SOURCE_DIR) + "/../data/settings";
#else
  return "data/settings";
#endif
}

bool TakeServerOption(int argc, char** argv, int& i, ServerCommandLine& out) {
  const std::string_view arg = argv[i];
  // Consumes the next word, leaving i on the value itself: with "--port" at index 3, i ends at 4,
  // and the caller's own step moves on to the next option. Each branch calls it at most once,
  // since every call takes another word.
  auto value = [&]() -> std::string {
    if (i + 1 >= argc) throw std::invalid_argument(std::string(arg) + " needs a value");
    return argv[++i];
  };
  if (arg == "--port") {
    const std::string v = value();
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
    // The whole text must be a number: "80x" stops early at the x, and "-1" does not parse as
    // unsigned. The upper bound is tested before the cast, which would otherwise wrap 65536 to 0.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || port > 65535) {
      throw std::invalid_argument("--port needs a number from 0 to 65535");
    }
    out.port = static_cast<uint16_t>(port);
    return true;
  }
  if (arg == "--data-dir") {
    out.data_dir = value();
    if (out.data_dir.empty()) throw std::invalid_argument("--data-dir needs a folder");
    return true;
  }
  if (arg == "--seed-dir") {
    out.seed_dir = value();
    if (out.seed_dir.empty()) throw std::invalid_argument("--seed-dir needs a folder");
    return true;
  }
  if (arg == "--settings-dir") {
    out.settings_dir = value();
    if (out.settings_dir.empty()) throw std::invalid_argument("--settings-dir needs a folder");
    return true;
  }
  if (arg == "--maintenance") {
    // The parser gives an empty result for a word it does not know, which is turned into an error
    // here.
    auto m = cloud::ParseMaintenance(value());
    if (!m) throw std::invalid_argument("--maintenance takes off, disabled or maintenance");
    out.maintenance = m;
    return true;
  }
  if (arg == "--room-port") {
    const std::string v = value();
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), port);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || port > 65535) {
      throw std::invalid_argument("--room-port needs a number from 0 to 65535");
    }
    out.room_port = static_cast<uint16_t>(port);
    return true;
  }
  if (arg == "--fill-seconds") {
    const std::string v = value();
    unsigned seconds = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || seconds > 3600) {
      throw std::invalid_argument("--fill-seconds needs a number from 0 to 3600");
    }
    // Widened before multiplying and kept in milliseconds: "5" is stored as 5000, and "0" as 0,
    // which still differs from an option not given.
    out.fill_ms = int64_t{seconds} * 1000;
    return true;
  }
  if (arg == "--room-time-scale") {
    const std::string v = value();
    double factor = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), factor);
    // Written as !(factor > 0) so that "nan", which from_chars accepts, is refused too; a plain
    // factor <= 0 would let it through.
    if (v.empty() || ec != std::errc() || end != v.data() + v.size() || !(factor > 0) ||
        factor > 1) {
      throw std::invalid_argument("--room-time-scale needs a number above 0 and at most 1");
    }
    out.room_time_scale = factor;
    return true;
  }
  if (arg == "--quiet") {
    out.quiet = true;
    return true;
  }
  if (arg == "--testing") {
    out.testing = true;
    return true;
  }
  // Not an error: i is unmoved, so the caller can try the word as an option of its own.
  return false;
}

int RunServer(const ServerCommandLine& options) {
  DevServerOptions o;
  o.port = options.port;
  o.backend.data_dir = options.data_dir.empty() ? DefaultDataDir() : options.data_dir;
  o.backend.seed_dir = options.seed_dir.empty() ? DefaultSeedDir() : options.seed_dir;
  o.backend.settings_dir =
      options.settings_dir.empty() ? DefaultSettingsDir() : options.settings_dir;
  o.backend.secrets_from_environment = true;
  o.backend.testing = options.testing;
  o.rooms.port = options.room_port;
  o.rooms.rooms.seed = options.seed;
  // The optional settings are copied only when given, so the defaults in the services' own option
  // types stay in force otherwise.
  if (options.fill_ms) o.lobbies.fill_ms = *options.fill_ms;
  if (options.room_time_scale)
    o.rooms.rooms.timings = room::ScaleTableWaits(o.rooms.rooms.timings, *options.room_time_scale);
  if (options.maintenance) {
    const cloud::Maintenance m = *options.maintenance;
    // The mode is captured by value because the back end's options keep this function beyond the
    // block.
    o.backend.adjust_config = [m](cloud::ServerConfig& c) { c.maintenance = m; };
  }
  if (!options.quiet) {
    o.backend.log = [](std::string_view line) {
      // A string_view need not end in a zero byte, so the length is passed as the precision.
      std::fprintf(stderr, "devserver: %.*s\n", static_cast<int>(line.size()), line.data());
    };
  }
  // Covers the constructor as well as the run, so an unusable database, a bad seed file or a
  // listener that throws ends with one line on stderr and code 1.
  try {
    DevServer server(std::move(o));
    server.RunUntilSignal();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "baloot-devserver: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace devserver::server
