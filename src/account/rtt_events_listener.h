#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "match/lobby_invite_data.h"
#include "social/stickers/from_user_to_user_data.h"

namespace BrainCloud {
class Client;
}
class BCGSData;

// Receives the events the newer back end addresses to the signed-in player over the
// real-time channel, turns each into its record, raises one event per kind and deletes
// every event it received. After each user update it also clears the player's pending
// events, acting only on recent lobby invitations among them.
class RTTEventsListener : public Singleton<RTTEventsListener> {
 public:
  // Pending lobby invitations older than this are dropped unseen.
  static constexpr int64_t kInvitationMaxAgeMs = 24LL * 60 * 60 * 1000;

  FrienshipUpdated onFriendRequestRecieved;
  FrienshipUpdated onFrienshipResponseRecieved;
  InboxMsgReceived PlayerMsgReceived;
  InboxMsgReceived AdminMsgReceived;
  LobbyInviteEvent LobbyInvitation;
  LobbyInviteEvent LobbyInvitationDeclined;
  StickerDataEvent StickerReceived;
  StringUE OnPhotoApproved;
  UserUE OnGiftReceived;
  StringUE OnTorunmentStarted;
  StringUE OnTorunmentRegisterationEnding;

  void Start() override;
  void OnDestroy() override;

  void RegisterRTTEventListener();
  void RTTEventCallBack(const std::string& jsonResponse);
  // Dispatches one event ({"evId", "eventType", "eventData", ...}) and deletes it.
  void OnEventRecieved(const BCGSData& data);
  void LoadUserOfflineEvents();
  // Acts on the recent lobby invitations of a pending-events answer's "data"; gives every
  // event's id.
  std::vector<std::string> OnOfflineEventsLoaded(const BCGSData& data);
  void DeleteAllOldEvents(const std::vector<std::string>& eventsIds);

  void OnFriendRequest(const BCGSData& eventData);
  void OnFriendshipResponse(const BCGSData& eventData);
  void OnInboxMessage(const BCGSData& eventData);
  void OnAdminMessage(const BCGSData& eventData);
  void OnLobbyInvitation(const BCGSData& eventData);
  void OnLobbyInvitationDeclined(const BCGSData& eventData);
  void OnStrickerReceived(const BCGSData& eventData);
  void OnPhotoTypeApproved(const BCGSData& eventData);
  void OnLeaguePromotion(const BCGSData& eventData);
  void OnGiftReceieve(const BCGSData& eventData);
  void OnTournmentStarted(const BCGSData& eventData);
  void OnTournmentRegisterationEnding(const BCGSData& eventData);

 private:
  std::shared_ptr<BrainCloud::Client> _bc;
};
