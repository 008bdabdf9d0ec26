/*
 * Turns the server's JSON records into users, photos, albums, rewards and inbox messages. The
 * small readers at the top set the policy for bad fields: some fall back to a default, while the
 * Required ones throw DataError. Single-object builders let such errors out, and the list builders
 * for rewards and messages catch them per element, log them and carry on, so one bad record does
 * not cost the rest. Friends and photos instead rely on null results and defaults. No state is
 * kept between calls.
 */
#include "backend/json_data_fetcher.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "backend/data_error.h"
#include "backend/equips.h"
#include "backend/json_fields.h"
#include "backend/social_data.h"
#include "backend/user.h"
#include "engine/log.h"
#include "foundation/dates_helper.h"
#include "services/json.h"
#include "social/inbox/inbox_message.h"
#include "social/photos/album.h"
#include "social/photos/album_photo.h"

using Social::Photos::Album;
using Social::Photos::AlbumPhoto;

namespace {

// The fallback covers both a missing key and a value that cannot be read as an int.
int32_t IntOr(const BCGSData& data, std::string_view key, int32_t fallback) {
  if (!data.ContainsKey(key)) return fallback;
  return data.GetInt(key).value_or(fallback);
}

// Throws where a default would hide a broken record. Inside an inbox message the exception reaches
// MessagesOf, which drops that message.
int32_t RequiredInt(const BCGSData& data, std::string_view key) {
  auto value = data.ContainsKey(key) ? data.GetInt(key) : std::nullopt;
  if (!value) throw DataError("\"" + std::string(key) + "\" is missing or not a whole number");
  return *value;
}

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
  // A photo without a readable upload date is dated from 0 instead of being rejected.
  return DatesHelper::CalcLocalDateOutOfTicks(photo.GetLong("uploadDate").value_or(0),
                                              DateTimeKind::Local);
}

// The records of an object whose keys carry no meaning, in key order.
std::vector<BCGSData> RecordsOf(const BCGSData& object) {
  // The result is empty when there is no underlying map. Values that are not objects are skipped,
  // and the keys are dropped, so callers must find ids inside the records.
  std::vector<BCGSData> records;
  if (auto map = object.BaseData())
    for (const auto& [key, value] : *map)
      if (auto record = value.AsMap()) records.emplace_back(*record);
  return records;
}

}  // namespace

// Tries the typed list first and then checks a generic list element by element. A single element
// that is not text makes the whole result nullopt, so callers get a complete list or none. An
// empty list is still a list, which is why CreatePlayerMessage tests for both cases.
std::optional<std::vector<std::string>> JSONDataFetcher::StringList(const BCGSData& data,
                                                                    std::string_view key) {
  if (auto typed = data.GetStringList(key)) return *typed;
  auto list = data.GetObjectList(key);
  if (!list) return std::nullopt;
  std::vector<std::string> texts;
  for (const auto& value : *list) {
    const std::string* text = value.AsString();
    if (!text) return std::nullopt;
    texts.push_back(*text);
  }
  return texts;
}

// Unlike StringList this is lenient: elements that are not objects are skipped and the rest keep
// their order, so an object, a number and another object give two results.
std::vector<BCGSData> JSONDataFetcher::ObjectList(const BCGSList& list) {
  std::vector<BCGSData> objects;
  for (const auto& value : list)
    if (auto map = value.AsMap()) objects.emplace_back(*map);
  return objects;
}

// ---- users

std::shared_ptr<AlbumPhoto> JSONDataFetcher::CreateProfilePic(const BCGSData& data) {
  // The keys are tried in this order and the first one holding a string decides. An empty string
  // there means no picture and ends the search, even if a later key has an address.
  for (const char* key : {"profilePicUrl", "profilePictureID", "pic", "pictureUrl"}) {
    auto url = data.GetString(key);
    if (!url) continue;
    if (url->empty()) return nullptr;
    return std::make_shared<AlbumPhoto>(data.GetString("playerId").value_or(""), *url);
  }
  return nullptr;
}

