/*
 * Turns the command line into a run of the game, and the run into an exit status. Main parses the
 * options, builds the engine on the preferences store, installs the services, adds the scene log
 * and registers the scenes, in that order and before it loads a scene. A lesson run then takes its
 * own branch and returns early; the usual run loads the first scene and may add a player driver, a
 * window and frame timing. The loop blocks until the game quits or a limit passes; the reports,
 * the screenshot and the status follow it.
 */
#include "app/app.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/lesson_driver.h"
#include "app/autoplay/road_driver.h"
#include "app/player_driver.h"
#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "services/braincloud/client_settings.h"
#include "services/braincloud/install.h"
#include "services/device/device_services.h"
#include "services/device/network_voice_client.h"
#include "services/gs/client_settings.h"
#include "services/gs/install.h"
#include "services/localization.h"
#include "services/network_services.h"
#include "table/scene_general_manager.h"
#include "tutorial/tutorial_helper.h"
#include "tutorial/tutorial_manager.h"
#include "ui/atlas.h"
#include "ui/dump_tree.h"
#include "window/window.h"

namespace app {

namespace {
engine::Task<void> QuitAfter(double seconds) {
  co_await engine::WaitForSecondsRealtime(seconds);
  engine::Application::Quit();
}

// Faster than this and the frames grow too long for the table's animations.
constexpr double kMaxSpeed = 8;

// The pictures a window can draw: the table's card atlas while a table is shown.
std::vector<std::shared_ptr<ui::Atlas>> WindowAtlases() {
  // Built afresh at each call, so once the table is gone the window gets an empty list rather than
  // an old atlas. The shared pointers keep an atlas alive while the caller holds the list.
  std::vector<std::shared_ptr<ui::Atlas>> atlases;
  if (SceneGeneralManager* table = SceneGeneralManager::Instance(); table && table->Atlas)
    atlases.push_back(table->Atlas);
  return atlases;
}

// Each scene's frames: their wall-clock work times and the main thread's processor times.
struct SceneFrameTimes {
  std::vector<double> wall, cpu;
};

// One line per scene: "[frames] S: N frames, p50 A us, p99 B us, worst C us; processor
// p50 D us, p99 E us, worst F us".
void PrintFrameTimes(std::map<std::string, SceneFrameTimes>& times, std::ostream& out) {
  // Picks the nearest rank in a sorted list and turns seconds into whole microseconds. With 11
  // frames, 0.99 gives 0.99 x 10 + 0.5 = 10.4, so index 10, the last one; a frame of 0.0123456 s
  // reads 12346. The list must not be empty, since size() - 1 would wrap around.
  auto at = [](std::vector<double>& frames, double q) {
    const size_t i = std::min(frames.size() - 1, size_t(q * double(frames.size() - 1) + 0.5));
    return long(frames[i] * 1e6 + 0.5);
  };
  for (auto& [scene, frames] : times) {
    if (frames.wall.empty()) continue;
    // Sorting in place loses the order in which the frames ran, which is why the times come by
    // non-const reference and are printed once, after the loop.
    std::sort(frames.wall.begin(), frames.wall.end());
    std::sort(frames.cpu.begin(), frames.cpu.end());
    out << "[frames] " << (scene.empty() ? "(none)" : scene) << ": " << frames.wall.size()
        << " frames, p50 " << at(frames.wall, 0.5) << " us, p99 " << at(frames.wall, 0.99)
        << " us, worst " << at(frames.wall, 1.0) << " us; processor p50 " << at(frames.cpu, 0.5)
        << " us, p99 " << at(frames.cpu, 0.99) << " us, worst " << at(frames.cpu, 1.0) << " us\n";
  }
  out.flush();
}

// Takes the whole text or fails: "1e3" is 1000, while "12x", " 5" and "-5" are refused. `out` may
// be written even when the result is false ("12x" leaves 12), so a caller must not use it after a
// failure.
bool ParseNumber(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end && out >= 0;
}
}  // namespace

// Reads left to right and stops at the first mistake, leaving its message in `error`. The options
// read before it keep their values, so a caller must look at `error` first. A repeated option
// takes its last value.
Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Steps `i` on to the next argument, so the loop does not read the value as an option. At the
    // end of the line it sets the error and returns null, which is why each use tests the pointer
    // before parsing.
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
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--play") {
      o.play = true;
    } else if (a == "--speed") {
      // Set even when the value given is 1, so that Main can tell a given speed from the default
      // and leave BALOOT_SPEED aside.
      o.speedGiven = true;
      if (auto* v = value("--speed");
          v && (!ParseNumber(*v, o.speed) || o.speed < 0.1 || o.speed > kMaxSpeed))
        o.error = "--speed takes a number from 0.1 to " + std::to_string(int(kMaxSpeed));
    } else if (a == "--time-limit") {
      if (auto* v = value("--time-limit"); v && !ParseNumber(*v, o.timeLimit))
        o.error = "--time-limit takes a number of seconds";
    } else if (a == "--lesson") {
      double n = 0;
      if (auto* v = value("--lesson"); v && (!ParseNumber(*v, n) || n < 1 || n > 4 || n != int(n)))
        o.error = "--lesson takes a lesson number from 1 to 4";
      o.lesson = static_cast<int32_t>(n);
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--screenshot") {
      if (auto* v = value("--screenshot")) o.screenshot = *v;
    } else if (a == "--frame-times") {
      o.frameTimes = true;
    } else if (a == "--dump-ui") {
      o.dumpUi = true;
    } else if (a == "--data-dir") {
      if (auto* v = value("--data-dir")) o.dataDir = *v;
    } else if (a == "--server") {
      if (auto* v = value("--server")) o.server = *v;
    } else if (a == "--until-scene") {
      if (auto* v = value("--until-scene")) o.untilScene = *v;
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
         "Runs the Baloot client headless (or in a window with --window): it builds the first\n"
         "scene and runs the frame loop.\n"
         "\n"
         "  --seconds N    stop after N seconds\n"
         "  --frames N     stop after N frames\n"
         "  --dump-ui      print the UI tree when the run ends\n"
         "  --window       show the game in a window, played with the mouse (Escape: back)\n"
         "  --screenshot F with --window: write the last frame to F (PNG or BMP) at the end\n"
         "  --frame-times  print each scene's frame times (median, 99th percentile, worst;\n"
         "                 less the player driver's own work) when the run ends\n"
         "  --data-dir D   keep preferences and caches in D (default: $BALOOT_DATA_DIR,\n"
         "                 $XDG_DATA_HOME/baloot or ~/.local/share/baloot)\n"
         "  --server URL   the server for the configuration and the content (default:\n"
         "                 $BALOOT_SERVER, else data/settings/braincloud.json)\n"
         "  --until-scene S  stop once the scene S has been loaded\n"
         "  --autoplay     play one match from the home screen and come back home; the\n"
         "                 exit status is 0 when the match ended normally\n"
         "  --play         the same, choosing from numbered options on standard input\n"
         "                 (a number or the choice's label; end of input quits)\n"
         "  --time-limit N --autoplay gives up after N seconds (default 600; 0: never)\n"
         "  --lesson N     play tutorial lesson N (1 to 4) to its end through taps on the\n"
         "                 screen, printing each step; offline; exit status 0 at its end\n"
         "  --speed F      run the frame clock F times as fast as the wall clock (0.1 to 8;\n"
         "                 default 1, or $BALOOT_SPEED), for automated runs\n"
         "  --help         show this text\n";
}

