/*
 * Turns real-time event messages into typed notifications. Once a user is authenticated the
 * channel callback is registered; a message then passes through RTTEventCallBack, which unwraps
 * its "data", to OnEventRecieved, which picks a handler by "eventType" and afterwards has the
 * event deleted by its id. The handlers read their values from the bag and notify subscribers when
 * the data suffices; the league handler also grants rewards. A second path starts on a user
 * update: it fetches the pending events, passes recent lobby invitations to the handler that live
 * ones use, and deletes the batch.
 */
#include "account/rtt_events_listener.h"

#include <functional>
#include <unordered_map>

#include "account/bc_config.h"
#include "account/json_data_fetcher.h"
#include "account/local_user_loader.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/date_time.h"
#include "data/enum_names.h"
#include "engine/log.h"
#include "progression/leagues/leagues_manager.h"
#include "progression/reward_manager.h"
#include "services/braincloud/client.h"
#include "social/inbox/inbox_message.h"

namespace {

constexpr const char* kLog = "VANTREL_LOG: RTT events==> ";

// A whole-number member the record cannot be built without (the bag's getters give 0 for
// a missing one): logged when absent.
std::optional<int32_t> RequireInt(const BCGSData& data, const char* eventType, const char* key) {
  const BCGSValue* value = data.Find(key);
  // Looking the member up first keeps a stored 0 apart from a missing one: "seatIndex": 0 gives 0,
  // while an absent or unconvertible value gives nullopt and a warning.
  std::optional<int32_t> number = value ? value->ToInt32() : std::nullopt;
  if (!number)
    engine::Debug::LogWarning(std::string(kLog) + eventType + " without \"" + key + "\": ignored");
  return number;
}

// An invitation needs its seat and its lobby id; without either the result is nullopt and the
// callers raise no event. The sender's id and name are optional and fall back to empty text.
std::optional<LobbyInviteData> ReadInvite(const BCGSData& eventData, const char* eventType) {
  auto seat = RequireInt(eventData, eventType, "seatIndex");
  auto lobby = eventData.GetString("lobbyID");
  if (!seat || !lobby) return std::nullopt;
  return LobbyInviteData(*lobby, *seat, eventData.GetString("senderID").value_or(""),
                         eventData.GetString("name").value_or(""));
}

}  // namespace

void RTTEventsListener::Start() {
  // Fetched before the listeners are added, because both of them return at once while there is no
  // client.
  _bc = BrainCloud::BCConfig::AppClient();
  LocalUserLoader::OnAuthenticated.AddListener(this, &RTTEventsListener::RegisterRTTEventListener,
                                               "RegisterRTTEventListener");
  LocalUserLoader::OnUserUpdated.AddListener(this, &RTTEventsListener::LoadUserOfflineEvents,
                                             "LoadUserOfflineEvents");
}

void RTTEventsListener::OnDestroy() {
  LocalUserLoader::OnAuthenticated.RemoveListenersOf(this);
  LocalUserLoader::OnUserUpdated.RemoveListenersOf(this);
  // Only the object for which IsInstance() holds clears the channel's event callback, so
  // destroying another copy leaves the registration in place.
  if (_bc && IsInstance()) _bc->realTime().ClearCallback(BrainCloud::RealTime::kEvent);
}

void RTTEventsListener::RegisterRTTEventListener() {
  if (!_bc) return;
  // The callback can outlive this object, so it holds a Ref and looks the listener up again for
  // each message instead of capturing this.
  engine::Ref<RTTEventsListener> self(this);
  _bc->realTime().SetCallback(BrainCloud::RealTime::kEvent, [self](const std::string& json) {
    if (RTTEventsListener* listener = self.get()) listener->RTTEventCallBack(json);
  });
}

void RTTEventsListener::RTTEventCallBack(const std::string& jsonResponse) {
  const BCGSData envelope(jsonResponse);
  std::shared_ptr<BCGSData> data = envelope.GetBCGSData("data");
  if (!data) {
    engine::Debug::LogWarning(std::string(kLog) + "an event message without its event");
    return;
  }
  OnEventRecieved(*data);
}

