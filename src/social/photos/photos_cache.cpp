/*
 * Serves pictures by web address from two levels: decoded images in memory, then files on the
 * disk, then the network. PhotosCache answers from memory or hands the address to a downloader.
 * PhotoDownloader tries the disk file first, otherwise downloads into that same file and decodes
 * it from there. An image that arrives is added to the memory cache before the caller's callback
 * runs, while a failure travels the same path as a null image.
 */
#include "social/photos/photos_cache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>
#include <system_error>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "services/content_catalog.h"
#include "services/http_client.h"
#include "services/locator.h"
#include "services/media/webp_decoder.h"
#include "ui/widget.h"

namespace fs = std::filesystem;

namespace Social::Photos {

namespace {

// The bytes of a cached picture, unless it is missing or too large.
std::optional<std::string> ReadPicture(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  // With kMaxBytes at 4 << 20, a file of 4194304 bytes is still read and one byte more is refused.
  // An empty file counts as missing, so it gets downloaded again.
  if (ec || size == 0 || size > static_cast<uintmax_t>(PhotoFiles::kMaxBytes)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<size_t>(size), '\0');
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
  return bytes;
}

bool IsWebAddress(const std::string& url) {
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // does not scan the rest of the address.
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

namespace PhotoFiles {

std::string Folder() {
  return (fs::path(engine::Application::persistentDataPath()) / "photos").string();
}

std::string PathFor(const std::string& url) {
  // The same address gives the same name, 64 hex digits plus ".img", which is how a later download
  // finds the file again.
  return (fs::path(Folder()) / (services::Sha256Hex(url) + ".img")).string();
}

void Prune() {
  std::error_code ec;
  std::vector<std::pair<fs::file_time_type, fs::path>> files;
  // With the error_code overloads a missing folder does not throw: the loop is skipped and there
  // is nothing to prune.
  for (fs::directory_iterator it(Folder(), ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".img") continue;
    files.emplace_back(it->last_write_time(ec), it->path());
  }
  if (files.size() <= static_cast<size_t>(kMaxFiles)) return;
  // Pairs compare by write time first and by path on a tie, so the oldest files come first. With
  // 203 files the loop below removes indexes 0 to 2 and leaves 200.
  std::sort(files.begin(), files.end());
  for (size_t i = 0; i + kMaxFiles < files.size(); ++i) fs::remove(files[i].second, ec);
}

}  // namespace PhotoFiles

std::shared_ptr<ui::Texture2D> DecodePhoto(const std::string& bytes, const std::string& name) {
  auto decoder = services::Locator::Find<services::media::ImageDecoder>();
  if (!decoder || bytes.empty()) return nullptr;
  // The span only points into `bytes`, which must stay alive during the decoding.
  auto image = decoder->Decode(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  if (!image || image->width <= 0 || image->height <= 0) return nullptr;
  auto texture = std::make_shared<ui::Texture2D>();
  texture->name = name;
  texture->width = image->width;
  texture->height = image->height;
  texture->rgba = std::move(image->rgba);
  return texture;
}

void PhotoDownloader::Download(const std::string& photoURL,
                               CustomDelegates::Texture2DDelegate del) {
  _downloadCompleteDel = std::move(del);
  if (!gameObject().activeInHierarchy()) return;
  StartCoroutine(DownloadRoutine(photoURL));
}

// The address is taken by value because the routine outlives the call that started it. The wait
// for the next frame means that even a picture found on the disk is reported after Download has
// returned.
engine::Routine PhotoDownloader::DownloadRoutine(std::string url) {
  co_await engine::NextFrame{};
  // Only web addresses are fetched: a file or other scheme is no picture of a user.
  auto http = services::Locator::Find<services::IHttpClient>();
  if (!IsWebAddress(url) || !http) {
    Complete(nullptr);
    co_return;
  }
  const std::string path = PhotoFiles::PathFor(url);
  if (auto bytes = ReadPicture(path)) {
    if (auto image = DecodePhoto(*bytes, url)) {
      Complete(std::move(image));
      co_return;
    }
    std::error_code ec;
    fs::remove(path, ec);  // not a picture: fetch it again
  }
  std::error_code ec;
  fs::create_directories(PhotoFiles::Folder(), ec);
  services::HttpRequest request = services::HttpRequest::Get(url);
  // The answer's body goes to the cache file, so the picture is read back below under the same
  // size limit as a cached one.
  request.downloadPath = path;
  request.maxBodyBytes = PhotoFiles::kMaxBytes;
  auto op = http->Send(std::move(request));
  const services::HttpResponse response = co_await op;
  if (!response.ok()) {
    Complete(nullptr);
    co_return;
  }
  std::shared_ptr<ui::Texture2D> image;
  if (auto bytes = ReadPicture(path)) image = DecodePhoto(*bytes, url);
  // A file that does not decode must not stay, or it would be found again on the next request.
  // Pruning is needed only here, after a picture was added.
  if (!image)
    fs::remove(path, ec);
  else
    PhotoFiles::Prune();
  Complete(std::move(image));
}

void PhotoDownloader::Complete(std::shared_ptr<ui::Texture2D> image) {
  // The callback may start another download, which replaces the pending one.
  auto del = _downloadCompleteDel;
  if (del) del(std::move(image));
}

void PhotosCache::Awake() {
  Singleton<PhotosCache>::Awake();
  // The limit is read when the dictionary is made; changing PhotosCacheLimit later does not resize
  // it.
  photosDictionary.emplace(PhotosCacheLimit);
}

void PhotosCache::DownloadAndCachePhotoUrl(const std::string& url, IDownloadPhoto* photoDownloader,
                                           CustomDelegates::Texture2DDelegate del) {
  // Covers a request that comes before Awake.
  if (!photosDictionary) photosDictionary.emplace(PhotosCacheLimit);
  if (photosDictionary->ContainsKey(url)) {
    // A cached image is delivered before this method returns, so callers must be ready for `del`
    // to run at once.
    if (del) del((*photosDictionary)[url]);
    return;
  }
  if (!photoDownloader) {
    if (del) del(nullptr);
    return;
  }
  // The download may finish after this cache is gone. The reference then yields null and the image
  // is not stored, but `del` still gets it.
  engine::Ref<PhotosCache> self(this);
  photoDownloader->Download(url, [self, url, del](std::shared_ptr<ui::Texture2D> image) {
    if (image)
      if (PhotosCache* cache = self.get()) cache->Add(url, image);
    if (del) del(std::move(image));
  });
}

void PhotosCache::Add(const std::string& url, std::shared_ptr<ui::Texture2D> image) {
  // A second download of a cached address keeps the first image and its place.
  if (!photosDictionary || photosDictionary->ContainsKey(url)) return;
  photosDictionary->Add(url, std::move(image));
}

}  // namespace Social::Photos
