/*
 * Tests how profile pictures are fetched and kept: PhotosCache holds up to twenty textures in
 * memory, and PhotoDownloader fetches the others from files on disk or over HTTP. A fake HTTP
 * client serves a tiny picture and counts requests, which shows which layer answered. Downloads
 * advance with engine frames, so tests request, run a few frames and then look at the callbacks.
 * The last test goes through the picture widget to reach the same cache.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "account/user.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "services/locator.h"
#include "services/media/webp_decoder.h"
#include "social/photos/album_photo.h"
#include "social/photos/photos_cache.h"
#include "social/profile/ui_avatar_and_picture_with_frame.h"
#include "social/profile/ui_texture_display_resizer.h"
#include "support/engine_fixture.h"
#include "support/fake_http_client.h"
#include "ui/widget.h"

namespace {

namespace fs = std::filesystem;
using Social::Photos::PhotoDownloader;
using Social::Photos::PhotosCache;
using testing_support::FakeHttpClient;

// A lossless 4 x 4 WebP.
const std::string kPicture = [] {
  const unsigned char bytes[] = {
      0x52, 0x49, 0x46, 0x46, 0x34, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50, 0x38,
      0x4c, 0x28, 0x00, 0x00, 0x00, 0x2f, 0x03, 0xc0, 0x00, 0x00, 0x7f, 0x20, 0x10, 0x48, 0x42,
      0xd8, 0x5f, 0x78, 0x85, 0x41, 0x1e, 0x94, 0xf9, 0x4f, 0x0f, 0x07, 0x82, 0x00, 0x88, 0x05,
      0x2d, 0x5a, 0xb4, 0x68, 0xd1, 0xa2, 0x45, 0x8b, 0x8e, 0x88, 0xfe, 0x07, 0x28, 0xa7, 0x3b,
  };
  // The length is passed explicitly because the data contains zero bytes; a string built from the
  // pointer alone would end at the first one.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}();

// What a download handed over; `calls` counts the callbacks.
struct Received {
  int calls = 0;
  std::shared_ptr<ui::Texture2D> image;
  // The callback keeps a pointer to this object, so a Received must stay alive and in place until
  // the frames that may call it have run. A failed download shows as `calls` of 1 with a null
  // `image`, which differs from no callback at all.
  CustomDelegates::Texture2DDelegate Callback() {
    return [this](std::shared_ptr<ui::Texture2D> i) {
      ++calls;
      image = std::move(i);
    };
  }
};

class PhotosCacheTest : public testing_support::EngineTest {
 protected:
  // The order matters: the data path, HTTP client and decoder are in place before the components
  // that depend on them are created.
  void SetUp() override {
    // A writable array, not a pointer to a literal, because mkdtemp replaces the X characters in
    // place with the name it chose.
    char pattern[] = "/tmp/photos-cache-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    _dir = pattern;
    // The data path is shared by the whole process, so the old one is kept and put back in
    // TearDown.
    _oldDataPath = engine::Application::persistentDataPath();
    engine::Application::SetPersistentDataPath(_dir);
    http = std::make_shared<FakeHttpClient>();
    services::Locator::Set<services::IHttpClient>(http);
    services::Locator::Set<services::media::ImageDecoder>(
        std::make_shared<services::media::WebpDecoder>());
    // Cache and downloader sit on separate objects, so a test can switch the downloader off
    // without touching the cache.
    Build([&] {
      cache = engine::GameObject::Create("PhotosCache")->AddComponent<PhotosCache>();
      downloader = engine::GameObject::Create("Widget")->AddComponent<PhotoDownloader>();
    });
  }
  void TearDown() override {
    engine::Application::SetPersistentDataPath(_oldDataPath);
    std::error_code ec;
    // The error code overload keeps a failed clean-up from throwing out of TearDown.
    fs::remove_all(_dir, ec);
  }

  static std::string Url(int i) { return "http://photos.test/" + std::to_string(i) + ".webp"; }
  void Serve(const std::string& url) { http->Respond(url, FakeHttpClient::Ok(kPicture)); }
  // Counts entries of any kind in the photos folder, not just pictures. A folder that does not
  // exist sets `ec`, which ends the loop at once and gives 0.
  size_t FilesOnDisk() const {
    std::error_code ec;
    size_t n = 0;
    for (fs::directory_iterator it(_dir + "/photos", ec), end; !ec && it != end; it.increment(ec))
      ++n;
    return n;
  }

  std::shared_ptr<FakeHttpClient> http;
  PhotosCache* cache = nullptr;
  PhotoDownloader* downloader = nullptr;

 private:
  std::string _dir;
  std::string _oldDataPath;
};

TEST_F(PhotosCacheTest, AnUncachedUrlArrivesInALaterFrameAndThenComesAtOnce) {
  Serve(Url(1));
  Received first;
  cache->DownloadAndCachePhotoUrl(Url(1), downloader, first.Callback());
  // Nothing may arrive inside the call itself when the picture is not cached; callers get it in a
  // later frame.
  EXPECT_EQ(first.calls, 0);
  Frames(3);
  ASSERT_EQ(first.calls, 1);
  ASSERT_TRUE(first.image);
  EXPECT_EQ(first.image->width, 4);
  EXPECT_EQ(first.image->height, 4);
  // Four bytes for each pixel: 4 x 4 x 4 = 64.
  EXPECT_EQ(first.image->rgba.size(), 4u * 4u * 4u);

  Received second;
  cache->DownloadAndCachePhotoUrl(Url(1), downloader, second.Callback());
  EXPECT_EQ(second.calls, 1);  // before returning
  // Compares pointers: both callers share one texture, and no second copy is decoded.
  EXPECT_EQ(second.image, first.image);
  EXPECT_EQ(http->CountFor(Url(1)), 1u);
}

TEST_F(PhotosCacheTest, AFailedDownloadGivesNullAndLeavesNothingCached) {
  http->Respond("http://photos.test/missing", FakeHttpClient::Status(404));
  http->Respond("http://photos.test/offline",
                FakeHttpClient::WebError(services::HttpErrors::kCannotConnect));
  http->Respond("http://photos.test/text", FakeHttpClient::Ok("<html>not a picture</html>"));
  // Five ways to fail: an error status, no connection, a successful answer that is not a picture,
  // an address that is not HTTP, and an empty address. They all end alike, with exactly one
  // callback carrying null.
  for (const std::string& url :
       std::vector<std::string>{"http://photos.test/missing", "http://photos.test/offline",
                                "http://photos.test/text", "file:///etc/passwd", ""}) {
    Received got;
    cache->DownloadAndCachePhotoUrl(url, downloader, got.Callback());
    Frames(3);
    EXPECT_EQ(got.calls, 1) << url;
    EXPECT_FALSE(got.image) << url;
    EXPECT_FALSE(cache->Contains(url)) << url;
  }
  EXPECT_EQ(cache->Count(), 0);
  // The text answer arrived with a good status, so this also shows that a body is not left on disk
  // unless it decodes.
  EXPECT_EQ(FilesOnDisk(), 0u);
  // The address is refused before the HTTP client is asked.
  EXPECT_EQ(http->CountFor("file:///etc/passwd"), 0u);
  // The next request of a failed address downloads again.
  http->Respond("http://photos.test/missing", FakeHttpClient::Ok(kPicture));
  Received retry;
  cache->DownloadAndCachePhotoUrl("http://photos.test/missing", downloader, retry.Callback());
  Frames(3);
  EXPECT_TRUE(retry.image);
}

TEST_F(PhotosCacheTest, TheTwentyFirstUrlEvictsTheFirstAddedEvenWhenItWasJustRead) {
  http->Respond("http://photos.test/*", FakeHttpClient::Ok(kPicture));
  for (int i = 1; i <= 20; ++i) {
    // A null callback is allowed; the picture is still downloaded and cached.
    cache->DownloadAndCachePhotoUrl(Url(i), downloader, nullptr);
    // Lets each download finish before the next begins, which also fixes the order in which the
    // pictures are added.
    Frames(3);
  }
  EXPECT_EQ(cache->Count(), 20);
  Received hit;
  // A hit does not renew an entry. Picture 1 is read just before 21 arrives and is still the one
  // to go, since eviction follows the order of adding; 2 to 21 stay, which is again twenty.
  cache->DownloadAndCachePhotoUrl(Url(1), downloader, hit.Callback());
  EXPECT_EQ(hit.calls, 1);
  cache->DownloadAndCachePhotoUrl(Url(21), downloader, nullptr);
  Frames(3);
  EXPECT_EQ(cache->Count(), 20);
  EXPECT_FALSE(cache->Contains(Url(1)));
  EXPECT_TRUE(cache->Contains(Url(2)));
  EXPECT_TRUE(cache->Contains(Url(21)));
}

TEST_F(PhotosCacheTest, OneDownloaderReportsToItsLatestCallerAndNeverWhenInactive) {
  Serve(Url(1));
  Serve(Url(2));
  Received a, b;
  // Both requests start before a frame has run. The second does not cancel the first: it replaces
  // the callback, so both results go to `b`, which is called twice, and `a` hears nothing.
  downloader->Download(Url(1), a.Callback());
  downloader->Download(Url(2), b.Callback());
  Frames(3);
  EXPECT_EQ(a.calls, 0);
  EXPECT_EQ(b.calls, 2);

  // A result that comes while the object is inactive is dropped, not postponed: activating it
  // again and running more frames does not deliver it.
  downloader->gameObject().SetActive(false);
  Received c;
  downloader->Download(Url(1), c.Callback());
  Frames(3);
  downloader->gameObject().SetActive(true);
  Frames(3);
  EXPECT_EQ(c.calls, 0);
}

TEST_F(PhotosCacheTest, ADownloadedPictureIsReadFromTheDiskNextTimeUnderItsAddressDigest) {
  // Whatever the address holds, its file is a digest inside the photos folder.
  const std::string hostile = "http://photos.test/../../../etc/passwd?user=../../x";
  const fs::path file = Social::Photos::PhotoFiles::PathFor(hostile);
  EXPECT_EQ(file.parent_path(), fs::path(Social::Photos::PhotoFiles::Folder()));
  EXPECT_EQ(file.filename().string().size(), 64u + 4u);

  Serve(hostile);
  Received first;
  // The downloader is used directly, without PhotosCache, so the second request cannot be answered
  // from memory.
  downloader->Download(hostile, first.Callback());
  Frames(3);
  ASSERT_TRUE(first.image);
  EXPECT_TRUE(fs::exists(file));
  http->ClearRules();  // offline now: only the disk can answer
  Received again;
  downloader->Download(hostile, again.Callback());
  Frames(3);
  ASSERT_TRUE(again.image);
  EXPECT_EQ(again.image->width, 4);
  EXPECT_EQ(http->CountFor(hostile), 1u);
}

TEST_F(PhotosCacheTest, TheDiskKeepsTheNewestPicturesUpToItsLimit) {
  namespace files = Social::Photos::PhotoFiles;
  fs::create_directories(files::Folder());
  // Explicit times one second apart give the files a definite order of age. Written in a quick
  // loop, they could end up with equal times.
  const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // Five more than the limit, so files 0 to 4 are the oldest and must go, and file 5 is the first
  // to stay.
  const int total = files::kMaxFiles + 5;
  for (int i = 0; i < total; ++i) {
    const std::string path = files::PathFor(Url(i));
    // The stream is a temporary that closes at the end of this statement. The time must be set
    // after that, because a later write would change it again.
    std::ofstream(path) << kPicture;
    fs::last_write_time(path, start + std::chrono::seconds(i));
  }
  std::ofstream(files::Folder() + "/notes.txt") << "not a picture of the cache";
  files::Prune();
  // The extra one is notes.txt: pruning neither counts it towards the limit nor deletes it.
  EXPECT_EQ(FilesOnDisk(), static_cast<size_t>(files::kMaxFiles) + 1);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(fs::exists(files::PathFor(Url(i)))) << i;
  EXPECT_TRUE(fs::exists(files::PathFor(Url(5))));
  EXPECT_TRUE(fs::exists(files::PathFor(Url(total - 1))));
  EXPECT_TRUE(fs::exists(files::Folder() + "/notes.txt"));
}

TEST_F(PhotosCacheTest, APictureWidgetShowsTheUsersPictureThroughTheCache) {
  UI_AvatarAndPictureWithFrame* picture = nullptr;
  Social::Photos::UI_TextureDisplayResizer* resizer = nullptr;
  // The widget's parts are wired by hand here: the avatar, the picture object, and a resizer whose
  // texture receives the download.
  Build([&] {
    auto* object = engine::GameObject::Create("Picture");
    picture = object->AddComponent<UI_AvatarAndPictureWithFrame>();
    auto* avatar = engine::GameObject::Create("Avatar", &object->transform());
    auto* photo = engine::GameObject::Create("ProfilePic", &object->transform());
    resizer = photo->AddComponent<Social::Photos::UI_TextureDisplayResizer>();
    resizer->t_photo = photo->AddComponent<ui::Texture>();
    picture->Avatar = avatar;
    picture->ProfilePic = photo;
    picture->profilePicResizer = resizer;
  });
  Serve(Url(7));
  auto user = std::make_shared<User>("u7");
  user->ProfilePic = std::make_shared<Social::Photos::AlbumPhoto>("u7", Url(7));
  picture->UpdateData(user, true, false, 0);
  Frames(5);
  ASSERT_TRUE(resizer->t_photo->mainTexture);
  EXPECT_EQ(resizer->t_photo->mainTexture->width, 4);
  EXPECT_TRUE(picture->ProfilePic->activeSelf());
  // The widget was never handed the cache, so finding the picture there shows that it went through
  // the shared one.
  EXPECT_TRUE(cache->Contains(Url(7)));
}

}  // namespace
