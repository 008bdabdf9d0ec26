/*
 * Runs the start-up content download end to end against a fake store and fake device services. The
 * fixture wires a downloader, splash events, popups and a progress bar together, then records
 * completions, progress and splash events as they fire. Tests fill the store, call
 * AttemptDownloading, step the clock and read those records. The version held in the preferences
 * decides whether a start downloads at all, so tests set, clear or check it around each attempt.
 * The last tests cover loads by key and the figures on the bar.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/game_settings.h"
#include "app/templates/templates.h"
#include "engine/prefs.h"
#include "foundation/assets_downloader.h"
#include "foundation/first_loading_popups.h"
#include "foundation/message_popup.h"
#include "foundation/splash_events_holder.h"
#include "foundation/ui_download_progress_bar.h"
#include "foundation/ui_root.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_content_store.h"
#include "support/fake_device_services.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

using AssetsLoading::AssetsDownloader;
using engine::GameObject;

constexpr int64_t kMiB = 1024 * 1024;

// Holds the scene, the fakes and the recorded events. The raw pointers refer to components owned
// by the engine's scene, while the store is shared with the locator.
class ContentDownloaderTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    device = testing_support::InstallFakeDeviceServices();
    store = std::make_shared<testing_support::FakeContentStore>();
    services::Locator::Set<services::IContentStore>(store);
    app::templates::RegisterAll();
    // This name is the version that the downloader compares with the stored one and writes after a
    // successful run.
    GameSettings::EnvironmentName = "2-3-1";
    Build([&] {
      GameObject::Create("UI Root")->AddComponent<UIRoot>();
      splash = GameObject::Create("Splash")->AddComponent<SplashEventsHolder>();
      downloader = GameObject::Create("Downloader")->AddComponent<AssetsDownloader>();
      popups = GameObject::Create("FirstPopups")->AddComponent<FirstLoadingPopups>();
      // Lists the forced message popup under its template key; the failure test expects this popup
      // on screen.
      PopupsManager::PopupUIData forced;
      forced.Type = PopupType::ForcedMsg;
      forced._popupAssetRef =
          services::AssetReference(app::templates::FirstScenePopupKey(PopupType::ForcedMsg));
      popups->_popupsUIData.push_back(forced);
      GameObject* b = GameObject::Create("DownloadBar");
      auto* panel = b->AddComponent<ui::Panel>();
      bar = b->AddComponent<UI_DownloadProgressBar>();
      bar->p_DownloadProgress = panel;
      bar->downloadSlider =
          GameObject::Create("Slider", &b->transform())->AddComponent<ui::ProgressBar>();
      bar->l_downloadProgressBig =
          GameObject::Create("Big", &b->transform())->AddComponent<ui::Label>();
      bar->l_downloadProgressSmall =
          GameObject::Create("Small", &b->transform())->AddComponent<ui::Label>();
    });
    Frames(1);
    // The listeners append to the fixture's vectors, so a test can check how often an event fired
    // as well as its last value. A test that makes several attempts clears completions between
    // them.
    downloader->OnDownloadCompleted.AddListener([this](bool ok) { completions.push_back(ok); });
    downloader->OnDownloadUpdated.AddListener([this](float current, float total, bool small) {
      progress.push_back({current, total, small});
    });
    // Goes through pointers to members so that one loop can subscribe to three events and note
    // which one fired. The listener copies e, because the loop variable is gone by the time an
    // event is raised.
    for (auto e :
         {&SplashEventsHolder::OnDownloadBarInited, &SplashEventsHolder::OnDownloadBarCompleted,
          &SplashEventsHolder::OnLoadingBarInited}) {
      (splash->*e).AddListener([this, e] { splashEvents.push_back(e); });
    }
  }
  // Registers an entry under the "preload" label, which is what the downloader requests; the
  // single key does not appear in the store's download list. A cached entry counts as nothing left
  // to fetch.
  void AddPreload(const std::string& key, int64_t size, bool cached = false) {
    services::ContentEntry entry;
    entry.key = key;
    entry.path = "files/" + key + ".bin";
    entry.size = size;
    entry.labels = {"preload"};
    store->AddEntry(entry);
    store->SetCached(key, cached);
  }
  std::string StoredVersion() const {
    return engine::PlayerPrefs::GetString(AssetsDownloader::DEFAULT_DOWNLOAD_KEY, "<none>");
  }
  // Gives null while no such popup exists, which the successful runs rely on.
  ForcedMessagePopup* Forced() const { return engine::FindObjectOfType<ForcedMessagePopup>(); }

  // Both amounts are in bytes, unlike downloadSize, which is in megabytes. The flag is false for
  // the preload and true for the load by key below.
  struct Progress {
    float current, total;
    bool small;
  };
  testing_support::FakeDeviceServices device;
  std::shared_ptr<testing_support::FakeContentStore> store;
  SplashEventsHolder* splash = nullptr;
  AssetsDownloader* downloader = nullptr;
  FirstLoadingPopups* popups = nullptr;
  UI_DownloadProgressBar* bar = nullptr;
  std::vector<bool> completions;
  std::vector<Progress> progress;
  std::vector<engine::Event<> SplashEventsHolder::*> splashEvents;
};

TEST_F(ContentDownloaderTest, SameVersionIsSkippedWithoutAskingTheStore) {
  // The stored version equals EnvironmentName, so the attempt ends before the store is touched.
  // The pending catalogue update and the uncached pack are there to show that neither is looked
  // at.
  engine::PlayerPrefs::SetString(AssetsDownloader::DEFAULT_DOWNLOAD_KEY, "2-3-1");
  store->catalogUpdates = {"remote"};
  AddPreload("pack", 5 * kMiB);
  downloader->AttemptDownloading();
  EXPECT_EQ(completions, (std::vector<bool>{true}));  // at once
  Advance(1);
  EXPECT_EQ(store->checks, 0);
  EXPECT_TRUE(store->sizeQueries.empty());
  EXPECT_TRUE(LogContains("Addressalogs: Assets Already Downloaded"));
}

TEST_F(ContentDownloaderTest, DownloadsThePreloadContentWithProgressAndRemembersTheVersion) {
  // Any stored version other than "2-3-1" makes the downloader go to the store.
  engine::PlayerPrefs::SetString(AssetsDownloader::DEFAULT_DOWNLOAD_KEY, "develop");
  store->catalogUpdates = {"remote"};
  // Holding the download keeps it pending, so the half-way state can be examined before
  // FinishDownloads lets it end.
  store->holdDownloads = true;
  AddPreload("pack", 6 * kMiB);
  AddPreload("sounds", 4 * kMiB);
  downloader->AttemptDownloading();
  Advance(0.5);
  EXPECT_EQ(store->checks, 1);
  EXPECT_EQ(store->updates, 1);
  EXPECT_EQ(store->downloads, (std::vector<std::string>{"preload"}));
  // 6 MiB and 4 MiB under the same label add up to a single download of 10 MB.
  EXPECT_FLOAT_EQ(downloader->downloadSize, 10.0f);
  EXPECT_EQ(bar->GetComponent<ui::Panel>()->alpha, 1);  // shown
  EXPECT_TRUE(completions.empty());
  // Half of 10 MiB is reported as 5 MiB in bytes, and the same step yields the 50% line checked in
  // the log further down.
  store->ProgressDownloads(0.5f);
  Frames(2);
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.back().current, 5.0f * kMiB);
  EXPECT_FLOAT_EQ(progress.back().total, 10.0f * kMiB);
  EXPECT_FALSE(progress.back().small);
  EXPECT_EQ(StoredVersion(), "develop");  // nothing stored while it runs

  store->FinishDownloads();
  Frames(3);
  EXPECT_EQ(completions, (std::vector<bool>{true}));
  EXPECT_EQ(StoredVersion(), "2-3-1");
  EXPECT_FLOAT_EQ(progress.back().current, 10.0f * kMiB);
  // The order matters here: the download bar opens, then completes, and the loading bar takes over
  // after that.
  EXPECT_EQ(splashEvents, (std::vector<engine::Event<> SplashEventsHolder::*>{
                              &SplashEventsHolder::OnDownloadBarInited,
                              &SplashEventsHolder::OnDownloadBarCompleted,
                              &SplashEventsHolder::OnLoadingBarInited}));
  EXPECT_TRUE(LogContains("Addressalogs: Assets found, Downloading 10.00 mb"));
  EXPECT_TRUE(LogContains("Addressalogs: Downloading preload: 50% of 10.00 mb"));
  EXPECT_TRUE(LogContains("Dependencies Download Done for addressables with key: preload"));
  EXPECT_EQ(Forced(), nullptr);
}

TEST_F(ContentDownloaderTest, TheBarHidesAfterTheDownloadWhateverItsSize) {
  // 300 bytes and 10 KiB both round down to 0.00 MB (10240 / 1048576 is about 0.0098), so these
  // sizes check that the bar also closes when the displayed total is zero.
  for (int64_t size : {int64_t(300), int64_t(10 * 1024), 3 * kMiB}) {
    SCOPED_TRACE(size);
    // The previous pass stored the version, and without this delete the next attempt would be
    // skipped.
    engine::PlayerPrefs::DeleteKey(AssetsDownloader::DEFAULT_DOWNLOAD_KEY);
    store->holdDownloads = true;
    AddPreload("pack" + std::to_string(size), size);
    downloader->AttemptDownloading();
    Advance(0.5);
    auto* panel = bar->GetComponent<ui::Panel>();
    EXPECT_EQ(panel->alpha, 1);  // shown
    store->FinishDownloads();
    Advance(2);
    EXPECT_EQ(panel->alpha, 0);
    EXPECT_FALSE(bar->l_downloadProgressBig->enabled());
  }
}

TEST_F(ContentDownloaderTest, NothingToDownloadCountsAsComplete) {
  // The entry is listed but already cached, so no download starts, yet the version is still stored
  // and the next start can skip the check.
  AddPreload("pack", 5 * kMiB, /*cached=*/true);
  downloader->AttemptDownloading();
  Advance(0.5);
  EXPECT_EQ(completions, (std::vector<bool>{true}));
  EXPECT_EQ(StoredVersion(), "2-3-1");
  EXPECT_TRUE(store->downloads.empty());
  EXPECT_TRUE(LogContains("Addressalogs: No Assets Download Needed"));
}