void RegisterScenesAndTemplates() {
  scenes::RegisterAll();
  templates::RegisterAll();
}

std::string ServerUrl(const std::string& sourceDir) {
  return BrainCloud::ClientSettings::Load(sourceDir).serverUrl;
}

// `serverUrl` overrides the address in three sets of settings: the content store's, BrainCloud's
// and GS's. When it is empty, each keeps what it loaded. The data root is optional in the same
// way: without one, the paths under it are not set here.
void InstallServices(engine::Engine& engine, const std::string& serverUrl,
                     const std::string& dataDir, const std::string& sourceDir) {
  const std::optional<std::string> dataRoot = services::FindDataRoot(sourceDir);
  services::NetworkServicesOptions network = services::NetworkServicesOptions::FromEnvironment();
  // Trailing slashes go first, since the paths below begin with their own: "host/" would otherwise
  // give "host//content/catalog.json".
  std::string server = serverUrl;
  while (!server.empty() && server.back() == '/') server.pop_back();
  if (!server.empty()) {
    network.content.catalogUrl = server + "/content/catalog.json";
    network.content.contentBaseUrl = server + "/content/files";
  }
  network.content.cacheFolder = dataDir + "/content";
  if (dataRoot) network.content.builtinCatalogPath = *dataRoot + "/content/catalog.json";
  services::InstallNetworkServices(engine, network);
  BrainCloud::ClientSettings backEnd = BrainCloud::ClientSettings::Load(sourceDir);
  // The settings were read afresh from the folder, so an address given by --server has to be put
  // over theirs here.
  if (!server.empty()) backEnd.serverUrl = server;
  BrainCloud::InstallClient(engine, std::move(backEnd));
  // The older back end: its own games (training, arena, welcome), its script messages.
  GS::ClientSettings older = GS::ClientSettings::Load(sourceDir);
  if (!server.empty()) older.serverUrl = server;
  GS::InstallClient(engine, std::move(older));

  services::DeviceServicesOptions device;
  if (dataRoot) device.audioContentPath = *dataRoot + "/audio/clips.json";
  // What the headless microphone hears (a 16-bit PCM WAV file); silence without it.
  if (const char* wav = std::getenv("BALOOT_MICROPHONE_WAV")) device.microphoneInputWav = wav;
  device.purchaseReceiptKey = services::RecordingInAppPurchases::LoadReceiptKey(sourceDir);
  services::InstallDeviceServices(device);
  // Voice goes to the server's voice service, with the microphone installed above.
  services::InstallNetworkVoiceClient(server);
  services::InstallLocalization(sourceDir);
  if (dataRoot) TutorialHelper::LessonsFolder() = *dataRoot + "/tutorials";
}

