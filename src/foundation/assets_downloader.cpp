/*
 * Fetches the app's content in two ways. At start-up AttemptDownloading leads through the
 * catalogue check and the size check to the preload download, each routine starting the next, and
 * OnDownloadCompleted reports the outcome. On demand, LoadOrDownload or AsyncLoadOrDownload
 * measures one asset and then either loads it directly or loads it with progress reports. Both
 * ways share downloadSize, the progress bar and OnDownloadUpdated, whose last argument is false
 * for the preload and true on demand. The environment name saved after a preload lets later starts
 * skip it.
 */
#include "foundation/assets_downloader.h"

#include <cmath>
#include <cstdio>

#include "account/game_settings.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "foundation/first_loading_popups.h"
#include "foundation/splash_events_holder.h"
#include "foundation/ui_download_progress_bar.h"
#include "services/content_catalog.h"
#include "services/device/quitter.h"
#include "services/locator.h"

namespace AssetsLoading {

namespace {
std::shared_ptr<services::IContentStore> Store() {
  return services::Locator::Find<services::IContentStore>();
}
std::string Megabytes(float mb) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", mb);
  return buffer;
}
// May be null, and is looked up again after a wait because the bar can disappear between frames.
UI_DownloadProgressBar* Bar() {
  return UI_DownloadProgressBar::Instance();
}
void QuitApp() {
  if (auto quitter = services::Locator::Find<services::Quitter>())
    quitter->Quit();
  else
    engine::Application::Quit();
}
}  // namespace

// Rounds down to two decimals: 1,600,000 bytes are 1.5258 MB, times 100 and floored is 152, which
// gives 1.52. Sizes under a hundredth of a megabyte become 0.
float AssetsDownloader::ToMegaBytes(double bytes) {
  return float(std::floor(bytes * (1.0 / 1024) * (1.0 / 1024) * 100) / 100);
}

// Static, so callers without a downloader at hand can ask; with no instance the answer is false.
bool AssetsDownloader::LogsEnabled() {
  AssetsDownloader* d = Instance();
  return d && d->EnableAddressalogs;
}

void AssetsDownloader::Log(const std::string& text) const {
  if (EnableAddressalogs) engine::Debug::Log("Addressalogs: " + text);
}

void AssetsDownloader::AttemptDownloading() {
  GameSettings* settings = GameSettings::Instance();
  // Kept in a member because StorePreloadVersion writes this same name once the preload has
  // finished.
  _environmentName =
      settings ? settings->RemoteConfigData.EnvironmentName : GameSettings::EnvironmentName;
  const std::string stored = engine::PlayerPrefs::GetString(DEFAULT_DOWNLOAD_KEY, "");
  Log("Current Environment Name = " + _environmentName);
  Log("Current Download Key = " + stored);
  // On a first run the stored value is empty. Without the test for an empty name, an unknown
  // environment would match it and the preload would be skipped.
  if (!_environmentName.empty() && stored == _environmentName) {
    Log("Assets Already Downloaded");
    OnDownloadCompleted.Invoke(true);
    return;
  }
  Log("Checking for catalogs");
  StartCoroutine(CheckCatalogs(), "CheckCatalogs");
}

engine::Routine AssetsDownloader::CheckCatalogs() {
  // With no store the check is skipped, and the next routine reports the missing store.
  if (auto store = Store()) {
    auto check = store->CheckForCatalogUpdates();
    co_await check;
    // A failed check or update does not stop the start-up: the catalogues in use serve.
    if (check->Status() == services::ContentStatus::Succeeded && !check->Result().empty()) {
      auto update = store->UpdateCatalogs(check->Result());
      co_await update;
      if (update->Status() == services::ContentStatus::Failed)
        engine::Debug::LogWarning("Addressalogs: catalogue update failed: " + update->Error());
    } else if (check->Status() == services::ContentStatus::Failed) {
      engine::Debug::LogWarning("Addressalogs: catalogue check failed: " + check->Error());
    }
  }
  Log("Finished Getting Catalog");
  StartCoroutine(CheckAndDownloadPreloadAssets(), "CheckAndDownloadPreloadAssets");
}

