#pragma once

#include <memory>
#include <vector>

#include "social/photos/album_photo.h"

namespace Social::Photos {

// A user's photo album, in display order (oldest first when read from data).
class Album {
 public:
  Album() = default;
  Album(bool isMine, std::vector<std::shared_ptr<AlbumPhoto>> photos)
      : IsMine(isMine), Photos(std::move(photos)) {}

  // The local user's album also lists photos in review.
  bool IsMine = false;
  std::vector<std::shared_ptr<AlbumPhoto>> Photos;

  void AddPhoto(std::shared_ptr<AlbumPhoto> photo) { Photos.push_back(std::move(photo)); }
  // Removes that object (not an equal one).
  void RemovePhoto(const std::shared_ptr<AlbumPhoto>& photo) { std::erase(Photos, photo); }
};

}  // namespace Social::Photos
