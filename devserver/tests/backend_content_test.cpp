/*
 * Checks what the server hands out over plain GET requests, namely the remote configuration, the
 * content catalogue with its files and the users' pictures, and then two parts without a server:
 * ContentStore and CompareVersions. The HTTP tests run on the ServerTest fixture and compare the
 * bytes received with what the server's own catalogue or helper says. Refusals are tested beside
 * accepted requests, so that a server refusing everything would fail too.
 */
#include <filesystem>
#include <fstream>

#include "backend_fixture.h"
#include "cloud/content.h"
#include "cloud/crypto.h"
#include "cloud/photos.h"

namespace devtest {
namespace {

using ContentTest = ServerTest;

TEST_F(ContentTest, RemoteConfigurationTellsOldVersionsApart) {
  struct Case {
    const char* query;
    int android_status;
  };
  // The limit lies above 0.9.9 and no higher than 1.0.0, and a request without platform or version
  // is treated as current.
  const Case cases[] = {
      {"platform=android&version=1.0.0", 2},
      {"platform=android&version=2.3.1", 2},
      {"platform=android&version=0.9.9", -1},
      {"platform=ios&version=0.1", 2},  // only its own platform's key changes
      {"", 2},
  };
  for (const Case& k : cases) {
    const HttpResult r = HttpCall(port(), "GET", std::string("/config?") + k.query);
    ASSERT_EQ(r.status, 200) << k.query;
    const Json doc = Json::parse(r.body);
    EXPECT_EQ(doc["origin"], "remote");
    EXPECT_EQ(doc["environment"], "develop");
    EXPECT_EQ(doc["values"]["deploy_status_android"], k.android_status) << k.query;
    EXPECT_EQ(doc["values"]["enable_prologue_game"], 1);
  }
  EXPECT_EQ(Json::parse(HttpCall(port(), "GET", "/config?platform=ios&version=0.1")
                            .body)["values"]["deploy_status_ios"],
            -1);
}

TEST_F(ContentTest, CatalogueListsEachFileWithItsSizeAndDigest) {
  const HttpResult r = HttpCall(port(), "GET", "/content/catalog.json");
  ASSERT_EQ(r.status, 200);
  const Json catalog = Json::parse(r.body);
  // An empty catalogue would let the loop below pass without checking anything.
  ASSERT_FALSE(catalog["entries"].empty());
  int preload = 0;
  for (const Json& e : catalog["entries"]) {
    const std::string path = e["path"];
    const HttpResult file = HttpCall(port(), "GET", "/content/files/" + path);
    ASSERT_EQ(file.status, 200) << path;
    EXPECT_EQ(static_cast<int64_t>(file.body.size()), e["size"].get<int64_t>()) << path;
    // The digest is taken over the bytes received, so the catalogue and the served file must agree
    // exactly.
    EXPECT_EQ(devserver::cloud::Sha256Hex(file.body), e["sha256"]) << path;
    for (const Json& l : e["labels"]) preload += l == "preload";
  }
  EXPECT_GE(preload, 1);
}

TEST_F(ContentTest, OnlyListedFilesAreServed) {
  // HttpCall sends the target unchanged, so the dots, the encoded dots (%2e) and the double slash
  // reach the server as written.
  for (const char* target : {"/content/files/../server.json", "/content/files/%2e%2e/server.json",
                             "/content/files/preload/../../server.json", "/content/files/preload/",
                             "/content/files/manifest.json", "/content/files//etc/passwd",
                             "/content/files/preload/missing.json"}) {
    EXPECT_EQ(HttpCall(port(), "GET", target).status, 404) << target;
  }
}

TEST_F(ContentTest, EachUserHasAPictureAndNothingElseIsServedUnderPhotos) {
  BcClient c = NewUser("anon-photo");
  const HttpResult picture = HttpCall(port(), "GET", "/photos/" + c.profile_id + ".webp");
  EXPECT_EQ(picture.status, 200);
  EXPECT_EQ(picture.body, devserver::cloud::photos::PictureBytes());
  // WebP files are RIFF containers and start with these four bytes.
  EXPECT_EQ(picture.body.substr(0, 4), "RIFF");
  for (const std::string& target : std::vector<std::string>{
           "/photos/nobody.webp", "/photos/" + c.profile_id, "/photos/../server.json",
           "/photos/%2e%2e/server.json.webp", "/photos/" + c.profile_id + ".png", "/photos/.webp",
           "/photos/a/b.webp"}) {
    EXPECT_EQ(HttpCall(port(), "GET", target).status, 404) << target;
  }
  // A user who points the picture address there shows it.
  const std::string url = devserver::cloud::photos::UrlFor("127.0.0.1:1", c.profile_id);
  EXPECT_EQ(url, "http://127.0.0.1:1/photos/" + c.profile_id + ".webp");
}

TEST(ContentStoreTest, ManifestsNamingUnsafeOrMissingFilesAreRefused) {
  // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/devserver-content-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  std::filesystem::create_directories(dir + "/files");
  std::ofstream(dir + "/files/ok.json") << "{}";
  for (const char* path :
       {"../outside.json", "/etc/passwd", "a/./b.json", "missing.json", "sp ace.json"}) {
    // The temporary stream is destroyed at the end of the statement, which writes the manifest to
    // disk before the store reads it; each round overwrites the last.
    std::ofstream(dir + "/manifest.json")
        << R"({"entries":[{"key":"k","path":")" << path << R"("}]})";
    EXPECT_THROW(devserver::cloud::ContentStore store(dir), std::runtime_error) << path;
  }
  // The same manifest shape with a good path loads, so the refusals above come from the path
  // alone.
  std::ofstream(dir + "/manifest.json") << R"({"entries":[{"key":"k","path":"ok.json"}]})";
  devserver::cloud::ContentStore store(dir);
  EXPECT_TRUE(store.FileFor("ok.json"));
  EXPECT_FALSE(store.FileFor("manifest.json"));
  std::filesystem::remove_all(dir);
}

TEST(VersionTest, ComparesNumberByNumber) {
  using devserver::cloud::CompareVersions;
  // Compared as text, "2.9" would sort after "2.10"; as numbers, 9 is below 10.
  EXPECT_LT(CompareVersions("2.9", "2.10"), 0);
  // A missing part counts as zero.
  EXPECT_EQ(CompareVersions("2.3", "2.3.0"), 0);
  EXPECT_GT(CompareVersions("3", "2.99.99"), 0);
}

}  // namespace
}  // namespace devtest
