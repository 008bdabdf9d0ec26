/*
 * Drives the real-time channel through its connection cycle. An authentication or a network
 * reconnection calls EnableOrConnectRTT, which enables the channel the first time and reconnects
 * it when it is already enabled. The two successes have separate handlers, and both end in
 * Connected, which registers the lobby callback and announces the connection; the reconnect path
 * first checks whose connection it is. Independently of these callbacks, Update polls the
 * connection state to show or hide the indicator.
 */
#include "account/rtt_service_handler.h"

#include "account/bc_config.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "match/connection_manager.h"
#include "services/braincloud/client.h"
#include "ui/widget.h"

namespace BrainCloud {

namespace {
// A connection id is "<profileId>:<random>"; the profile id half stays out of the log.
std::string LoggedConnectionId(const std::string& cxId) {
  const auto colon = cxId.find(':');
  // For example, "abc:42" is logged as "...:42". Text without a colon cannot be split, so none of
  // it is shown.
  return colon == std::string::npos ? std::string("(hidden)") : "...:" + cxId.substr(colon + 1);
}
}  // namespace

void RTTServiceHandler::Start() {
  _bc = BCConfig::AppClient();
  LocalUserLoader::OnAuthenticated.AddListener(this, &RTTServiceHandler::EnableOrConnectRTT,
                                               "EnableOrConnectRTT");
  // The network listeners are added only if the ConnectionManager already exists at this point.
  if (auto* cm = ConnectionManager::Instance()) {
    cm->OnNetworkReconnected.AddListener(this, &RTTServiceHandler::EnableOrConnectRTT,
                                         "EnableOrConnectRTT");
    cm->OnInternetDisconnected.AddListener(this, &RTTServiceHandler::DeregisterAll,
                                           "DeregisterAll");
  }
}

void RTTServiceHandler::OnDestroy() {
  LocalUserLoader::OnAuthenticated.RemoveListenersOf(this);
}

BrainCloud::Client* RTTServiceHandler::Bc() {
  // Looked up again on demand, so a client that did not exist at Start is picked up later.
  if (!_bc) _bc = BCConfig::AppClient();
  return _bc.get();
}
const BrainCloud::Client* RTTServiceHandler::Bc() const {
  if (_bc) return _bc.get();
  return BCConfig::AppClient().get();
}

bool RTTServiceHandler::IsRTTConnected() const {
  const auto* bc = Bc();
  // State 0 is treated as connected and 1 as disconnected. Any other state is neither, so the two
  // queries are not opposites; a channel that is not enabled does not count as connected even in
  // state 0.
  return bc && const_cast<Client*>(bc)->realTime().IsEnabled() &&
         const_cast<Client*>(bc)->realTime().ConnectionState() == 0;
}

bool RTTServiceHandler::IsRTTDisconnected() const {
  const auto* bc = Bc();
  return !bc || const_cast<Client*>(bc)->realTime().ConnectionState() == 1;
}

bool RTTServiceHandler::IsConnected() {
  auto* handler = Instance();
  return handler && handler->IsRTTConnected();
}

bool RTTServiceHandler::IsDisconnected() {
  auto* handler = Instance();
  return !handler || handler->IsRTTDisconnected();
}

bool RTTServiceHandler::BelongsToSignedInUser(const std::string& connectionId) {
  const auto& user = LocalUserLoader::User;
  // The empty-id test matters because searching for empty text succeeds in any string, which would
  // make every connection look like the user's own.
  return user && !user->ID.empty() && connectionId.find(user->ID) != std::string::npos;
}

void RTTServiceHandler::EnableOrConnectRTT() {
  auto* bc = Bc();
  if (!bc) return;
  if (bc->realTime().IsEnabled()) {
    ReconnectRTT();
    return;
  }
  engine::Ref<RTTServiceHandler> self(this);
  // Both callbacks may run after this object is gone, hence the Ref check in each.
  bc->realTime().Enable(
      [self](const std::string& json) {
        if (self) self->OnRttSuccess(json);
      },
      [self](int status, int reasonCode, const std::string& error) {
        if (self) self->OnRTTFailure(status, reasonCode, error);
      });
}

void RTTServiceHandler::ReconnectRTT() {
  auto* bc = Bc();
  if (!bc) return;
  engine::Debug::Log("VANTREL_LOG: RTT==> Re-establishing RTT connection");
  engine::Ref<RTTServiceHandler> self(this);
  bc->realTime().Reconnect(
      [self](const std::string& json) {
        if (self) self->OnConnectionSuccess(json);
      },
      [self](int status, int reasonCode, const std::string& error) {
        if (self) self->OnRTTFailure(status, reasonCode, error);
      });
}

void RTTServiceHandler::DeregisterAll() {
  // Removes only the lobby callback; the channel itself stays enabled, and Connected registers the
  // callback again after the next connection.
  if (auto* bc = Bc()) bc->realTime().ClearCallback(RealTime::kLobby);
}

void RTTServiceHandler::LobbyCallBack(const std::string& jsonResponse) {
  OnRTTLobbyCallBack.Invoke(jsonResponse);
}

// Callers must have checked that the client exists. The lobby callback is set before
// OnRTTConnected is raised, so a subscriber that starts lobby work at once can receive its events.
// HasSuccessfullyConnected changes after the event, so during the first announcement subscribers
// still read false.
void RTTServiceHandler::Connected() {
  auto* bc = Bc();
  engine::Ref<RTTServiceHandler> self(this);
  bc->realTime().SetCallback(RealTime::kLobby, [self](const std::string& json) {
    if (self) self->LobbyCallBack(json);
  });
  OnRTTConnected.Invoke();
  HasSuccessfullyConnected = true;
  LocalUserLoader::AccountLoggingInFlag = false;
}

void RTTServiceHandler::OnRttSuccess(const std::string&) {
  auto* bc = Bc();
  if (!bc) return;
  engine::Debug::Log("VANTREL_LOG: RTT==> OnRttSuccess : Connection Id:  " +
                     LoggedConnectionId(bc->realTime().ConnectionId()));
  // Set on the enable path only; a reconnection leaves this flag and the heartbeat as they are.
  RttHasBeenInited = true;
  bc->realTime().SetHeartbeatSeconds(kHeartbeatSeconds);
  Connected();
}

void RTTServiceHandler::OnConnectionSuccess(const std::string&) {
  auto* bc = Bc();
  if (!bc) return;
  const std::string cxId = bc->realTime().ConnectionId();
  engine::Debug::Log("VANTREL_LOG: RTT==> OnConnectionSuccess : Connection Id:  " +
                     LoggedConnectionId(cxId));
  if (BelongsToSignedInUser(cxId)) {
    Connected();
    return;
  }
  // A connection left over from another user (a logout and a new sign-in): replaced while
  // someone is signed in; the next sign-in enables the channel otherwise.
  bc->realTime().Disable();
  if (!LocalUserLoader::User) return;
  engine::Ref<RTTServiceHandler> self(this);
  // The channel was disabled above, so the delayed call is meant to enable it afresh instead of
  // reconnecting the other user's session.
  Invoke("EnableOrConnectRTT", kForeignConnectionRetrySeconds, [self] {
    if (self) self->EnableOrConnectRTT();
  });
}

void RTTServiceHandler::OnRTTFailure(int, int reasonCode, const std::string& jsonError) {
  // Only a disabled app or maintenance leads to a scene change, recognised by reason code or by
  // the error text. Other failures are not acted on here.
  if (reasonCode == BrainCloud::ReasonCodes::kAppDisabled ||
      reasonCode == BrainCloud::ReasonCodes::kUnderMaintenance ||
      jsonError.find("App is disabled") != std::string::npos) {
    if (auto* cm = ConnectionManager::Instance())
      cm->RedirectToMaintenanceScene();
    else
      engine::SceneManager::LoadScene("MaintenanceScene");
  }
}

void RTTServiceHandler::Update() {
  // The indicator found last, while it lives, is active and keeps its tag; searched for
  // again otherwise (a search for a tag no object has costs nothing).
  ui::Widget* widget = _indicator.get();
  if (!widget || !widget->gameObject().activeInHierarchy() ||
      !widget->CompareTag(kConnectingIndicatorTag)) {
    auto* indicator = engine::GameObject::FindWithTag(kConnectingIndicatorTag);
    widget = indicator ? indicator->GetComponent<ui::Widget>() : nullptr;
    // Stored even when null, so the next frame searches again.
    _indicator = widget;
    if (!widget) return;
  }
  auto* bc = Bc();
  const bool connected = bc && bc->realTime().ConnectionState() == 0;
  // An account log-in replaces the session, so the channel is down on purpose meanwhile.
  const float alpha = connected || LocalUserLoader::AccountLoggingInFlag ? 0.0f : 1.0f;
  // Written only on a change, since this runs every frame. In state 1 with no log-in under way the
  // target is 1 and the indicator shows; during a log-in it is 0.
  if (widget->alpha() != alpha) widget->SetAlpha(alpha);
}

}  // namespace BrainCloud
