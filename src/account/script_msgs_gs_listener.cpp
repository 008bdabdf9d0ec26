/*
 * Holds one subscription to GS::Client, made in Start and given up in OnDestroy, with _listener as
 * its id. Each message goes through OnScriptMessage, a chain of comparisons on extCode in which at
 * most one branch runs. Payload fields are optional: some branches put in a default and still
 * raise their event, others log a warning and drop the message. Where a branch parses a whole
 * object, a DataError from JSONDataFetcher is caught and logged, so one unreadable payload does
 * not disturb the messages after it.
 */
#include "account/script_msgs_gs_listener.h"

#include "account/json_data_fetcher.h"
#include "data/data_error.h"
#include "data/gs_data.h"
#include "engine/log.h"
#include "foundation/game_invite.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/match_shell.h"
#include "match/room_info.h"
#include "services/gs/client.h"
#include "services/locator.h"
#include "social/inbox/inbox_message.h"
#include "table/t_emojies_manager.h"

void ScriptMsgsGSListener::Start() {
  // Only the object for which IsInstance() holds subscribes; a second subscriber would raise every
  // event twice.
  if (!IsInstance()) return;
  auto gs = services::Locator::Find<GS::Client>();
  if (!gs) return;
  // The callback keeps a Ref and tests it on each call, instead of using a bare `this` that could
  // outlive the object.
  engine::Ref<ScriptMsgsGSListener> self(this);
  _listener = gs->AddScriptMessageListener([self](const GS::Message& m) {
    if (self) self->OnScriptMessage(m);
  });
}

void ScriptMsgsGSListener::OnDestroy() {
  // 0 stands for "not subscribed". The client is looked up again because the locator may no longer
  // have one at teardown.
  if (_listener)
    if (auto gs = services::Locator::Find<GS::Client>()) gs->RemoveListener(_listener);
  _listener = 0;
}

