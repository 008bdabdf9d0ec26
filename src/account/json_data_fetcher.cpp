/*
 * Turns back-end records into the program's users, photos, rewards, messages, rooms, quests,
 * offers and match records, and writes room settings back out. Small readers at the top settle how
 * a field fails: the Required ones throw DataError, while IntOr and Text fall back to a default.
 * List builders mostly run through EachRecord or MessagesOf, which catch that error, log it and
 * drop the one record, so a bad entry does not cost the whole list. Builders of single objects let
 * the error reach their caller. Goods named in rewards are looked up in the catalogue, which has
 * to be loaded before those rewards are read.
 */
#include "account/json_data_fetcher.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/equips.h"
#include "account/inventory.h"
#include "account/misc_data.h"
#include "account/social_data.h"
#include "account/statistics.h"
#include "account/user.h"
#include "data/data_error.h"
#include "data/dates_helper.h"
#include "data/gs_data.h"
#include "data/json_fields.h"
#include "engine/log.h"
#include "foundation/game_helper.h"
#include "match/player.h"
#include "match/project.h"
#include "match/room_info.h"
#include "progression/arena/arena_info.h"
#include "progression/quests/quest_path.h"
#include "progression/vgood_entity.h"
#include "services/json.h"
#include "social/inbox/inbox_message.h"
#include "social/online_players/online_player_rt_message.h"
#include "social/photos/album.h"
#include "social/photos/album_photo.h"
#include "store/offers/offer.h"
#include "store/vgood_item_legacy.h"
#include "store/vgoods_manager.h"
#include "table/cards_helper.h"
#include "table/trick_record.h"

using Social::Photos::Album;
using Social::Photos::AlbumPhoto;

namespace {

// The fallback covers both a missing key and a value that GetInt cannot give as an integer, so a
// malformed optional field looks the same as an absent one.
int32_t IntOr(const BCGSData& data, std::string_view key, int32_t fallback) {
  if (!data.ContainsKey(key)) return fallback;
  return data.GetInt(key).value_or(fallback);
}

// For fields a record is useless without. Inside EachRecord or MessagesOf the exception costs that
// one record; elsewhere it leaves the calling builder.
int32_t RequiredInt(const BCGSData& data, std::string_view key) {
  auto value = data.ContainsKey(key) ? data.GetInt(key) : std::nullopt;
  if (!value) throw DataError("\"" + std::string(key) + "\" is missing or not a whole number");
  return *value;
}

// Missing text becomes an empty string, so callers cannot tell the two apart.
std::string Text(const BCGSData& data, std::string_view key) {
  return data.GetString(key).value_or("");
}

double RequiredNumber(const BCGSData& data, std::string_view key) {
  auto value = data.ContainsKey(key) ? data.GetDouble(key) : std::nullopt;
  if (!value) throw DataError("\"" + std::string(key) + "\" is missing or not a number");
  return *value;
}

// Strict reading of an enum by name: a missing key and an unknown name both throw, in contrast to
// AiTypeOf below.
template <class E>
E RequiredMember(const BCGSData& data, std::string_view key, std::string_view what) {
  auto name = data.GetString(key);
  if (!name) throw DataError("\"" + std::string(key) + "\" is missing");
  auto member = EnumParse<E>(*name);
  if (!member) throw DataError("\"" + *name + "\" is not a member of " + std::string(what));
  return *member;
}

// The AI type of a player or user record: none without the key; an unknown name is read
// as none too, so that a record from a newer server still seats its player.
AITypes AiTypeOf(const BCGSData& data) {
  auto name = data.GetString("aiType");
  // An empty name is an ordinary "no AI" and returns before the parse, so it logs no warning.
  if (!name || name->empty()) return AITypes::none;
  if (auto type = EnumParse<AITypes>(*name)) return *type;
  engine::Debug::LogWarning("\"" + *name + "\" is not an AI type; read as none");
  return AITypes::none;
}

// Runs `read` for each object of a list, leaving out (and logging) those it refuses.
template <class Read>
void EachRecord(const BCGSList* list, std::string_view what, Read read) {
  if (!list) return;
  size_t position = 0;
  for (const auto& value : *list) {
    // Counted before any check, so a refused element still uses up its position and later records
    // keep the index they have in the list.
    const size_t at = position++;
    auto map = value.AsMap();
    if (!map) {
      engine::Debug::LogWarning(std::string("A ") + std::string(what) +
                                " that is not an object was left out");
      continue;
    }
    // Readers should append their result as the last step: whatever they added before throwing
    // stays, since nothing is rolled back here.
    try {
      // A view over the list's own object: the readers only read it.
      read(GSData(std::move(map)), at);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("An unreadable ") + std::string(what) +
                              " was left out: " + e.what());
    }
  }
}

// Millisecond times need 64 bits: 1,700,000,000,000 is far beyond the 32-bit limit of
// 2,147,483,647.
int64_t RequiredLong(const BCGSData& data, std::string_view key) {
  auto value = data.ContainsKey(key) ? data.GetLong(key) : std::nullopt;
  if (!value) throw DataError("\"" + std::string(key) + "\" is missing or not a whole number");
  return *value;
}