namespace {

// --lesson: the tutorial manager on a persistent object of its own (no sign-in: a lesson
// runs offline), the lesson started as the tutorials list starts it, and the lesson
// driver tapping through it. The run ends when the lesson does, or at the time limit.
void StartLessonRun(int32_t lesson, double timeLimit, int& status) {
  engine::GameObject* holder = engine::GameObject::Create("TutorialManager");
  engine::Object::DontDestroyOnLoad(holder);
  auto* manager = holder->AddComponent<TutorialManager>();
  // Lessons count from 1 on the command line and from 0 here: --lesson 1 loads index 0. The driver
  // below keeps the number as typed, for its messages.
  manager->LoadTutorial(lesson - 1, false);
  auto driver = std::make_shared<autoplay::LessonDriver>(lesson, &std::cout);
  // A steady wall clock, so --speed does not change the limit: at speed 8, 600 s are still 600
  // real seconds.
  const auto started = std::chrono::steady_clock::now();
  // The hook holds the driver's shared pointer, which keeps it alive from frame to frame. `status`
  // is held by reference, so the caller's variable must live as long as the loop runs hooks.
  engine::Engine::Current().AddUpdateHook([driver, timeLimit, started, &status] {
    // A negative status means the lesson is still going. Once it is set, a frame that still runs
    // before the loop stops leaves the result alone.
    if (status >= 0) return;
    if (driver->Frame()) {
      status = driver->completed() ? 0 : 1;
      if (status) std::cerr << "baloot: the lesson ended before its last step\n";
      engine::Application::Quit();
      return;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (timeLimit > 0 && seconds > timeLimit) {
      std::cerr << "baloot: the lesson did not end in " << timeLimit << " s (at step "
                << driver->stepsSeen() << ")\n";
      status = 1;
      engine::Application::Quit();
    }
  });
}

}  // namespace

// Returns 0 for a good run, 2 for a request it cannot follow, and 1 when the preferences or the
// window cannot be opened or a lesson or match stops short; a player driver may set a status of
// its own. Needs argc of at least 1, since the program's name is skipped.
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
  if (options.autoplay && options.play) {
    std::cerr << "baloot: --autoplay and --play cannot be used together\n";
    return 2;
  }
  if (!options.speedGiven) {
    if (const char* env = std::getenv("BALOOT_SPEED")) {
      // A local, because ParseNumber may write to it and still fail; options.speed changes after
      // all the tests pass. A bad value here is just warned about, while a bad --speed ends the
      // program.
      double speed = 0;
      if (ParseNumber(env, speed) && speed >= 0.1 && speed <= kMaxSpeed)
        options.speed = speed;
      else
        std::cerr << "baloot: BALOOT_SPEED is not a number from 0.1 to 8; ignored\n";
    }
  }
  if (!HasPlayerDriver()) autoplay::InstallRoadDriver();
  if ((options.autoplay || options.play) && !HasPlayerDriver()) {
    std::cerr << "baloot: this build has no player driver for --autoplay and --play\n";
    return 2;
  }

