#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/date_time.h"
#include "data/enum_names.h"

class ChatEntity;

namespace Social::Photos {

// Review state of an uploaded photo.
enum class PhotoState : int32_t {
  Declined = -1,
  InReview = 0,  // only the owner sees it
  Approved = 1,
};

inline constexpr std::array<EnumEntry<PhotoState>, 3> kPhotoStateEntries{{
    ENUM_ENTRY(PhotoState, Declined),
    ENUM_ENTRY(PhotoState, InReview),
    ENUM_ENTRY(PhotoState, Approved),
}};

constexpr std::span<const EnumEntry<PhotoState>> EnumEntries(PhotoState) {
  return kPhotoStateEntries;
}

// One photo of a user: the profile picture or an album photo. Album screens hold the same
// objects and change them in place (likes).
class AlbumPhoto {
 public:
  // A bare picture address (a user's "profilePicUrl", room players): approved.
  AlbumPhoto(std::string ownerID, std::string url);
  // A photo in review, or one just uploaded: comments on.
  AlbumPhoto(std::string ownerID, std::string photoID, std::string url, DateTime uploadedDate);
  // An approved photo; Likes is the number of likers.
  AlbumPhoto(std::string ownerID, std::string photoID, std::string url, DateTime uploadedDate,
             bool commentsOn, std::optional<std::vector<std::shared_ptr<ChatEntity>>> comments,
             std::optional<std::vector<std::string>> likersIDs);

  std::string OwnerID;
  std::string PhotoID;
  std::string Url;
  PhotoState State = PhotoState::Approved;
  DateTime UploadedDate;
  bool CommentsOn = false;
  // Never filled by the client.
  std::optional<std::vector<std::shared_ptr<ChatEntity>>> Comments;
  std::optional<std::vector<std::string>> LikersIDs;
  int32_t Likes = 0;

  // Liking appends the liker (a repeated liker counts again); unliking removes one entry of
  // the liker and never takes Likes below 0.
  void SetLikeState(bool liked, const std::string& likerID);
  bool LikedFlag(const std::string& visitorID) const;
};

}  // namespace Social::Photos
