#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include <optional>
#include <thread>

#include "account/general_gs_requests.h"
#include "account/local_user_loader.h"
#include "account/script_msgs_gs_listener.h"
#include "account/user.h"
#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/scenes.h"
#include "integration/client_fixture.h"
#include "match/challenge_manager.h"
#include "services/gs/client.h"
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
    "MatchShell::setAIUsersJson",
    "MatchShell::setEnablePlayButtons",
    "MatchShell::updateVsScreen",
    // Scenes.
    "MiniGame_FingerSoccer",
    // the developer options' simulators scene
    "TestingSimulators",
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
  // The program with its own installers from its first scene to the menu.
  void StartTheProgram();
};

void ProgramWiringTest::StartTheProgram() {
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
}

TEST_F(ProgramWiringTest, EveryHookIsInstalledAndEverySceneRegisteredByTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartTheProgram());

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

// The older back end: the program installs its client, places its managers and signs in to
// it once the newer back end has signed the user in; its script messages reach the
// program's listener on the main thread.
TEST_F(ProgramWiringTest, TheOlderBackEndIsInstalledSignedInAndListenedTo) {
  ASSERT_NO_FATAL_FAILURE(StartTheProgram());
  auto gs = services::Locator::Find<GS::Client>();
  ASSERT_NE(gs, nullptr);
  EXPECT_TRUE(gs->IsInitialized());
  ASSERT_TRUE(PumpUntil([&] { return gs->IsAuthenticated() && gs->MessagesConnected(); }, 30));
  ASSERT_NE(LocalUserLoader::User, nullptr);
  EXPECT_EQ(gs->UserId(), LocalUserLoader::User->ID);
  EXPECT_NE(GSSession::Instance(), nullptr);
  ASSERT_NE(BCMigration::UserDataMigrator::Instance(), nullptr);
  EXPECT_FALSE(BCMigration::UserDataMigrator::Instance()->enableAccountMigration);
  ASSERT_NE(ScriptMsgsGSListener::Instance(), nullptr);
  ASSERT_NE(ChallengeManager::Instance(), nullptr);

  const std::thread::id mainThread = std::this_thread::get_id();
  std::optional<std::string> offer;
  bool onMainThread = false;
  ScriptMsgsGSListener::Instance()->OfferUpdateReceived.AddListener(
      [&](const std::string& id) {
        offer = id;
        onMainThread = std::this_thread::get_id() == mainThread;
      },
      "wiring");
  bool sent = false;
  gs->Send(GS::EventRequest("testing_SendScriptMessage")
               .Set("extCode", "OffersUpdated")
               .Set("data", GS::RequestData().Set("offerTicketId", "offer-5")),
           [&](const GS::Response& r) { sent = !r.HasErrors(); });
  ASSERT_TRUE(PumpUntil([&] { return offer.has_value(); }, 30)) << "sent: " << sent;
  EXPECT_EQ(*offer, "offer-5");
  EXPECT_TRUE(onMainThread);
}

}  // namespace
}  // namespace integration
