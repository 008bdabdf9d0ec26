/*
 * Answers questions about friends and pending friends by scanning two lists of shared users for a
 * player id. The direction of a request is not kept in the list: it is the FriendRequestSent flag
 * in the pending user's own SocialData.
 */
#include "account/social_data.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/json_data_fetcher.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "data/json_fields.h"
#include "services/json.h"

namespace {
// A null entry matches no id, which lets callers run SentByMe after it without another check.
bool HasId(const std::shared_ptr<User>& user, const std::string& id) {
  return user && user->ID == id;
}
// The user must not be null. One without social data counts as a request received.
bool SentByMe(const std::shared_ptr<User>& user) {
  return user->SocialData && user->SocialData->FriendRequestSent;
}
}  // namespace

SocialData::SocialData(const Json& socialJson) {
  // User::FetchSocialData passes a null value when the section is absent; both lists then stay
  // empty.
  if (!socialJson.is_object()) return;
  const BCGSData social(jsonfields::ToText(socialJson));
  PendingFriends =
      JSONDataFetcher::JSONToFriendsUsersList(social.GetObjectList("pendingFriends").get(), true);
}

std::vector<std::shared_ptr<User>> SocialData::GetPendingFriends() const {
  std::vector<std::shared_ptr<User>> received;
  for (const auto& user : PendingFriends)
    if (user && !SentByMe(user)) received.push_back(user);
  return received;
}

void SocialData::RemovePendingFriend(const std::string& playerId) {
  // Removes every entry with this id, duplicates included; an unknown id changes nothing.
  std::erase_if(PendingFriends, [&](const auto& u) { return HasId(u, playerId); });
}

void SocialData::RemoveFriend(const std::string& playerId) {
  std::erase_if(Friends, [&](const auto& u) { return HasId(u, playerId); });
}

bool SocialData::IsPendingFriend(const std::string& playerId) const {
  return std::any_of(PendingFriends.begin(), PendingFriends.end(),
                     [&](const auto& u) { return HasId(u, playerId); });
}

bool SocialData::IsFriend(const std::string& playerId) const {
  return std::any_of(Friends.begin(), Friends.end(),
                     [&](const auto& u) { return HasId(u, playerId); });
}

bool SocialData::CanAddUser(const std::string& playerId) const {
  if (IsFriend(playerId)) return false;
  std::vector<std::shared_ptr<User>> pending;
  for (const auto& user : PendingFriends)
    if (HasId(user, playerId)) pending.push_back(user);
  // One received request gives true and one sent gives false. Two entries with the same id give
  // false, even if both were received.
  if (pending.empty()) return true;
  return pending.size() == 1 && !SentByMe(pending.front());
}

bool SocialData::sentFriendRequest(const std::string& playerId) const {
  return std::any_of(PendingFriends.begin(), PendingFriends.end(),
                     [&](const auto& u) { return HasId(u, playerId) && SentByMe(u); });
}
