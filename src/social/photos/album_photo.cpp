/*
 * Builds photos in their review states and changes the list of likers together with the Likes
 * count. The constructor used decides the state: only the one without comments and likers but with
 * an upload date starts in review. An absent list of likers is treated as an empty one.
 */
#include "social/photos/album_photo.h"

#include <algorithm>

namespace Social::Photos {

AlbumPhoto::AlbumPhoto(std::string ownerID, std::string url)
    : OwnerID(std::move(ownerID)), Url(std::move(url)), State(PhotoState::Approved) {}

AlbumPhoto::AlbumPhoto(std::string ownerID, std::string photoID, std::string url,
                       DateTime uploadedDate)
    : OwnerID(std::move(ownerID)),
      PhotoID(std::move(photoID)),
      Url(std::move(url)),
      State(PhotoState::InReview),
      UploadedDate(uploadedDate),
      CommentsOn(true) {}

AlbumPhoto::AlbumPhoto(std::string ownerID, std::string photoID, std::string url,
                       DateTime uploadedDate, bool commentsOn,
                       std::optional<std::vector<std::shared_ptr<ChatEntity>>> comments,
                       std::optional<std::vector<std::string>> likersIDs)
    : OwnerID(std::move(ownerID)),
      PhotoID(std::move(photoID)),
      Url(std::move(url)),
      State(PhotoState::Approved),
      UploadedDate(uploadedDate),
      CommentsOn(commentsOn),
      Comments(std::move(comments)),
      LikersIDs(std::move(likersIDs)) {
  // No list gives 0 likes; a list of three ids gives 3.
  Likes = LikersIDs ? int32_t(LikersIDs->size()) : 0;
}

void AlbumPhoto::SetLikeState(bool liked, const std::string& likerID) {
  if (liked) {
    // Photos made by the two shorter constructors have no list, so the first like creates it.
    if (!LikersIDs) LikersIDs.emplace();
    LikersIDs->push_back(likerID);
    ++Likes;
    return;
  }
  if (LikersIDs) {
    auto it = std::find(LikersIDs->begin(), LikersIDs->end(), likerID);
    // Erasing end() is undefined, hence the check. With likers a and b and Likes at 2, unliking a
    // leaves b and 1.
    if (it != LikersIDs->end()) LikersIDs->erase(it);
  }
  Likes = std::max(0, Likes - 1);
}

bool AlbumPhoto::LikedFlag(const std::string& visitorID) const {
  return LikersIDs &&
         std::find(LikersIDs->begin(), LikersIDs->end(), visitorID) != LikersIDs->end();
}

}  // namespace Social::Photos
