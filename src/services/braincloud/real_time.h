#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "services/braincloud/callbacks.h"

namespace engine {
class Engine;
}

namespace BrainCloud {

class Client;

// The channel's state: connected, disconnected, or a connection being made.
enum class RealTimeState : int { Connected = 0, Disconnected = 1, Connecting = 2 };

using RealTimeCallback = std::function<void(const std::string& jsonMessage)>;

// The newer back end's real-time channel (docs/backend-protocol.md 1.3): a web socket
// the server pushes lobby, event, chat and presence messages on. Every callback and
// event runs on the main thread. A channel lost without the client asking (the socket
// closed, or the server silent for three heartbeats) is reported through OnDropped and
// the log, never silently.
class RealTime {
 public:
  RealTime(Client& client, engine::Engine& engine);
  ~RealTime();
  RealTime(const RealTime&) = delete;
  RealTime& operator=(const RealTime&) = delete;

  // Opens the channel: asks the server for its address, opens the socket and signs in on
  // it. onSuccess gets the server's CONNECTED message; a channel already open answers at
  // once (in the next frame), a connection being made answers with it.
  void Enable(SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  // Drops the present connection, if any, without reporting it, and makes a new one.
  void Reconnect(SuccessCallback onSuccess = {}, FailureCallback onFailure = {});
  // Closes the channel; a connection being made fails with reason 90000.
  void Disable();

  // Enabled once a connection succeeded, until Disable; stays so while the channel is
  // down after a drop.
  bool IsEnabled() const;
  RealTimeState State() const;
  // As callers test it: 0 connected, 1 not (a connection being made counts as not yet).
  int ConnectionState() const { return State() == RealTimeState::Connected ? 0 : 1; }
  // The server's id of the present connection ("<profileId>:<random>"); empty when none.
  const std::string& ConnectionId() const;
  void SetHeartbeatSeconds(double seconds);
  double HeartbeatSeconds() const;

  // The callback of one pushed service ("lobby", "event", "chat", "presence"): it gets
  // each message of that service as the text received. Messages of a service without a
  // callback are dropped.
  void SetCallback(std::string_view service, RealTimeCallback callback);
  void ClearCallback(std::string_view service);
  void ClearCallbacks();

  engine::Event<const std::string&>& OnDropped();

  static constexpr std::string_view kLobby = "lobby";
  static constexpr std::string_view kEvent = "event";
  static constexpr std::string_view kChat = "chat";
  static constexpr std::string_view kPresence = "presence";

 private:
  struct Impl;
  std::shared_ptr<Impl> _impl;
};

}  // namespace BrainCloud
