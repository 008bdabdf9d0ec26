#pragma once

#include <nlohmann/json_fwd.hpp>
#include "services/json.h"

class AdminMessage;
class PlayerMessage;

// Inbox records in the form the inbox load answer and the real-time events carry them,
// readable back through JSONDataFetcher::CreateAdminMessage and CreatePlayerMessage. Fakes
// of the back end and tests build their records with these.
class InboxMessagesJson {
 public:
  // {"createdDate", "read", "isClaimed", "title", "content", "expiresAfter", "rewards",
  // "mentionedUserData"}.
  static Json AdminMessageRecord(const AdminMessage& message);
  // {"history": ["1@<ms>@text", ...], "read", "playerData": {"summaryFriendData":
  // {"playerId", "avatarIndex", "frameIndex"}, "playerId", "profileName", "profilePicUrl",
  // "aiType"}}.
  static Json PlayerMessageRecord(const PlayerMessage& message);
};
