#pragma once

#include <string>
#include <vector>

#include "engine/event.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"
#include "social/online_players/online_player_rt_message.h"

class GSData;
namespace GS {
struct Message;
}

// Receives the older back end's script messages and dispatches each by its extension code
// (exactly, letter case included) to the match flow, the table's thrown emojis, the popup
// manager or its own events. Every message first resets the request time-out. The older
// back end's client delivers them on the main thread.
class ScriptMsgsGSListener : public Singleton<ScriptMsgsGSListener> {
 public:
  // The other user, and true for a friend request (false: an answer to one).
  FrienshipUpdated FriendshipUpdated;
  InboxMsgReceived AdminMsgReceived;
  InboxMsgReceived PlayerMsgReceived;
  StringUE OfferUpdateReceived;
  OnlinePlayerRTMessageUE OnRealTimeMsgReceived;
  engine::Event<> OnAfkForcedKicked;
  engine::Event<> OnPhotoApproved;

  void Start() override;
  void OnDestroy() override;

  void OnScriptMessage(const GS::Message& message);

 private:
  void OnMsgFriendshipUpdated(const GSData& data);

  int _listener = 0;
};
