/*
 * Runs content downloads as spawned background tasks: one pass over the listed keys at start, and
 * one fetch of the equipped room background for each equips update. Both paths end in
 * AsyncDownloadAsset, which asks the downloader for the entry, tests the result and drops it.
 * Spawned tasks go through Logged, so an exception ends that task with a log line.
 */
#include "foundation/assets_events_auto_loader.h"

#include <cstdio>
#include <stdexcept>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "data/vgood_category.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "foundation/assets_downloader.h"

namespace AssetsLoading {

namespace {
// Spawned tasks have no awaiting caller to catch for them, so exceptions stop here. Taking the
// task by value lets this coroutine own it across the suspension.
engine::Task<void> Logged(engine::Task<void> task) {
  try {
    co_await std::move(task);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("Addressalogs: background download stopped: ") + e.what());
  }
}
}  // namespace

// Index 7 gives "roomBg_07" and 123 gives "roomBg_123"; 16 bytes hold any int32_t with its sign
// and terminator.
std::string AssetsEventsAutoLoader::EquippedRoomBgKey(int32_t roomBgIndex) {
  char index[16];
  std::snprintf(index, sizeof index, "%02d", roomBgIndex);
  return std::string(EnumToString(VGoodCategory::roomBg)) + "_" + index;
}

void AssetsEventsAutoLoader::Start() {
  // Subscribing comes first, so an equips update raised while the list is being fetched is not
  // missed.
  RegisterEvents();
  engine::Spawn(Logged(AsyncDownloadAllAutoAssets()));
}

void AssetsEventsAutoLoader::RegisterEvents() {
  LocalUserLoader::OnEquipsUpdated.AddListener(
      this, [this] { engine::Spawn(Logged(DownloadEquippedAssets())); }, "DownloadEquippedAssets");
}

engine::Task<void> AssetsEventsAutoLoader::AsyncDownloadAllAutoAssets() {
  if (!autoLoadAssetsNamesRef) co_return;
  // A copy, because the component's list may change while a download is suspended, which would
  // invalidate the loop's iterators.
  const std::vector<std::string> names = autoLoadAssetsNamesRef->AssetsNames;
  for (const std::string& key : names) {
    if (AssetsDownloader::LogsEnabled())
      engine::Debug::Log("Addressalogs: Auto Download Asset Start: (" + key + ")");
    // Awaited inside the loop, so one key finishes before the next starts. A key that does not
    // load only warns and the pass goes on; an exception ends the pass.
    co_await AsyncDownloadAsset(key, false);
  }
}

engine::Task<void> AssetsEventsAutoLoader::DownloadEquippedAssets() {
  const auto& user = LocalUserLoader::User;
  if (!user || !user->Equips) co_return;
  // The key is built before the await, so the user is not read again after the suspension.
  const std::string key = EquippedRoomBgKey(user->Equips->RoomBgIndex);
  if (AssetsDownloader::LogsEnabled())
    engine::Debug::Log("Addressalogs: Equipped Assets Download Start: (" + key + ")");
  co_await AsyncDownloadAsset(key, true);
}

engine::Task<void> AssetsEventsAutoLoader::AsyncDownloadAsset(std::string assetName,
                                                              bool showDownloadBar) {
  auto* downloader = AssetsDownloader::Instance();
  if (!downloader) throw std::runtime_error("no content downloader");
  const double started = engine::Time::realtimeSinceStartup();
  auto asset = co_await downloader->AsyncLoadOrDownloadAssetByKeyAs<services::ContentAsset>(
      assetName, showDownloadBar);
  if (!asset) {
    engine::Debug::LogWarning("Addressalogs: could not fetch (" + assetName + ")");
    co_return;
  }
  if (AssetsDownloader::LogsEnabled()) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", engine::Time::realtimeSinceStartup() - started);
    engine::Debug::Log("Addressalogs: Download Asset Sucessful: (" + assetName +
                       ") | Duration: " + seconds + "s");
  }
}

}  // namespace AssetsLoading
