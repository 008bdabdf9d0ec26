#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/date_time.h"
#include "progression/reward.h"

class User;
namespace Social::Photos {
class AlbumPhoto;
}

// An entry of the inbox: the part admin messages and conversations share. Dates are UTC.
// The inbox manager keeps these objects and hands the same ones to the inbox window, which
// changes the read, unread-count and claimed marks in place.
class InboxMessage {
 public:
  InboxMessage(std::string msgID, DateTime lastSentDate, bool isRead);
  virtual ~InboxMessage() = default;

  // Whether a freshly loaded `other` shows no change: same id and read mark, and this
  // message was last measured less than about six seconds ago. Each comparison measures
  // anew, so a reload long after the last one counts as a change even when nothing else
  // differs, and a second comparison right after it as none.
  virtual bool Equals(const InboxMessage& other);

  // Admin message: the server's id; conversation: the other user's profile id.
  const std::string& MessageID() const { return _messageID; }
  DateTime LastSentDate() const { return _lastSentDate; }
  void SetLastSentDate(DateTime date) { _lastSentDate = date; }
  bool IsRead() const { return _isRead; }
  void SetIsRead(bool isRead) { _isRead = isRead; }

 protected:
  // Steps shared by the equality tests: false when id or read mark differ; otherwise
  // measures anew and tells whether the last measurement was within 0.1 minute.
  bool SameAndRecent(const InboxMessage& other);

  std::string _messageID;
  DateTime _lastSentDate;
  bool _isRead = false;
  // Minutes from _lastSentDate to the last measurement.
  double _minsSpanSinceLastUpdate = 0;
};

// A message from the service's operators: a title, a text, an expiry shown (not enforced)
// and rewards the user claims once.
class AdminMessage : public InboxMessage {
 public:
  AdminMessage(std::string msgID, DateTime lastSentDate, bool isRead,
               std::optional<std::string> title, std::optional<std::string> content,
               int32_t expiryHours, RewardsList rewards, bool isClaimed,
               std::shared_ptr<User> mentionedUser);

  const std::optional<std::string>& Title() const { return _title; }
  const std::optional<std::string>& Content() const { return _content; }
  int32_t ExpiryHours() const { return _expiryHours; }
  void SetExpiryHours(int32_t hours) { _expiryHours = hours; }
  const RewardsList& Rewards() const { return _rewards; }
  void SetRewards(RewardsList rewards) { _rewards = std::move(rewards); }
  bool IsClaimed() const { return _isClaimed; }
  void SetIsClaimed(bool isClaimed) { _isClaimed = isClaimed; }
  const std::shared_ptr<User>& MentionedUser() const { return _mentionedUser; }
  void SetMentionedUser(std::shared_ptr<User> user) { _mentionedUser = std::move(user); }

 private:
  std::optional<std::string> _title;
  std::optional<std::string> _content;
  int32_t _expiryHours = 0;
  RewardsList _rewards;
  bool _isClaimed = false;
  std::shared_ptr<User> _mentionedUser;
};

// One line of a conversation.
struct PlayerMsgData {
  PlayerMsgData(bool isMine, std::string content, DateTime date)
      : IsMine(isMine), Content(std::move(content)), Date(date) {}

  bool IsMine = false;
  std::string Content;
  DateTime Date;

  // The line as the inbox sends it: mine flag, "@", milliseconds since 1970 UTC, "@", text.
  std::string ToHistoryLine() const;
  // Reads such a line. Only the first two "@" separate fields: the text is kept whole, so
  // an e-mail address in it survives. Empty for a line whose flag or time is not a number.
  static std::optional<PlayerMsgData> FromHistoryLine(std::string_view line);
};

// The whole conversation with one other user.
class PlayerMessage : public InboxMessage {
 public:
  PlayerMessage(std::string msgID, DateTime lastSentDate, bool isRead, int32_t avatarIndex,
                int32_t frameIndex, std::string displayName,
                std::shared_ptr<Social::Photos::AlbumPhoto> profilePicture,
                std::optional<std::vector<PlayerMsgData>> history, int32_t nonReadMsgs);

  // Also compares the other user's name and avatar and the last partial message.
  bool Equals(const InboxMessage& other) override;

  // The other user: id (= MessageID), name, picture, avatar and frame.
  const std::shared_ptr<User>& PlayerInMsg() const { return _playerInMsg; }
  // Oldest first; empty only for the blank conversation opened with a user who has none.
  std::optional<std::vector<PlayerMsgData>>& History() { return _history; }
  const std::optional<std::vector<PlayerMsgData>>& History() const { return _history; }
  void SetHistory(std::optional<std::vector<PlayerMsgData>> history) {
    _history = std::move(history);
  }
  const std::optional<std::string>& LastPartialMsg() const { return _lastPartialMsg; }
  void SetLastPartialMsg(std::optional<std::string> msg) { _lastPartialMsg = std::move(msg); }
  int32_t NonReadMsgsNum() const { return _nonReadMsgsNum; }
  void SetNonReadMsgsNum(int32_t count) { _nonReadMsgsNum = count; }

 private:
  std::shared_ptr<User> _playerInMsg;
  std::optional<std::vector<PlayerMsgData>> _history;
  std::optional<std::string> _lastPartialMsg;
  int32_t _nonReadMsgsNum = 0;
};
