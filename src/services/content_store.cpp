/*
 * Resolves keys, labels and references to catalogue entries, then measures, downloads or loads
 * their files in coroutines that report through a shared operation handle. A public call looks up
 * its entries at once; OnEntries then starts the coroutine for them or hands back an operation
 * that fails later. The coroutines hold State by shared_ptr, so a request in flight can outlive
 * the store that began it. Downloads land in the incoming folder and take their digest name only
 * after size and digest match. A catalogue check leaves newer text in State, where the next update
 * picks it up.
 */
#include "services/content_store.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "services/http_client.h"

namespace services {

namespace fs = std::filesystem;

namespace {

constexpr int64_t kMaxCatalogBytes = 8 * 1024 * 1024;
constexpr const char* kCatalogFile = "catalog.json";
constexpr const char* kIncomingFolder = "incoming";

// An empty file gives an empty string, while nullopt means that the file could not be opened or
// read. RunLoad relies on that difference to decide whether it has data.
std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return data;
}

// Written beside the target and moved over it, so a crash never leaves half a file.
bool WriteWhole(const fs::path& path, const std::string& data) {
  std::error_code ec;
  // The error is not looked at here: without the folder, opening the temporary file below fails
  // and ends the call.
  fs::create_directories(path.parent_path(), ec);
  fs::path temp = path;
  // Appends to the whole name, so catalog.json is written as catalog.json.tmp in the same folder.
  temp += ".tmp";
  {
    // The inner block closes the stream before the rename, because some platforms refuse to move a
    // file that is still open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << data;
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) fs::remove(temp, ec);
  return !ec;
}

// Cuts the query and fragment first, since they may hold slashes of their own:
// "a/b/catalog.json?from=x/y" gives "a/b". A text without any slash comes back whole, less its
// query.
std::string FolderOf(const std::string& url) {
  std::string u = url.substr(0, url.find_first_of("?#"));
  auto slash = u.rfind('/');
  return slash == std::string::npos ? u : u.substr(0, slash);
}

// A missing or unreadable file quietly gives an empty catalogue, which is the normal case for the
// stored one before the first update. Problems found while parsing are logged even when a
// catalogue results.
ContentCatalog LoadCatalogFile(const std::string& path, const char* what) {
  if (path.empty()) return {};
  auto text = ReadWhole(path);
  if (!text) return {};
  std::vector<std::string> problems;
  auto catalog = ContentCatalog::Parse(*text, &problems);
  for (const auto& p : problems)
    engine::Debug::LogWarning(std::string("Content: ") + what + " catalogue: " + p);
  return catalog ? *catalog : ContentCatalog{};
}

// How a download ended. An empty error means success, so a failure has to carry a text; webError
// is filled only when the transfer itself failed, not for a wrong size or digest.
struct Outcome {
  std::string error;
  std::string webError;
  bool ok() const { return error.empty(); }
};

}  // namespace

struct ContentStore::State {
  std::shared_ptr<IHttpClient> http;
  Options options;
  ContentCatalog builtin;
  ContentCatalog remote;
  std::string pendingRemote;  // a newer catalogue fetched by the last check
  // Numbers the temporary download files, so two requests fetching the same digest at once write
  // to different ones.
  std::atomic<uint64_t> nextIncoming{1};

  std::string FileFor(const ContentEntry& e) const {
    if (e.local) return (fs::path(options.builtinFolder) / e.path).string();
    // Downloaded files are named by digest, not by key. An entry whose content changes in a new
    // catalogue therefore gets a new file name, and its old file is not mistaken for the new one.
    return (fs::path(options.cacheFolder) / e.sha256).string();
  }

  // A quick test by size alone; a file of the right size with altered bytes passes here and is
  // caught by the digest check in RunLoad. Local entries and entries without a file count as
  // cached, which keeps them out of downloads.
  bool IsCached(const ContentEntry& e) const {
    if (!e.HasFile() || e.local) return true;
    std::error_code ec;
    auto size = fs::file_size(FileFor(e), ec);
    return !ec && int64_t(size) == e.size;
  }

  int64_t MissingBytes(const std::vector<ContentEntry>& entries) const {
    int64_t total = 0;
    for (const auto& e : entries)
      if (!IsCached(e)) total += e.size;
    return total;
  }

