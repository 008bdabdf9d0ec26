#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/object.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

namespace ui {
class Widget;
}

namespace BrainCloud {

class Client;

// Owner of the newer back end's real-time channel: enables it after sign-in and reconnects
// it after a new sign-in or a network reconnection, checks that a new connection belongs to
// the signed-in user, registers the lobby callback whose events drive the lobby logic,
// announces every successful connection and shows the connecting indicator while the
// channel is down (except while an account log-in is under way).
class RTTServiceHandler : public Singleton<RTTServiceHandler> {
 public:
  static constexpr std::string_view kConnectingIndicatorTag = "tag_connectingIndicator";
  static constexpr double kHeartbeatSeconds = 10;
  // The pause before a connection that belonged to someone else is replaced.
  static constexpr float kForeignConnectionRetrySeconds = 1;

  // The JSON text of every lobby event of the channel.
  StringUE OnRTTLobbyCallBack;
  // Every successful connection of the channel.
  engine::Event<> OnRTTConnected;
  bool RttHasBeenInited = false;
  bool HasSuccessfullyConnected = false;

  // Enables the channel after every sign-in, reconnects it after a network reconnection.
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  // The client exists, its channel is enabled and connected.
  bool IsRTTConnected() const;
  bool IsRTTDisconnected() const;
  void EnableOrConnectRTT();
  void ReconnectRTT();
  void DeregisterAll();
  void LobbyCallBack(const std::string& jsonResponse);

  // The handler's view for callers that may run without one: not connected then.
  static bool IsConnected();
  static bool IsDisconnected();
  // Whether a connection id belongs to the signed-in user (never for a missing or empty id).
  static bool BelongsToSignedInUser(const std::string& connectionId);

 private:
  BrainCloud::Client* Bc();
  const BrainCloud::Client* Bc() const;
  void OnRttSuccess(const std::string& jsonResponse);
  void OnConnectionSuccess(const std::string& jsonResponse);
  void OnRTTFailure(int status, int reasonCode, const std::string& jsonError);
  void Connected();

  std::shared_ptr<BrainCloud::Client> _bc;
  engine::Ref<ui::Widget> _indicator;
};

}  // namespace BrainCloud
