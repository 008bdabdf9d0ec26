/*
 * Tests the content store against a loopback HTTP server and a temporary cache folder, then the
 * catalogue parser and the fake store by themselves. Serve publishes a catalogue with its files,
 * and Refresh makes the store fetch and apply it; until then remote keys are unknown. Operations
 * return handles that finish in later frames, so tests pump the engine through Wait before reading
 * results. Request counts and files on disk show whether content came from the cache or the
 * network.
 */
#include "services/content_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "services/http_client.h"
#include "services/http_test_support.h"
#include "support/engine_fixture.h"
#include "support/fake_content_store.h"
#include "support/http_test_server.h"

namespace {

using services::AssetReference;
using services::ContentCatalog;
using services::ContentStatus;
using services::ContentStore;
using testing_support::HttpTestServer;
using testing_support::TestHttpResponse;

// Keeps what is sent apart from what the catalogue promises, so a test can serve content that
// doesn't match its own description.
struct ServedEntry {
  std::string key;
  std::string path;
  std::string body;  // what the server sends
  std::vector<std::string> labels;
  std::string catalogBody = {};  // what the catalogue describes; the body when empty
  std::string guid = {};
};

std::string CatalogJson(const std::vector<ServedEntry>& entries, std::string version = "1") {
  nlohmann::json doc = {
      {"id", "remote"}, {"version", version}, {"entries", nlohmann::json::array()}};
  for (const auto& e : entries) {
    // Size and digest are both taken from this text. With catalogBody "the real picture" and a
    // body of "the real", the catalogue says 16 bytes while the server sends 8.
    const std::string& described = e.catalogBody.empty() ? e.body : e.catalogBody;
    doc["entries"].push_back({{"key", e.key},
                              {"guid", e.guid},
                              {"type", "blob"},
                              {"path", e.path},
                              {"size", described.size()},
                              {"sha256", services::Sha256Hex(described)},
                              {"labels", e.labels}});
  }
  return doc.dump();
}

class ContentStoreTest : public testing_support::EngineTest {
 protected:
  ContentStoreTest() { http = std::make_shared<services::CurlHttpClient>(engine()); }

  // Serves the catalogue and the entries' files under /content/.
  void Serve(const std::vector<ServedEntry>& entries, std::string version = "1") {
    // File paths in the catalogue are relative to the folder the catalogue is served from. A test
    // may call Handle again after Serve to change the answer for one file.
    server.Handle("/content/catalog.json", TestHttpResponse::Text(CatalogJson(entries, version)));
    for (const auto& e : entries) {
      TestHttpResponse r;
      r.body = e.body;
      server.Handle("/content/" + e.path, r);
    }
  }

  // Each store made here shares the same cache folder, so making a second one stands in for a
  // restart.
  std::unique_ptr<ContentStore> MakeStore() {
    ContentStore::Options o;
    o.catalogUrl = server.Url("/content/catalog.json");
    o.cacheFolder = cache.path().string();
    return std::make_unique<ContentStore>(http, o);
  }

  // A template because the operations have different result types; it needs just a pointer-like
  // handle with isDone. It returns false when pumping gives up first.
  template <class Op>
  bool Wait(const Op& op) {
    return testing_support::PumpUntil(
        engine(), [&] { return op->isDone(); }, [&] { http->WaitForActivity(5); });
  }

  // Checks for catalogue updates and applies them.
  void Refresh(ContentStore& store) {
    // A failed ASSERT leaves Refresh but not the calling test, which carries on with a store that
    // was not updated.
    auto check = store.CheckForCatalogUpdates();
    ASSERT_TRUE(Wait(check));
    ASSERT_EQ(check->Status(), ContentStatus::Succeeded) << check->Error();
    auto update = store.UpdateCatalogs(check->Result());
    ASSERT_TRUE(Wait(update));
    ASSERT_EQ(update->Status(), ContentStatus::Succeeded) << update->Error();
  }

