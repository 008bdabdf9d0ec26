#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/routine.h"
#include "foundation/asset_types.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "services/content_store.h"

namespace AssetsLoading {

// Download progress: current bytes, total bytes, and whether the small label shows it
// (on-demand downloads) instead of the big one (the start-up download).
class DownloadBarDelegate : public engine::Event<float, float, bool> {};

// Decides at start-up whether the content labelled "preload" must be downloaded, brings
// the catalogues up to date, downloads that content and remembers for which content
// environment it did; later loads single entries, downloading them first when needed.
// Start-up logs begin with "Addressalogs: " and are written only while EnableAddressalogs
// is on; the "Download Error: " line always is.
class AssetsDownloader : public Singleton<AssetsDownloader> {
 public:
  static constexpr const char* DEFAULT_KEY = "preload";
  static constexpr const char* DEFAULT_DOWNLOAD_KEY = "downloadedAddrssVersion";

  DownloadBarDelegate OnDownloadUpdated;
  // Raised once when the start-up step ends: whether the content is complete.
  BoolUE OnDownloadCompleted;
  bool EnableAddressalogs = true;
  bool preloadOnStart = true;
  services::ContentHandle<bool> downloadHandler;
  float downloadSize = 0;  // megabytes, two decimals rounded down

  // The start-up step; the game settings call it once after the version check.
  void AttemptDownloading();

  // The entry with that key or label (or reference), downloaded first when needed; empty
  // when it could not be loaded.
  template <class T>
  engine::Task<std::optional<T>> AsyncLoadOrDownloadAssetByKeyAs(std::string key,
                                                                 bool showDownloadBar) {
    auto asset = co_await LoadOrDownload(services::AssetReference{}, key, key, showDownloadBar);
    co_return asset ? ConvertAs<T>(*asset) : std::nullopt;
  }
  template <class T>
  engine::Task<std::optional<T>> AsyncLoadOrDownloadAssetByRefAs(services::AssetReference assetRef,
                                                                 std::string logName,
                                                                 bool showDownloadBar) {
    auto asset = co_await LoadOrDownload(assetRef, {}, logName, showDownloadBar);
    co_return asset ? ConvertAs<T>(*asset) : std::nullopt;
  }

  void ClearCache();

  // Bytes to megabytes with two decimals, rounded down.
  static float ToMegaBytes(double bytes);
  // Writes an "Addressalogs: " line when the switch is on.
  void Log(const std::string& text) const;
  static bool LogsEnabled();

  // ---- the steps
  engine::Routine CheckCatalogs();
  engine::Routine CheckAndDownloadPreloadAssets();
  engine::Routine DownloadDefaultAssetsEssentials(float downloadSizeBytes);
  engine::Task<std::optional<services::ContentAsset>> AsyncLoadOrDownload(
      services::AssetReference assetRef, std::string key, std::string logKey, bool showDownloadBar);
  engine::Task<std::optional<services::ContentAsset>> AsyncDownload(
      services::AssetReference assetRef, std::string key, std::string logKey, float sizeBytes,
      bool showDownloadBar);
  engine::Task<std::optional<services::ContentAsset>> AsyncLoad(services::AssetReference assetRef,
                                                                std::string key);
  template <class R>
  static std::string GetDownloadError(const services::ContentHandle<R>& handle) {
    if (!handle || handle->Status() != services::ContentStatus::Failed) return {};
    return handle->WebError();
  }
  void CheckAndDisplayError(const std::string& downloadError);

 private:
  engine::Task<std::optional<services::ContentAsset>> LoadOrDownload(
      services::AssetReference assetRef, std::string key, std::string logKey, bool showDownloadBar);
  void StorePreloadVersion();
  std::string _environmentName;
};

}  // namespace AssetsLoading
