/*
 * Turns inbox message objects into JSON records. Both public converters read the message through
 * its accessors and pass any user it holds to the same helper, so a user has the same shape in
 * admin and player records. Optional parts that are absent are left out instead of written as
 * null, and no state is kept between calls.
 */
#include "social/inbox/inbox_json.h"

#include <nlohmann/json.hpp>

#include "account/equips.h"
#include "account/user.h"
#include "services/json.h"
#include "social/inbox/inbox_message.h"
#include "social/photos/album_photo.h"

namespace {

// The user summary record the converters read back with JSONToMiniGSUser.
Json SummaryRecord(const User& user) {
  Json summary{{"playerId", user.ID}};
  // Without equips the four index keys are missing, which a reader can tell apart from an index of
  // 0.
  if (user.Equips) {
    summary["avatarIndex"] = user.Equips->AvatarIndex;
    summary["frameIndex"] = user.Equips->FrameIndex;
    summary["badgeIndex"] = user.Equips->BadgeIndex;
    summary["nameEffectIndex"] = user.Equips->NameEffectIndex;
  }
  if (!user.ShortCode.empty()) summary["shortCode"] = user.ShortCode;
  Json record{{"summaryFriendData", summary},
              {"playerId", user.ID},
              {"profileName", user.Name},
              {"aiType", std::string(EnumToString(user.AIType))}};
  if (user.ProfilePic) record["profilePicUrl"] = user.ProfilePic->Url;
  return record;
}

}  // namespace

Json InboxMessagesJson::AdminMessageRecord(const AdminMessage& message) {
  Json record{{"createdDate", message.LastSentDate().MillisecondsSinceEpoch()},
              {"read", message.IsRead() ? 1 : 0},
              {"isClaimed", message.IsClaimed() ? 1 : 0},
              {"expiresAfter", message.ExpiryHours()}};
  if (message.Title()) record["title"] = *message.Title();
  if (message.Content()) record["content"] = *message.Content();
  auto rewards = Json::array();
  // Null entries and those without an entity are skipped, so the array can be shorter than the
  // message's own list. With none left it is still written, as [].
  for (const auto& reward : message.Rewards())
    if (reward && reward->Entity) rewards.push_back(reward->ToJSON());
  record["rewards"] = std::move(rewards);
  if (message.MentionedUser())
    record["mentionedUserData"] = SummaryRecord(*message.MentionedUser());
  return record;
}

Json InboxMessagesJson::PlayerMessageRecord(const PlayerMessage& message) {
  auto lines = Json::array();
  // A conversation without a history and one with an empty history both give an empty array.
  if (message.History())
    for (const auto& line : *message.History()) lines.push_back(line.ToHistoryLine());
  Json record{{"history", std::move(lines)}, {"read", message.IsRead() ? 1 : 0}};
  if (message.PlayerInMsg()) record["playerData"] = SummaryRecord(*message.PlayerInMsg());
  return record;
}