using Utilities::Dates::DatesHelper;

DateTime UtcOf(int64_t ms) {
  return DatesHelper::CalcUTCDateOutOfTicks(ms);
}

// Upload dates are shown as local date-times of the instant the server recorded.
DateTime UploadDateOf(const BCGSData& photo) {
  // A photo without "uploadDate" is read as time 0 and therefore sorts to the front of an album.
  return DatesHelper::CalcLocalDateOutOfTicks(photo.GetLong("uploadDate").value_or(0),
                                              DateTimeKind::Local);
}

// The records of an object whose keys carry no meaning, in key order.
std::vector<BCGSData> RecordsOf(const BCGSData& object) {
  // Values that are not objects are skipped without a log entry. An object without data gives an
  // empty list.
  std::vector<BCGSData> records;
  if (auto map = object.BaseData())
    for (const auto& [key, value] : *map)
      if (auto record = value.AsMap()) records.emplace_back(*record);
  return records;
}

}  // namespace

std::optional<std::vector<std::string>> JSONDataFetcher::StringList(const BCGSData& data,
                                                                    std::string_view key) {
  // The list may be held as typed strings or as a list of generic values; the typed form is tried
  // first.
  if (auto typed = data.GetStringList(key)) return *typed;
  auto list = data.GetObjectList(key);
  if (!list) return std::nullopt;
  std::vector<std::string> texts;
  for (const auto& value : *list) {
    const std::string* text = value.AsString();
    // One element that is not text rejects the whole list instead of shortening it. An empty list
    // is still a valid result, distinct from the nullopt of a missing one.
    if (!text) return std::nullopt;
    texts.push_back(*text);
  }
  return texts;
}

// Elements that are not objects are dropped silently, so positions in the result may differ from
// the source. Builders that need matching positions walk the raw list instead.
std::vector<BCGSData> JSONDataFetcher::ObjectList(const BCGSList& list) {
  std::vector<BCGSData> objects;
  for (const auto& value : list)
    if (auto map = value.AsMap()) objects.emplace_back(*map);
  return objects;
}

// ---- users

std::shared_ptr<AlbumPhoto> JSONDataFetcher::CreateProfilePic(const BCGSData& data) {
  // The order of the keys is their priority: the first one holding text decides.
  for (const char* key : {"profilePicUrl", "profilePictureID", "pic", "pictureUrl"}) {
    auto url = data.GetString(key);
    if (!url) continue;
    // A present but empty address means no picture and ends the search. With "profilePicUrl" empty
    // and "pic" filled in, the result is null, not the picture from "pic".
    if (url->empty()) return nullptr;
    return std::make_shared<AlbumPhoto>(data.GetString("playerId").value_or(""), *url);
  }
  return nullptr;
}

std::shared_ptr<User> JSONDataFetcher::JSONToMiniGSUser(const BCGSData& data, bool /*isPending*/) {
  // The nested summary carries the identity and the looks, so a record without it yields null, and
  // the list builders leave such users out.
  auto summary = data.GetBCGSData("summaryFriendData");
  if (!summary) return nullptr;
  // The presence of "name" decides, not its content: a "name" that is not text gives an empty name
  // and does not fall back to "profileName".
  auto name = data.ContainsKey("name") ? data.GetString("name") : data.GetString("profileName");
  // The ID and indexes come from the summary, but the name and picture come from the outer record.
  auto user = std::make_shared<User>(
      summary->GetString("playerId").value_or(""), name.value_or(""), CreateProfilePic(data),
      summary->GetInt("avatarIndex").value_or(0), summary->GetInt("frameIndex").value_or(0));
  // Here a missing index becomes -1, while the avatar and frame above become 0.
  user->Equips->NameEffectIndex = IntOr(*summary, "nameEffectIndex", -1);
  user->Equips->BadgeIndex = IntOr(*summary, "badgeIndex", -1);
  // Without the key, the user keeps the value it was constructed with; the same holds for "online"
  // and the status below.
  if (data.ContainsKey("sentFriendRequest"))
    user->SocialData->FriendRequestSent = data.GetInt("sentFriendRequest") == 1;
  user->ShortCode = summary->GetString("shortCode").value_or("");
  if (data.ContainsKey("online"))
    user->Status =
        data.GetBoolean("online").value_or(false) ? UserStatus::online : UserStatus::offline;
  return user;
}

std::vector<std::shared_ptr<User>> JSONDataFetcher::JSONToFriendsUsersList(const BCGSList* dataList,
                                                                           bool isPending) {
  std::vector<std::shared_ptr<User>> users;
  if (!dataList) return users;
  // Records that give no user are passed over, so the result can be shorter than the list.
  for (const auto& element : ObjectList(*dataList))
    if (auto user = JSONToMiniGSUser(element, isPending)) users.push_back(std::move(user));
  return users;
}

// ---- photos