void ScriptMsgsGSListener::OnScriptMessage(const GS::Message& message) {
  ConnectionManager::ResetRequestTimeOut();
  const std::string& code = message.extCode;
  auto data = GS::Data(message);
  // The branches below dereference data without a check. With an empty object in its place, the
  // fields read as absent and each branch's own default applies.
  if (!data) data = std::make_shared<GSData>(std::string("{}"));
  // May be null, so each use below is guarded. Without a manager those notifications are dropped
  // without a log line, but the kicked player still sees the message.
  auto* manager = ChallengeManager::Instance();
  if (code == "KickedAFK") {
    MatchShell::ShowMessage("MSG_AFK_KICKED_PLAYER");
    OnAfkForcedKicked.Invoke();
  } else if (code == "YouWereKicked") {
    if (manager) manager->OnPlayerKickedFromRoom();
    MatchShell::ShowMessage("MSG_PLAYER_KICKED_FROM_ROOM");
  } else if (code == "FriendshipUpdated") {
    OnMsgFriendshipUpdated(*data);
  } else if (code == "InboxPlayerMsg") {
    try {
      PlayerMsgReceived.Invoke(
          JSONDataFetcher::CreatePlayerMessage(*data, data->GetString("playerId").value_or("")));
    } catch (const DataError& e) {
      engine::Debug::LogError(std::string("A player message cannot be read: ") + e.what());
    }
  } else if (code == "InboxMsgInstant") {
    try {
      // The id comes from the message envelope, not from the payload as in the player message
      // above.
      AdminMsgReceived.Invoke(JSONDataFetcher::CreateAdminMessage(*data, message.messageId));
    } catch (const DataError& e) {
      engine::Debug::LogError(std::string("An admin message cannot be read: ") + e.what());
    }
  } else if (code == "RealTimeMsg") {
    try {
      OnRealTimeMsgReceived.Invoke(JSONDataFetcher::CreateOnlinePlayerRTMessage(*data));
    } catch (const DataError& e) {
      engine::Debug::LogError(std::string("A broadcast message cannot be read: ") + e.what());
    }
  } else if (code == "OffersUpdated") {
    OfferUpdateReceived.Invoke(data->GetString("offerTicketId").value_or(""));
  } else if (code == "PhotoApproved") {
    OnPhotoApproved.Invoke();
  } else if (code == "receivedExpression") {
    // Missing fields do not stop this event: handlers must be ready for an empty expression and a
    // sender index of -1.
    if (manager)
      manager->ExpressionReceived.Invoke(data->GetString("expressionID").value_or(""),
                                         data->GetInt("senderIndex").value_or(-1));
  } else if (code == "receivedTEmoji") {
    auto emoji = data->GetInt("emojiIndex");
    auto sender = data->GetInt("senderIndex");
    auto target = data->GetInt("targetIndex");
    // The test is for presence, not value, so index 0 counts: emoji 3 from seat 0 to seat 2 is
    // queued, while the same message without targetIndex is dropped.
    if (!emoji || !sender || !target) {
      engine::Debug::LogWarning("A thrown emoji without its seats");
      return;
    }
    if (auto* emojis = TEmojiesManager::Instance())
      emojis->CheckEmojiQueue(*emoji, *sender, *target, -1);
  } else if (code == "ReadyToJoin") {
    if (manager) manager->ReadyToJoin.Invoke();
  } else if (code == "GameInvitation") {
    const std::string roomId = data->GetString("challengeID").value_or("");
    if (roomId.empty()) {
      engine::Debug::LogWarning("An invitation without its room");
      return;
    }
    // The presence of acceptedNumber, whatever its value, separates an answer to the local
    // player's invitation from a new invitation.
    if (!data->ContainsKey("acceptedNumber")) {
      GameInvite invite{roomId, data->GetInt("seatIndex").value_or(0),
                        data->GetString("senderID").value_or(""),
                        data->GetString("displayName").value_or("")};
      if (manager) manager->GameInvitation.Invoke(invite);
      return;
    }
    engine::Debug::Log("the respond to you invitation: " + data->JSON());
    // For example, 1 together with roomInfo raises RoomInfoUpdated, while 0 or a value that does
    // not read as a number goes to the declined branch.
    if (data->GetInt("acceptedNumber").value_or(0) == 1) {
      auto roomBag = data->GetBCGSData("roomInfo");
      if (!roomBag) return;
      try {
        auto room = JSONDataFetcher::JSONToRoomProp(*roomBag, roomId);
        if (manager) manager->RoomInfoUpdated.Invoke(GameType::roomBased, room);
      } catch (const DataError& e) {
        engine::Debug::LogError(std::string("An invitation answer: ") + e.what());
      }
    } else {
      // Seat 0 is only a filler here, since no seat is read from a declined answer.
      GameInvite invite{roomId, 0, data->GetString("senderID").value_or(""),
                        data->GetString("displayName").value_or("")};
      if (manager) manager->GameInvitationDeclined.Invoke(invite);
    }
  }
  // "leaguePromotion", "FirstLowMoneyThresholdReach" and any other code: the reset only.
}

// A missing isFriendRequest counts as 0, so the payload is then read as a full user and announced
// with false.
void ScriptMsgsGSListener::OnMsgFriendshipUpdated(const GSData& data) {
  try {
    if (data.GetInt("isFriendRequest").value_or(0) == 1) {
      auto user = JSONDataFetcher::JSONToMiniGSUser(data, true);
      // The short reader can report a missing sender by returning null, so this check is needed
      // beside the catch below.
      if (!user) {
        engine::Debug::LogWarning("A friend request without its sender");
        return;
      }
      FriendshipUpdated.Invoke(user, true);
    } else {
      FriendshipUpdated.Invoke(JSONDataFetcher::JSONToFullGSUser(data, false, false), false);
    }
  } catch (const DataError& e) {
    engine::Debug::LogError(std::string("A friendship update cannot be read: ") + e.what());
  }
}