  // Returns the bytes still to fetch. A failed query gives -1, which keeps "unknown" apart from 0,
  // "nothing left to download".
  int64_t SizeOf(ContentStore& store, std::string_view keyOrLabel) {
    auto size = store.GetDownloadSize(keyOrLabel);
    EXPECT_TRUE(Wait(size));
    return size->Status() == ContentStatus::Succeeded ? size->Result() : -1;
  }

  // Leaves out the stored catalogue and counts every other regular file at any depth, so leftovers
  // of a broken download would be counted too.
  size_t FilesInCache() const {
    size_t n = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(cache.path());
         it != std::filesystem::recursive_directory_iterator(); ++it)
      if (it->is_regular_file() && it->path().filename() != "catalog.json") ++n;
    return n;
  }

  HttpTestServer server;
  std::shared_ptr<services::CurlHttpClient> http;
  testing_support::TempFolder cache;
};

TEST_F(ContentStoreTest, UpdatesTheCatalogueAndDownloadsALabelWithProgress) {
  // 40000 and 24000 bytes make up the 64000 of the "preload" label; the third entry lies outside
  // it.
  const std::string a = testing_support::PatternBytes(40000), b = std::string(24000, 'b');
  Serve({{"roomBg_01", "bg/roomBg_01.png", a, {"preload", "roomBg"}},
         {"card_back_02", "cards/back_02.png", b, {"preload"}},
         {"later", "later.bin", "not now", {"extra"}}});
  TestHttpResponse paused;
  paused.body = a;
  // Replaces the answer from Serve with one that stops after 10000 bytes, giving the progress
  // checks a fixed point to stand on.
  paused.pauseAfterBytes = 10000;
  server.Handle("/content/bg/roomBg_01.png", paused);
  auto store = MakeStore();

  auto unknown = store->GetDownloadSize("preload");
  ASSERT_TRUE(Wait(unknown));
  EXPECT_EQ(unknown->Status(), ContentStatus::Failed);  // nothing is known before the update

  auto check = store->CheckForCatalogUpdates();
  ASSERT_TRUE(Wait(check));
  EXPECT_EQ(check->Result(), std::vector<std::string>{"remote"});
  // The check above only reported the update. Refresh checks again and applies it, after which the
  // sizes are known.
  Refresh(*store);
  auto again = store->CheckForCatalogUpdates();
  ASSERT_TRUE(Wait(again));
  EXPECT_TRUE(again->Result().empty());  // the catalogue in use is the server's
  EXPECT_EQ(SizeOf(*store, "preload"), 64000);
  EXPECT_EQ(SizeOf(*store, "later"), 7);

  auto download = store->DownloadDependencies("preload");
  ASSERT_TRUE(testing_support::PumpUntil(
      engine(), [&] { return download->DownloadedBytes() == 10000; },
      [&] { http->WaitForActivity(5); }));
  EXPECT_EQ(download->TotalBytes(), 64000);
  // The share is taken over the whole label and not over the current file: 10000 of 64000 is
  // 0.15625.
  EXPECT_FLOAT_EQ(download->PercentComplete(), 10000.0f / 64000.0f);
  server.ReleaseHeld();
  ASSERT_TRUE(Wait(download));
  ASSERT_EQ(download->Status(), ContentStatus::Succeeded) << download->Error();
  EXPECT_FLOAT_EQ(download->PercentComplete(), 1.0f);
  EXPECT_EQ(SizeOf(*store, "preload"), 0);

  auto load = store->LoadAsset("roomBg_01");
  ASSERT_TRUE(Wait(load));
  ASSERT_EQ(load->Status(), ContentStatus::Succeeded) << load->Error();
  EXPECT_EQ(*load->Result().data, a);
  EXPECT_EQ(server.RequestCount("/content/bg/roomBg_01.png"), 1u);  // the cached copy served

  // After a restart the stored catalogue and files are still in use.
  store = MakeStore();
  // No Refresh on the new store: a size of 0, not -1, shows that it read the catalogue from the
  // cache folder.
  EXPECT_EQ(SizeOf(*store, "preload"), 0);
  auto reload = store->LoadAsset("card_back_02");
  ASSERT_TRUE(Wait(reload));
  EXPECT_EQ(*reload->Result().data, b);
  EXPECT_EQ(server.RequestCount("/content/cards/back_02.png"), 1u);

  EXPECT_TRUE(store->ClearCache());
  EXPECT_EQ(FilesInCache(), 0u);
  // Clearing removes the files but not the knowledge of them: the full size is due again, where a
  // lost catalogue would give -1.
  EXPECT_EQ(SizeOf(*store, "preload"), 64000);
}