std::shared_ptr<AlbumPhoto> JSONDataFetcher::CreateApprovedAlbumPhoto(const std::string& OwnerID,
                                                                      const BCGSData& photoGsData) {
  // Approved photos carry the IDs of the users who liked them; a missing or malformed "likersIds"
  // is passed on as nullopt.
  return std::make_shared<AlbumPhoto>(OwnerID, photoGsData.GetString("photoId").value_or(""),
                                      photoGsData.GetString("url").value_or(""),
                                      UploadDateOf(photoGsData), false, std::nullopt,
                                      StringList(photoGsData, "likersIds"));
}

std::shared_ptr<AlbumPhoto> JSONDataFetcher::CreateInReviewAlbumPhoto(const std::string& OwnerID,
                                                                      const BCGSData& photoGsData) {
  // Uses the shorter constructor: the likers are not read for a photo still in review.
  return std::make_shared<AlbumPhoto>(OwnerID, photoGsData.GetString("photoId").value_or(""),
                                      photoGsData.GetString("url").value_or(""),
                                      UploadDateOf(photoGsData));
}

std::shared_ptr<AlbumPhoto> JSONDataFetcher::CreateInReviewProfilePhoto(
    const std::string& OwnerID, const BCGSData& pendingReviewGSData) {
  auto records = RecordsOf(pendingReviewGSData);
  // The pending photos are keyed by strings without meaning, so the first in key order is taken
  // and any others are ignored. No readable record gives null.
  if (records.empty()) return nullptr;
  return CreateInReviewAlbumPhoto(OwnerID, records.front());
}

std::shared_ptr<Album> JSONDataFetcher::CreateAlbum(const std::string& OwnerID,
                                                    const BCGSData& albumGSData,
                                                    const BCGSData* pendingReviewGSData,
                                                    bool enablePendingPhotos) {
  std::vector<std::shared_ptr<AlbumPhoto>> photos;
  for (const auto& record : RecordsOf(albumGSData))
    photos.push_back(CreateApprovedAlbumPhoto(OwnerID, record));
  // Pending photos are added only when the caller both allows them and has the data.
  if (enablePendingPhotos && pendingReviewGSData)
    for (const auto& record : RecordsOf(*pendingReviewGSData))
      photos.push_back(CreateInReviewAlbumPhoto(OwnerID, record));
  // Sorts oldest first. The sort is stable, so photos with equal dates keep the order they were
  // added in, approved ones before pending ones.
  std::stable_sort(photos.begin(), photos.end(),
                   [](const auto& a, const auto& b) { return a->UploadedDate < b->UploadedDate; });
  return std::make_shared<Album>(enablePendingPhotos, std::move(photos));
}

// ---- rewards

RewardsList JSONDataFetcher::CreateRewardsList(const BCGSList* dataList) {
  RewardsList rewards;
  if (!dataList) return rewards;
  for (const auto& element : ObjectList(*dataList)) {
    // Caught per reward, so one unreadable entry shortens the list but does not lose the rest. A
    // null list gives an empty result.
    try {
      rewards.push_back(std::make_shared<Reward>(element));
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("A reward was left out: ") + e.what());
    }
  }
  return rewards;
}

RewardsList JSONDataFetcher::CreateRewardsList(const Json& rewardsJsonParent,
                                               const std::string& rewardsJsonKey) {
  if (!rewardsJsonParent.is_object()) return {};
  // Converts through text so that the same list reader serves both data types.
  const BCGSData parent(jsonfields::ToText(rewardsJsonParent));
  // The temporary that owns the list lives until the call returns, which keeps the raw pointer
  // valid inside it.
  return CreateRewardsList(parent.GetObjectList(rewardsJsonKey).get());
}

// ---- inbox

std::shared_ptr<AdminMessage> JSONDataFetcher::CreateAdminMessage(const BCGSData& msgData,
                                                                  const std::string& msgID) {
  // The date, read flag and expiry are mandatory: without one of them the message is refused
  // before any reward is read.
  const DateTime created = UtcOf(RequiredLong(msgData, "createdDate"));
  const bool read = RequiredInt(msgData, "read") > 0;
  const int32_t expiresAfter = RequiredInt(msgData, "expiresAfter");
  // Optional, unlike "read": a message without the key counts as not claimed.
  const bool claimed = msgData.ContainsKey("isClaimed") && msgData.GetInt("isClaimed") == 1;
  std::shared_ptr<User> mentioned;
  if (auto data = msgData.GetBCGSData("mentionedUserData"))
    mentioned = JSONToMiniGSUser(*data, false);
  return std::make_shared<AdminMessage>(
      msgID, created, read, msgData.GetString("title"), msgData.GetString("content"), expiresAfter,
      CreateRewardsList(msgData.GetObjectList("rewards").get()), claimed, std::move(mentioned));
}

