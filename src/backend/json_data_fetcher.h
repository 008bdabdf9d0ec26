#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "backend/bcgs_data.h"
#include "progression/reward.h"
#include "services/json.h"

class AdminMessage;
class PlayerMessage;
class User;
namespace Social::Photos {
class Album;
class AlbumPhoto;
}  // namespace Social::Photos

// Converters from the back ends' data objects to the model: users, photos, rewards and
// inbox messages. Both back ends' data reach them as data bags. They read what the servers
// send; where a record lacks what it needs, the record is left out (and logged) rather than
// the whole answer.
class JSONDataFetcher {
 public:
  // ---- users
  // A short user of a list, from a record holding "summaryFriendData" ({"playerId",
  // "avatarIndex", "frameIndex", "nameEffectIndex", "badgeIndex", "shortCode"}) beside
  // "name" or "profileName", the picture fields, "sentFriendRequest" and "online". Null
  // without a summary.
  static std::shared_ptr<User> JSONToMiniGSUser(const BCGSData& data, bool isPending);
  // One user per element that has a summary, in order.
  static std::vector<std::shared_ptr<User>> JSONToFriendsUsersList(const BCGSList* dataList,
                                                                   bool isPending);
  // The picture under the first of "profilePicUrl", "profilePictureID", "pic", "pictureUrl"
  // that holds a text, owned by "playerId"; null when there is none or it is empty.
  static std::shared_ptr<Social::Photos::AlbumPhoto> CreateProfilePic(const BCGSData& data);

  // ---- photos (upload dates in milliseconds since 1970 UTC)
  static std::shared_ptr<Social::Photos::AlbumPhoto> CreateApprovedAlbumPhoto(
      const std::string& OwnerID, const BCGSData& photoGsData);
  static std::shared_ptr<Social::Photos::AlbumPhoto> CreateInReviewAlbumPhoto(
      const std::string& OwnerID, const BCGSData& photoGsData);
  // The photo of the first record; null for no records.
  static std::shared_ptr<Social::Photos::AlbumPhoto> CreateInReviewProfilePhoto(
      const std::string& OwnerID, const BCGSData& pendingReviewGSData);
  // Approved photos and, when enabled, photos in review, oldest first (equal dates keep the
  // order read, approved first).
  static std::shared_ptr<Social::Photos::Album> CreateAlbum(const std::string& OwnerID,
                                                            const BCGSData& albumGSData,
                                                            const BCGSData* pendingReviewGSData,
                                                            bool enablePendingPhotos);

  // ---- rewards
  // One reward per element, in order; an empty list for no list. An element that cannot be
  // read is logged and left out.
  static RewardsList CreateRewardsList(const BCGSList* dataList);
  // The reward array under `rewardsJsonKey` of a JSON object of the newer back end.
  static RewardsList CreateRewardsList(const Json& rewardsJsonParent,
                                       const std::string& rewardsJsonKey);

  // ---- inbox
  // Messages of the inbox load answer's "admin" and "p2p" records: one per key (the
  // message id), in key order; a record that cannot be read is logged and left out.
  static std::vector<std::shared_ptr<AdminMessage>> CreateAdminInboxMessages(const BCGSData& dict);
  static std::vector<std::shared_ptr<PlayerMessage>> CreatePlayerInboxMessages(
      const BCGSData& dict);
  // One message; throws DataError for a record that lacks a required key or holds a
  // malformed history line.
  static std::shared_ptr<AdminMessage> CreateAdminMessage(const BCGSData& msgData,
                                                          const std::string& msgID);
  static std::shared_ptr<PlayerMessage> CreatePlayerMessage(const BCGSData& msgData,
                                                            const std::string& msgID);

  // ---- helpers over bags read from JSON
  // The texts of a list: a list stored as texts, or a reader's list whose elements are all
  // texts; empty otherwise.
  static std::optional<std::vector<std::string>> StringList(const BCGSData& data,
                                                            std::string_view key);
  // The objects of a reader's list, as bags; elements that are not objects are left out.
  static std::vector<BCGSData> ObjectList(const BCGSList& list);
};