TEST_F(ContentStoreTest, DownloadsThatDoNotMatchTheCatalogueAreRejectedAndDeleted) {
  const std::string good = "the real picture";
  struct Case {
    std::string name;
    std::string served;
    std::string errorPart;
    std::string webError;
  };
  // The first text has the same 16 bytes as the real one, so the digest alone can tell them apart.
  // The second ends early at 8. The third runs to 25 and is stopped as a web error, unlike the
  // other two, whose transfers went through and whose WebError is empty.
  const Case cases[] = {
      {"wrong digest", "the fake picture", "digest", ""},
      {"too short", "the real", "wrong size", ""},
      {"too long", good + " and more", "failed", std::string(services::HttpErrors::kTooLarge)},
  };
  std::vector<ServedEntry> entries;
  for (const auto& c : cases) {
    std::string file = c.name;
    // Paths with a space are refused by the catalogue, so the file name gets underscores while the
    // key keeps its spaces.
    std::replace(file.begin(), file.end(), ' ', '_');
    entries.push_back({c.name, file + ".bin", c.served, {}, good});
  }
  Serve(entries);
  auto store = MakeStore();
  Refresh(*store);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto load = store->LoadAsset(c.name);
    ASSERT_TRUE(Wait(load));
    EXPECT_EQ(load->Status(), ContentStatus::Failed);
    EXPECT_NE(load->Error().find(c.errorPart), std::string::npos) << load->Error();
    EXPECT_EQ(load->WebError(), c.webError);
    EXPECT_EQ(SizeOf(*store, c.name), int64_t(good.size()));  // still to download
  }
  // Rejected content must leave nothing behind, partial files included.
  EXPECT_EQ(FilesInCache(), 0u);
}

TEST_F(ContentStoreTest, FailedTransfersCarryTheWebError) {
  Serve({{"missing", "missing.bin", "x", {"broken"}}});
  // Registered after Serve so that it replaces the normal answer; the catalogue still lists the
  // file.
  server.Handle("/content/missing.bin", TestHttpResponse::Text("gone", 404));
  auto store = MakeStore();
  Refresh(*store);
  auto download = store->DownloadDependencies("broken");
  ASSERT_TRUE(Wait(download));
  EXPECT_EQ(download->Status(), ContentStatus::Failed);
  EXPECT_EQ(download->WebError(), "HTTP 404");

  ContentStore::Options o;
  o.catalogUrl = "http://127.0.0.1:1/catalog.json";
  // A separate folder, so that the catalogue stored by the first store plays no part here.
  o.cacheFolder = cache.File("other");
  ContentStore unreachable(http, o);
  auto check = unreachable.CheckForCatalogUpdates();
  ASSERT_TRUE(Wait(check));
  EXPECT_EQ(check->Status(), ContentStatus::Failed);
  EXPECT_EQ(check->WebError(), services::HttpErrors::kCannotConnect);
}

