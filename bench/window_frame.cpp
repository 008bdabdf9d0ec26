// One drawn frame of the table in the window, with the software renderer: the whole
// program in process against the local server, driven by the player driver from the logo
// to a table where the south hand holds its cards; then the window's drawing (the tree
// read, the draw list sorted, every widget, card and text drawn and shown) is timed alone.
// The window is the game's own size (1920x1080, nothing scaled) and hidden; without a
// display it is made on SDL's off-screen driver.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

#include "app/app.h"
#include "app/autoplay/road_driver.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "process_runner.h"
#include "services/locator.h"
#include "table/hand.h"
#include "table/scene_general_manager.h"
#include "ui/atlas.h"
#include "window/window.h"

namespace {

namespace fs = std::filesystem;

struct Program {
  std::unique_ptr<bench::ChildProcess> server;
  fs::path folder;
  std::unique_ptr<engine::Engine> world;
  std::unique_ptr<window::Window> shown;
  bool atTable = false;
  std::string error;
};

Hand* SouthHand() {
  engine::GameObject* g = engine::GameObject::FindWithTag(std::string(Hand::kSouthHandTag));
  return g ? g->GetComponent<Hand>() : nullptr;
}

Program& TableProgram() {
  static Program p = [] {
    Program p;
    engine::Logger::Instance().Capture(true);
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    p.folder = fs::temp_directory_path() / ("bench-window-" + std::to_string(getpid()));
    fs::create_directories(p.folder / "server");
    p.server = std::make_unique<bench::ChildProcess>(
        (bench::OwnFolder() / "../devserver/baloot-devserver").string(),
        std::vector<std::string>{"--port", "0", "--data-dir", (p.folder / "server").string(),
                                 "--fill-seconds", "1", "--room-time-scale", "0.05"});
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
    if (url.empty()) {
      p.error = "the local server did not start";
      return p;
    }
    engine::Engine::Options options;
    options.manualClock = false;
    p.world = std::make_unique<engine::Engine>(options);
    app::InstallServices(*p.world, url, (p.folder / "client").string(), BALOOT_SOURCE_DIR);
    app::scenes::Settings().remoteConfigServerUrl = url;
    app::RegisterScenesAndTemplates();
    window::Window::Options wo;
    wo.software = true;
    wo.hidden = true;
    wo.width = 1920;
    wo.height = 1080;
    p.shown = window::Window::Open(wo, &p.error);
    if (!p.shown) return p;
    p.shown->SetAtlasSource([] {
      std::vector<std::shared_ptr<ui::Atlas>> atlases;
      if (auto* table = SceneGeneralManager::Instance(); table && table->Atlas)
        atlases.push_back(table->Atlas);
      return atlases;
    });
    engine::SceneManager::LoadScene("InitScene");
    std::ostringstream log;
    app::PlayerDriverRun run;
    run.out = &log;
    app::autoplay::RoadDriver driver(run, nullptr);
    // The driver until the deal: the south hand full, then the frames go on undriven.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < limit) {
      Hand* hand = SouthHand();
      if (hand && hand->goCardS.size() >= 5) {
        p.atTable = true;
        break;
      }
      if (!hand) driver.Frame();
      p.world->Step(1.0 / 60);
      p.shown->Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int i = 0; p.atTable && i < 60; ++i) {
      p.world->Step(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!p.atTable) p.error = "the table was not reached";
    return p;
  }();
  return p;
}

void BM_TableDrawnFrame(benchmark::State& state) {
  Program& p = TableProgram();
  if (!p.atTable) return state.SkipWithError(p.error.c_str());
  for (auto _ : state) p.shown->Draw();
  state.counters["drawn"] = double(p.shown->view().items().size());
  Hand* hand = SouthHand();
  state.counters["cards"] = hand ? double(hand->goCardS.size()) : 0;
}

// The tree read alone: what the drawing costs before SDL draws anything.
void BM_TableSceneView(benchmark::State& state) {
  Program& p = TableProgram();
  if (!p.atTable) return state.SkipWithError(p.error.c_str());
  window::SceneView view;
  for (auto _ : state) view.Build(1920, 1080);
}

BENCHMARK(BM_TableDrawnFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TableSceneView)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Program& p = TableProgram();
  p.shown.reset();
  p.world.reset();
  services::Locator::Clear();
  p.server.reset();
  fs::remove_all(p.folder);
  return 0;
}