void RTTEventsListener::OnEventRecieved(const BCGSData& data) {
  using Handler = void (RTTEventsListener::*)(const BCGSData&);
  // The keys are compared exactly with the incoming "eventType", unusual spellings included. A key
  // that differs by one letter sends its event to the unknown-type branch, where it is logged and
  // still deleted. A new kind of event needs an entry here and a handler with this signature.
  static const std::unordered_map<std::string, Handler> kHandlers = {
      {"friendRequest", &RTTEventsListener::OnFriendRequest},
      {"friendshipResponse", &RTTEventsListener::OnFriendshipResponse},
      {"inboxMessage", &RTTEventsListener::OnInboxMessage},
      {"adminMessage", &RTTEventsListener::OnAdminMessage},
      {"lobbyInvitation", &RTTEventsListener::OnLobbyInvitation},
      {"lobbyInvitationDeclined", &RTTEventsListener::OnLobbyInvitationDeclined},
      {"stickerReceived", &RTTEventsListener::OnStrickerReceived},
      {"photoApproved", &RTTEventsListener::OnPhotoTypeApproved},
      {"rankUp", &RTTEventsListener::OnLeaguePromotion},
      {"giftReceieved", &RTTEventsListener::OnGiftReceieve},
      {"tournmentStarted", &RTTEventsListener::OnTournmentStarted},
      {"tournmentRegisterationEnding", &RTTEventsListener::OnTournmentRegisterationEnding},
  };
  const std::string eventType = data.GetString("eventType").value_or("");
  auto handler = kHandlers.find(eventType);
  if (handler != kHandlers.end()) {
    std::shared_ptr<BCGSData> eventData = data.GetBCGSData("eventData");
    // A missing "eventData" reaches the handler as an empty bag, so handlers must cope with absent
    // members. A DataError from a handler, or from a subscriber it invokes, is logged here and
    // does not stop the deletion below.
    try {
      (this->*(handler->second))(eventData ? *eventData : BCGSData());
    } catch (const DataError& e) {
      engine::Debug::LogWarning(std::string(kLog) + "an unreadable " + eventType +
                                " event: " + e.what());
    }
  } else {
    engine::Debug::LogWarning(std::string(kLog) + "an event of unknown type \"" + eventType + "\"");
  }
  // Known or not, read or not: the event has reached the app.
  const std::string evId = data.GetString("evId").value_or("");
  // Runs after the handler has returned, so the event is acted on before its deletion is
  // requested. Without an id there is nothing to name in the request.
  if (_bc && !evId.empty()) _bc->events().DeleteIncomingEvent(evId);
}

void RTTEventsListener::LoadUserOfflineEvents() {
  if (!_bc) return;
  engine::Ref<RTTEventsListener> self(this);
  // The answer arrives later, so the listener is checked again before use; an answer without
  // "data" deletes nothing.
  _bc->events().GetEvents([self](const std::string& response) {
    RTTEventsListener* listener = self.get();
    if (!listener) return;
    std::shared_ptr<BCGSData> data = BCGSData(response).GetBCGSData("data");
    if (!data) return;
    // The inner call runs first: invitations are raised while the ids are gathered, and only then
    // is the whole batch deleted.
    listener->DeleteAllOldEvents(listener->OnOfflineEventsLoaded(*data));
  });
}

std::vector<std::string> RTTEventsListener::OnOfflineEventsLoaded(const BCGSData& data) {
  std::vector<std::string> ids;
  std::shared_ptr<BCGSList> events = data.GetObjectList("incoming_events");
  if (!events) return ids;
  // The limit is 24 hours, or 86,400,000 ms, before now. An invitation created exactly at the
  // limit still counts, and one without "createdAt" is read as 0 and so is too old.
  const int64_t oldest = DateTime::UtcNow().MillisecondsSinceEpoch() - kInvitationMaxAgeMs;
  for (const BCGSData& event : JSONDataFetcher::ObjectList(*events)) {
    if (event.GetString("eventType").value_or("") == "lobbyInvitation" &&
        event.GetLong("createdAt").value_or(0) >= oldest) {
      if (std::shared_ptr<BCGSData> eventData = event.GetBCGSData("eventData"))
        OnLobbyInvitation(*eventData);
    }
    // Collected for every kind of event, whether or not it was acted on above, so that stale and
    // unhandled ones are cleared too.
    if (auto evId = event.GetString("evId"); evId && !evId->empty()) ids.push_back(*evId);
  }
  return ids;
}

void RTTEventsListener::DeleteAllOldEvents(const std::vector<std::string>& eventsIds) {
  if (_bc && !eventsIds.empty()) _bc->events().DeleteIncomingEvents(eventsIds);
}

void RTTEventsListener::OnFriendRequest(const BCGSData& eventData) {
  // Here the event's own bag describes the user; when no user can be made from it, no event is
  // raised.
  if (auto user = JSONDataFetcher::JSONToMiniGSUser(eventData, true))
    onFriendRequestRecieved.Invoke(user, true);
}