TEST_F(ContentDownloaderTest, UnlistedPreloadLabelLetsTheStartGoOnButIsNotRecorded) {
  downloader->AttemptDownloading();  // no catalogue lists "preload"
  Advance(0.5);
  EXPECT_EQ(completions, (std::vector<bool>{true}));
  // Completion is reported as true so the start can go on, but the version stays unset. That is
  // what lets the second attempt below reach the store and download the pack.
  EXPECT_EQ(StoredVersion(), "<none>");
  EXPECT_EQ(Forced(), nullptr);

  AddPreload("pack", 2 * kMiB);  // the next start's catalogue lists it
  completions.clear();
  downloader->AttemptDownloading();
  Advance(0.5);
  EXPECT_EQ(store->downloads, (std::vector<std::string>{"preload"}));
}

TEST_F(ContentDownloaderTest, FailedDownloadShowsItsMessageQuitsAndIsTriedAgainNextStart) {
  // The web error is preferred over the general one, both for choosing the message and for the log
  // line. "Out of memory" selects the free space message; the other two rows end in the connection
  // message.
  struct Case {
    std::string error, webError, message;
  };
  const Case cases[] = {
      {"download failed", "Out of memory", "MSG_NO_FREE_SPACE_CLOSE_APP"},
      {"download failed", "Cannot connect to destination host", "MSG_NO_CONNECTION_CLOSE_APP"},
      {"digest mismatch", "", "MSG_NO_CONNECTION_CLOSE_APP"},  // no web error
  };
  AddPreload("pack", 2 * kMiB);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error + "/" + c.webError);
    completions.clear();
    store->FailDownloads(c.error, c.webError);
    downloader->AttemptDownloading();
    Advance(0.5);
    EXPECT_EQ(completions, (std::vector<bool>{false}));  // never a success
    // With no version stored, the next row's attempt is not skipped as already downloaded.
    EXPECT_EQ(StoredVersion(), "<none>");
    EXPECT_TRUE(LogContains("Download Error: " + (c.webError.empty() ? c.error : c.webError)));
    ForcedMessagePopup* popup = Forced();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen);
    EXPECT_EQ(popup->l_content->term, c.message);
    EXPECT_EQ(popup->l_confirmText->term, "CMN_OK");
    // The quitter is shared by the rows, so the check compares with the count before the taps.
    // Cancel must leave it unchanged and confirm must raise it by one.
    const int quits = device.quitter->quits;
    ui::Tap(popup->b_cancel.get());
    Frames(2);
    EXPECT_EQ(device.quitter->quits, quits);
    ui::Tap(popup->b_confirm.get());
    Frames(2);
    EXPECT_EQ(device.quitter->quits, quits + 1);
  }
}

