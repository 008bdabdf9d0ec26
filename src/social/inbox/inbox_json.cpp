#include "social/inbox/inbox_json.h"

#include <nlohmann/json.hpp>

#include "backend/equips.h"
#include "backend/user.h"
#include "social/inbox/inbox_message.h"
#include "social/photos/album_photo.h"

namespace {

// The user summary record the converters read back with JSONToMiniGSUser.
nlohmann::json SummaryRecord(const User& user) {
  nlohmann::json summary{{"playerId", user.ID}};
  if (user.Equips) {
    summary["avatarIndex"] = user.Equips->AvatarIndex;
    summary["frameIndex"] = user.Equips->FrameIndex;
    summary["badgeIndex"] = user.Equips->BadgeIndex;
    summary["nameEffectIndex"] = user.Equips->NameEffectIndex;
  }
  if (!user.ShortCode.empty()) summary["shortCode"] = user.ShortCode;
  nlohmann::json record{{"summaryFriendData", summary},
                        {"playerId", user.ID},
                        {"profileName", user.Name},
                        {"aiType", std::string(EnumToString(user.AIType))}};
  if (user.ProfilePic) record["profilePicUrl"] = user.ProfilePic->Url;
  return record;
}

}  // namespace

nlohmann::json InboxMessagesJson::AdminMessageRecord(const AdminMessage& message) {
  nlohmann::json record{{"createdDate", message.LastSentDate().MillisecondsSinceEpoch()},
                        {"read", message.IsRead() ? 1 : 0},
                        {"isClaimed", message.IsClaimed() ? 1 : 0},
                        {"expiresAfter", message.ExpiryHours()}};
  if (message.Title()) record["title"] = *message.Title();
  if (message.Content()) record["content"] = *message.Content();
  auto rewards = nlohmann::json::array();
  for (const auto& reward : message.Rewards())
    if (reward && reward->Entity) rewards.push_back(reward->ToJSON());
  record["rewards"] = std::move(rewards);
  if (message.MentionedUser())
    record["mentionedUserData"] = SummaryRecord(*message.MentionedUser());
  return record;
}

nlohmann::json InboxMessagesJson::PlayerMessageRecord(const PlayerMessage& message) {
  auto lines = nlohmann::json::array();
  if (message.History())
    for (const auto& line : *message.History()) lines.push_back(line.ToHistoryLine());
  nlohmann::json record{{"history", std::move(lines)}, {"read", message.IsRead() ? 1 : 0}};
  if (message.PlayerInMsg()) record["playerData"] = SummaryRecord(*message.PlayerInMsg());
  return record;
}
