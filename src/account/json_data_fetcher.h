#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/bcgs_data.h"
#include "foundation/error.h"
#include "progression/reward.h"
#include "services/json.h"

class AdminMessage;
class GSData;
namespace GS {
class RequestData;
class Response;
}  // namespace GS
class ArenaInfo;
class Inventory;
class OnlinePlayerRTMessage;
class Offer;
class Player;
class PlayerMessage;
class RoomInfo;
class TrickRecord;
class User;
class VGoodItem_LEGACY;
namespace Social::Photos {
class Album;
class AlbumPhoto;
}  // namespace Social::Photos

// A value of a request-data object: a text, a 32-bit integer or a list of either.
using GSRequestValue =
    std::variant<std::string, int32_t, std::vector<std::string>, std::vector<int32_t>>;

// Converters from the back ends' data objects to the model: rooms, players, users, photos,
// rewards, messages, arena, quests, offers and match records. Both back ends' data reach
// them as data bags (the newer back end's JSON through the bag's reader). They read what
// the servers send: a converter of one record throws DataError where the record lacks a
// required value or names an unknown member; a list converter leaves such a record out
// (and logs it) rather than the whole answer.
class JSONDataFetcher {
 public:
  // ---- the older back end's requests (json_data_fetcher_gs.cpp)
  // The error of an answer's errors object; none when there is none (success). The server's
  // own {"VANTREL_ERROR": {"code": n}} gives VantrelError "ERR_" + n (at least three
  // digits); any other object gives OtherError with an error key, never the object itself:
  // "ERR_146" for the client's time-out, "ERR_000" otherwise (the object is logged).
  static std::optional<Error> GetErrorMsgCode(const GSData* error);
  static std::optional<Error> GetErrorMsgCode(const GS::Response& response);
  // An object holding keys[i] -> values[i] in index order; the lists are as long as each
  // other (extra entries of the longer one are left out, logged).
  static GS::RequestData CreateRequestData(const std::vector<std::string>& keys,
                                           const std::vector<GSRequestValue>& values);

  // ---- rooms
  // {"gameType" (member name), "roomName", "password", "playSpeed", "isFreePlay",
  // "backgroundIndex"}: a room to create.
  static BCGSData MiniRoomInfoToJSON(const RoomInfo& info);
  // {"challengeID", "roomName", "password", "playSpeed", "isFreePlay", "backgroundIndex"}:
  // changed settings of a room.
  static BCGSData RoomInfoToJSON(const RoomInfo& info);
  // A room from its settings ("gameType", "roomName", "password", "playSpeed",
  // "backgroundIndex", "isFreePlay", "ownerID") and its "playersData" (an element holding
  // "replacedPlayer" is read from the object under that key). Scores default to 0 and 0.
  static std::shared_ptr<RoomInfo> JSONToRoomProp(
      const BCGSData& roomInfoGS, const std::string& roomID,
      std::optional<std::array<int32_t, 2>> scores = std::nullopt);
  // Per seat of the given players, the card it has on the ground ({"playerIndex",
  // "cardIndex"} elements, the first match counting); -1 for none, for an empty seat and
  // for a card index outside 0 to 31 (logged).
  static std::array<int32_t, 4> CreateTableFromGround(
      std::span<const std::shared_ptr<Player>> players, const BCGSList* data);
  // A seated player around a new user: "playerId", "playerName", "shortCode", "level"
  // (default 1), "aiType" (default none; an unknown name reads none, logged), the picture
  // fields, "badgesIds", the five equips ("avatarIndex" and "frameIndex" required;
  // "chatBubbleBgIndex" default 0, "badgeIndex" and "nameEffectIndex" default -1), the
  // sixteen statistics (default 0), "seatIndex" (-1 when absent, as the writer leaves it
  // out for no seat), "teamID" and "isDummy" (true only for 1). No e-mail is read.
  static std::shared_ptr<Player> JSONToPlayer(const BCGSData& data);