void RTTEventsListener::OnFriendshipResponse(const BCGSData& eventData) {
  // An answer is passed on only when it is explicit: 1 means accepted and any other number, such
  // as 0, declined, while a missing "accepted" is logged and raises nothing.
  auto accepted = RequireInt(eventData, "friendshipResponse", "accepted");
  std::shared_ptr<BCGSData> friendData = eventData.GetBCGSData("friendData");
  if (!accepted || !friendData) return;
  if (auto user = JSONDataFetcher::JSONToMiniGSUser(*friendData, false))
    onFrienshipResponseRecieved.Invoke(user, *accepted == 1);
}

void RTTEventsListener::OnInboxMessage(const BCGSData& eventData) {
  // The sender's id is read here and passed separately; a missing one becomes empty text and the
  // message is still delivered.
  const std::string playerId = eventData.GetString("playerId").value_or("");
  PlayerMsgReceived.Invoke(JSONDataFetcher::CreatePlayerMessage(eventData, playerId));
}

void RTTEventsListener::OnAdminMessage(const BCGSData& eventData) {
  const std::string msgId = eventData.GetString("msgId").value_or("");
  AdminMsgReceived.Invoke(JSONDataFetcher::CreateAdminMessage(eventData, msgId));
}

void RTTEventsListener::OnLobbyInvitation(const BCGSData& eventData) {
  if (auto invite = ReadInvite(eventData, "lobbyInvitation")) LobbyInvitation.Invoke(*invite);
}

void RTTEventsListener::OnLobbyInvitationDeclined(const BCGSData& eventData) {
  if (auto invite = ReadInvite(eventData, "lobbyInvitationDeclined"))
    LobbyInvitationDeclined.Invoke(*invite);
}

void RTTEventsListener::OnStrickerReceived(const BCGSData& eventData) {
  auto senderData = eventData.GetBCGSData("senderData");
  auto receiverData = eventData.GetBCGSData("receiverData");
  // Either user may be null when its data is absent. The event is raised regardless, so
  // subscribers must check both before using them.
  auto sender = senderData ? JSONDataFetcher::JSONToMiniGSUser(*senderData, false) : nullptr;
  auto receiver = receiverData ? JSONDataFetcher::JSONToMiniGSUser(*receiverData, false) : nullptr;
  StickerReceived.Invoke(
      FromUserToUserData(eventData.GetString("stickerId").value_or(""), sender, receiver));
}

void RTTEventsListener::OnPhotoTypeApproved(const BCGSData& eventData) {
  OnPhotoApproved.Invoke(eventData.GetString("photoType").value_or(""));
}

void RTTEventsListener::OnLeaguePromotion(const BCGSData& eventData) {
  auto oldLeague = RequireInt(eventData, "rankUp", "oldLeague");
  auto newLeague = RequireInt(eventData, "rankUp", "newLeague");
  if (!oldLeague || !newLeague) return;
  // The numbers are converted with a check, since a value outside the enum gives no rank. Both
  // ranks must be known before any reward is granted, so a malformed event changes nothing.
  auto oldRank = EnumFromValue<Leagues::LeagueRankType>(*oldLeague);
  auto newRank = EnumFromValue<Leagues::LeagueRankType>(*newLeague);
  if (!oldRank || !newRank) {
    engine::Debug::LogWarning(std::string(kLog) + "rankUp names a league rank that does not exist");
    return;
  }
  std::shared_ptr<BCGSList> list = eventData.GetObjectList("rewards");
  // A missing "rewards" list is passed on as a null pointer.
  RewardsList rewards = JSONDataFetcher::CreateRewardsList(list.get());
  // Granted before the promotion is announced and outside the check below, so the player receives
  // the rewards even when no LeaguesManager exists to announce it.
  RewardManager::Reward(rewards, nullptr);
  if (auto* leagues = Leagues::LeaguesManager::Instance()) {
    leagues->OnLeaguePromotion.Invoke(Leagues::LeaguePromotopnData(*oldRank, *newRank, rewards));
  }
}

void RTTEventsListener::OnGiftReceieve(const BCGSData& eventData) {
  if (auto user = JSONDataFetcher::JSONToMiniGSUser(eventData, false)) OnGiftReceived.Invoke(user);
}

void RTTEventsListener::OnTournmentStarted(const BCGSData& eventData) {
  // The payload is the plain "content" text; a missing one is delivered as empty text rather than
  // dropped.
  OnTorunmentStarted.Invoke(eventData.GetString("content").value_or(""));
}

void RTTEventsListener::OnTournmentRegisterationEnding(const BCGSData& eventData) {
  OnTorunmentRegisterationEnding.Invoke(eventData.GetString("content").value_or(""));
}