TEST_F(ContentStoreTest, KeysThatCouldNameAPathAreRefusedWithoutAnyRequest) {
  Serve({{"ok", "ok.bin", "fine", {"all"}}});
  auto store = MakeStore();
  Refresh(*store);
  // Taken after Refresh, so the comparison at the end covers just the refused keys.
  const size_t requests = server.Requests().size();
  // Covers parent folders, absolute paths, backslashes, a drive prefix, an empty key, an empty
  // path part and a control character. "ok\n" must not be trimmed into the existing key "ok".
  for (std::string key : {"../x", "/etc/passwd", "a/../../b", "a\\b", "C:x", "", "a//b", "ok\n"}) {
    SCOPED_TRACE(key);
    auto load = store->LoadAsset(key);
    auto size = store->GetDownloadSize(key);
    auto download = store->DownloadDependencies(key);
    EXPECT_FALSE(load->isDone());  // reported in a later frame, as every outcome
    // One frame is enough, as a refused key involves no network.
    Frames(1);
    for (const auto& error : {load->Error(), size->Error(), download->Error()})
      EXPECT_NE(error.find("Invalid content key"), std::string::npos) << error;
  }
  EXPECT_EQ(server.Requests().size(), requests);
}

TEST_F(ContentStoreTest, ADamagedCachedCopyIsFetchedAgain) {
  const std::string body = testing_support::PatternBytes(5000);
  // The empty catalogBody means the catalogue describes the real body; the last field is the guid
  // used for the first load.
  Serve({{"avatar_07", "avatars/07.bin", body, {}, "", "guid-07"}});
  auto store = MakeStore();
  Refresh(*store);
  auto first = store->LoadAsset(AssetReference("guid-07"));
  ASSERT_TRUE(Wait(first));
  ASSERT_EQ(first->Status(), ContentStatus::Succeeded) << first->Error();
  EXPECT_EQ(first->Result().key, "avatar_07");

  // Same length but all zero bytes, so a check of the file size would pass. The content itself has
  // to be verified before the cached copy is used.
  testing_support::WriteFile(first->Result().filePath, std::string(body.size(), '\0'));
  auto second = store->LoadAsset("avatar_07");
  ASSERT_TRUE(Wait(second));
  ASSERT_EQ(second->Status(), ContentStatus::Succeeded) << second->Error();
  EXPECT_EQ(*second->Result().data, body);
  // One request for the first load and one for the repair.
  EXPECT_EQ(server.RequestCount("/content/avatars/07.bin"), 2u);
}

TEST_F(ContentStoreTest, TemplatesAndShippedContentNeedNoDownload) {
  // Registered in the engine's prefab table, from which LoadAsset can answer without a catalogue
  // entry.
  engine::Prefabs::Register("popup_message",
                            engine::Prefab{"popup_message", [](engine::GameObject&) {}});
  // No catalogue address is set, so the content has to come from the prefab table or the shipped
  // catalogue.
  ContentStore::Options o;
  o.cacheFolder = cache.path().string();
  o.builtinCatalogPath = std::string(BALOOT_SOURCE_DIR) + "/data/content/catalog.json";
  ContentStore store(http, o);
  ASSERT_NE(store.builtinCatalog().Find("content_sample"), nullptr);

  auto popup = store.LoadAsset("popup_message");
  auto sample = store.LoadAsset(AssetReference("0d9c4b1e6f2a4e5b8a7c3d2e1f0a9b8c"));
  auto byLabel = store.LoadAsset("samples");
  auto missing = store.LoadAsset("no_such_popup");
  // Waits for one operation but reads all four afterwards, which relies on operations started
  // together without any download finishing together.
  ASSERT_TRUE(Wait(byLabel));
  ASSERT_TRUE(popup->Result().prefab.has_value());
  EXPECT_EQ(popup->Result().prefab->name, "popup_message");
  // A prefab has no bytes, so data is null; callers must look at prefab before they dereference
  // data.
  EXPECT_EQ(popup->Result().data, nullptr);
  ASSERT_EQ(sample->Status(), ContentStatus::Succeeded) << sample->Error();
  EXPECT_EQ(sample->Result().key, "content_sample");
  EXPECT_NE(sample->Result().data->find("Built-in content"), std::string::npos);
  EXPECT_EQ(byLabel->Result().key, "content_sample");
  EXPECT_EQ(missing->Status(), ContentStatus::Failed);
  EXPECT_EQ(SizeOf(store, "popup_message"), 0);
  EXPECT_EQ(SizeOf(store, "samples"), 0);
  EXPECT_TRUE(server.Requests().empty());
}