  // ---- users
  // A short user of a list, from a record holding "summaryFriendData" ({"playerId",
  // "avatarIndex", "frameIndex", "nameEffectIndex", "badgeIndex", "shortCode"}) beside
  // "name" or "profileName", the picture fields, "sentFriendRequest" and "online". Null
  // without a summary.
  static std::shared_ptr<User> JSONToMiniGSUser(const BCGSData& data, bool isPending);
  // One user per element that has a summary, in order.
  static std::vector<std::shared_ptr<User>> JSONToFriendsUsersList(const BCGSList* dataList,
                                                                   bool isPending);
  // The same, each marked as followed.
  static std::vector<std::shared_ptr<User>> JSONToFollowUsersList(const BCGSList* dataList);
  // The same; for a search result each user's FriendRequestSent is the element's boolean
  // "friendRequestSent".
  static std::vector<std::shared_ptr<User>> JSONToMiniUsersList(const BCGSList* dataList,
                                                                bool isSearchResult);
  // A profile user: the picture, "playerId" (or customID when given), "displayName",
  // "email", "shortCode", "status" (a UserStatus number, required), "level" (default 1),
  // "aiType" (default none), "avatarIndex" and "frameIndex" (required), "rankPoints" and
  // "currentLeagueIndex" (default 0) and the active badges; followed when isWatching.
  static std::shared_ptr<User> JSONToFullGSUser(const BCGSData& data, bool isFriend,
                                                bool isWatching,
                                                const std::string* customID = nullptr);
  static std::vector<std::shared_ptr<User>> JSONToFullUsersList(const BCGSList* dataList);
  // The texts of "badgesIds"; empty without them.
  static std::vector<std::string> CreateBadgesList(const BCGSData& data);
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
  // Per element (a player's end-of-game data, in seat order), the rewards under the key.
  static std::vector<RewardsList> CreateMultiRewardsList(const BCGSList* playersEndGameData,
                                                         const std::string& rewardsKey);
  // The catalogue good "code" in the amount "amount", rarity none, no expiry. Throws
  // DataError for a good the catalogue lacks or a missing amount.
  static std::shared_ptr<Reward> CreateReward(const BCGSData& rewardGSObject);
  // Per element, "maxQty" or -1.
  static std::vector<int32_t> CreateMaxShardQtyValuesList(const BCGSList* dataList);

  // ---- broadcast messages, arena, quests, offers and store items
  // {"type" (an RTMsgType name), "byWhoID", "byWhoDisplayName", "body"}; an unknown type
  // throws DataError.
  static std::shared_ptr<OnlinePlayerRTMessage> CreateOnlinePlayerRTMessage(const BCGSData& data);
  // The run of the arena: "rewards" ({"code", "qtyfrom", "qtyTo", "isFixed"}; a reward
  // whose good the catalogue lacks is left out), "winsNumber", "losesNumber", "maxWins",
  // "maxLoses"; the extra loss when the inventory owns a "ticket_02". Null without data.
  static std::shared_ptr<ArenaInfo> GetPlayerArenaInfo(const BCGSData* gsData,
                                                       const Inventory* inventory);
  // Quest paths by name.
  static QuestPathsMap JSONToQuestPathsList(const BCGSList* dataList);
  // The offers whose "displayPosterFlag" is not 0.
  static std::vector<std::shared_ptr<Offer>> CreateOffersList(const BCGSList* offersData);
  static std::shared_ptr<Offer> CreateOffer(const BCGSData& offerData);
  // A legacy store item from a catalogue entry ({"shortCode", "tags"}): the category named
  // by the code's part before its first "_", the tier from the first tag holding "tier"
  // ("tier_2" gives rare), the member for -1 without one. DataError for an unknown
  // category or a tier that is not a number.
  static std::shared_ptr<VGoodItem_LEGACY> CreateVGoodItem(const BCGSData& vGood);
  // The first offer whose "vGoodsIds" holds the entry's short code; null when none does.
  static std::shared_ptr<BCGSData> IsVGoodInOffers(const BCGSData& vGood,
                                                   const BCGSList* offersList);
  // Kept for callers of the older store; there is nothing to link any more.
  static void LinkAvatarPacksToTEmojies() {}
  static void LinkAvatarPacksToTEmojies(const std::vector<std::shared_ptr<VGoodItem_LEGACY>>&) {}

  // ---- match records
  // One project per element ({"projectType": number, "projectCards": card indexes}); none
  // without a list. A project without a type or with a card index outside 0 to 31 is left
  // out (logged).
  static std::optional<ProjectsList> CreatePlayerProject(const BCGSList* objProjects);
  // One trick record per element, its index the element's position in the list.
  static std::vector<std::shared_ptr<TrickRecord>> CreateTrickRecords(
      const BCGSList* trickRecordsDataList);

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