TEST_F(ContentDownloaderTest, WithoutStartDownloadsTheStartUpWaits) {
  // The size is still worked out and logged, but no download begins and no completion is raised,
  // so whoever waits for it keeps waiting.
  downloader->preloadOnStart = false;
  AddPreload("pack", 3 * kMiB);
  downloader->AttemptDownloading();
  Advance(2);
  EXPECT_TRUE(completions.empty());
  EXPECT_TRUE(store->downloads.empty());
  EXPECT_TRUE(LogContains("Assets found, Downloading 3.00 mb"));
}

TEST_F(ContentDownloaderTest, OnDemandLoadsDownloadFirstAndRefuseBadKeys) {
  services::ContentEntry entry;
  entry.key = "roomBg_03";
  entry.path = "textures/roomBg_03.webp";
  entry.size = 2 * kMiB;
  services::ContentAsset asset;
  asset.data = std::make_shared<const std::string>("not a picture");
  store->AddEntry(entry, asset);
  // The outer optional tells whether the coroutine has finished, the inner one whether it produced
  // a texture. A refused key gives a set outer and an empty inner value.
  std::optional<std::optional<std::shared_ptr<ui::Texture2D>>> result;
  // The key is taken by value, so the coroutine keeps its own copy across suspension. The captures
  // live in the lambda object, which therefore has to outlive the spawned tasks.
  auto run = [&](std::string key) -> engine::Task<void> {
    result = co_await downloader->AsyncLoadOrDownloadAssetByKeyAs<std::shared_ptr<ui::Texture2D>>(
        key, true);
  };
  engine::Spawn(run("roomBg_03"));
  Advance(0.5);
  ASSERT_TRUE(result && *result);
  EXPECT_EQ((**result)->name, "roomBg_03");
  EXPECT_TRUE(progress.back().small);
  EXPECT_FLOAT_EQ(progress.back().current, 2.0f * kMiB);
  EXPECT_TRUE(LogContains("Addressalogs: Downloading 2.00 mb | Key (roomBg_03)"));

  // A parent path, an absolute path, a backslash and an empty key are each refused. The task still
  // finishes, with no texture.
  for (const std::string bad : {"../prefs.db", "/etc/passwd", "a\\b", ""}) {
    result.reset();
    engine::Spawn(run(bad));
    Advance(0.2);
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result) << bad;
  }
  EXPECT_EQ(store->loads.size(), 1u);  // refused keys never reached the store
}