  engine::Engine::Options eo;
  eo.manualClock = false;     // frames and clocks follow the wall clock
  eo.splitSceneLoads = true;  // a scene's teardown and the next one's build in two frames
  std::string dataDir = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
  try {
    // The store is an engine option, so it is opened before the engine is built; a failure ends
    // the program here, with no engine to take down.
    eo.prefs = std::make_shared<engine::SqlitePrefsStore>(dataDir + "/prefs.db");
  } catch (const std::exception& e) {
    std::cerr << "baloot: " << e.what() << "\n";
    return 1;
  }
  engine::Engine world(eo);
  engine::Application::SetPersistentDataPath(dataDir);

  const std::string server = options.server.empty() ? ServerUrl(BALOOT_SOURCE_DIR) : options.server;
  InstallServices(world, server, dataDir, BALOOT_SOURCE_DIR);
  scenes::Settings().remoteConfigServerUrl = server;
  engine::Debug::Log("Server: " + (server.empty() ? std::string("(none)") : server));

  // Every scene change is written to the log: it is how a run shows where it got to.
  const std::string untilScene = options.untilScene;
  engine::SceneManager::sceneLoaded().AddListener(
      [untilScene](engine::Scene scene, engine::LoadSceneMode) {
        engine::Debug::Log("Scene loaded: " + scene.name);
        // A moment later, so that the scene's objects have started.
        if (!untilScene.empty() && scene.name == untilScene) engine::Spawn(QuitAfter(0.5));
      },
      "LogSceneLoaded");

  RegisterScenesAndTemplates();
  // Stays -1 until the lesson's hook writes 0 or 1. If the loop stops earlier, for example at
  // --until-scene, it is still -1 and the program returns 1.
  int lessonStatus = -1;
  if (options.lesson > 0) {
    StartLessonRun(options.lesson, options.timeLimit, lessonStatus);
    engine::Engine::RunOptions run;
    run.targetFps = engine::Application::targetFrameRate();
    run.clockSpeed = options.speed;
    world.Run(run);
    if (options.dumpUi) ui::DumpTree(std::cout);
    return lessonStatus < 0 ? 1 : lessonStatus;
  }
  engine::SceneManager::LoadScene("InitScene");
  if (options.autoplay || options.play) {
    PlayerDriverRun driverRun{options.play, &std::cin, &std::cout};
    if (options.autoplay) driverRun.timeLimitSeconds = options.timeLimit;
    StartPlayerDriver(driverRun);
  }

