#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/routine.h"
#include "engine/scene_manager.h"
#include "services/content_catalog.h"

namespace services {

class IHttpClient;

// Names one addressable entry: by the catalogue's "guid" of the entry, else by its key.
struct AssetReference {
  std::string AssetGUID;
  std::string SubObjectName;

  AssetReference() = default;
  explicit AssetReference(std::string guid) : AssetGUID(std::move(guid)) {}
  bool RuntimeKeyIsValid() const { return !AssetGUID.empty(); }
  const std::string& RuntimeKey() const { return AssetGUID; }
  bool operator==(const AssetReference&) const = default;
};

// What loading an entry gives: its file's bytes, the built-in template registered under
// its key, or both.
struct ContentAsset {
  std::string key;
  std::string type;
  std::optional<engine::Prefab> prefab;
  std::string filePath;
  std::shared_ptr<const std::string> data;
};

enum class ContentStatus { None, Succeeded, Failed };

// One content request as the main thread sees it: progress and the outcome change on the
// main thread only, in frames after the call that started it.
template <class T>
class ContentOperation {
 public:
  bool isDone() const { return _status != ContentStatus::None; }
  ContentStatus Status() const { return _status; }
  // The completed fraction of what this request downloads; 1 once it succeeded.
  float PercentComplete() const {
    if (_status == ContentStatus::Succeeded) return 1.0f;
    return _totalBytes > 0 ? float(double(_downloadedBytes) / double(_totalBytes)) : 0.0f;
  }
  int64_t DownloadedBytes() const { return _downloadedBytes; }
  int64_t TotalBytes() const { return _totalBytes; }
  // What failed; empty on success.
  const std::string& Error() const { return _error; }
  // The web error of the transfer that failed, when one did; empty otherwise.
  const std::string& WebError() const { return _webError; }
  // Meaningful once succeeded.
  const T& Result() const { return _result; }
  // Resolves when done, whatever the outcome.
  engine::Future<void> Completion() const { return _completion; }

  // ---- for the store that runs the request
  void SetProgress(int64_t downloaded, int64_t total) {
    _downloadedBytes = downloaded;
    _totalBytes = total;
  }
  void Succeed(T result) {
    if (isDone()) return;
    _result = std::move(result);
    _status = ContentStatus::Succeeded;
    _downloadedBytes = _totalBytes;
    _completion.Resolve();
  }
  void Fail(std::string error, std::string webError = {}) {
    if (isDone()) return;
    _error = error.empty() ? "failed" : std::move(error);
    _webError = std::move(webError);
    _status = ContentStatus::Failed;
    _completion.Resolve();
  }

 private:
  ContentStatus _status = ContentStatus::None;
  int64_t _downloadedBytes = 0, _totalBytes = 0;
  std::string _error, _webError;
  T _result{};
  engine::Future<void> _completion;
};

template <class T>
using ContentHandle = std::shared_ptr<ContentOperation<T>>;

template <class T>
engine::Future<void>::Awaiter operator co_await(const ContentHandle<T>& op) {
  return op->Completion().operator co_await();
}

// The addressable-content store: catalogues of keyed, labelled entries, their download
// into a cache folder and their loading. Everything is called on the main thread.
class IContentStore {
 public:
  virtual ~IContentStore() = default;

  // Ids of catalogues whose remote copy differs from the one in use.
  virtual ContentHandle<std::vector<std::string>> CheckForCatalogUpdates() = 0;
  // Brings those catalogues up to date (all that have updates when `ids` is empty); gives
  // the ids updated.
  virtual ContentHandle<std::vector<std::string>> UpdateCatalogs(std::vector<std::string> ids) = 0;
  // Bytes still to download for the entry with that key, or for every entry with that
  // label; 0 when all is cached. Fails for a key or label that names nothing.
  virtual ContentHandle<int64_t> GetDownloadSize(std::string_view keyOrLabel) = 0;
  virtual ContentHandle<int64_t> GetDownloadSize(const AssetReference& reference) = 0;
  // Downloads whatever that key or label still lacks.
  virtual ContentHandle<bool> DownloadDependencies(std::string_view keyOrLabel) = 0;
  // Loads the entry with that key (or the first with that label), downloading it first
  // when it is not cached.
  virtual ContentHandle<ContentAsset> LoadAsset(std::string_view keyOrLabel) = 0;
  virtual ContentHandle<ContentAsset> LoadAsset(const AssetReference& reference) = 0;
  // Removes every downloaded file (catalogues stay); true when the folder is clean.
  virtual bool ClearCache() = 0;
};

// The store: a built-in catalogue shipped with the app, a remote catalogue fetched over
// HTTP and kept in the cache folder, entry files downloaded from the content server and
// kept by digest, and the engine's template registry for entries that are templates.
// Every downloaded file is checked against its catalogue size and digest before use.
class ContentStore final : public IContentStore {
 public:
  struct Options {
    std::string catalogUrl;          // the remote catalogue; empty: none
    std::string contentBaseUrl;      // where entry paths are found; default: the catalogue's folder
    std::string cacheFolder;         // default: <persistent data>/content
    std::string builtinCatalogPath;  // a catalogue shipped with the app; empty: none
    std::string builtinFolder;       // where its local entries are; default: the catalogue's folder
    std::string remoteCatalogId = "remote";
    double requestTimeoutSeconds = 60;
  };

  ContentStore(std::shared_ptr<IHttpClient> http, Options options);
  ~ContentStore() override;
  ContentStore(const ContentStore&) = delete;
  ContentStore& operator=(const ContentStore&) = delete;

  ContentHandle<std::vector<std::string>> CheckForCatalogUpdates() override;
  ContentHandle<std::vector<std::string>> UpdateCatalogs(std::vector<std::string> ids) override;
  ContentHandle<int64_t> GetDownloadSize(std::string_view keyOrLabel) override;
  ContentHandle<int64_t> GetDownloadSize(const AssetReference& reference) override;
  ContentHandle<bool> DownloadDependencies(std::string_view keyOrLabel) override;
  ContentHandle<ContentAsset> LoadAsset(std::string_view keyOrLabel) override;
  ContentHandle<ContentAsset> LoadAsset(const AssetReference& reference) override;
  bool ClearCache() override;

  const ContentCatalog& builtinCatalog() const;
  const ContentCatalog& remoteCatalog() const;
  const std::string& cacheFolder() const;
  // Where the file of `entry` is kept once downloaded (or shipped, for a local entry).
  std::string FileFor(const ContentEntry& entry) const;

  struct State;  // shared with the requests in flight

 private:
  std::shared_ptr<State> _state;
};

}  // namespace services