TEST_F(ContentDownloaderTest, MegabytesAreRoundedDownToTwoDecimals) {
  // 1048575 bytes is one short of a megabyte and gives 0.99, not 1.00. 1509000 / 1048576 is about
  // 1.439 and gives 1.43.
  EXPECT_FLOAT_EQ(AssetsDownloader::ToMegaBytes(1572864), 1.5f);
  EXPECT_FLOAT_EQ(AssetsDownloader::ToMegaBytes(1048575), 0.99f);
  EXPECT_FLOAT_EQ(UI_DownloadProgressBar::ConvertLongToMegaBytes(1509000), 1.43f);
  // The speed comes from the stopwatch: 5 MB after 2 seconds reads as 2.50 MB/s. It has to be
  // restarted before the clock is advanced.
  bar->stopwatch.Restart();
  Advance(2);
  bar->UpdateProgressBar(5242880, 10485760, false);
  EXPECT_EQ(bar->l_downloadProgressBig->text, "5 MB / 10 MB     (2.50 MB/s)");
  EXPECT_FALSE(bar->l_downloadProgressSmall->enabled());
  // A new glide starts every frame, so the bar closes in on the figure.
  Advance(0.5);
  // The target is 5242880 / 10485760 = 0.5. The slider is sampled part of the way and again later,
  // so the test needs it to move gradually and not jump to the target.
  const float early = bar->downloadSlider->value();
  EXPECT_GT(early, 0.2f);
  Advance(2);
  EXPECT_GT(bar->downloadSlider->value(), early);
  EXPECT_NEAR(bar->downloadSlider->value(), 0.5f, 0.01f);
}

}  // namespace