TEST(ContentCatalogTest, EntriesThatCouldEscapeTheContentFoldersAreLeftOut) {
  const std::string sha(64, 'a');
  // Fills in a valid size and digest, so that the key or the path is the sole reason for a
  // refusal.
  auto entry = [&](std::string key, std::string path) {
    return nlohmann::json{{"key", key}, {"path", path}, {"size", 1}, {"sha256", sha}};
  };
  // Ten entries, of which two survive. The prefab needs no path, size or digest, and a repeated
  // key leaves a single entry.
  nlohmann::json doc = {{"entries",
                         {entry("good", "dir/good-1.bin"),
                          entry("../x", "x.bin"),
                          entry("up", "../../etc/passwd"),
                          entry("abs", "/etc/passwd"),
                          entry("back", "a\\b.bin"),
                          entry("space", "a b.bin"),
                          entry("good", "dir/again.bin"),
                          {{"key", "nohash"}, {"path", "n.bin"}, {"size", 1}, {"sha256", "zz"}},
                          {{"key", "negative"}, {"path", "n.bin"}, {"size", -5}, {"sha256", sha}},
                          {{"key", "popup"}, {"type", "prefab"}, {"labels", {"popups"}}}}}};
  std::vector<std::string> problems;
  // A bad entry is left out and noted while the rest stays usable. A document that isn't an object
  // or is cut short, as at the end of this test, yields no catalogue at all.
  auto catalog = ContentCatalog::Parse(doc.dump(), &problems);
  ASSERT_TRUE(catalog.has_value());
  std::vector<std::string> keys;
  for (const auto& e : catalog->entries()) keys.push_back(e.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"good", "popup"}));
  // One problem for each of the eight entries left out.
  EXPECT_EQ(problems.size(), 8u);
  EXPECT_FALSE(ContentCatalog::Parse("[1,2]").has_value());
  EXPECT_FALSE(ContentCatalog::Parse("{\"entries\": ").has_value());
}

}  // namespace

namespace {

class FakeContentStoreTest : public testing_support::EngineTest {};

TEST_F(FakeContentStoreTest, HeldDownloadsReportProgressAndScriptedFailuresCarryTheWebError) {
  testing_support::FakeContentStore store;
  services::ContentEntry bg;
  bg.key = "roomBg_04";
  bg.path = "bg/04.png";
  bg.size = 1000;
  bg.labels = {"roomBg"};
  store.AddEntry(bg);
  // Set before the load starts, so that it stays open until the test moves it on.
  store.holdDownloads = true;
  auto load = store.LoadAsset("roomBg");
  // Progress is visible immediately, with no frame in between.
  store.ProgressDownloads(0.5f);
  EXPECT_FLOAT_EQ(load->PercentComplete(), 0.5f);
  store.FinishDownloads();
  ASSERT_EQ(load->Status(), ContentStatus::Succeeded);
  EXPECT_EQ(load->Result().key, "roomBg_04");

  store.holdDownloads = false;
  // The load above left the entry downloaded; clearing makes the next request fetch it again and
  // so meet the scripted failure.
  store.ClearCache();
  store.FailDownloads("Download of roomBg_04 failed: Out of memory", "Out of memory");
  auto again = store.DownloadDependencies("roomBg_04");
  Frames(1);
  EXPECT_EQ(again->WebError(), "Out of memory");
  // The fake records the name as the caller gave it, here the label and not the key it resolved
  // to. Loads and downloads are kept in separate lists.
  EXPECT_EQ(store.loads, std::vector<std::string>{"roomBg"});
  EXPECT_EQ(store.downloads, std::vector<std::string>{"roomBg_04"});
}

}  // namespace
