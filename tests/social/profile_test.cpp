/*
 * Checks how Social::Profile turns a user's JSON record into an album and a profile picture, and
 * how likes and album membership change afterwards. The profile tests build from a fixture file or
 * an inline record, then read the result through ProfilePhotosSet, mostly by comparing photo ids
 * in order. The owner flag passed to the constructor decides whether photos in review are part of
 * the result. The last test skips the JSON and works on AlbumPhoto and Album directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/user_model_test_support.h"
#include "services/json.h"
#include "social/photos/album.h"
#include "social/photos/album_photo.h"
#include "social/profile/profile.h"

namespace {

using Social::Photos::AlbumPhoto;
using Social::Photos::PhotoState;
using user_model_testing::LoadJson;

class ProfileTest : public testing_support::EngineTest {
 protected:
  Json userData = LoadJson("user_data.json")["userData"];
  // Keeps the album's own order, so comparing the result checks sorting as well as content.
  // ProfilePhotosSet and Album are dereferenced unchecked and must not be null.
  static std::vector<std::string> Ids(const Social::Profile& profile) {
    std::vector<std::string> ids;
    for (const auto& p : profile.ProfilePhotosSet->Album->Photos) ids.push_back(p->PhotoID);
    return ids;
  }
};

TEST_F(ProfileTest, TheOwnerSeesPhotosInReviewMergedByDate) {
  Social::Profile mine("me", true, userData);
  EXPECT_TRUE(mine.IsMine);
  EXPECT_EQ(mine.StatusPhrase, "يلا بلوت");
  EXPECT_EQ(Ids(mine), (std::vector<std::string>{"ph-1", "ph-2", "ph-3"}));
  const auto& photos = mine.ProfilePhotosSet->Album->Photos;
  EXPECT_TRUE(mine.ProfilePhotosSet->Album->IsMine);
  // ph-2 is in review yet stands between two photos that are visible to others, so the two lists
  // must be merged by date rather than appended one after the other.
  EXPECT_EQ(photos[1]->State, PhotoState::InReview);
  EXPECT_TRUE(photos[1]->CommentsOn);
  EXPECT_EQ(photos[2]->State, PhotoState::Approved);
  EXPECT_EQ(photos[2]->Likes, 2);
  EXPECT_TRUE(photos[2]->LikedFlag("p-300"));
  EXPECT_EQ(photos[0]->Likes, 0);
  EXPECT_FALSE(photos[0]->LikedFlag("p-300"));
  EXPECT_EQ(photos[0]->OwnerID, "me");
  EXPECT_EQ(photos[0]->UploadedDate.ToUniversalTime().MillisecondsSinceEpoch(), 1760000100000);
  // An ASSERT, because the next line dereferences the pointer.
  ASSERT_TRUE(mine.ProfilePhotosSet->PendingProfilePicture);
  EXPECT_EQ(mine.ProfilePhotosSet->PendingProfilePicture->PhotoID, "pp-2");
  EXPECT_EQ(mine.ProfilePhotosSet->ProfilePicture->PhotoID, "pp-1");

  // The same record read with the owner flag off loses exactly ph-2 and the pending picture.
  Social::Profile theirs("them", false, userData);
  EXPECT_EQ(Ids(theirs), (std::vector<std::string>{"ph-1", "ph-3"}));
  EXPECT_FALSE(theirs.ProfilePhotosSet->PendingProfilePicture);
  EXPECT_FALSE(theirs.ProfilePhotosSet->Album->IsMine);
}

TEST_F(ProfileTest, EqualDatesKeepApprovedPhotosFirstAndTheOldestPictureWins) {
  // Key order would put "late" first. Sorting by date gives 10, 10, 20, 30, and at the tie of 10
  // the approved photo precedes the pending one.
  auto photos = Json::parse(R"({
    "album": {"approved": {"k1": {"photoId": "late", "url": "u", "uploadDate": 30},
                           "k2": {"photoId": "tie-approved", "url": "u", "uploadDate": 10}},
              "pendingReview": {"k3": {"photoId": "tie-pending", "url": "u", "uploadDate": 10},
                                "k4": {"photoId": "middle", "url": "u", "uploadDate": 20}}},
    "profilePicture": {"approved": {"n": {"photoId": "newer", "url": "u", "uploadDate": 50},
                                    "o": {"photoId": "older", "url": "u", "uploadDate": 40}}}})");
  Social::Profile profile("me", true, {{"profileData", {{"photos", photos}}}});
  EXPECT_EQ(Ids(profile),
            (std::vector<std::string>{"tie-approved", "tie-pending", "middle", "late"}));
  // 40 is earlier than 50, so "older" wins although its key "o" sorts after "n".
  EXPECT_EQ(profile.ProfilePhotosSet->ProfilePicture->PhotoID, "older");
  EXPECT_FALSE(profile.ProfilePhotosSet->PendingProfilePicture);
  EXPECT_FALSE(profile.StatusPhrase);
}

TEST_F(ProfileTest, ARecordWithoutProfileDataHasAnEmptyAlbum) {
  Social::Profile profile("me", true, Json{{"main", Json::object()}});
  EXPECT_FALSE(profile.StatusPhrase);
  ASSERT_TRUE(profile.ProfilePhotosSet->Album);
  EXPECT_TRUE(profile.ProfilePhotosSet->Album->Photos.empty());
  EXPECT_FALSE(profile.ProfilePhotosSet->ProfilePicture);
  Social::Profile empty;
  EXPECT_TRUE(empty.ProfilePhotosSet->Album->Photos.empty());
}

TEST_F(ProfileTest, LikesCountEveryLikeAndNeverGoNegative) {
  AlbumPhoto photo("me", "ph", "u", DateTime(), true, std::nullopt, std::nullopt);
  photo.SetLikeState(true, "p-1");
  // The same id likes twice and is counted twice. The three removals below then go 2, 1, 0 and
  // stay at 0.
  photo.SetLikeState(true, "p-1");
  EXPECT_EQ(photo.Likes, 2);
  EXPECT_EQ(photo.LikersIDs->size(), 2u);
  photo.SetLikeState(false, "p-1");
  photo.SetLikeState(false, "p-1");
  photo.SetLikeState(false, "p-1");
  EXPECT_EQ(photo.Likes, 0);
  EXPECT_FALSE(photo.LikedFlag("p-1"));

  Social::Photos::Album album;
  auto a = std::make_shared<AlbumPhoto>("me", "u");
  // Same owner and address as the first photo, so a removal that erased every equal photo would
  // leave the album empty.
  auto twin = std::make_shared<AlbumPhoto>("me", "u");
  album.AddPhoto(a);
  album.AddPhoto(twin);
  album.RemovePhoto(a);
  ASSERT_EQ(album.Photos.size(), 1u);
  EXPECT_EQ(album.Photos[0], twin);
}

}  // namespace