  engine::Engine::RunOptions run;
  run.targetFps = engine::Application::targetFrameRate();
  // Declared after the engine, so they are destroyed before it. `afterFrame` below refers to
  // `shown`, which has to stay in place until the loop has returned.
  std::unique_ptr<window::Window> shown;
  std::unique_ptr<window::SoundDevice> sound;
  if (options.window) {
    std::string error;
    window::Window::Options wo;
    wo.keepFrames = !options.screenshot.empty();
    shown = window::Window::Open(wo, &error);
    if (!shown) {
      std::cerr << "baloot: --window: " << error << "\n";
      return 1;
    }
    shown->SetAtlasSource(WindowAtlases);
    sound = window::SoundDevice::Open(&error);
    if (!sound) engine::Debug::LogWarning("The window plays no sound: " + error);
    // Frames at the display's rate, each drawn once it has run.
    run.targetFps = shown->refreshRate();
    // Between an old scene's teardown and the next one's build the window keeps showing
    // the last picture.
    run.afterFrame = [&shown] {
      // With splitSceneLoads a frame can end with no valid scene. Events are still pumped in that
      // frame, so the window goes on answering.
      if (engine::SceneManager::GetActiveScene().IsValid())
        shown->Frame();
      else
        shown->PumpEvents();
    };
  }
  if (options.frames >= 0) run.maxFrames = options.frames;
  if (options.seconds >= 0) run.maxSeconds = options.seconds;
  run.clockSpeed = options.speed;
  // The frames' work times by the scene they ran in.
  std::map<std::string, SceneFrameTimes> frameTimes;
  if (options.frameTimes)
    run.frameTimed = [&frameTimes, driverBefore = 0.0, between = SceneFrameTimes{}](
                         double seconds, double cpu) mutable {
      // Less the player driver's own work in the frame: it stands in for the person.
      const double driver = PlayerDriverWorkSeconds() - driverBefore;
      // The driver's work is a running total, so the frame's share is the growth since the last
      // frame: from 0.010 s to 0.013 s is 0.003 s, and a frame of 0.008 s counts as 0.005 s.
      driverBefore += driver;
      // A frame that ends between two scenes (the old one's teardown) counts with the
      // scene built next.
      const engine::Scene active = engine::SceneManager::GetActiveScene();
      SceneFrameTimes& scene = active.IsValid() ? frameTimes[active.name] : between;
      scene.wall.push_back(std::max(0.0, seconds - driver));
      scene.cpu.push_back(std::max(0.0, cpu - driver));
      // When no scene is valid, `scene` is `between` itself, so this return also keeps the list
      // from being inserted into itself. With a valid scene the waiting frames move over: a
      // teardown of 4 ms and a build of 6 ms become two samples of the new scene.
      if (!active.IsValid() || between.wall.empty()) return;
      scene.wall.insert(scene.wall.end(), between.wall.begin(), between.wall.end());
      scene.cpu.insert(scene.cpu.end(), between.cpu.begin(), between.cpu.end());
      between = {};
    };
  world.Run(run);

  // A failed write is reported but does not change the exit status.
  if (shown && !options.screenshot.empty() && !shown->SaveScreenshot(options.screenshot))
    std::cerr << "baloot: the screenshot could not be written to " << options.screenshot << "\n";
  if (options.frameTimes) PrintFrameTimes(frameTimes, std::cout);
  if (options.dumpUi) ui::DumpTree(std::cout);
  if (options.autoplay || options.play) {
    const int status = PlayerDriverStatus();
    // Still negative when a frame or time limit, --until-scene or a quit ended the loop before the
    // driver gave a result.
    if (status < 0) std::cerr << "baloot: the run stopped before the match ended\n";
    return status < 0 ? 1 : status;
  }
  return 0;
}

}  // namespace app