std::shared_ptr<PlayerMessage> JSONDataFetcher::CreatePlayerMessage(const BCGSData& msgData,
                                                                    const std::string& msgID) {
  auto lines = StringList(msgData, "history");
  // An empty history is refused here because history.back() below needs at least one entry.
  if (!lines || lines->empty()) throw DataError("a conversation without history lines");
  std::vector<PlayerMsgData> history;
  for (const auto& line : *lines) {
    auto entry = PlayerMsgData::FromHistoryLine(line);
    // One malformed line refuses the whole conversation, so a message is never shown with gaps in
    // its history.
    if (!entry) throw DataError("a malformed history line");
    history.push_back(std::move(*entry));
  }
  const bool read = RequiredInt(msgData, "read") > 0;
  auto player = msgData.GetBCGSData("playerData");
  if (!player) throw DataError("a conversation without \"playerData\"");
  auto summary = player->GetBCGSData("summaryFriendData");
  if (!summary) throw DataError("a conversation without \"summaryFriendData\"");
  // Copied out before the constructor call. The call moves the history away, and arguments are
  // evaluated in no fixed order, so reading the date inside it could look at an emptied vector.
  const DateTime lastSent = history.back().Date;
  auto message = std::make_shared<PlayerMessage>(
      msgID, lastSent, read, RequiredInt(*summary, "avatarIndex"),
      RequiredInt(*summary, "frameIndex"), player->GetString("profileName").value_or(""),
      CreateProfilePic(*player), std::move(history), 1);
  // Stricter than AiTypeOf: a name that is not a member refuses the conversation. Without the key,
  // the player's AI type is left as constructed.
  if (auto aiType = player->GetString("aiType")) {
    auto type = EnumParse<AITypes>(*aiType);
    if (!type) throw DataError("\"" + *aiType + "\" is not a member of AITypes");
    message->PlayerInMsg()->AIType = *type;
  }
  return message;
}

namespace {

// Shared loop for both inboxes. The dictionary key becomes the message ID, and `make` is called
// with the record and that ID; a throw drops that one message.
template <class Message, class Make>
std::vector<std::shared_ptr<Message>> MessagesOf(const BCGSData& dict, const char* what,
                                                 Make make) {
  std::vector<std::shared_ptr<Message>> messages;
  auto map = dict.BaseData();
  if (!map) return messages;
  for (const auto& [id, value] : *map) {
    auto record = value.AsMap();
    // A value that is not an object is skipped without a log entry, unlike a record that fails to
    // parse.
    if (!record) continue;
    try {
      messages.push_back(make(BCGSData(*record), id));
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("An unreadable ") + what + " was left out: " + e.what());
    }
  }
  return messages;
}

}  // namespace

std::vector<std::shared_ptr<AdminMessage>> JSONDataFetcher::CreateAdminInboxMessages(
    const BCGSData& dict) {
  // The builder is passed as a function, so its parameters must stay in the order of record, then
  // ID.
  return MessagesOf<AdminMessage>(dict, "admin message", &JSONDataFetcher::CreateAdminMessage);
}

std::vector<std::shared_ptr<PlayerMessage>> JSONDataFetcher::CreatePlayerInboxMessages(
    const BCGSData& dict) {
  return MessagesOf<PlayerMessage>(dict, "conversation", &JSONDataFetcher::CreatePlayerMessage);
}

// ---- rooms

BCGSData JSONDataFetcher::MiniRoomInfoToJSON(const RoomInfo& info) {
  BCGSMap map;
  // Written by name, which is the form JSONToRoomProp parses back. Renaming an enum member
  // therefore changes the exchanged data.
  map.insert_or_assign("gameType", std::string(EnumToString(info.GameType)));
  map.insert_or_assign("roomName", info.Name);
  map.insert_or_assign("password", info.Password);
  map.insert_or_assign("playSpeed", info.PlaySpeed);
  map.insert_or_assign("isFreePlay", info.IsFreePlay);
  map.insert_or_assign("backgroundIndex", info.BackgroundIndex);
  return BCGSData(std::move(map));
}

BCGSData JSONDataFetcher::RoomInfoToJSON(const RoomInfo& info) {
  BCGSMap map;
  // Carries the room's ID in place of the game type. JSONToRoomProp requires "gameType", so it
  // cannot read this form back.
  map.insert_or_assign("challengeID", info.ID);
  map.insert_or_assign("roomName", info.Name);
  map.insert_or_assign("password", info.Password);
  map.insert_or_assign("playSpeed", info.PlaySpeed);
  map.insert_or_assign("isFreePlay", info.IsFreePlay);
  map.insert_or_assign("backgroundIndex", info.BackgroundIndex);
  return BCGSData(std::move(map));
}