std::shared_ptr<User> JSONDataFetcher::JSONToMiniGSUser(const BCGSData& data, bool /*isPending*/) {
  auto summary = data.GetBCGSData("summaryFriendData");
  // The ids and looks come from the nested summary while name, picture and online state come from
  // the outer record. Without a summary there is no user, and callers must handle the null.
  if (!summary) return nullptr;
  // The presence of "name" decides, not its content: if it is there but is not text, the name ends
  // up empty and "profileName" is not consulted.
  auto name = data.ContainsKey("name") ? data.GetString("name") : data.GetString("profileName");
  auto user = std::make_shared<User>(
      summary->GetString("playerId").value_or(""), name.value_or(""), CreateProfilePic(data),
      summary->GetInt("avatarIndex").value_or(0), summary->GetInt("frameIndex").value_or(0));
  // A missing name effect or badge becomes -1, whereas a missing avatar or frame above becomes 0,
  // so 0 stays usable as a real effect or badge index.
  user->Equips->NameEffectIndex = IntOr(*summary, "nameEffectIndex", -1);
  user->Equips->BadgeIndex = IntOr(*summary, "badgeIndex", -1);
  // Without the key the user's default stays as it is. With it, 1 means sent and any other or
  // unreadable value means not sent.
  if (data.ContainsKey("sentFriendRequest"))
    user->SocialData->FriendRequestSent = data.GetInt("sentFriendRequest") == 1;
  user->ShortCode = summary->GetString("shortCode").value_or("");
  // A missing "online" key leaves the status untouched, so unknown is not turned into offline.
  if (data.ContainsKey("online"))
    user->Status =
        data.GetBoolean("online").value_or(false) ? UserStatus::online : UserStatus::offline;
  return user;
}

// A null list gives an empty result, and entries without summary data are left out, so the result
// can be shorter than the input.
std::vector<std::shared_ptr<User>> JSONDataFetcher::JSONToFriendsUsersList(const BCGSList* dataList,
                                                                           bool isPending) {
  std::vector<std::shared_ptr<User>> users;
  if (!dataList) return users;
  for (const auto& element : ObjectList(*dataList))
    if (auto user = JSONToMiniGSUser(element, isPending)) users.push_back(std::move(user));
  return users;
}

// ---- photos

std::shared_ptr<AlbumPhoto> JSONDataFetcher::CreateApprovedAlbumPhoto(const std::string& OwnerID,
                                                                      const BCGSData& photoGsData) {
  // The likers stay nullopt when the list is missing or malformed, which keeps that apart from a
  // photo with an empty list.
  return std::make_shared<AlbumPhoto>(OwnerID, photoGsData.GetString("photoId").value_or(""),
                                      photoGsData.GetString("url").value_or(""),
                                      UploadDateOf(photoGsData), false, std::nullopt,
                                      StringList(photoGsData, "likersIds"));
}

std::shared_ptr<AlbumPhoto> JSONDataFetcher::CreateInReviewAlbumPhoto(const std::string& OwnerID,
                                                                      const BCGSData& photoGsData) {
  return std::make_shared<AlbumPhoto>(OwnerID, photoGsData.GetString("photoId").value_or(""),
                                      photoGsData.GetString("url").value_or(""),
                                      UploadDateOf(photoGsData));
}

// Uses the first record in key order and ignores any others; null means that nothing is waiting
// for review.
std::shared_ptr<AlbumPhoto> JSONDataFetcher::CreateInReviewProfilePhoto(
    const std::string& OwnerID, const BCGSData& pendingReviewGSData) {
  auto records = RecordsOf(pendingReviewGSData);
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
  // Pending photos join when the flag is set and their data is present; a null pointer is
  // accepted.
  if (enablePendingPhotos && pendingReviewGSData)
    for (const auto& record : RecordsOf(*pendingReviewGSData))
      photos.push_back(CreateInReviewAlbumPhoto(OwnerID, record));
  // Sorts oldest first. Being stable, it keeps approved photos ahead of pending ones with the same
  // date: approved at 100 and 300 plus pending at 100 gives approved 100, pending 100, approved
  // 300.
  std::stable_sort(photos.begin(), photos.end(),
                   [](const auto& a, const auto& b) { return a->UploadedDate < b->UploadedDate; });
  return std::make_shared<Album>(enablePendingPhotos, std::move(photos));
}

// ---- rewards

