#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include "services/json.h"

class User;

// A user's friends and pending friends. On a user inside a pending list,
// FriendRequestSent tells whether the local user sent the request (true) or received it.
class SocialData {
 public:
  SocialData() = default;
  // The "socialData" value: "pendingFriends" users (each with its own "sentFriendRequest");
  // entries without a friend summary are left out. Friends stay empty.
  explicit SocialData(const Json& socialJson);

  int32_t Followers = 0;
  bool IsFollowing = false;
  std::vector<std::shared_ptr<User>> Friends;
  std::vector<std::shared_ptr<User>> PendingFriends;
  bool FriendRequestSent = false;

  // The requests received, in list order.
  std::vector<std::shared_ptr<User>> GetPendingFriends() const;
  void RemovePendingFriend(const std::string& playerId);
  void RemoveFriend(const std::string& playerId);
  bool IsPendingFriend(const std::string& playerId) const;
  bool IsFriend(const std::string& playerId) const;
  // Not a friend, and either not pending or pending once with a request received.
  bool CanAddUser(const std::string& playerId) const;
  bool sentFriendRequest(const std::string& playerId) const;
};

namespace UserCore {
// A plain record of a user's relations; nothing fills or reads it yet.
class SocialDataSet {
 public:
  std::vector<std::shared_ptr<User>> Friends;
  std::vector<std::shared_ptr<User>> PendingFriends;
  bool IsFriend = false;
  bool IsWatching = false;
  bool FriendRequestSent = false;
  bool IsPendingFriend = false;
  bool TwitterConnected = false;
  bool FacebookConnected = false;
};
}  // namespace UserCore
