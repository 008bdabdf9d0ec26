/*
 * Sorts a user's "photos" record into the album, the approved profile picture and the pending one.
 * Each level of the record may be missing, so each lookup is checked before the next one goes
 * deeper.
 */
#include "social/photos/profile_photos_set.h"

#include "account/json_data_fetcher.h"
#include "data/bcgs_data.h"

namespace Social::Photos {

ProfilePhotosSet::ProfilePhotosSet(const std::string& ownerId, bool isMine,
                                   const BCGSData& photos) {
  // Stands in for a missing "approved" record, so the album is still built, from no approved
  // photos.
  const BCGSData empty;
  auto album = photos.GetBCGSData("album");
  auto albumApproved = album ? album->GetBCGSData("approved") : nullptr;
  auto albumPending = album ? album->GetBCGSData("pendingReview") : nullptr;
  Album = JSONDataFetcher::CreateAlbum(ownerId, albumApproved ? *albumApproved : empty,
                                       albumPending.get(), isMine);

  auto picture = photos.GetBCGSData("profilePicture");
  auto pictureApproved = picture ? picture->GetBCGSData("approved") : nullptr;
  auto picturePending = picture ? picture->GetBCGSData("pendingReview") : nullptr;
  if (isMine && picturePending)
    PendingProfilePicture = JSONDataFetcher::CreateInReviewProfilePhoto(ownerId, *picturePending);
  // The approved picture is stored in the album format, so it is read as an album and its first
  // photo taken. With no photo there, ProfilePicture stays null.
  auto approved = JSONDataFetcher::CreateAlbum(ownerId, pictureApproved ? *pictureApproved : empty,
                                               nullptr, false);
  if (!approved->Photos.empty()) ProfilePicture = approved->Photos.front();
}

}  // namespace Social::Photos