// The saved value is the environment's name, so a switch to another environment no longer matches
// in AttemptDownloading and the preload is checked again.
void AssetsDownloader::StorePreloadVersion() {
  engine::PlayerPrefs::SetString(DEFAULT_DOWNLOAD_KEY, _environmentName);
  Log(std::string("Saving Prefs ") + DEFAULT_DOWNLOAD_KEY + " to " + _environmentName);
}

engine::Routine AssetsDownloader::CheckAndDownloadPreloadAssets() {
  Log("Checking For preload assets download");
  auto store = Store();
  if (!store) {
    CheckAndDisplayError("No content store");
    OnDownloadCompleted.Invoke(false);
    co_return;
  }
  auto size = store->GetDownloadSize(DEFAULT_KEY);
  co_await size;
  // A label that no catalogue lists has nothing to download, so the start goes on; but it
  // is not recorded as downloaded, since a catalogue that could not be read this time may
  // list it next time.
  const bool measured = size->Status() == services::ContentStatus::Succeeded;
  const int64_t bytes = measured ? size->Result() : 0;
  if (!measured)
    engine::Debug::LogWarning("Addressalogs: size of preload content unknown: " + size->Error());
  if (bytes <= 0) {
    OnDownloadCompleted.Invoke(true);
    Log("No Assets Download Needed");
    if (measured) StorePreloadVersion();
    co_return;
  }
  downloadSize = ToMegaBytes(double(bytes));
  if (auto* bar = Bar()) bar->UpdateProgressBar(0, 0, false);
  Log("Assets found, Downloading " + Megabytes(downloadSize) + " mb");
  // With preloadOnStart off the routine stops after working out the size, and OnDownloadCompleted
  // is not raised on this path.
  if (preloadOnStart)
    StartCoroutine(DownloadDefaultAssetsEssentials(float(bytes)),
                   "DownloadDefaultAssetsEssentials");
}

// Expects a registered store; CheckAndDownloadPreloadAssets has found one before starting this.
// The size is used only to scale progress, so float precision is enough.
engine::Routine AssetsDownloader::DownloadDefaultAssetsEssentials(float downloadSizeBytes) {
  auto store = Store();
  downloadHandler = store->DownloadDependencies(DEFAULT_KEY);
  // The routine works through its own copy of the handle, so it does not depend on the member
  // while it waits.
  auto handle = downloadHandler;
  if (auto* bar = Bar()) {
    // Started on the bar and not awaited, so the download loop below begins without waiting for
    // the bar to appear.
    bar->StartCoroutine(bar->SetDownloadProgressBarDelayedVisibility(true, 0));
    bar->stopwatch.Restart();
  }
  SplashEventsHolder::Raise(&SplashEventsHolder::OnDownloadBarInited);
  int loggedQuarter = 0;
  // Logs once per quarter reached, not once per frame. At 0.6 the quarter is int(2.4) = 2 and
  // "50%" is logged; 0.7 gives 2 again and is silent. A jump from 0.2 to 0.8 logs only "75%". The
  // captured counter lives in the coroutine's frame, so the reference holds across the waits.
  auto logProgress = [this, &loggedQuarter](float fraction) {
    const int quarter = int(fraction * 4);
    if (quarter <= loggedQuarter) return;
    loggedQuarter = quarter;
    Log("Downloading " + std::string(DEFAULT_KEY) + ": " + std::to_string(quarter * 25) + "% of " +
        Megabytes(downloadSize) + " mb");
  };
  while (!handle->isDone()) {
    OnDownloadUpdated.Invoke(handle->PercentComplete() * downloadSizeBytes, downloadSizeBytes,
                             false);
    logProgress(handle->PercentComplete());
    co_await engine::NextFrame();
  }
  // The loop can end before a fraction of 1 was seen, so the last quarter is logged here, on
  // success only.
  if (handle->Status() == services::ContentStatus::Succeeded) logProgress(1);
  const bool succeeded = handle->Status() == services::ContentStatus::Succeeded;
  const std::string webError = GetDownloadError(handle);
  if (succeeded) {
    SplashEventsHolder::Raise(&SplashEventsHolder::OnDownloadBarCompleted);
    SplashEventsHolder::Raise(&SplashEventsHolder::OnLoadingBarInited);
    // The last update in the loop may have fallen short of the total; this one brings listeners to
    // the full size.
    OnDownloadUpdated.Invoke(downloadSizeBytes, downloadSizeBytes, false);
    // Stored before completion is announced, so that whatever completion starts finds
    // the content recorded as complete.
    StorePreloadVersion();
    OnDownloadCompleted.Invoke(true);
  } else {
    // A failed download is never reported as a success and never recorded, so the next
    // start downloads again; the message's only button quits.
    OnDownloadCompleted.Invoke(false);
    // The error from GetDownloadError is preferred; the handle's own text serves when that is
    // empty.
    CheckAndDisplayError(webError.empty() ? handle->Error() : webError);
  }
  if (auto* bar = Bar()) bar->stopwatch.Stop();
  // Drops only the member's hold; the local handle lasts until the routine ends.
  downloadHandler.reset();
  Log(std::string("Dependencies Download Done for addressables with key: ") + DEFAULT_KEY);
}

