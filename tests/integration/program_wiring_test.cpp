#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "account/local_user_loader.h"
#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/scenes.h"
#include "integration/client_fixture.h"
#include "services/hook.h"
#include "services/locator.h"
#include "store/vgoods_manager.h"

namespace integration {
namespace {

// What the program does not wire yet: hooks that nothing in the program installs and
// scenes it names but does not build. Each is a missing feature; remove its line when the
// program installs the hook or registers the scene (the test fails while a line is stale).
const std::set<std::string> kKnownGaps = {
    // Hooks.
    "MatchShell::resetLeaguesMatchmaking",
    "MatchShell::setAIUsersJson",
    "MatchShell::setEnablePlayButtons",
    "MatchShell::setLeaguesData",
    "MatchShell::updateVsScreen",
    "RewardsPopup::ItemUpdater",
    // Scenes.
    "MenuSceneUGUI",
    "MiniGame_FingerSoccer",
    "TestingSimulators",  // the developer options' simulators scene
    "WelcomeGameScene",
};

// The scene names that the program's sources load by name, as literals.
std::set<std::string> SceneNamesInTheSources() {
  std::set<std::string> names;
  const std::regex loaded(R"re(LoadScene(?:Async)?\(\s*"([A-Za-z_]+)")re");
  const std::regex named(R"re(k\w*Scene\s*=\s*"([A-Za-z_]+)")re");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(
           std::string(BALOOT_TEST_SOURCE_DIR) + "/src")) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::regex* re : {&loaded, &named})
      for (std::sregex_iterator it(text.begin(), text.end(), *re), end; it != end; ++it)
        names.insert((*it)[1].str());
  }
  return names;
}

// The program from its first scene with its own installers, against the local server,
// until it is signed in at the menu: then every hook that its code offers is installed
// and every scene that it names is registered.
class ProgramWiringTest : public ClientTest {
 protected:
  void TearDown() override {
    LocalUserLoader::User.reset();
    VGoodsManager::VGoodsDefs.reset();
    ClientTest::TearDown();
  }
};

TEST_F(ProgramWiringTest, EveryHookIsInstalledAndEverySceneRegisteredByTheProgram) {
  services::Locator::Clear();
  services::HookRegistry::ResetAll();
  engine::Engine::Options options = DefaultOptions();
  options.prefs = std::make_shared<engine::SqlitePrefsStore>(_dataDir + "/prefs.db");
  RestartEngine(std::move(options));
  _http = std::make_shared<services::CurlHttpClient>(engine());
  app::InstallServices(engine(), _server->url(), _dataDir + "/client", BALOOT_TEST_SOURCE_DIR);
  app::scenes::Settings() = {};
  app::scenes::Settings().remoteConfigServerUrl = _server->url();
  app::RegisterScenesAndTemplates();
  engine::SceneManager::LoadScene("InitScene");
  ASSERT_TRUE(
      PumpUntil([] { return engine::SceneManager::GetActiveScene().name == "MenuScene"; }, 60))
      << "stuck in " << engine::SceneManager::GetActiveScene().name;

  std::set<std::string> missing;
  ASSERT_FALSE(services::HookRegistry::All().empty());
  for (const services::HookRegistry::Entry& hook : services::HookRegistry::All())
    if (!hook.optional && !hook.isInstalled()) missing.insert(hook.name);

  std::set<std::string> scenes = SceneNamesInTheSources();
  for (const auto& entry : EnumEntries(Scenes{})) scenes.insert(std::string(entry.name));
  for (const std::string& scene : scenes)
    if (!engine::SceneManager::HasScene(scene)) missing.insert(scene);

  for (const std::string& name : missing)
    EXPECT_TRUE(kKnownGaps.count(name)) << name << " is not installed or registered by the program";
  for (const std::string& name : kKnownGaps)
    EXPECT_TRUE(missing.count(name)) << name << " is wired now: remove it from kKnownGaps";
}

}  // namespace
}  // namespace integration
