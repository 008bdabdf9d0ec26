// A match's frames on the program's own table, as a whole process: the program
// (build/release/baloot) plays one match by itself (--autoplay) against the local server
// with a seeded deal, and prints the work time of its frames per scene (--frame-times;
// the player driver's own work, standing in for the person, is left out), by the wall clock
// and by the main thread's processor time (which another program on the machine cannot
// stretch).
// Printed: each scene's frames, median, 99th percentile and worst frame, and the table's
// worst frame against the 4 ms a frame may take. BALOOT_MATCHES (1) matches, each on a
// fresh data folder; BALOOT_MATCH_SPEED (4) is the program's --speed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "process_runner.h"

namespace {

namespace fs = std::filesystem;

struct SceneFrames {
  long frames = 0;
  std::vector<long> p50, p99, worst;           // wall clock
  std::vector<long> cpuP50, cpuP99, cpuWorst;  // the main thread's processor time
};

std::string Env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

}  // namespace

int main() {
  const int matches = std::max(1, std::atoi(Env("BALOOT_MATCHES", "1").c_str()));
  const std::string speed = Env("BALOOT_MATCH_SPEED", "4");
  const fs::path folder = fs::temp_directory_path() / ("bench-frames-" + std::to_string(getpid()));
  const std::string server = (bench::OwnFolder() / "../devserver/baloot-devserver").string();
  const std::string client = (bench::OwnFolder() / "../baloot").string();
  std::map<std::string, SceneFrames> scenes;
  const std::regex line(
      R"(\[frames\] (\S+): (\d+) frames, p50 (\d+) us, p99 (\d+) us, worst (\d+) us; )"
      R"(processor p50 (\d+) us, p99 (\d+) us, worst (\d+) us)");
  int played = 0;
  for (int m = 0; m < matches; ++m) {
    const fs::path data = folder / std::to_string(m);
    fs::create_directories(data / "server");
    bench::ChildProcess devserver(
        server, {"--port", "0", "--data-dir", (data / "server").string(), "--quiet", "--seed",
                 std::to_string(7 + m), "--fill-seconds", "1", "--room-time-scale", "0.05"});
    std::string url;
    const std::string prefix = "devserver listening on ";
    devserver.WaitForLine(
        [&](const std::string& l) {
          auto at = l.find(prefix);
          if (at == std::string::npos) return false;
          url = "http://" + l.substr(at + prefix.size());
          return true;
        },
        30);
    if (url.empty()) {
      std::fprintf(stderr, "match_frames: the local server did not start\n");
      return 1;
    }
    bench::ChildProcess app(client, {"--autoplay", "--frame-times", "--server", url, "--data-dir",
                                     (data / "client").string(), "--speed", speed});
    bool ended = false;
    app.WaitForLine(
        [&](const std::string& l) {
          std::smatch x;
          if (l.rfind("[done]", 0) == 0) ended = true;
          if (!std::regex_match(l, x, line)) return false;
          SceneFrames& s = scenes[x[1].str()];
          s.frames += std::stol(x[2].str());
          s.p50.push_back(std::stol(x[3].str()));
          s.p99.push_back(std::stol(x[4].str()));
          s.worst.push_back(std::stol(x[5].str()));
          s.cpuP50.push_back(std::stol(x[6].str()));
          s.cpuP99.push_back(std::stol(x[7].str()));
          s.cpuWorst.push_back(std::stol(x[8].str()));
          return false;  // on to the end of its output
        },
        600);
    played += ended ? 1 : 0;
  }
  fs::remove_all(folder);
  auto max = [](const std::vector<long>& v) {
    long m = 0;
    for (long x : v) m = std::max(m, x);
    return m;
  };
  std::printf("matches played to their end: %d of %d (speed %s)\n", played, matches, speed.c_str());
  std::printf("%-14s %8s %9s %9s %9s %12s %12s %12s\n", "scene", "frames", "p50 us", "p99 us",
              "worst us", "cpu p50 us", "cpu p99 us", "cpu worst us");
  for (const auto& [name, s] : scenes)
    std::printf("%-14s %8ld %9ld %9ld %9ld %12ld %12ld %12ld\n", name.c_str(), s.frames, max(s.p50),
                max(s.p99), max(s.worst), max(s.cpuP50), max(s.cpuP99), max(s.cpuWorst));
  if (auto it = scenes.find("GameScene"); it != scenes.end()) {
    std::printf("\n%-44s %10s %8s %8s\n", "ratio", "subject", "goal", "x");
    const double wall = max(it->second.worst) / 1000.0, cpu = max(it->second.cpuWorst) / 1000.0;
    std::printf("%-44s %10.3f %8.3f %8.3f\n", "table worst frame, wall clock / 4 ms", wall, 4.0,
                wall / 4.0);
    std::printf("%-44s %10.3f %8.3f %8.3f\n", "table worst frame, processor / 4 ms", cpu, 4.0,
                cpu / 4.0);
  }
  return played == matches ? 0 : 1;
}
