/*
 * Holds the inbox's messages and decides whether a reloaded one differs from the one kept.
 * Equality is partly a matter of time: each message remembers the minutes between a sent date and
 * its last measurement, and a comparison can replace that number, so comparing may change the
 * object it is called on. Conversations add checks of the other user on top of the shared test,
 * and their lines convert to and from a text form with "@" between the fields.
 */
#include "social/inbox/inbox_message.h"

#include <charconv>
#include <cmath>

#include "account/equips.h"
#include "account/user.h"

namespace {

double MinutesSince(DateTime date) {
  return (DateTime::UtcNow() - date).TotalMinutes();
}

// The tolerance of the equality test: 0.1 minute as single precision, about six seconds.
constexpr double kSameMinutes = double(0.1f);

// Succeeds only when the entire text is one number that fits T: "12x", " 12", "+12" and an empty
// text give nothing, while "-12" is read.
template <class T>
std::optional<T> ParseWhole(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

InboxMessage::InboxMessage(std::string msgID, DateTime lastSentDate, bool isRead)
    : _messageID(std::move(msgID)),
      _lastSentDate(lastSentDate),
      _isRead(isRead),
      _minsSpanSinceLastUpdate(MinutesSince(lastSentDate)) {}

bool InboxMessage::SameAndRecent(const InboxMessage& other) {
  // A mismatch returns before the measurement is touched, so the old one still counts next time.
  if (_messageID != other.MessageID() || _isRead != other.IsRead()) return false;
  // Example: built 10 minutes after the sent date and compared 3 seconds later against the same
  // date, 10.05 - 10 = 0.05 counts as the same. Another 12 seconds on, 10.25 - 10.05 = 0.2 counts
  // as a change.
  double now = MinutesSince(other.LastSentDate());
  double old = _minsSpanSinceLastUpdate;
  _minsSpanSinceLastUpdate = now;
  return std::abs(now - old) < kSameMinutes;
}

bool InboxMessage::Equals(const InboxMessage& other) {
  return SameAndRecent(other);
}

AdminMessage::AdminMessage(std::string msgID, DateTime lastSentDate, bool isRead,
                           std::optional<std::string> title, std::optional<std::string> content,
                           int32_t expiryHours, RewardsList rewards, bool isClaimed,
                           std::shared_ptr<User> mentionedUser)
    : InboxMessage(std::move(msgID), lastSentDate, isRead),
      _title(std::move(title)),
      _content(std::move(content)),
      _expiryHours(expiryHours),
      _rewards(std::move(rewards)),
      _isClaimed(isClaimed),
      _mentionedUser(std::move(mentionedUser)) {}

std::string PlayerMsgData::ToHistoryLine() const {
  return std::string(IsMine ? "1" : "0") + "@" + std::to_string(Date.MillisecondsSinceEpoch()) +
         "@" + Content;
}

std::optional<PlayerMsgData> PlayerMsgData::FromHistoryLine(std::string_view line) {
  auto first = line.find('@');
  if (first == std::string_view::npos) return std::nullopt;
  // In "1@5@a@b" the separators are at 1 and 3, which gives flag 1, time 5 and the text "a@b".
  auto second = line.find('@', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  auto mine = ParseWhole<int32_t>(line.substr(0, first));
  auto ms = ParseWhole<int64_t>(line.substr(first + 1, second - first - 1));
  if (!mine || !ms) return std::nullopt;
  return PlayerMsgData(*mine == 1, std::string(line.substr(second + 1)),
                       DateTime(*ms, DateTimeKind::Utc));
}

// The id is copied into the base, not moved, because the user built next needs it too.
PlayerMessage::PlayerMessage(std::string msgID, DateTime lastSentDate, bool isRead,
                             int32_t avatarIndex, int32_t frameIndex, std::string displayName,
                             std::shared_ptr<Social::Photos::AlbumPhoto> profilePicture,
                             std::optional<std::vector<PlayerMsgData>> history, int32_t nonReadMsgs)
    : InboxMessage(msgID, lastSentDate, isRead),
      _playerInMsg(std::make_shared<User>(msgID, std::move(displayName), std::move(profilePicture),
                                          avatarIndex, frameIndex)),
      _history(std::move(history)),
      _nonReadMsgsNum(nonReadMsgs) {}

bool PlayerMessage::Equals(const InboxMessage& other) {
  // Runs first, so the measurement is renewed even when a later check finds a difference.
  if (!SameAndRecent(other)) return false;
  const auto* player = dynamic_cast<const PlayerMessage*>(&other);
  if (!player) return false;
  const auto& mine = _playerInMsg;
  const auto& theirs = player->PlayerInMsg();
  if (!mine || !theirs || mine->Name != theirs->Name) return false;
  // -1 stands for a user without equips, so two such users match.
  const int32_t myAvatar = mine->Equips ? mine->Equips->AvatarIndex : -1;
  const int32_t theirAvatar = theirs->Equips ? theirs->Equips->AvatarIndex : -1;
  return myAvatar == theirAvatar && _lastPartialMsg == player->LastPartialMsg();
}
