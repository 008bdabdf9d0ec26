/*
 * Drives the start-up scene against fake network, content and device services, covering the
 * version verdict, the preload download, the logo screen and the messages that stop the app. A
 * test scripts the configuration answer and the content store, calls Start, then moves game time
 * forward and reads the outcome from the scene, the popup, the preferences and the recorded
 * events. Answers must be scripted before Start, since the scene asks for its configuration soon
 * after loading. Tests that loop over cases restart the engine and call SetUp again, so that no
 * case inherits another's state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "account/game_settings.h"
#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/assets_downloader.h"
#include "foundation/general_events_holder.h"
#include "foundation/logo_loading_menu.h"
#include "foundation/message_popup.h"
#include "foundation/scene_smooth_loader.h"
#include "foundation/splash_events_holder.h"
#include "foundation/ui_game_logo.h"
#include "foundation/ui_progress_bar_fill_animator.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_content_store.h"
#include "support/fake_device_services.h"
#include "support/fake_http_client.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

using testing_support::FakeHttpClient;

constexpr const char* kServer = "http://config.test";
constexpr int64_t kMiB = 1024 * 1024;

class StartupTest : public testing_support::EngineTest {
 protected:
  // Also called by the tests that loop over cases, which is why the event records are cleared here
  // and not left to their initializers.
  void SetUp() override {
    device = testing_support::InstallFakeDeviceServices();
    http = std::make_shared<FakeHttpClient>();
    services::Locator::Set<services::IHttpClient>(http);
    store = std::make_shared<testing_support::FakeContentStore>();
    services::Locator::Set<services::IContentStore>(store);
    app::scenes::Settings() = {};
    validated.clear();
    loadingSceneStarted = 0;
    app::scenes::Settings().remoteConfigServerUrl = kServer;
    app::RegisterScenesAndTemplates();
  }
  // The trailing star matches the query the client appends, such as
  // ?platform=android&version=1.0.0.
  void Config(const std::string& body) {
    http->Respond(std::string(kServer) + "/config*", FakeHttpClient::Ok(body));
  }
  // The entry carries the label the start-up downloads by and is marked as not cached, so there is
  // something left to fetch.
  void AddPreload(int64_t size) {
    services::ContentEntry entry;
    entry.key = "preload_pack";
    entry.path = "files/preload_pack.bin";
    entry.size = size;
    entry.labels = {"preload"};
    store->AddEntry(entry);
    store->SetCached("preload_pack", false);
  }
  // The environment id must be set before the scene loads. The listeners go in straight after the
  // load, before the test steps a frame, so an event raised during those frames is recorded.
  void Start(const std::string& envId = "") {
    app::scenes::Settings().remoteConfigEnvId = envId;
    engine::SceneManager::LoadScene("InitScene");
    GeneralEventsHolder::Instance()->OnLoadingSceneStarted.AddListener(
        [this] { ++loadingSceneStarted; });
    GameSettings::Instance()->OnGameVersionValidated.AddListener(
        [this](bool valid) { validated.push_back(valid); });
  }
  std::string Active() const { return engine::SceneManager::GetActiveScene().name; }
  ForcedMessagePopup* Forced() const { return engine::FindObjectOfType<ForcedMessagePopup>(); }
  LogoLoadingMenu* Logo() const { return LogoLoadingMenu::Find(); }
  // True when no logo object is switched off, which includes an empty list. It reads through
  // Logo(), so the logo screen must exist when it is called.
  bool LogosShown() const {
    for (auto& logo : Logo()->_gameLogo)
      if (!logo->gameObject().activeSelf()) return false;
    return true;
  }
  std::string TipTerm() const { return Logo()->l_tips->term; }

  testing_support::FakeDeviceServices device;
  std::shared_ptr<FakeHttpClient> http;
  std::shared_ptr<testing_support::FakeContentStore> store;
  int loadingSceneStarted = 0;
  std::vector<bool> validated;
};

TEST_F(StartupTest, DownloadsTheContentBehindTheLogoScreenAndMovesToTheLoadingScene) {
  Config(R"({"origin":"remote","environment":"develop","values":{"deploy_status_android":2}})");
  AddPreload(4 * kMiB);
  // Holding the transfer open lets the test look at the screen before, during and after the
  // download; it moves on only through ProgressDownloads and FinishDownloads.
  store->holdDownloads = true;
  Start();
  Advance(0.5);
  ASSERT_EQ(http->Requests().size(), 1u);
  EXPECT_EQ(http->Requests()[0].url,
            std::string(kServer) + "/config?platform=android&version=1.0.0");
  EXPECT_TRUE(LogContains("Version check: version 1.0.0 accepted, deploy status 2"));
  EXPECT_EQ(GameSettings::Instance()->GetAppStatus(), AppStatus::Live);
  EXPECT_EQ(store->downloads, (std::vector<std::string>{"preload"}));
  EXPECT_EQ(TipTerm(), "");  // a first report of nothing downloaded changes nothing

  // A quarter of the 4 MiB pack is 1 MiB, enough for the tip to change to the download text.
  store->ProgressDownloads(0.25f);
  Frames(2);
  EXPECT_EQ(TipTerm(), "LD_STATE_CONTENT_DOWNLOAD");
  store->FinishDownloads();
  Frames(2);
  EXPECT_EQ(validated, (std::vector<bool>{true}));
  EXPECT_TRUE(LogosShown());
  EXPECT_EQ(TipTerm(), "LD_STATE_CONTENT_INSTALL");  // the tip never came
  // The stored name is version 1.0.0 with dashes. The "develop" in the answer plays no part here,
  // because Start was given no environment id.
  EXPECT_EQ(engine::PlayerPrefs::GetString("downloadedAddrssVersion"), "1-0-0");

  Advance(1.5);
  EXPECT_EQ(Active(), "InitScene");  // the bar needs 2 s to half
  // Together with the 1.5 s above this makes 2.5 s, past the 2 s the bar needs to reach half.
  Advance(1);
  EXPECT_EQ(Active(), "LoadingScene");
  EXPECT_EQ(loadingSceneStarted, 1);
  ASSERT_NE(Logo(), nullptr);  // the logo screen outlives the first scene

  // The sign-in road ends the screen later.
  engine::Ref<LogoLoadingMenu> logo(Logo());
  // EndLoading sets the bar to full at once, but the screen goes away later: the reference turns
  // false after the 1.2 s below, when the object is destroyed.
  logo->EndLoading();
  EXPECT_EQ(logo->l_tips->term, "CMN_LOADING");
  EXPECT_EQ(logo->logoLoadingBar->pb_progressBar->value(), 1);
  Advance(1.2);
  EXPECT_FALSE(logo);
  EXPECT_EQ(Forced(), nullptr);
}

TEST_F(StartupTest, CompleteContentShowsATipAndFillsTheBar) {
  Config(R"({"deploy_status_android":2})");
  // The stored name equals the one this start works out, so the content counts as complete and the
  // store is not even asked, hence the 0 checks below.
  engine::PlayerPrefs::SetString("downloadedAddrssVersion", "1-0-0");
  int barInited = 0;
  Start();
  // This holder can be reached only once the scene is loaded, and the bar's event comes in the
  // frames after it, so the listener is added between the two.
  SplashEventsHolder::Instance()->OnLoadingBarInited.AddListener([&] { ++barInited; });
  Advance(0.2);
  EXPECT_EQ(store->checks, 0);
  EXPECT_EQ(validated, (std::vector<bool>{true}));
  EXPECT_TRUE(LogosShown());
  EXPECT_EQ(barInited, 1);
  const std::string tip = TipTerm();
  EXPECT_TRUE(tip.starts_with("LD_TIP_0")) << tip;
  Advance(3.5);
  // Read after 3.7 s in total; the tolerance leaves room for the frame on which the bar's
  // animation happens to be.
  EXPECT_NEAR(Logo()->logoLoadingBar->pb_progressBar->value(), 0.8f, 0.03f);
  // The splash characters started their challenge a second after the screen started.
  auto* characters = Logo()->transform().Find("SplashCharacters");
  ASSERT_NE(characters, nullptr);
  EXPECT_EQ(characters->gameObject().GetComponent<ui::Animator>()->currentState(), "Challenge");
  EXPECT_EQ(Active(), "LoadingScene");

  // Tips are drawn from 1 to tipsTotalCount - 1.
  std::set<std::string> seen;
  // With six tips drawn evenly, the chance that 300 draws miss one is about 6 * (5/6)^300, or
  // 1e-23, so a missing tip means a wrong range and not bad luck.
  for (int i = 0; i < 300; ++i) {
    Logo()->DisplayDefaultLoading(true);
    seen.insert(TipTerm());
  }
  // Comparing whole sets checks both ends of the range: tip 06 must turn up and a tip 00 or 07
  // must not.
  EXPECT_EQ(seen, (std::set<std::string>{"LD_TIP_01", "LD_TIP_02", "LD_TIP_03", "LD_TIP_04",
                                         "LD_TIP_05", "LD_TIP_06"}));
}

TEST_F(StartupTest, VersionCheckFollowsTheDeployStatus) {
  // The environment field serves twice: it is stored beforehand as the downloaded version, and it
  // is the name the start must work out.
  struct Case {
    std::string envId;
    std::string config;
    AppStatus status;
    bool refused;
    std::string environment;
  };
  const std::string dev = GameSettings::DEV_REMOTE_CONFIG;
  // The same -1 refuses the app under "prod" but not with an empty id. The other rows show that
  // spaces around the id are ignored, that an iOS key says nothing on Android and leaves the
  // status at Dev, that the values may sit under "config", and that a number may arrive as text.
  const std::vector<Case> cases = {
      {"", R"({"deploy_status_android":-1})", AppStatus::Live, false, "1-0-0"},
      {"prod", R"({"deploy_status_android":-1})", AppStatus::Old, true, "1-0-0"},
      {"  " + dev + " ", R"({"deploy_status_android":2})", AppStatus::Live, false, "develop"},
      {"prod", R"({"deploy_status_ios":-1})", AppStatus::Dev, false, "1-0-0"},
      {"prod", R"({"config":{"deploy_status_android":1}})", AppStatus::Preview, false, "1-0-0"},
      {"prod", R"({"deploy_status_android":"-1"})", AppStatus::Old, true, "1-0-0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.envId + " " + c.config);
    RestartEngine(DefaultOptions());
    // RestartEngine gives a new engine, so the services, scenes and records must be set up again
    // before anything is scripted.
    SetUp();
    Config(c.config);
    engine::PlayerPrefs::SetString("downloadedAddrssVersion", c.environment);
    Start(c.envId);
    Advance(0.3);
    GameSettings* settings = GameSettings::Instance();
    EXPECT_EQ(settings->GetAppStatus(), c.status);
    EXPECT_EQ(GameSettings::EnvironmentName, c.environment);
    // Comparing the whole list also proves that the verdict was announced exactly once.
    EXPECT_EQ(validated, (std::vector<bool>{!c.refused}));
    EXPECT_EQ(LogosShown(), !c.refused);
    ForcedMessagePopup* popup = Forced();
    if (!c.refused) {
      EXPECT_EQ(popup, nullptr);
      continue;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->l_content->term, "MSG_FORCE_UPDATE");
    EXPECT_EQ(popup->l_confirmText->term, "LD_UPDATE");
    ui::Tap(popup->b_confirm.get());
    Frames(2);
    ASSERT_EQ(device.urls->opened.size(), 1u);
    EXPECT_EQ(device.urls->opened[0], settings->storeUrl);
    EXPECT_TRUE(popup->IsOpen);  // it cannot be closed
    // Five seconds is longer than an accepted start needs, as the complete-content test is in
    // LoadingScene after 3.7 s; a refused one must still be in InitScene.
    Advance(5);
    EXPECT_EQ(Active(), "InitScene");
    EXPECT_EQ(store->checks, 0);
  }
}

TEST_F(StartupTest, PrologueSwitchIsOnOnlyForOne) {
  for (const auto& [value, on] :
       std::vector<std::pair<std::string, bool>>{{"1", true}, {"2", false}, {"0", false}}) {
    RestartEngine(DefaultOptions());
    SetUp();
    // The value is spliced in without quotes, so the server's answer holds a JSON number.
    Config(R"({"deploy_status_android":2,"enable_prologue_game":)" + value + "}");
    Start();
    Advance(0.2);
    EXPECT_EQ(GameSettings::Instance()->RemoteConfigData.EnablePrologueGame, on) << value;
  }
}

TEST_F(StartupTest, ConfigurationNotFromTheServerStopsTheAppWithTheNoConnectionMessage) {
  // Four ways to end up without a server answer. They share the checks below, because the player
  // must see the same message whichever one it was.
  enum class Road { ConnectionError, ServerError, CachedOnly, NeverAnswers };
  for (Road road :
       {Road::ConnectionError, Road::ServerError, Road::CachedOnly, Road::NeverAnswers}) {
    SCOPED_TRACE(static_cast<int>(road));
    RestartEngine(DefaultOptions());
    SetUp();
    AddPreload(kMiB);
    switch (road) {
      case Road::ConnectionError:
        http->Respond(std::string(kServer) + "/config*",
                      FakeHttpClient::WebError(services::HttpErrors::kCannotConnect));
        break;
      case Road::ServerError:
        http->Respond(std::string(kServer) + "/config*", FakeHttpClient::Status(503, "busy"));
        break;
      // The cached -1 would mean an outdated version under "prod", so an update message here would
      // show that the cache had been used for the verdict.
      case Road::CachedOnly:
        // The cache says the version is outdated, yet only the missing connection shows.
        engine::PlayerPrefs::SetString(RemoteConfig::RemoteConfigClient::kCacheKey,
                                       R"({"deploy_status_android":-1})");
        http->Respond(std::string(kServer) + "/config*",
                      FakeHttpClient::WebError(services::HttpErrors::kTimeout));
        break;
      // With no answer scripted the request stays pending, and the start-up's own time limit has
      // to end it.
      case Road::NeverAnswers:
        break;
    }
    Start("prod");
    // The two advances bracket that limit: no popup after 14.5 s, a popup after 15.5 s.
    Advance(road == Road::NeverAnswers ? 14.5 : 0.5);
    if (road == Road::NeverAnswers) {
      EXPECT_EQ(Forced(), nullptr);  // still waiting, within its time
      Advance(1);
    }
    ForcedMessagePopup* popup = Forced();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_EQ(popup->l_content->term, "MSG_NO_CONNECTION_CLOSE_APP");
    EXPECT_EQ(popup->l_confirmText->term, "CMN_OK");
    EXPECT_EQ(validated, (std::vector<bool>{false}));
    EXPECT_FALSE(LogosShown());
    EXPECT_EQ(Logo()->l_tips->term, "");  // no tip
    // A pack that is not cached was added above, so 0 checks means the start-up stopped before it
    // looked at the content.
    EXPECT_EQ(store->checks, 0);
    ui::Tap(popup->b_confirm.get());
    Frames(2);
    EXPECT_EQ(device.quitter->quits, 1);
    if (road == Road::NeverAnswers) {
      // An answer after the time-out is ignored.
      for (auto& op : http->Pending())
        http->Complete(op, FakeHttpClient::Ok(R"({"deploy_status_android":2})"));
      Advance(3);
      // The late answer would have been accepted, so a second entry or a change of scene would
      // show that it was still listened to.
      EXPECT_EQ(validated.size(), 1u);
      EXPECT_EQ(Active(), "InitScene");
    }
  }
}

TEST_F(StartupTest, FailedDownloadKeepsTheAppOnTheLogoScreenAndIsRetriedNextStart) {
  Config(R"({"deploy_status_android":2})");
  AddPreload(3 * kMiB);
  // Scripted before Start, so the preload fails as soon as it is asked for, although the
  // configuration was accepted.
  store->FailDownloads("download failed", "Cannot connect to destination host");
  Start();
  Advance(3);
  EXPECT_EQ(Active(), "InitScene");
  ASSERT_NE(Forced(), nullptr);
  EXPECT_EQ(Forced()->l_content->term, "MSG_NO_CONNECTION_CLOSE_APP");
  // A failed download announces no verdict at all, unlike a failed configuration request, which
  // announces false.
  EXPECT_TRUE(validated.empty());
  // The version is stored only when the download has finished. With no key, the next start does
  // not take the content for complete.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("downloadedAddrssVersion"));
}

}  // namespace