std::shared_ptr<RoomInfo> JSONDataFetcher::JSONToRoomProp(
    const BCGSData& roomInfoGS, const std::string& roomID,
    std::optional<std::array<int32_t, 2>> scores) {
  // These fields describe the room itself, so a missing number or unknown game type throws and
  // gives no room at all. Missing scores start at 0 to 0.
  auto room = std::make_shared<RoomInfo>(
      roomID, RequiredMember<GameType>(roomInfoGS, "gameType", "GameType"),
      Text(roomInfoGS, "roomName"), Text(roomInfoGS, "password"),
      RequiredInt(roomInfoGS, "playSpeed"), RequiredInt(roomInfoGS, "backgroundIndex"),
      RequiredInt(roomInfoGS, "isFreePlay"), Text(roomInfoGS, "ownerID"),
      scores.value_or(std::array<int32_t, 2>{0, 0}));
  // A player who cannot be read is left out and the room is still returned, so PlayersData may
  // hold fewer entries than the list.
  EachRecord(roomInfoGS.GetObjectList("playersData").get(), "room player",
             [&](const BCGSData& element, size_t) {
               // When a seat has changed hands, the nested record is used for the whole player,
               // its seat index and team included; nothing is merged from the outer one.
               if (auto replacement = GSData(element).GetGSData("replacedPlayer"))
                 room->PlayersData.push_back(JSONToPlayer(*replacement));
               else
                 room->PlayersData.push_back(JSONToPlayer(element));
             });
  return room;
}

std::array<int32_t, 4> JSONDataFetcher::CreateTableFromGround(
    std::span<const std::shared_ptr<Player>> players, const BCGSList* data) {
  // -1 marks a place without a card.
  std::array<int32_t, 4> table{-1, -1, -1, -1};
  const std::vector<BCGSData> ground = data ? ObjectList(*data) : std::vector<BCGSData>{};
  // The result follows the order of `players`, not the seat numbers. If players[2] has SeatIndex 0
  // and the ground holds playerIndex 0 with a valid card 5, table[2] becomes 5. Players beyond the
  // fourth are ignored.
  for (size_t i = 0; i < 4 && i < players.size(); ++i) {
    if (!players[i]) continue;
    for (const auto& element : ground) {
      if (!element.ContainsKey("playerIndex") ||
          element.GetInt("playerIndex") != players[i]->SeatIndex)
        continue;
      auto card = element.ContainsKey("cardIndex") ? element.GetInt("cardIndex") : std::nullopt;
      // A missing or invalid card leaves -1 in place, so users of the table get either -1 or a
      // valid index.
      if (card && CardsHelper::IsValidCardIndex(*card))
        table[i] = *card;
      else
        engine::Debug::LogWarning("The ground card of seat " +
                                  std::to_string(players[i]->SeatIndex) + " is not a card");
      // The first entry for a seat decides, even when its card was invalid; later duplicates are
      // not looked at.
      break;
    }
  }
  return table;
}

std::shared_ptr<Player> JSONDataFetcher::JSONToPlayer(const BCGSData& data) {
  auto user = std::make_shared<User>(Text(data, "playerId"));
  user->Name = Text(data, "playerName");
  user->ShortCode = Text(data, "shortCode");
  user->Status = UserStatus::offline;
  // A missing level reads as 1, while the statistics below default to 0.
  user->Level = IntOr(data, "level", 1);
  user->AIType = AiTypeOf(data);
  user->ProfilePic = CreateProfilePic(data);
  user->MiscData->BadgesActive = CreateBadgesList(data);
  // The avatar and frame are the two fields a player cannot do without: if either is missing, this
  // throws and no player is made. The other indexes have defaults.
  user->Equips =
      std::make_shared<Equips>(RequiredInt(data, "avatarIndex"),
                               IntOr(data, "chatBubbleBgIndex", 0), IntOr(data, "badgeIndex", -1),
                               RequiredInt(data, "frameIndex"), IntOr(data, "nameEffectIndex", -1));
  // The arguments are matched by position and all share one type, so two swapped lines would
  // compile and silently mix up the statistics. Keep them in the constructor's order.
  user->Stats = std::make_shared<Statistics>(
      IntOr(data, "experiencePoints", 0), IntOr(data, "rankPoints", 0),
      IntOr(data, "currentLeagueIndex", 0), IntOr(data, "lastTutCompleted", 0),
      IntOr(data, "playNowGames", 0), IntOr(data, "leaguesGames", 0),
      IntOr(data, "welcomeGames", 0), IntOr(data, "cupGames", 0),
      IntOr(data, "stickersReceived", 0), IntOr(data, "generosityPoints", 0),
      IntOr(data, "cupWeeklyPoints", 0), IntOr(data, "cupMonthlyPoints", 0),
      IntOr(data, "cupKelvorPoints", 0), IntOr(data, "mgSoccerPoints", 0),
      IntOr(data, "mgSoccerGames", 0), IntOr(data, "quickPlayNowGames", 0));
  const bool dummy = data.ContainsKey("isDummy") && data.GetInt("isDummy") == 1;
  // A missing seat becomes -1, which CreateTableFromGround matches to no ordinary seat number.
  return std::make_shared<Player>(std::move(user), IntOr(data, "seatIndex", -1),
                                  Text(data, "teamID"), dummy);
}

// ---- more users

std::vector<std::shared_ptr<User>> JSONDataFetcher::JSONToFollowUsersList(
    const BCGSList* dataList) {
  auto users = JSONToFriendsUsersList(dataList, false);
  // The records do not say this themselves; being in the follow list is what sets the flag.
  for (const auto& user : users) user->SocialData->IsFollowing = true;
  return users;
}