void AssetsDownloader::CheckAndDisplayError(const std::string& downloadError) {
  engine::Debug::LogError("Download Error: " + downloadError);
  // Chosen by exact comparison with "Out of memory". Any other text, including the "No content
  // store" passed above, shows the connection message.
  const char* message = downloadError == "Out of memory" ? "MSG_NO_FREE_SPACE_CLOSE_APP"
                                                         : "MSG_NO_CONNECTION_CLOSE_APP";
  // The popup's button calls QuitApp. Without the popups the message key is only logged and the
  // app keeps running.
  if (FirstLoadingPopups* popups = FirstLoadingPopups::Instance())
    popups->ShowForcedMessage(message, "CMN_OK", QuitApp, false);
  else
    engine::Debug::LogError("AssetsDownloader: no first-scene popups to show " +
                            std::string(message));
}

void AssetsDownloader::ClearCache() {
  if (auto store = Store()) store->ClearCache();
  engine::Debug::Log("Clearing cache");
}

engine::Task<std::optional<services::ContentAsset>> AssetsDownloader::LoadOrDownload(
    services::AssetReference assetRef, std::string key, std::string logKey, bool showDownloadBar) {
  // Logged before the call because logKey is moved away in the next statement.
  Log("Starting Addressable Downloading and Loading | Key (" + logKey + ")");
  co_return co_await AsyncLoadOrDownload(std::move(assetRef), std::move(key), std::move(logKey),
                                         showDownloadBar);
}

