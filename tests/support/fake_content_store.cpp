/*
 * Answers content requests from a hand-filled list, with results posted to the main thread or held
 * for the test. Requests look up items through Resolve; the pointers it returns stay valid while
 * the store lives, because _items owns each item by unique_ptr and only grows. The cached flag
 * ties the operations together: a successful download sets it, and later size queries and loads
 * read it.
 */
#include "support/fake_content_store.h"

#include "engine/main_thread.h"

namespace testing_support {

using services::ContentAsset;
using services::ContentHandle;
using services::ContentOperation;

namespace {
// Posting the completion lets the caller receive the handle before the operation ends.
void Later(std::function<void()> fn) {
  engine::MainThread::Post(std::move(fn));
}
std::string UnknownKey(std::string_view keyOrLabel) {
  return "Unknown content key or label: " + std::string(keyOrLabel);
}
constexpr const char* kUnknownReference = "Unknown asset reference";
}  // namespace

void FakeContentStore::AddEntry(services::ContentEntry entry, ContentAsset asset) {
  if (asset.key.empty()) asset.key = entry.key;
  if (asset.type.empty()) asset.type = entry.type;
  auto item = std::make_unique<Item>();
  item->entry = std::move(entry);
  item->asset = std::move(asset);
  // An entry with no file, or with a local one, has nothing to download and so starts as cached.
  item->cached = !item->entry.HasFile() || item->entry.local;
  _items.push_back(std::move(item));
}

void FakeContentStore::SetCached(const std::string& key, bool cached) {
  for (auto& i : _items)
    if (i->entry.key == key) i->cached = cached;
}

// With duplicate keys the first item added decides, whereas SetCached changes them all. An unknown
// key reads as not cached.
bool FakeContentStore::IsCached(const std::string& key) const {
  for (const auto& i : _items)
    if (i->entry.key == key) return i->cached;
  return false;
}

void FakeContentStore::FailDownloads(std::string error, std::string webError) {
  // This text is also the switch: while it is empty, downloads succeed whatever webError holds.
  _failError = std::move(error);
  _failWebError = std::move(webError);
}

void FakeContentStore::ClearFailures() {
  _failError.clear();
  _failWebError.clear();
}

// An exact key wins over labels and gives one item; a label gives every item that carries it, in
// the order they were added.
std::vector<FakeContentStore::Item*> FakeContentStore::Resolve(std::string_view keyOrLabel) {
  std::vector<Item*> out;
  if (!services::IsValidContentKey(keyOrLabel)) return out;
  for (auto& i : _items)
    if (i->entry.key == keyOrLabel) return {i.get()};
  for (auto& i : _items)
    if (i->entry.HasLabel(keyOrLabel)) out.push_back(i.get());
  if (out.empty()) {
    // A registered template becomes an ordinary entry the first time it is asked for, so the next
    // lookup finds it by key.
    if (const engine::Prefab* p = engine::Prefabs::Find(keyOrLabel)) {
      services::ContentEntry e;
      e.key = std::string(keyOrLabel);
      e.type = "prefab";
      ContentAsset a;
      a.key = e.key;
      a.type = e.type;
      a.prefab = *p;
      AddEntry(e, a);
      out.push_back(_items.back().get());
    }
  }
  return out;
}

std::vector<FakeContentStore::Item*> FakeContentStore::Resolve(
    const services::AssetReference& reference) {
  // Entries without a guid are skipped, or an empty reference would match the first of them.
  for (auto& i : _items)
    if (!i->entry.guid.empty() && i->entry.guid == reference.AssetGUID) return {i.get()};
  // With no guid match, AssetGUID is tried as a key or label, and the result is cut to one item.
  auto out = Resolve(reference.AssetGUID);
  if (out.size() > 1) out.resize(1);
  return out;
}

// Sums the sizes of uncached items only: for sizes 100 and 40 with the first cached, the result is
// 40.
int64_t FakeContentStore::Missing(const std::vector<Item*>& items) const {
  int64_t n = 0;
  for (auto* i : items)
    if (!i->cached) n += i->entry.size;
  return n;
}

void FakeContentStore::Download(std::vector<Item*> items, std::function<void(bool)> finish,
                                std::function<void(int64_t, int64_t)> progress) {
  if (holdDownloads) {
    _held.push_back({std::move(items), std::move(finish), std::move(progress)});
    return;
  }
  // The outcome is fixed when the download starts, so ClearFailures before the next frame does not
  // turn a failure into a success.
  bool ok = _failError.empty();
  Later([items, ok, finish] {
    if (ok)
      for (auto* i : items) i->cached = true;
    finish(ok);
  });
}

void FakeContentStore::ProgressDownloads(float fraction) {
  for (auto& h : _held) {
    // The total covers what is still uncached. With 140 missing, a fraction of 0.5 reports 70 of
    // 140.
    int64_t total = Missing(h.items);
    h.progress(int64_t(double(total) * fraction), total);
  }
}

void FakeContentStore::FinishDownloads() {
  // The list is moved out before any callback runs, so a finish handler that starts another held
  // download adds to an empty _held and not to the list being walked.
  auto held = std::move(_held);
  _held.clear();
  bool ok = _failError.empty();
  for (auto& h : held) {
    if (ok)
      for (auto* i : h.items) i->cached = true;
    h.finish(ok);
  }
}

ContentHandle<std::vector<std::string>> FakeContentStore::CheckForCatalogUpdates() {
  ++checks;
  auto op = std::make_shared<ContentOperation<std::vector<std::string>>>();
  auto ids = catalogUpdates;
  Later([op, ids] { op->Succeed(ids); });
  return op;
}

ContentHandle<std::vector<std::string>> FakeContentStore::UpdateCatalogs(
    std::vector<std::string> ids) {
  ++updates;
  auto op = std::make_shared<ContentOperation<std::vector<std::string>>>();
  // An empty list stands for all pending ids, so it must be filled before they are cleared. The
  // clearing happens whichever ids were passed, and the next check then reports none.
  if (ids.empty()) ids = catalogUpdates;
  catalogUpdates.clear();
  Later([op, ids] { op->Succeed(ids); });
  return op;
}

ContentHandle<int64_t> FakeContentStore::GetDownloadSize(std::string_view keyOrLabel) {
  sizeQueries.emplace_back(keyOrLabel);
  return SizeOf(Resolve(keyOrLabel), UnknownKey(keyOrLabel));
}

ContentHandle<int64_t> FakeContentStore::GetDownloadSize(
    const services::AssetReference& reference) {
  sizeQueries.push_back(reference.AssetGUID);
  return SizeOf(Resolve(reference), kUnknownReference);
}

// An empty list means the name was unknown, while items that are all cached succeed with 0. The
// size is computed at the call, not when the handle completes.
ContentHandle<int64_t> FakeContentStore::SizeOf(const std::vector<Item*>& items,
                                                std::string unknown) {
  auto op = std::make_shared<ContentOperation<int64_t>>();
  if (items.empty())
    Later([op, unknown] { op->Fail(unknown); });
  else
    Later([op, n = Missing(items)] { op->Succeed(n); });
  return op;
}

ContentHandle<bool> FakeContentStore::DownloadDependencies(std::string_view keyOrLabel) {
  downloads.emplace_back(keyOrLabel);
  auto op = std::make_shared<ContentOperation<bool>>();
  auto items = Resolve(keyOrLabel);
  if (items.empty()) {
    Later([op, unknown = UnknownKey(keyOrLabel)] { op->Fail(unknown); });
    return op;
  }
  // Copied at the request, so ClearFailures before the answer does not blank the texts.
  std::string error = _failError, web = _failWebError;
  op->SetProgress(0, Missing(items));
  Download(
      items,
      [op, error, web](bool ok) {
        if (ok)
          op->Succeed(true);
        else
          op->Fail(error, web);
      },
      [op](int64_t done, int64_t total) { op->SetProgress(done, total); });
  return op;
}

ContentHandle<ContentAsset> FakeContentStore::LoadAsset(std::string_view keyOrLabel) {
  loads.emplace_back(keyOrLabel);
  return LoadFirst(Resolve(keyOrLabel), UnknownKey(keyOrLabel));
}

ContentHandle<ContentAsset> FakeContentStore::LoadAsset(const services::AssetReference& reference) {
  loads.push_back(reference.AssetGUID);
  return LoadFirst(Resolve(reference), kUnknownReference);
}

ContentHandle<ContentAsset> FakeContentStore::LoadFirst(const std::vector<Item*>& items,
                                                        std::string unknown) {
  auto op = std::make_shared<ContentOperation<ContentAsset>>();
  if (items.empty()) {
    Later([op, unknown] { op->Fail(unknown); });
    return op;
  }
  // A label may match several items; only the first is loaded.
  Item* item = items.front();
  std::string error = _failError, web = _failWebError;
  // Both paths below share this. A cached item passes true directly, so its load succeeds even
  // while downloads are set to fail.
  auto finish = [op, item, error, web](bool ok) {
    if (ok)
      op->Succeed(item->asset);
    else
      op->Fail(error, web);
  };
  if (item->cached)
    Later([finish] { finish(true); });
  else
    Download({item}, finish, [op](int64_t done, int64_t total) { op->SetProgress(done, total); });
  return op;
}

bool FakeContentStore::ClearCache() {
  ++cacheClears;
  // Entries without a file and local ones keep their flag, since they have nothing to download
  // again.
  for (auto& i : _items)
    if (i->entry.HasFile() && !i->entry.local) i->cached = false;
  return true;
}

}  // namespace testing_support