  std::string UrlFor(const ContentEntry& e) const {
    std::string base =
        options.contentBaseUrl.empty() ? FolderOf(options.catalogUrl) : options.contentBaseUrl;
    // Drops one trailing slash so that the join below does not double it: base "a/b/" and path
    // "c.bin" give "a/b/c.bin".
    if (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/" + e.path;
  }

  // The entries a key or label names: the entry with that key (the remote catalogue
  // first), else every entry with that label, else a template registered under the key.
  std::vector<ContentEntry> Resolve(std::string_view keyOrLabel, std::string& error) const {
    if (!IsValidContentKey(keyOrLabel)) {
      error = "Invalid content key: " + std::string(keyOrLabel);
      return {};
    }
    if (const ContentEntry* e = remote.Find(keyOrLabel)) return {*e};
    if (const ContentEntry* e = builtin.Find(keyOrLabel)) return {*e};
    std::vector<ContentEntry> labelled;
    // An entry labelled in both catalogues is taken once, from the remote one, because that is
    // walked first.
    std::set<std::string> seen;
    for (const ContentCatalog* c : {&remote, &builtin})
      for (const ContentEntry* e : c->WithLabel(keyOrLabel))
        if (seen.insert(e->key).second) labelled.push_back(*e);
    if (!labelled.empty()) return labelled;
    if (engine::Prefabs::Find(keyOrLabel)) {
      ContentEntry templ;
      templ.key = std::string(keyOrLabel);
      templ.type = "prefab";
      return {templ};
    }
    error = "Unknown content key or label: " + std::string(keyOrLabel);
    return {};
  }

  std::vector<ContentEntry> Resolve(const AssetReference& ref, std::string& error) const {
    if (!ref.RuntimeKeyIsValid()) {
      error = "Invalid asset reference";
      return {};
    }
    for (const ContentCatalog* c : {&remote, &builtin})
      if (const ContentEntry* e = c->FindByGuid(ref.AssetGUID)) return {*e};
    // The reference matched no guid, so its text is tried as a key or label. A label may give
    // several entries, but a reference names one, so only the first is kept.
    auto entries = Resolve(ref.AssetGUID, error);
    if (entries.size() > 1) entries.resize(1);
    return entries;
  }
};

namespace {

// Every co_await below awaits a named value: this compiler destroys temporaries of a
// co_await expression twice.
using StatePtr = std::shared_ptr<ContentStore::State>;

// Downloads one entry into the cache, checked against its size and digest.
engine::Task<Outcome> DownloadEntry(StatePtr s, ContentEntry e,
                                    std::function<void(int64_t)> onBytes) {
  // Reached for remote entries only: RunDownloads skips local ones as cached, and RunLoad fails
  // them before it gets here. The incoming folder lies inside the cache folder, so the final step
  // can be a rename instead of a copy.
  const fs::path incoming = fs::path(s->options.cacheFolder) / kIncomingFolder /
                            (e.sha256 + "." + std::to_string(s->nextIncoming++));
  HttpRequest request = HttpRequest::Get(s->UrlFor(e));
  request.downloadPath = incoming.string();
  // Keeps the limit above zero for an entry of size 0. A body of one byte would pass that limit
  // but fail the size comparison below.
  request.maxBodyBytes = e.size > 0 ? e.size : 1;
  request.timeoutSeconds = s->options.requestTimeoutSeconds;
  HttpCallbacks callbacks;
  callbacks.onProgress = [onBytes](const HttpProgress& p) { onBytes(p.downloadedBytes); };
  auto transfer = s->http->Send(request, callbacks);
  HttpResponse response = co_await transfer;
  if (!response.ok()) {
    std::string why = response.ErrorText();
    co_return Outcome{"Download of " + e.key + " failed: " + why, why};
  }
  std::error_code ec;
  // The size is compared first because it is cheap; the digest needs the whole file read.
  auto size = fs::file_size(incoming, ec);
  if (ec || int64_t(size) != e.size) {
    fs::remove(incoming, ec);
    co_return Outcome{"Download of " + e.key + " has the wrong size", {}};
  }
  auto digest = Sha256OfFile(incoming.string());
  if (!digest || *digest != e.sha256) {
    fs::remove(incoming, ec);
    engine::Debug::LogWarning("Content: " + e.key + " arrived with a wrong digest; discarded");
    co_return Outcome{"Download of " + e.key + " does not match its digest", {}};
  }
  // From here on IsCached sees the file, so this must stay after both checks.
  fs::rename(incoming, s->FileFor(e), ec);
  if (ec) {
    fs::remove(incoming, ec);
    co_return Outcome{"Could not store " + e.key, {}};
  }
  // Reports the full size in case the last progress call came before the final bytes.
  onBytes(e.size);
  co_return Outcome{};
}

// Fetches the missing files one after another and stops at the first failure. Files finished
// before it stay in the cache, so a repeated request fetches only the rest.
engine::Task<void> RunDownloads(StatePtr s, std::vector<ContentEntry> entries,
                                ContentHandle<bool> op) {
  co_await engine::NextFrame{};
  std::vector<ContentEntry> missing;
  for (auto& e : entries)
    if (!s->IsCached(e)) missing.push_back(e);
  int64_t total = s->MissingBytes(missing), done = 0;
  op->SetProgress(0, total);
  for (const auto& e : missing) {
    // Captures done by value, as the sum of the files finished before this one. With files of 300
    // and 700 bytes, 200 bytes into the second reports 500 of 1000.
    std::function<void(int64_t)> progress = [op, done, total](int64_t bytes) {
      op->SetProgress(done + bytes, total);
    };
    auto task = DownloadEntry(s, e, progress);
    Outcome o = co_await std::move(task);
    if (!o.ok()) {
      op->Fail(o.error, o.webError);
      co_return;
    }
    done += e.size;
  }
  op->Succeed(true);
}

engine::Task<void> RunLoad(StatePtr s, ContentEntry e, ContentHandle<ContentAsset> op) {
  co_await engine::NextFrame{};
  ContentAsset asset;
  asset.key = e.key;
  asset.type = e.type;
  if (e.HasFile()) {
    const std::string path = s->FileFor(e);
    std::optional<std::string> data;
    if (s->IsCached(e)) {
      data = ReadWhole(path);
      // A local entry may carry no digest and is then accepted on reading alone. A damaged
      // download is deleted and data is reset, which leads to a fresh download below; a damaged
      // local file has no other source and fails.
      if (data && !e.sha256.empty() && Sha256Hex(*data) != e.sha256) {
        engine::Debug::LogWarning("Content: the stored copy of " + e.key + " is damaged");
        data.reset();
        if (!e.local) {
          std::error_code ec;
          fs::remove(path, ec);
        }
      }
    }
    if (!data && e.local) {
      op->Fail("Built-in content " + e.key + " is missing or damaged");
      co_return;
    }
    if (!data) {
      op->SetProgress(0, e.size);
      const int64_t size = e.size;
      std::function<void(int64_t)> progress = [op, size](int64_t bytes) {
        op->SetProgress(bytes, size);
      };
      auto task = DownloadEntry(s, e, progress);
      Outcome o = co_await std::move(task);
      if (!o.ok()) {
        op->Fail(o.error, o.webError);
        co_return;
      }
      // The digest is not computed again, as DownloadEntry has just checked it before moving the
      // file here.
      data = ReadWhole(path);
      if (!data) {
        op->Fail("Could not read " + e.key);
        co_return;
      }
    }
    asset.filePath = path;
    asset.data = std::make_shared<const std::string>(std::move(*data));
  }
  // A template is attached to an entry with a file too, when one is registered under its key.
  // Without a file the template is all there is to load, so its absence is a failure.
  if (const engine::Prefab* prefab = engine::Prefabs::Find(e.key)) asset.prefab = *prefab;
  if (!e.HasFile() && !asset.prefab) {
    op->Fail("No template registered for " + e.key);
    co_return;
  }
  op->Succeed(std::move(asset));
}

// The remote catalogue, bounded in size and time.
HttpRequest CatalogRequest(const ContentStore::State& s) {
  HttpRequest request = HttpRequest::Get(s.options.catalogUrl);
  request.maxBodyBytes = kMaxCatalogBytes;
  request.timeoutSeconds = s.options.requestTimeoutSeconds;
  return request;
}

engine::Task<void> RunCheck(StatePtr s, ContentHandle<std::vector<std::string>> op) {
  co_await engine::NextFrame{};
  if (s->options.catalogUrl.empty()) {
    op->Succeed({});
    co_return;
  }
  HttpRequest request = CatalogRequest(*s);
  auto transfer = s->http->Send(request);
  HttpResponse response = co_await transfer;
  if (!response.ok()) {
    op->Fail("Catalogue check failed: " + response.ErrorText(), response.ErrorText());
    co_return;
  }
  // Compares the digest of the raw text, so even a change of whitespace counts as an update. A
  // match also drops text kept from an earlier check, which is no longer newer.
  if (Sha256Hex(response.body) == s->remote.digest()) {
    s->pendingRemote.clear();
    op->Succeed({});
    co_return;
  }
  // Kept unparsed: a malformed catalogue is still reported as an update here and is rejected by
  // RunUpdate.
  s->pendingRemote = std::move(response.body);
  op->Succeed({s->options.remoteCatalogId});
}

engine::Task<void> RunUpdate(StatePtr s, std::vector<std::string> ids,
                             ContentHandle<std::vector<std::string>> op) {
  co_await engine::NextFrame{};
  const std::string& id = s->options.remoteCatalogId;
  // With no ids, only an update already found by a check is applied; without one the result is an
  // empty list. Naming the remote id asks for the catalogue even if no check came before.
  bool wanted =
      ids.empty() ? !s->pendingRemote.empty() : std::find(ids.begin(), ids.end(), id) != ids.end();
  if (!wanted || s->options.catalogUrl.empty()) {
    op->Succeed({});
    co_return;
  }
  std::string text = std::move(s->pendingRemote);
  // A moved-from string has no guaranteed content, so it is cleared explicitly. The text is used
  // up even if parsing fails, and a later update then requests it anew.
  s->pendingRemote.clear();
  if (text.empty()) {
    HttpRequest request = CatalogRequest(*s);
    auto transfer = s->http->Send(request);
    HttpResponse response = co_await transfer;
    if (!response.ok()) {
      op->Fail("Catalogue update failed: " + response.ErrorText(), response.ErrorText());
      co_return;
    }
    text = std::move(response.body);
  }
  std::vector<std::string> problems;
  auto catalog = ContentCatalog::Parse(text, &problems);
  for (const auto& p : problems) engine::Debug::LogWarning("Content: remote catalogue: " + p);
  if (!catalog) {
    op->Fail("The remote catalogue is malformed");
    co_return;
  }
  // Failing to store the text is only a warning: the new catalogue still serves this run, though
  // the next start may not find it.
  if (!WriteWhole(fs::path(s->options.cacheFolder) / kCatalogFile, text))
    engine::Debug::LogWarning("Content: could not keep the remote catalogue on disk");
  // Replaced only after a successful parse, so a malformed reply leaves the catalogue in use
  // untouched.
  s->remote = std::move(*catalog);
  op->Succeed({id});
}

template <class T>
ContentHandle<T> Failed(std::string error) {
  auto op = std::make_shared<ContentOperation<T>>();
  // Reported in the next frame, as every other outcome.
  engine::MainThread::Post([op, error] { op->Fail(error); });
  return op;
}

// Turns an exception escaping a request into its failure.
template <class T>
engine::Task<void> Guard(engine::Task<void> inner, ContentHandle<T> op) {
  std::string error;
  try {
    co_await std::move(inner);
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Fail does nothing on a finished operation, so an exception thrown after the outcome was set
  // cannot change it.
  if (!error.empty()) op->Fail("Content request failed: " + error);
}

template <class T>
void Run(engine::Task<void> task, const ContentHandle<T>& op) {
  engine::Spawn(Guard(std::move(task), op));
}

engine::Task<void> MeasureLater(int64_t bytes, ContentHandle<int64_t> op) {
  co_await engine::NextFrame{};
  op->Succeed(bytes);
}

// A request about the entries a key, a label or a reference names: one that names none
// fails at once, the others run `start(entries, op)`.
template <class T, class Name, class Start>
ContentHandle<T> OnEntries(const ContentStore::State& s, const Name& name, Start start) {
  std::string error;
  auto entries = s.Resolve(name, error);
  if (!error.empty()) return Failed<T>(error);
  auto op = std::make_shared<ContentOperation<T>>();
  // Both start and the coroutine take the handle, so the operation lives on even if the caller
  // drops it.
  Run(start(std::move(entries), op), op);
  return op;
}

ContentHandle<int64_t> MeasureEntries(const StatePtr& s, const auto& name) {
  // Capturing by reference works because OnEntries calls this before it returns. The size is
  // measured at the time of the call, and only its report waits for the next frame.
  return OnEntries<int64_t>(*s, name, [&s](std::vector<ContentEntry> entries, auto op) {
    return MeasureLater(s->MissingBytes(entries), std::move(op));
  });
}

ContentHandle<ContentAsset> LoadFirstEntry(const StatePtr& s, const auto& name) {
  return OnEntries<ContentAsset>(*s, name, [&s](std::vector<ContentEntry> entries, auto op) {
    return RunLoad(s, entries.front(), std::move(op));
  });
}

}  // namespace

ContentStore::ContentStore(std::shared_ptr<IHttpClient> http, Options options)
    : _state(std::make_shared<State>()) {
  State& s = *_state;
  s.http = std::move(http);
  s.options = std::move(options);
  // The folder must be settled before the stored catalogue is loaded from it below.
  if (s.options.cacheFolder.empty())
    s.options.cacheFolder =
        (fs::path(engine::Application::persistentDataPath()) / "content").string();
  if (s.options.builtinFolder.empty() && !s.options.builtinCatalogPath.empty())
    s.options.builtinFolder = fs::path(s.options.builtinCatalogPath).parent_path().string();
  s.builtin = LoadCatalogFile(s.options.builtinCatalogPath, "built-in");
  s.remote = LoadCatalogFile((fs::path(s.options.cacheFolder) / kCatalogFile).string(), "stored");
  std::error_code ec;
  fs::remove_all(fs::path(s.options.cacheFolder) / kIncomingFolder, ec);  // left by a crash
}

ContentStore::~ContentStore() = default;

ContentHandle<std::vector<std::string>> ContentStore::CheckForCatalogUpdates() {
  auto op = std::make_shared<ContentOperation<std::vector<std::string>>>();
  Run(RunCheck(_state, op), op);
  return op;
}

ContentHandle<std::vector<std::string>> ContentStore::UpdateCatalogs(std::vector<std::string> ids) {
  auto op = std::make_shared<ContentOperation<std::vector<std::string>>>();
  Run(RunUpdate(_state, std::move(ids), op), op);
  return op;
}

ContentHandle<int64_t> ContentStore::GetDownloadSize(std::string_view keyOrLabel) {
  return MeasureEntries(_state, keyOrLabel);
}

ContentHandle<int64_t> ContentStore::GetDownloadSize(const AssetReference& reference) {
  return MeasureEntries(_state, reference);
}

ContentHandle<bool> ContentStore::DownloadDependencies(std::string_view keyOrLabel) {
  return OnEntries<bool>(*_state, keyOrLabel, [this](std::vector<ContentEntry> entries, auto op) {
    return RunDownloads(_state, std::move(entries), std::move(op));
  });
}

ContentHandle<ContentAsset> ContentStore::LoadAsset(std::string_view keyOrLabel) {
  return LoadFirstEntry(_state, keyOrLabel);
}

ContentHandle<ContentAsset> ContentStore::LoadAsset(const AssetReference& reference) {
  return LoadFirstEntry(_state, reference);
}

// Removes only regular files named like a digest, plus the incoming folder, so the stored
// catalogue and foreign files stay. A cache folder that does not exist yet counts as clean.
bool ContentStore::ClearCache() {
  std::error_code ec;
  const fs::path folder(_state->options.cacheFolder);
  fs::remove_all(folder / kIncomingFolder, ec);
  bool clean = true;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || !IsSha256Hex(it->path().filename().string())) continue;
    std::error_code removeError;
    if (!fs::remove(it->path(), removeError)) clean = false;
  }
  return clean;
}

const ContentCatalog& ContentStore::builtinCatalog() const {
  return _state->builtin;
}
const ContentCatalog& ContentStore::remoteCatalog() const {
  return _state->remote;
}
const std::string& ContentStore::cacheFolder() const {
  return _state->options.cacheFolder;
}
std::string ContentStore::FileFor(const ContentEntry& entry) const {
  return _state->FileFor(entry);
}

}  // namespace services
