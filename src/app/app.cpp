#include "app/app.h"

#include <charconv>
#include <iostream>
#include <memory>

#include "app/scenes/scenes.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "ui/dump_tree.h"

namespace app {

namespace {
bool ParseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= 0;
}
}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        o.error = std::string(name) + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      if (auto* v = value("--seconds"); v && !ParseNumber(*v, o.seconds))
        o.error = "--seconds takes a number of seconds";
    } else if (a == "--frames") {
      double f = 0;
      if (auto* v = value("--frames"); v && !ParseNumber(*v, f))
        o.error = "--frames takes a number";
      o.frames = static_cast<int64_t>(f);
    } else if (a == "--dump-ui") {
      o.dumpUi = true;
    } else if (a == "--data-dir") {
      if (auto* v = value("--data-dir")) o.dataDir = *v;
    } else {
      o.error = "unknown option: " + a;
    }
    if (!o.error.empty()) break;
  }
  return o;
}

void PrintHelp(std::ostream& out) {
  out << "usage: baloot [options]\n"
         "\n"
         "Runs the Baloot client headless: it builds the first scene and runs the frame loop.\n"
         "\n"
         "  --seconds N    stop after N seconds\n"
         "  --frames N     stop after N frames\n"
         "  --dump-ui      print the UI tree when the run ends\n"
         "  --data-dir D   keep preferences and caches in D (default: $BALOOT_DATA_DIR,\n"
         "                 $XDG_DATA_HOME/baloot or ~/.local/share/baloot)\n"
         "  --help         show this text\n";
}

void RegisterScenesAndTemplates() {
  scenes::RegisterAll();
}

int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options options = ParseOptions(args);
  if (!options.error.empty()) {
    std::cerr << "baloot: " << options.error << "\n\n";
    PrintHelp(std::cerr);
    return 2;
  }
  if (options.help) {
    PrintHelp(std::cout);
    return 0;
  }

  engine::Engine::Options eo;
  eo.manualClock = false;  // frames and clocks follow the wall clock
  std::string dataDir = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
  try {
    eo.prefs = std::make_shared<engine::SqlitePrefsStore>(dataDir + "/prefs.db");
  } catch (const std::exception& e) {
    std::cerr << "baloot: " << e.what() << "\n";
    return 1;
  }
  engine::Engine world(eo);
  engine::Application::SetPersistentDataPath(dataDir);

  RegisterScenesAndTemplates();
  engine::SceneManager::LoadScene("InitScene");

  engine::Engine::RunOptions run;
  run.targetFps = engine::Application::targetFrameRate();
  if (options.frames >= 0) run.maxFrames = options.frames;
  if (options.seconds >= 0) run.maxSeconds = options.seconds;
  world.Run(run);

  if (options.dumpUi) ui::DumpTree(std::cout);
  return 0;
}

}  // namespace app
