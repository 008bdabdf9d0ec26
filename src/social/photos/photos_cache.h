#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/routine.h"
#include "foundation/custom_delegates.h"
#include "foundation/limited_dictonary.h"
#include "foundation/singleton.h"

namespace ui {
struct Texture2D;
}

namespace Social::Photos {

// Something that fetches the picture of an address and hands it over: the image, or null
// when the download failed.
class IDownloadPhoto {
 public:
  virtual ~IDownloadPhoto() = default;
  virtual void Download(const std::string& photoURL, CustomDelegates::Texture2DDelegate del) = 0;
};

// The pictures kept on the disk, in the "photos" folder of the data folder. A file is named
// by the SHA-256 of its address, so no address can name a file anywhere else. The folder
// holds at most kMaxFiles pictures; the oldest go first.
namespace PhotoFiles {
inline constexpr int kMaxFiles = 200;
// A picture larger than this is refused, on the wire and on the disk.
inline constexpr int64_t kMaxBytes = int64_t(4) << 20;
std::string Folder();
std::string PathFor(const std::string& url);
// Removes the oldest files until at most kMaxFiles remain.
void Prune();
}  // namespace PhotoFiles

// The image decoded from picture bytes (through the program's image decoder), or null when
// they are no picture.
std::shared_ptr<ui::Texture2D> DecodePhoto(const std::string& bytes, const std::string& name);

// Downloads pictures over HTTP for the widget it sits on, through the disk cache. One
// callback at a time: a later Download replaces the pending callback, so every download
// still running reports to the latest caller.
class PhotoDownloader : public engine::Component, public IDownloadPhoto {
 public:
  // Nothing happens (and `del` is never called) while the object is inactive.
  void Download(const std::string& photoURL, CustomDelegates::Texture2DDelegate del) override;

 private:
  engine::Routine DownloadRoutine(std::string url);
  void Complete(std::shared_ptr<ui::Texture2D> image);

  CustomDelegates::Texture2DDelegate _downloadCompleteDel;
};

// The app-wide cache of the pictures most recently added, by address (first in, first out).
class PhotosCache : public Singleton<PhotosCache> {
 public:
  int32_t PhotosCacheLimit = 20;

  void Awake() override;
  // Gives `del` the image of `url`: at once from the cache, else through `photoDownloader`
  // (null on failure; a failure is not cached).
  void DownloadAndCachePhotoUrl(const std::string& url, IDownloadPhoto* photoDownloader,
                                CustomDelegates::Texture2DDelegate del);
  int32_t Count() const { return photosDictionary ? photosDictionary->Count() : 0; }
  bool Contains(const std::string& url) const {
    return photosDictionary && photosDictionary->ContainsKey(url);
  }

 private:
  void Add(const std::string& url, std::shared_ptr<ui::Texture2D> image);

  std::optional<LimitedDictonary<std::string, std::shared_ptr<ui::Texture2D>>> photosDictionary;
};

}  // namespace Social::Photos
