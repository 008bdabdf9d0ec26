#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/content_store.h"

namespace testing_support {

// A content store for tests: entries are added by hand, every request is recorded and
// answered in the next frame (downloads complete at once unless held), and failures are
// scripted. Keys resolve as in the real store: a key, else a label, else a template
// registered with the engine.
class FakeContentStore final : public services::IContentStore {
 public:
  // An entry and what loading it gives (its key and type are filled in when empty).
  void AddEntry(services::ContentEntry entry, services::ContentAsset asset = {});
  void SetCached(const std::string& key, bool cached);
  bool IsCached(const std::string& key) const;

  // Ids the next catalogue checks report.
  std::vector<std::string> catalogUpdates;
  // Fail the next downloads (and loads that must download) with these texts.
  void FailDownloads(std::string error, std::string webError);
  void ClearFailures();
  // Downloads wait for ProgressDownloads / FinishDownloads instead of completing at once.
  bool holdDownloads = false;
  void ProgressDownloads(float fraction);
  void FinishDownloads();

  services::ContentHandle<std::vector<std::string>> CheckForCatalogUpdates() override;
  services::ContentHandle<std::vector<std::string>> UpdateCatalogs(
      std::vector<std::string> ids) override;
  services::ContentHandle<int64_t> GetDownloadSize(std::string_view keyOrLabel) override;
  services::ContentHandle<int64_t> GetDownloadSize(
      const services::AssetReference& reference) override;
  services::ContentHandle<bool> DownloadDependencies(std::string_view keyOrLabel) override;
  services::ContentHandle<services::ContentAsset> LoadAsset(std::string_view keyOrLabel) override;
  services::ContentHandle<services::ContentAsset> LoadAsset(
      const services::AssetReference& reference) override;
  bool ClearCache() override;

  // Records, in call order.
  int checks = 0, updates = 0, cacheClears = 0;
  std::vector<std::string> sizeQueries, downloads, loads;

 private:
  struct Item {
    services::ContentEntry entry;
    services::ContentAsset asset;
    bool cached = false;
  };
  std::vector<Item*> Resolve(std::string_view keyOrLabel);
  std::vector<Item*> Resolve(const services::AssetReference& reference);
  int64_t Missing(const std::vector<Item*>& items) const;
  // The download size of `items`, and a load of the first of them; both fail with
  // `unknown` when `items` is empty.
  services::ContentHandle<int64_t> SizeOf(const std::vector<Item*>& items, std::string unknown);
  services::ContentHandle<services::ContentAsset> LoadFirst(const std::vector<Item*>& items,
                                                            std::string unknown);
  // Runs `finish` in the next frame, or when held downloads are released.
  void Download(std::vector<Item*> items, std::function<void(bool ok)> finish,
                std::function<void(int64_t, int64_t)> progress);

  std::vector<std::unique_ptr<Item>> _items;
  std::string _failError, _failWebError;
  struct Held {
    std::vector<Item*> items;
    std::function<void(bool)> finish;
    std::function<void(int64_t, int64_t)> progress;
  };
  std::vector<Held> _held;
};

}  // namespace testing_support