// A non-empty key takes precedence and assetRef is then ignored; an empty key means the reference
// is used. Every failure comes back as nullopt.
engine::Task<std::optional<services::ContentAsset>> AssetsDownloader::AsyncLoadOrDownload(
    services::AssetReference assetRef, std::string key, std::string logKey, bool showDownloadBar) {
  auto store = Store();
  if (!store) {
    engine::Debug::LogError("AssetsDownloader: no content store for " + logKey);
    co_return std::nullopt;
  }
  // Keys come from settings and from the network; one that is not a plain relative name
  // is refused here, before it reaches the store or the cache folder.
  if (key.empty() ? !services::IsValidContentKey(assetRef.RuntimeKey())
                  : !services::IsValidContentKey(key)) {
    engine::Debug::LogError("AssetsDownloader: refused content key (" + logKey + ")");
    co_return std::nullopt;
  }
  // The same choice between key and reference as in the validation above, so what was checked is
  // what gets used.
  auto size = key.empty() ? store->GetDownloadSize(assetRef) : store->GetDownloadSize(key);
  co_await size;
  // Stricter than the preload, which carries on when the size is unknown: here the caller wants
  // one particular asset, so the request ends.
  if (size->Status() == services::ContentStatus::Failed) {
    engine::Debug::LogError("AssetsDownloader: " + size->Error());
    co_return std::nullopt;
  }
  const int64_t bytes = size->Result();
  // Nothing left to fetch, so the asset is loaded without progress events.
  if (bytes <= 0) {
    Log("No Download Nedded. Starting Addressable Loading | Key (" + logKey + ")");
    co_return co_await AsyncLoad(std::move(assetRef), std::move(key));
  }
  downloadSize = ToMegaBytes(double(bytes));
  if (showDownloadBar)
    if (auto* bar = Bar()) bar->UpdateProgressBar(0, 0, false);
  Log("Downloading " + Megabytes(downloadSize) + " mb | Key (" + logKey + ")");
  // logKey is copied, unlike the other two strings, because it is still needed for the log
  // afterwards.
  auto result = co_await AsyncDownload(std::move(assetRef), std::move(key), logKey, float(bytes),
                                       showDownloadBar);
  Log("Succefully Downloaded (" + logKey + ")");
  co_return result;
}

// Waits for the load in one step and raises no OnDownloadUpdated. Expects a registered store,
// which AsyncLoadOrDownload has checked. A failed load gives nullopt without a log entry.
engine::Task<std::optional<services::ContentAsset>> AssetsDownloader::AsyncLoad(
    services::AssetReference assetRef, std::string key) {
  auto store = Store();
  auto load = key.empty() ? store->LoadAsset(assetRef) : store->LoadAsset(key);
  if (auto* bar = Bar()) bar->stopwatch.Start();
  co_await load;
  if (auto* bar = Bar()) bar->stopwatch.Stop();
  if (load->Status() != services::ContentStatus::Succeeded) co_return std::nullopt;
  co_return load->Result();
}

// Asks the store for the asset itself, so a single operation covers both fetching and loading, and
// its progress is what gets reported.
engine::Task<std::optional<services::ContentAsset>> AssetsDownloader::AsyncDownload(
    services::AssetReference assetRef, std::string key, std::string logKey, float sizeBytes,
    bool showDownloadBar) {
  auto store = Store();
  auto load = key.empty() ? store->LoadAsset(assetRef) : store->LoadAsset(key);
  // Used only before the first wait; after the loop the bar is looked up afresh.
  UI_DownloadProgressBar* bar = showDownloadBar ? Bar() : nullptr;
  if (bar) {
    bar->stopwatch.Start();
    bar->StartCoroutine(bar->SetDownloadProgressBarDelayedVisibility(true, 0));
  }
  // Polled once per frame instead of awaited, so that progress can be sent while the load runs. At
  // 0.25 of 4,000,000 bytes listeners receive 1,000,000 and 4,000,000.
  while (!load->isDone()) {
    OnDownloadUpdated.Invoke(load->PercentComplete() * sizeBytes, sizeBytes, true);
    co_await engine::NextFrame();
  }
  // The closing full-size update is held back when a download error was found, so listeners do not
  // see a broken download reach its end.
  if (GetDownloadError(load).empty()) OnDownloadUpdated.Invoke(sizeBytes, sizeBytes, true);
  if (showDownloadBar)
    if (auto* b = Bar()) b->stopwatch.Stop();
  if (load->Status() != services::ContentStatus::Succeeded) {
    engine::Debug::LogError("AssetsDownloader: " + logKey + ": " + load->Error());
    co_return std::nullopt;
  }
  co_return load->Result();
}

}  // namespace AssetsLoading
