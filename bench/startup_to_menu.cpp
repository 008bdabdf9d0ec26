// Start-up to the menu, as a whole process: the program (build/release/baloot) is started
// against the local server and timed until it logs that the menu scene loaded. "Warm" runs
// on a data folder of an earlier start (the stored profile, the content cache); "Fresh" on
// an empty one, a first install. BALOOT_PEER_BIN names another build of the program (for
// example the one before a change), timed the same way in the same run for the ratio.
// The start-up's fixed waits (the logo's and the progress bars' times) follow the frame
// clock, its requests the wall clock: timed again with the frame clock eight times as fast
// (--speed 8), the two times give the start-up less its fixed waits,
// (8 x T8 - T1) / 7, printed after the ratios.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "process_runner.h"
#include "ratios.h"

namespace {

namespace fs = std::filesystem;

struct Server {
  std::unique_ptr<bench::ChildProcess> process;
  std::string url;
  fs::path folder;
};

Server& LocalServer() {
  static Server server = [] {
    Server s;
    s.folder = fs::temp_directory_path() / ("bench-startup-" + std::to_string(getpid()));
    fs::create_directories(s.folder / "server");
    const std::string program = (bench::OwnFolder() / "../devserver/baloot-devserver").string();
    s.process = std::make_unique<bench::ChildProcess>(
        program,
        std::vector<std::string>{"--port", "0", "--data-dir", (s.folder / "server").string()});
    const std::string prefix = "devserver listening on ";
    s.process->WaitForLine(
        [&](const std::string& line) {
          auto at = line.find(prefix);
          if (at == std::string::npos) return false;
          s.url = "http://" + line.substr(at + prefix.size());
          return true;
        },
        30);
    return s;
  }();
  return server;
}

// One start of `program` on `dataDir` until the menu; seconds, or a negative number.
double StartToMenu(const std::string& program, const fs::path& dataDir, const char* speed = "1") {
  const Server& server = LocalServer();
  const auto start = std::chrono::steady_clock::now();
  bench::ChildProcess app(program,
                          {"--server", server.url, "--data-dir", dataDir.string(), "--until-scene",
                           "MenuScene", "--seconds", "60", "--speed", speed});
  const bool reached = app.WaitForLine(
      [](const std::string& line) {
        return line.find("Scene loaded: MenuScene") != std::string::npos;
      },
      60);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  app.Stop();
  return reached ? seconds : -1;
}

void Measure(benchmark::State& state, const std::string& program, bool fresh,
             const char* speed = "1") {
  if (LocalServer().url.empty()) return state.SkipWithError("the local server did not start");
  if (program.empty() || !fs::exists(program)) return state.SkipWithError("no such program");
  static int run = 0;
  const fs::path dataDir = LocalServer().folder / ("client-" + std::to_string(++run));
  if (!fresh) StartToMenu(program, dataDir);  // the earlier start that warms the folder
  for (auto _ : state) {
    if (fresh) fs::remove_all(dataDir);
    const double seconds = StartToMenu(program, dataDir, speed);
    if (seconds < 0) return state.SkipWithError("the menu was not reached");
    state.SetIterationTime(seconds);
  }
}

std::string Ours() {
  return (bench::OwnFolder() / "../baloot").string();
}
std::string Peer() {
  const char* peer = std::getenv("BALOOT_PEER_BIN");
  return peer ? peer : "";
}

void BM_StartToMenu_Warm(benchmark::State& s) {
  Measure(s, Ours(), false);
}
void BM_StartToMenu_Fresh(benchmark::State& s) {
  Measure(s, Ours(), true);
}
void BM_StartToMenu_Warm_Speed8(benchmark::State& s) {
  Measure(s, Ours(), false, "8");
}
void BM_StartToMenu_Fresh_Speed8(benchmark::State& s) {
  Measure(s, Ours(), true, "8");
}
void BM_PeerStartToMenu_Warm(benchmark::State& s) {
  Measure(s, Peer(), false);
}
void BM_PeerStartToMenu_Fresh(benchmark::State& s) {
  Measure(s, Peer(), true);
}
BENCHMARK(BM_StartToMenu_Warm)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerStartToMenu_Warm)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMenu_Warm_Speed8)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMenu_Fresh)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToMenu_Fresh_Speed8)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerStartToMenu_Fresh)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter({
      {"warm start to menu / peer", "BM_StartToMenu_Warm/iterations:5/manual_time",
       "BM_PeerStartToMenu_Warm/iterations:5/manual_time"},
      {"fresh start to menu / peer", "BM_StartToMenu_Fresh/iterations:3/manual_time",
       "BM_PeerStartToMenu_Fresh/iterations:3/manual_time"},
  });
  const int status = bench::RunWithRatios(argc, argv, reporter);
  // The start-up less its fixed waits, against the 200 ms goal.
  for (const char* kind : {"Warm", "Fresh"}) {
    const std::string n = std::string(kind) == "Warm" ? "5" : "3";
    const double t1 =
        reporter.Time(std::string("BM_StartToMenu_") + kind + "/iterations:" + n + "/manual_time");
    const double t8 = reporter.Time(std::string("BM_StartToMenu_") + kind +
                                    "_Speed8/iterations:" + n + "/manual_time");
    if (t1 <= 0 || t8 <= 0) continue;
    const double waits = (t1 - t8) * 8 / 7, rest = t1 - waits;
    std::printf("%s start to menu %.1f ms: fixed waits %.1f ms, the rest %.1f ms (%.3f x 200 ms)\n",
                kind, t1, waits, rest, rest / 200);
  }
  LocalServer().process.reset();
  std::filesystem::remove_all(LocalServer().folder);
  return status;
}
