#pragma once

#include <memory>
#include <string>

#include "social/photos/album.h"

class BCGSData;

namespace Social::Photos {

// A user's photos: the album, the approved profile picture and, for the local user only,
// the profile picture waiting for review.
class ProfilePhotosSet {
 public:
  ProfilePhotosSet() : Album(std::make_shared<Photos::Album>()) {}
  // From the "photos" record: {"album": {"approved": {...}, "pendingReview": {...}},
  // "profilePicture": {...}}; photos in review only when isMine.
  ProfilePhotosSet(const std::string& ownerId, bool isMine, const BCGSData& photos);

  // Never null.
  std::shared_ptr<Photos::Album> Album;
  std::shared_ptr<AlbumPhoto> PendingProfilePicture;
  std::shared_ptr<AlbumPhoto> ProfilePicture;
};

}  // namespace Social::Photos