std::vector<std::shared_ptr<User>> JSONDataFetcher::JSONToMiniUsersList(const BCGSList* dataList,
                                                                        bool isSearchResult) {
  std::vector<std::shared_ptr<User>> users;
  if (!dataList) return users;
  for (const auto& element : ObjectList(*dataList)) {
    auto user = JSONToMiniGSUser(element, false);
    if (!user) continue;
    // Search results carry "friendRequestSent" as a boolean, whereas JSONToMiniGSUser reads
    // "sentFriendRequest" as a number. This assignment overrides that value, with false when the
    // key is missing.
    if (isSearchResult)
      user->SocialData->FriendRequestSent = element.GetBoolean("friendRequestSent").value_or(false);
    users.push_back(std::move(user));
  }
  return users;
}

std::shared_ptr<User> JSONDataFetcher::JSONToFullGSUser(const BCGSData& data, bool /*isFriend*/,
                                                        bool isWatching,
                                                        const std::string* customID) {
  // Read first, so a record without a status is refused before a user is built.
  const int32_t status = RequiredInt(data, "status");
  // A given customID replaces the record's "playerId", which is then not read.
  auto user = std::make_shared<User>(customID ? *customID : Text(data, "playerId"));
  user->ProfilePic = CreateProfilePic(data);
  user->Name = Text(data, "displayName");
  user->Email = Text(data, "email");
  user->ShortCode = Text(data, "shortCode");
  user->Status = GameHelper::EnumValue<UserStatus>(status);
  user->Level = IntOr(data, "level", 1);
  user->AIType = AiTypeOf(data);
  // Both indexes are required here, so a record lacking either throws even though the status was
  // valid.
  user->Equips =
      std::make_shared<Equips>(RequiredInt(data, "avatarIndex"), RequiredInt(data, "frameIndex"));
  // Taken from the caller, not from the record; JSONToFullUsersList reads "isWatching" and passes
  // it in.
  user->SocialData->IsFollowing = isWatching;
  user->Stats->RankPoints = IntOr(data, "rankPoints", 0);
  user->Stats->CurrentLeagueIndex = IntOr(data, "currentLeagueIndex", 0);
  user->MiscData->BadgesActive = CreateBadgesList(data);
  return user;
}

std::vector<std::shared_ptr<User>> JSONDataFetcher::JSONToFullUsersList(const BCGSList* dataList) {
  std::vector<std::shared_ptr<User>> users;
  // JSONToFullGSUser throws on missing fields, so it runs inside EachRecord and a bad user costs
  // just that entry.
  EachRecord(dataList, "user", [&](const BCGSData& element, size_t) {
    users.push_back(
        JSONToFullGSUser(element, false, element.GetBoolean("isWatching").value_or(false)));
  });
  return users;
}

std::vector<std::string> JSONDataFetcher::CreateBadgesList(const BCGSData& data) {
  // A missing list and one holding something other than text both read as no badges.
  return StringList(data, "badgesIds").value_or(std::vector<std::string>{});
}

// ---- more rewards

std::vector<RewardsList> JSONDataFetcher::CreateMultiRewardsList(const BCGSList* playersEndGameData,
                                                                 const std::string& rewardsKey) {
  std::vector<RewardsList> lists;
  if (!playersEndGameData) return lists;
  for (const auto& value : *playersEndGameData) {
    auto map = value.AsMap();
    // Adds one list per element, empty where the element is not an object, so that index i still
    // belongs to the same player. If the second of four elements is unreadable, the result still
    // has four lists.
    lists.push_back(map ? CreateRewardsList(BCGSData(*map).GetObjectList(rewardsKey).get())
                        : RewardsList{});
  }
  return lists;
}

std::shared_ptr<Reward> JSONDataFetcher::CreateReward(const BCGSData& rewardGSObject) {
  const std::string code = Text(rewardGSObject, "code");
  // Null stands for the default catalogue. If there is none, no code can be found and the reward
  // is refused below.
  const VGoodsSet* catalogue = CatalogueOr(nullptr);
  auto good = catalogue ? catalogue->Find(code) : nullptr;
  // Thrown, not skipped, so the caller decides: the quest builder drops the reward and keeps the
  // quest.
  if (!good) throw DataError("the catalogue has no good \"" + code + "\"");
  return std::make_shared<Reward>(std::make_shared<VGoodEntity>(
      std::move(good), RequiredInt(rewardGSObject, "amount"), Rarity::none, 0, 0));
}

std::vector<int32_t> JSONDataFetcher::CreateMaxShardQtyValuesList(const BCGSList* dataList) {
  std::vector<int32_t> values;
  if (!dataList) return values;
  for (const auto& value : *dataList) {
    auto map = value.AsMap();
    // Keeps one value per element with -1 for an unusable one, so positions still match the source
    // list.
    values.push_back(map ? IntOr(BCGSData(*map), "maxQty", -1) : -1);
  }
  return values;
}

// ---- broadcast messages, arena, quests, offers and store items