RewardsList JSONDataFetcher::CreateRewardsList(const BCGSList* dataList) {
  RewardsList rewards;
  if (!dataList) return rewards;
  for (const auto& element : ObjectList(*dataList)) {
    // The try sits inside the loop so that a reward whose constructor throws is logged and skipped
    // while the following ones are still read.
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
  // The JSON is written out as text and parsed again as BCGSData, so both overloads share the same
  // element handling. A parent that is not an object gives an empty list before this point.
  const BCGSData parent(jsonfields::ToText(rewardsJsonParent));
  return CreateRewardsList(parent.GetObjectList(rewardsJsonKey).get());
}

// ---- inbox

std::shared_ptr<AdminMessage> JSONDataFetcher::CreateAdminMessage(const BCGSData& msgData,
                                                                  const std::string& msgID) {
  // Creation date, read mark and expiry are mandatory and throw when absent. Title and content are
  // handed on as they were read, without a default.
  const DateTime created = UtcOf(RequiredLong(msgData, "createdDate"));
  const bool read = RequiredInt(msgData, "read") > 0;
  const int32_t expiresAfter = RequiredInt(msgData, "expiresAfter");
  // A missing or unreadable claim mark counts as not claimed.
  const bool claimed = msgData.ContainsKey("isClaimed") && msgData.GetInt("isClaimed") == 1;
  // Stays null when nobody is mentioned or when the mentioned user's record has no summary, so the
  // message itself survives either case.
  std::shared_ptr<User> mentioned;
  if (auto data = msgData.GetBCGSData("mentionedUserData"))
    mentioned = JSONToMiniGSUser(*data, false);
  return std::make_shared<AdminMessage>(
      msgID, created, read, msgData.GetString("title"), msgData.GetString("content"), expiresAfter,
      CreateRewardsList(msgData.GetObjectList("rewards").get()), claimed, std::move(mentioned));
}

std::shared_ptr<PlayerMessage> JSONDataFetcher::CreatePlayerMessage(const BCGSData& msgData,
                                                                    const std::string& msgID) {
  // The history must have at least one line, because the message's date is taken from its last
  // entry. Any malformed line rejects the whole conversation rather than leaving a gap in it.
  auto lines = StringList(msgData, "history");
  if (!lines || lines->empty()) throw DataError("a conversation without history lines");
  std::vector<PlayerMsgData> history;
  for (const auto& line : *lines) {
    auto entry = PlayerMsgData::FromHistoryLine(line);
    if (!entry) throw DataError("a malformed history line");
    history.push_back(std::move(*entry));
  }
  const bool read = RequiredInt(msgData, "read") > 0;
  auto player = msgData.GetBCGSData("playerData");
  if (!player) throw DataError("a conversation without \"playerData\"");
  auto summary = player->GetBCGSData("summaryFriendData");
  if (!summary) throw DataError("a conversation without \"summaryFriendData\"");
  // The date is copied out first because the history is moved into the constructor call below, and
  // the order in which arguments are evaluated is not fixed.
  const DateTime lastSent = history.back().Date;
  auto message = std::make_shared<PlayerMessage>(
      msgID, lastSent, read, RequiredInt(*summary, "avatarIndex"),
      RequiredInt(*summary, "frameIndex"), player->GetString("profileName").value_or(""),
      CreateProfilePic(*player), std::move(history), 1);
  // The AI type is optional, but a name that is not in the enum throws, so the conversation is
  // dropped rather than shown with a wrong type.
  if (auto aiType = player->GetString("aiType")) {
    auto type = EnumParse<AITypes>(*aiType);
    if (!type) throw DataError("\"" + *aiType + "\" is not a member of AITypes");
    message->PlayerInMsg()->AIType = *type;
  }
  return message;
}

namespace {

// Shared loop of both inbox builders: each key of the map becomes the message id and its value the
// record given to make. Values that are not objects are passed over silently, while records that
// throw are logged under the name in what. Messages come out in the map's order, not sorted by
// date.
template <class Message, class Make>
std::vector<std::shared_ptr<Message>> MessagesOf(const BCGSData& dict, const char* what,
                                                 Make make) {
  std::vector<std::shared_ptr<Message>> messages;
  auto map = dict.BaseData();
  if (!map) return messages;
  for (const auto& [id, value] : *map) {
    auto record = value.AsMap();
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
  return MessagesOf<AdminMessage>(dict, "admin message", &JSONDataFetcher::CreateAdminMessage);
}

std::vector<std::shared_ptr<PlayerMessage>> JSONDataFetcher::CreatePlayerInboxMessages(
    const BCGSData& dict) {
  return MessagesOf<PlayerMessage>(dict, "conversation", &JSONDataFetcher::CreatePlayerMessage);
}
