/*
 * Restarts the app inside the test process and drives it by pumping frames until a condition holds
 * or time runs out. StartApp comes first, since it builds the engine, services and scenes that the
 * other methods use. User and goods data are static and outlive an engine, so both StartApp and
 * TearDown reset them.
 */
#include "integration/program_run_fixture.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "account/bc_config.h"
#include "account/local_user_loader.h"
#include "app/app.h"
#include "app/autoplay/screen.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "services/locator.h"
#include "store/vgoods_manager.h"
#include "ui/input.h"

namespace integration {

void ProgramRunTest::TearDown() {
  LocalUserLoader::User.reset();
  VGoodsManager::VGoodsDefs.reset();
  ClientTest::TearDown();
}

void ProgramRunTest::StartApp() {
  LocalUserLoader::User.reset();
  VGoodsManager::VGoodsDefs.reset();
  services::Locator::Clear();
  engine::Engine::Options options = DefaultOptions();
  options.prefs = std::make_shared<engine::SqlitePrefsStore>(_dataDir + "/prefs.db");
  // The order matters from here: the HTTP client and the services take the new engine, and the
  // scenes are registered before the first one is loaded by name.
  RestartEngine(std::move(options));
  _http = std::make_shared<services::CurlHttpClient>(engine());
  app::InstallServices(engine(), _server->url(), _dataDir + "/client", BALOOT_TEST_SOURCE_DIR);
  app::scenes::Settings() = {};
  app::scenes::Settings().remoteConfigServerUrl = _server->url();
  app::RegisterScenesAndTemplates();
  engine::SceneManager::LoadScene("InitScene");
}

std::string ProgramRunTest::ActiveScene() const {
  return engine::SceneManager::GetActiveScene().name;
}

bool ProgramRunTest::ReachesScene(const std::string& scene) {
  return PumpUntil([&] { return ActiveScene() == scene; }, 60);
}

void ProgramRunTest::TapOn(engine::Component* target) {
  ASSERT_TRUE(target);
  TapOn(&target->gameObject());
}

void ProgramRunTest::TapOn(engine::GameObject* target) {
  ASSERT_TRUE(target);
  // Pumps frames until the target can be reached; on failure, ResolveTouch names what would take
  // the tap instead.
  if (!PumpUntil([&] { return app::autoplay::screen::Reachable(target); }, 20)) {
    engine::GameObject* hit = ui::ResolveTouch(target);
    FAIL() << "a tap cannot reach " << target->name() << " in " << ActiveScene()
           << (app::autoplay::screen::Shown(target) ? "" : " (not shown)") << "; it lands on "
           << (hit ? hit->name() : std::string("nothing"));
  }
  ui::Tap(target);
  Frames(3);
}

nlohmann::json ProgramRunTest::RunScript(const std::string& path, const nlohmann::json& args) {
  auto bc = BrainCloud::BCConfig::AppClient();
  EXPECT_TRUE(bc);
  nlohmann::json out;
  if (!bc) return out;
  bool done = false;
  // The callbacks write to locals by reference, and the pump below keeps those alive until an
  // answer arrives. An error also sets done, so the wait ends early and the result stays null.
  bc->scripts().Run(
      path, args.dump(),
      [&](const std::string& text) {
        // An answer of {"data":{"response":{"x":1}}} gives {"x":1}.
        out = nlohmann::json::parse(text)["data"]["response"];
        done = true;
      },
      [&](int, int, const std::string& error) {
        ADD_FAILURE() << path << ": " << error;
        done = true;
      });
  EXPECT_TRUE(PumpUntil([&] { return done; }));
  return out;
}

}  // namespace integration