std::shared_ptr<OnlinePlayerRTMessage> JSONDataFetcher::CreateOnlinePlayerRTMessage(
    const BCGSData& data) {
  // The type must be a known member; an unknown one throws to the caller. Missing sender or body
  // text is accepted as empty.
  return std::make_shared<OnlinePlayerRTMessage>(
      RequiredMember<RTMsgType>(data, "type", "RTMsgType"), Text(data, "byWhoID"),
      Text(data, "byWhoDisplayName"), Text(data, "body"));
}

std::shared_ptr<ArenaInfo> JSONDataFetcher::GetPlayerArenaInfo(const BCGSData* gsData,
                                                               const Inventory* inventory) {
  if (!gsData) return nullptr;
  std::vector<std::shared_ptr<ArenaReward>> rewards;
  const VGoodsSet* catalogue = CatalogueOr(nullptr);
  EachRecord(gsData->GetObjectList("rewards").get(), "arena reward",
             [&](const BCGSData& element, size_t) {
               const std::string code = Text(element, "code");
               auto good = catalogue ? catalogue->Find(code) : nullptr;
               // Caught by EachRecord, so an arena reward whose good is unknown is dropped while
               // the others stay.
               if (!good) throw DataError("the catalogue has no good \"" + code + "\"");
               rewards.push_back(std::make_shared<ArenaReward>(
                   std::move(good), RequiredInt(element, "qtyfrom"), RequiredInt(element, "qtyTo"),
                   RequiredInt(element, "isFixed") == 1));
             });
  // Owning at least one of this ticket sets the flag; without an inventory it is false.
  const bool extraLoss = inventory && inventory->OwnsAny("ticket_02");
  // The win and loss counts are read outside EachRecord, so a missing one throws and gives no
  // arena info, even when the rewards were readable.
  return std::make_shared<ArenaInfo>(
      std::move(rewards), RequiredInt(*gsData, "winsNumber"), RequiredInt(*gsData, "losesNumber"),
      extraLoss, RequiredInt(*gsData, "maxWins"), RequiredInt(*gsData, "maxLoses"));
}

QuestPathsMap JSONDataFetcher::JSONToQuestPathsList(const BCGSList* dataList) {
  QuestPathsMap paths;
  // Three levels of EachRecord are nested here. A bad reward costs that reward, a bad quest costs
  // that quest, and a bad field of the path itself costs the whole path.
  EachRecord(dataList, "quest path", [&](const BCGSData& element, size_t) {
    // The reset period is read as a number that may have a fraction, such as 1.5 hours.
    auto path = std::make_shared<QuestPath>(Text(element, "name"),
                                            float(RequiredNumber(element, "resetInHours")));
    // Without "secsTillReset" the timer is given -1, so that value must stay distinct from a real
    // remaining time.
    path->StartResetTimer(IntOr(element, "secsTillReset", -1));
    path->Ordered = IntOr(element, "isOrdered", 0) == 1;
    EachRecord(element.GetObjectList("quests").get(), "quest", [&](const BCGSData& quest, size_t) {
      RewardsList rewards, premium;
      EachRecord(quest.GetObjectList("rewards").get(), "quest reward",
                 [&](const BCGSData& r, size_t) { rewards.push_back(CreateReward(r)); });
      EachRecord(quest.GetObjectList("premiumRewards").get(), "quest reward",
                 [&](const BCGSData& r, size_t) { premium.push_back(CreateReward(r)); });
      // All arguments are evaluated before AddQuest runs, so a quest missing a required field
      // throws here and leaves the path unchanged. "progress" and "progressNeeded" default to 0
      // and 1.
      path->AddQuest(IntOr(quest, "progress", 0), IntOr(quest, "progressNeeded", 1),
                     RequiredInt(quest, "completed") != 0, RequiredInt(quest, "claimed"),
                     RequiredInt(quest, "premiumClaimed"), RequiredInt(quest, "order"),
                     Text(quest, "questId"), std::move(rewards), std::move(premium),
                     Text(quest, "questTrigger"));
    });
    // Paths are keyed by name: a later path with the same name replaces the earlier one, and paths
    // without a name share the empty key.
    paths.insert_or_assign(path->Name, path);
  });
  return paths;
}

std::vector<std::shared_ptr<Offer>> JSONDataFetcher::CreateOffersList(const BCGSList* offersData) {
  std::vector<std::shared_ptr<Offer>> offers;
  EachRecord(offersData, "offer", [&](const BCGSData& element, size_t) {
    // A flag of 0 leaves the offer out without logging it; a missing flag is an error and is
    // logged. Other values pass, though CreateOffer sets the poster flag just for 1.
    if (RequiredInt(element, "displayPosterFlag") != 0) offers.push_back(CreateOffer(element));
  });
  return offers;
}

