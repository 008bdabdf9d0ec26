/*
 * Runs start-up with its installed services over a real loopback socket and checks where it ends:
 * in the loading scene or at the no-connection message. SetUp scripts a server with a
 * configuration, a catalog and one preload file; Start installs the services and loads InitScene;
 * RunUntil alternates engine frames with waits on the socket until a condition holds. The data
 * folder, preferences and server outlive an engine restart inside a test, which is how a second
 * start can be seen to reuse the first one's download. One test skips this road and loads the
 * connection scene directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/message_popup.h"
#include "match/connection_manager.h"
#include "services/content_catalog.h"
#include "services/http_client.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/http_test_server.h"
#include "ui/widget.h"

namespace {

using testing_support::HttpTestServer;
using testing_support::TestHttpResponse;

// The program's start-up with its real services against a scripted server on loopback.
class ProgramTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    // Process id and test name together keep test processes running side by side out of each
    // other's folder. A folder left under the same name is removed first, or its stored content
    // could make a download unnecessary.
    dataDir = std::filesystem::temp_directory_path() /
              ("baloot-program-test-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    const std::string pack(300000, 'p');
    // Size and hash are computed from the very bytes served below, so changing the pack keeps the
    // catalog consistent with it.
    const std::string catalog = R"({"id":"remote","version":"1","entries":[{"key":"preload_pack",)"
                                R"("guid":"0a1b2c3d","type":"binary","path":"preload/pack.bin",)"
                                R"("size":)" +
                                std::to_string(pack.size()) + R"(,"sha256":")" +
                                services::Sha256Hex(pack) + R"(","labels":["preload"]}]})";
    server.Handle("/config", TestHttpResponse::Text(R"({"origin":"remote","environment":"develop",)"
                                                    R"("values":{"deploy_status_android":2}})"));
    server.Handle("/content/catalog.json", TestHttpResponse::Text(catalog));
    server.Handle("/content/files/preload/pack.bin", TestHttpResponse::Text(pack));
  }
  void TearDown() override {
    services::Locator::Clear();
    std::filesystem::remove_all(dataDir);
  }
  // Order matters: the settings are reset before the URL is written into them, and the scenes are
  // registered before InitScene is loaded by name.
  void Start(const std::string& serverUrl) {
    app::InstallServices(engine(), serverUrl, dataDir.string(), BALOOT_TEST_SOURCE_DIR);
    app::scenes::Settings() = {};
    app::scenes::Settings().remoteConfigServerUrl = serverUrl;
    app::RegisterScenesAndTemplates();
    engine::SceneManager::LoadScene("InitScene");
  }
  // Steps frames until `done`, letting real transfers move between them; bounded by a
  // generous real-time limit, since a real socket is involved.
  bool RunUntil(const std::function<bool()>& done) {
    // The cast gives null when the installed client is not the curl one; RunUntil then steps
    // frames without waiting on a socket.
    auto http = std::dynamic_pointer_cast<services::CurlHttpClient>(
        services::Locator::Find<services::IHttpClient>());
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limit) {
      Frames(1);
      if (done()) return true;
      // Waiting on the client gives the transfer real time to move; frames alone could spin far
      // ahead of the socket.
      if (http) http->WaitForActivity(2);
    }
    return false;
  }
  static std::string Active() { return engine::SceneManager::GetActiveScene().name; }

  HttpTestServer server;
  std::filesystem::path dataDir;
};

TEST_F(ProgramTest, TheDisconnectionSceneIsTheProgramsOwn) {
  app::RegisterScenesAndTemplates();
  ASSERT_TRUE(engine::SceneManager::HasScene("ConnectionScene"));
  engine::SceneManager::LoadScene("ConnectionScene");
  Frames(1);
  EXPECT_EQ(Active(), "ConnectionScene");
  EXPECT_TRUE(engine::GameObject::FindWithTag(ConnectionManager::kNetworkIconTag));
  EXPECT_TRUE(engine::GameObject::FindWithTag(ConnectionManager::kConnectingLabelTag));
}

TEST_F(ProgramTest, ChecksTheVersionDownloadsTheContentAndReachesTheLoadingScene) {
  auto prefs = std::make_shared<engine::MemoryPrefsStore>();
  auto options = DefaultOptions();
  // The test holds the preference store itself, so both engine runs below share it and the second
  // can read what the first saved.
  options.prefs = prefs;
  RestartEngine(options);
  Start(server.Url(""));
  ASSERT_TRUE(RunUntil([] { return Active() == "LoadingScene"; }));
  EXPECT_TRUE(LogContains("Version check: version 1.0.0 accepted, deploy status 2"));
  // The pack is 300000 bytes, and 300000 / 1048576 = 0.286, so the expected 0.28 is cut to two
  // decimals, not rounded.
  EXPECT_TRUE(LogContains("Addressalogs: Downloading preload: 100% of 0.28 mb"));
  EXPECT_EQ(server.RequestCount("/content/files/preload/pack.bin"), 1u);
  EXPECT_EQ(engine::PlayerPrefs::GetString("downloadedAddrssVersion"), "1-0-0");

  // The next start finds its content complete and asks for no file.
  services::Locator::Clear();
  RestartEngine(options);
  // Without this, lines logged by the first start could satisfy the check for the second.
  ClearLog();
  Start(server.Url(""));
  ASSERT_TRUE(RunUntil([] { return Active() == "LoadingScene"; }));
  EXPECT_TRUE(LogContains("Addressalogs: Assets Already Downloaded"));
  // The server has counted since SetUp, so a total still at 1 means the second start fetched
  // nothing.
  EXPECT_EQ(server.RequestCount("/content/files/preload/pack.bin"), 1u);
}

TEST_F(ProgramTest, WithoutTheServerShowsTheNoConnectionMessage) {
  std::string url;
  {
    // A short-lived server supplies a well-formed loopback address whose port is closed once the
    // block ends, so connecting fails.
    HttpTestServer gone;
    url = gone.Url("");
  }  // nothing listens there any more
  Start(url);
  ASSERT_TRUE(RunUntil([] { return engine::FindObjectOfType<ForcedMessagePopup>() != nullptr; }));
  Frames(3);
  auto* popup = engine::FindObjectOfType<ForcedMessagePopup>();
  EXPECT_TRUE(popup->IsOpen);
  EXPECT_EQ(popup->l_content->term, "MSG_NO_CONNECTION_CLOSE_APP");
  EXPECT_EQ(Active(), "InitScene");
}

}  // namespace
