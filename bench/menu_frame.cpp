// The resting frame of the program's menu scene: the whole program in process, signed in
// against the local server, then left alone until nothing moves; a frame is then timed.
// "TreeSearch" is one search of the same object tree for a tag, what each of two managers
// did every frame before they held on to what they found.
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "process_runner.h"
#include "ratios.h"
#include "services/locator.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  std::unique_ptr<bench::ChildProcess> server;
  fs::path folder;
  std::unique_ptr<engine::Engine> world;
  bool atMenu = false;
};

Program& MenuProgram() {
  static Program p = [] {
    Program p;
    engine::Logger::Instance().Capture(true);
    p.folder = fs::temp_directory_path() / ("bench-menu-" + std::to_string(getpid()));
    fs::create_directories(p.folder / "server");
    p.server = std::make_unique<bench::ChildProcess>(
        (bench::OwnFolder() / "../devserver/baloot-devserver").string(),
        std::vector<std::string>{"--port", "0", "--data-dir", (p.folder / "server").string()});
    std::string url;
    const std::string prefix = "devserver listening on ";
    p.server->WaitForLine(
        [&](const std::string& line) {
          auto at = line.find(prefix);
          if (at == std::string::npos) return false;
          url = "http://" + line.substr(at + prefix.size());
          return true;
        },
        30);
    if (url.empty()) return p;
    engine::Engine::Options options;
    options.manualClock = false;
    p.world = std::make_unique<engine::Engine>(options);
    app::InstallServices(*p.world, url, (p.folder / "client").string(), BALOOT_SOURCE_DIR);
    app::scenes::Settings().remoteConfigServerUrl = url;
    app::RegisterScenesAndTemplates();
    engine::SceneManager::LoadScene("InitScene");
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < limit &&
           engine::SceneManager::GetActiveScene().name != "MenuScene") {
      p.world->Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    p.atMenu = engine::SceneManager::GetActiveScene().name == "MenuScene";
    // Ten seconds of frames: the menu's animations and requests come to rest.
    for (int i = 0; p.atMenu && i < 600; ++i) {
      p.world->Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return p;
  }();
  return p;
}

void BM_MenuRestingFrame(benchmark::State& state) {
  Program& p = MenuProgram();
  if (!p.atMenu) return state.SkipWithError("the menu was not reached");
  for (auto _ : state) p.world->Step(1.0 / 60);
  size_t objects = 0;
  p.world->ForEachObject(true, [&](engine::GameObject&) { ++objects; });
  state.counters["objects"] = double(objects);
}

void BM_TreeSearch(benchmark::State& state) {
  Program& p = MenuProgram();
  if (!p.atMenu) return state.SkipWithError("the menu was not reached");
  for (auto _ : state) {
    engine::GameObject* found = nullptr;
    p.world->ForEachObject(false, [&](engine::GameObject& g) {
      if (!found && g.CompareTag("tag_connectingIndicator")) found = &g;
    });
    benchmark::DoNotOptimize(found);
  }
}

BENCHMARK(BM_MenuRestingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TreeSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter({
      {"resting frame / one tree search", "BM_MenuRestingFrame", "BM_TreeSearch"},
  });
  const int status = bench::RunWithRatios(argc, argv, reporter);
  Program& p = MenuProgram();
  p.world.reset();
  services::Locator::Clear();
  p.server.reset();
  fs::remove_all(p.folder);
  return status;
}