std::shared_ptr<Offer> JSONDataFetcher::CreateOffer(const BCGSData& offerData) {
  const double start = RequiredNumber(offerData, "startDateTicks");
  // Converting a double outside the 64-bit range to an integer is undefined, so the range is
  // checked first; the limit sits just under the maximum of about 9.22e18. The negated form also
  // refuses NaN, for which both comparisons are false.
  if (!(start > -9.2e18 && start < 9.2e18)) throw DataError("\"startDateTicks\" is out of range");
  return std::make_shared<Offer>(
      Text(offerData, "offerTicketId"), RequiredInt(offerData, "isUserBased") == 0,
      StringList(offerData, "vGoodsIds").value_or(std::vector<std::string>{}), int64_t(start),
      RequiredNumber(offerData, "expiryInHours"), RequiredInt(offerData, "displayPosterFlag") == 1);
}

std::shared_ptr<VGoodItem_LEGACY> JSONDataFetcher::CreateVGoodItem(const BCGSData& vGood) {
  const std::string shortCode = Text(vGood, "shortCode");
  // The category is the text before the first underscore, so "ticket_08" gives "ticket". Without
  // an underscore, find returns npos and the whole code is used.
  const std::string prefix = shortCode.substr(0, shortCode.find('_'));
  auto category = EnumParse<VGoodCategory>(prefix);
  if (!category) throw DataError("\"" + prefix + "\" is not a member of VGoodCategory");
  // Stays -1 when no tag names a tier.
  int32_t tier = -1;
  const std::string tags = Text(vGood, "tags");
  if (tags.find("tier") != std::string::npos) {
    size_t begin = 0;
    while (begin <= tags.size()) {
      // The last tag has no comma after it, so npos is cut down to the end of the text. Begin then
      // becomes size + 1, which ends the loop.
      const size_t end = std::min(tags.find(',', begin), tags.size());
      const std::string tag = tags.substr(begin, end - begin);
      if (tag.find("tier") != std::string::npos) {
        // The number lies between the first and second underscore: both "tier_3" and "tier_3_x"
        // give "3". With no second underscore the computed length is huge, and substr cuts it at
        // the end of the tag.
        const size_t first = tag.find('_');
        const std::string part = first == std::string::npos
                                     ? ""
                                     : tag.substr(first + 1, tag.find('_', first + 1) - first - 1);
        try {
          size_t used = 0;
          tier = std::stoi(part, &used);
          // stoi stops at the first character that is not a digit, so "3a" would pass as 3;
          // comparing the used length refuses it. This throw, like stoi's own for an empty or
          // oversized number, is turned into a DataError just below.
          if (used != part.size()) throw std::invalid_argument(part);
        } catch (const std::exception&) {
          throw DataError("the tier tag \"" + tag + "\" holds no number");
        }
        // The first tag containing "tier" decides; later ones are not read.
        break;
      }
      begin = end + 1;
    }
  }
  return std::make_shared<VGoodItem_LEGACY>(shortCode, *category,
                                            GameHelper::EnumValue<Rarity>(tier));
}

std::shared_ptr<BCGSData> JSONDataFetcher::IsVGoodInOffers(const BCGSData& vGood,
                                                           const BCGSList* offersList) {
  if (!offersList) return nullptr;
  const std::string shortCode = Text(vGood, "shortCode");
  for (const auto& offer : ObjectList(*offersList)) {
    auto ids = StringList(offer, "vGoodsIds");
    // Compares whole codes exactly and returns the first offer that lists the good; an offer with
    // a malformed list is passed over.
    if (ids && std::find(ids->begin(), ids->end(), shortCode) != ids->end())
      return std::make_shared<BCGSData>(offer);
  }
  return nullptr;
}

// ---- match records

std::optional<ProjectsList> JSONDataFetcher::CreatePlayerProject(const BCGSList* objProjects) {
  // No list at all gives nullopt, while an empty list gives an empty set of projects, so callers
  // can tell the two apart.
  if (!objProjects) return std::nullopt;
  ProjectsList projects;
  EachRecord(objProjects, "project", [&](const BCGSData& element, size_t) {
    const int32_t type = RequiredInt(element, "projectType");
    std::vector<int32_t> cards;
    // The cards may be missing, which gives a project without any, but a value that is present has
    // to be a list of integers.
    if (element.ContainsKey("projectCards")) {
      auto list = element.GetIntList("projectCards");
      if (!list) throw DataError("\"projectCards\" is not a list of card indexes");
      cards = *list;
    }
    // One invalid index refuses the whole project. The check runs before the project is added, so
    // the cards of a stored project are all valid.
    for (int32_t card : cards)
      if (!CardsHelper::IsValidCardIndex(card))
        throw DataError("a project holds " + std::to_string(card) + ", which is no card");
    projects.emplace_back(GameHelper::EnumValue<ProjectType>(type), std::move(cards));
  });
  return projects;
}

std::vector<std::shared_ptr<TrickRecord>> JSONDataFetcher::CreateTrickRecords(
    const BCGSList* trickRecordsDataList) {
  std::vector<std::shared_ptr<TrickRecord>> records;
  EachRecord(trickRecordsDataList, "trick record", [&](const BCGSData& element, size_t position) {
    // The number is the position in the source list. If the second of three tricks is unreadable,
    // the remaining two keep the numbers 0 and 2.
    records.push_back(std::make_shared<TrickRecord>(int32_t(position), element));
  });
  return records;
}
