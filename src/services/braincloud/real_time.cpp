/*
 * Keeps one real-time channel to the back end open and hands its messages to the callback of the
 * service each one names. An attempt asks the client for an address and token, opens a socket
 * there, sends CONNECT and counts as connected once CONNECTED arrives. Callers who wait for that
 * outcome share one list and are answered together, while the loss of an established channel goes
 * out through the dropped event. Socket events are queued to the main thread, where the state is
 * changed without a lock, and a per-frame hook checks the deadline and the heartbeat.
 */
#include "services/braincloud/real_time.h"

#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/main_thread.h"
#include "services/braincloud/client.h"
#include "services/cloud/backend_common.h"
#include "services/websocket.h"

namespace BrainCloud {

using ojson = nlohmann::ordered_json;

namespace {

constexpr std::string_view kLog = "BrainCloud: real-time ";

using services::backend_common::Dump;
using services::backend_common::EngineNow;

}  // namespace

// Held by shared_ptr because the request, the socket and the update hook keep only weak
// references, so none of them prolongs its life or runs into a destroyed object.
struct RealTime::Impl : std::enable_shared_from_this<RealTime::Impl> {
  Client* client = nullptr;
  std::shared_ptr<engine::MainThreadQueue> queue;
  // Set when CONNECTED arrives and cleared only by Disable, so it stays true after a drop, while
  // state already says Disconnected.
  bool enabled = false;
  RealTimeState state = RealTimeState::Disconnected;
  std::string connectionId;
  std::string connectedMessage;
  double heartbeat = 10;
  // Every attempt and every socket gets a new generation; work of an older one is ignored.
  uint64_t generation = 0;
  std::shared_ptr<services::IWebSocket> socket;
  std::string token;
  double deadline = 0, lastHeard = 0, lastBeat = 0;
  struct Waiter {
    SuccessCallback onSuccess;
    FailureCallback onFailure;
  };
  std::vector<Waiter> waiters;
  // The transparent comparison lets a string_view be looked up without building a string first.
  std::map<std::string, RealTimeCallback, std::less<>> callbacks;
  engine::Event<const std::string&> dropped;

  // The list is moved out before the loop, so a callback that calls Enable or Reconnect adds to a
  // fresh list and not to the one being walked. Fail does the same.
  void Succeed(const std::string& message) {
    auto ws = std::move(waiters);
    waiters.clear();
    for (auto& w : ws)
      if (w.onSuccess) w.onSuccess(message);
  }
  void Fail(int status, int reason, const std::string& error) {
    auto ws = std::move(waiters);
    waiters.clear();
    for (auto& w : ws)
      if (w.onFailure) w.onFailure(status, reason, error);
  }

  // Forgets the socket without its close reaching us.
  void CloseSocket() {
    // Clearing the callbacks does not take back events already queued for the main thread; the new
    // generation makes those do nothing.
    ++generation;
    if (socket) {
      socket->SetCallbacks({});
      socket->Close(services::WebSocketCloseCodes::kNormal, "closed by the client");
    }
    socket.reset();
  }

  void Start() {
    CloseSocket();
    state = RealTimeState::Connecting;
    // Read after CloseSocket has raised it, so this attempt's answers match and those of an
    // earlier attempt do not.
    const uint64_t gen = generation;
    // Covers the whole attempt, not just the socket: with a timeout of 10 seconds and a request
    // that takes 4, the socket has 6 left to reach CONNECTED.
    deadline = EngineNow() + client->TimeoutSeconds();
    std::weak_ptr<Impl> weak = shared_from_this();
    client->Request(
        "rtt", "REQUEST_CONNECTION", JsonText("{}"),
        [weak, gen](const std::string& json) {
          if (auto self = weak.lock(); self && self->generation == gen) self->Open(json);
        },
        [weak, gen](int status, int reason, const std::string& error) {
          auto self = weak.lock();
          if (!self || self->generation != gen) return;
          self->state = RealTimeState::Disconnected;
          engine::Debug::LogWarning(std::string(kLog) + "connection refused: " +
                                    std::to_string(status) + " " + std::to_string(reason));
          self->Fail(status, reason, error);
        });
  }

  void Open(const std::string& json) {
    auto j = ojson::parse(json, nullptr, false);
    std::string url;
    if (!j.is_discarded() && j.is_object() && j.contains("data") && j["data"].is_object()) {
      const auto& d = j["data"];
      if (d.contains("url") && d["url"].is_string()) url = d["url"].get<std::string>();
      if (d.contains("token") && d["token"].is_string()) token = d["token"].get<std::string>();
    }
    socket = url.empty() ? nullptr : client->transport().OpenRealTime(url);
    if (!socket) {
      state = RealTimeState::Disconnected;
      Fail(kClientStatus, ReasonCodes::kClientFailure,
           Client::ErrorJson(kClientStatus, ReasonCodes::kClientFailure,
                             "no real-time address to connect to"));
      return;
    }
    // The socket reports on its own thread; everything it says is handled on the main
    // thread, and only while it is still the current socket.
    const uint64_t gen = generation;
    std::weak_ptr<Impl> weak = shared_from_this();
    // Runs on the socket's thread, so it uses only its captured copies and leaves the generation
    // check to the queued function. The weak reference also avoids a cycle, since the Impl owns
    // the socket that holds these callbacks.
    auto post = [weak, gen, q = queue](std::function<void(Impl&)> fn) {
      q->Post([weak, gen, fn = std::move(fn)] {
        if (auto self = weak.lock(); self && self->generation == gen) fn(*self);
      });
    };
    services::WebSocketCallbacks cb;
    cb.onOpen = [post] { post([](Impl& self) { self.SendConnect(); }); };
    cb.onMessage = [post](const std::string& text) {
      post([text](Impl& self) { self.Handle(text); });
    };
    cb.onClose = [post](uint16_t code, const std::string& reason) {
      post([code, reason](Impl& self) { self.Closed(code, reason); });
    };
    // Set before Connect so that no early event is missed.
    socket->SetCallbacks(std::move(cb));
    socket->Connect();
  }

  void SendConnect() {
    ojson m;
    m["op"] = "CONNECT";
    m["token"] = token;
    if (socket) socket->Send(Dump(m));
  }

  void Handle(const std::string& text) {
    // Comes before parsing, so even a malformed message counts as a sign of life for the timeout
    // in Tick.
    lastHeard = EngineNow();
    auto j = ojson::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      engine::Debug::LogWarning(std::string(kLog) + "message is not a JSON object");
      return;
    }
    if (auto op = j.find("op"); op != j.end() && op->is_string()) {
      const std::string& name = op->get_ref<const std::string&>();
      // A CONNECTED outside the connecting state is ignored, so waiters are not answered by a
      // stray one.
      if (name == "CONNECTED" && state == RealTimeState::Connecting) {
        connectionId = j.value("connectionId", std::string());
        // Kept so that a later Enable on the open channel can answer with the same text.
        connectedMessage = text;
        state = RealTimeState::Connected;
        enabled = true;
        // Puts the first heartbeat one full interval after the connection.
        lastBeat = lastHeard;
        engine::Debug::Log(std::string(kLog) + "connected");
        Succeed(text);
      } else if (name == "REFUSED") {
        const int status = j.value("status", 403);
        const int reason = j.value("reason_code", 0);
        CloseSocket();
        // CloseSocket leaves state alone, so it still tells here whether an open channel was lost
        // or an attempt was turned down.
        const bool wasConnected = state == RealTimeState::Connected;
        state = RealTimeState::Disconnected;
        connectionId.clear();
        engine::Debug::LogWarning(std::string(kLog) + "refused: " + std::to_string(reason));
        if (wasConnected) dropped.Invoke("refused by the server");
        Fail(status, reason, text);
      }
      return;  // HEARTBEAT_ACK and the rest only count as signs of life
    }
    auto service = j.find("service");
    if (service == j.end() || !service->is_string()) return;
    auto it = callbacks.find(service->get_ref<const std::string&>());
    if (it == callbacks.end() || !it->second) return;
    auto cb = it->second;  // the callback may replace itself
    cb(text);
  }

  void Closed(uint16_t code, const std::string& reason) {
    // The socket has closed by itself, so it is only released; the raised generation discards
    // whatever it still had queued.
    socket.reset();
    ++generation;
    const RealTimeState was = state;
    state = RealTimeState::Disconnected;
    connectionId.clear();
    // Without a reason the code stands in, so 1006 gives "closed (1006)".
    const std::string why = reason.empty() ? "closed (" + std::to_string(code) + ")" : reason;
    if (was == RealTimeState::Connecting) {
      engine::Debug::LogWarning(std::string(kLog) + "connection failed: " + why);
      Fail(kClientStatus, ReasonCodes::kClientNetworkTimeout,
           Client::ErrorJson(kClientStatus, ReasonCodes::kClientNetworkTimeout,
                             "real-time connection failed: " + why));
    } else if (was == RealTimeState::Connected) {
      Drop(why);
    }
  }

  void Drop(const std::string& why) {
    engine::Debug::LogWarning(std::string(kLog) + "channel dropped: " + why);
    dropped.Invoke(why);
  }

  void Tick() {
    const double now = EngineNow();
    // Needs a socket: while the address request is still pending, its own callbacks end the
    // attempt.
    if (state == RealTimeState::Connecting && socket && now >= deadline) {
      CloseSocket();
      state = RealTimeState::Disconnected;
      engine::Debug::LogWarning(std::string(kLog) + "connection timed out");
      Fail(kClientStatus, ReasonCodes::kClientNetworkTimeout,
           Client::ErrorJson(kClientStatus, ReasonCodes::kClientNetworkTimeout,
                             "real-time connection timed out"));
      return;
    }
    if (state != RealTimeState::Connected || heartbeat <= 0) return;
    // With a heartbeat of 10, the channel is dropped after 30 seconds without any message, while a
    // beat goes out every 10. A heartbeat of 0 or less turns both off.
    if (now - lastHeard >= 3 * heartbeat) {
      CloseSocket();
      state = RealTimeState::Disconnected;
      connectionId.clear();
      Drop("the server stopped answering");
      return;
    }
    if (now - lastBeat >= heartbeat && socket) {
      lastBeat = now;
      socket->Send(R"({"op":"HEARTBEAT"})");
    }
  }
};

RealTime::RealTime(Client& client, engine::Engine& engine) : _impl(std::make_shared<Impl>()) {
  _impl->client = &client;
  _impl->queue = engine.mainThreadQueue();
  _impl->heartbeat = client.Settings().heartbeatSeconds;
  std::weak_ptr<Impl> weak = _impl;
  // The hook is not removed on destruction; it simply does nothing once the Impl is gone.
  engine.AddUpdateHook([weak] {
    if (auto impl = weak.lock()) impl->Tick();
  });
}

RealTime::~RealTime() {
  _impl->CloseSocket();
  // Waiters still pending are discarded without an answer.
  _impl->waiters.clear();
}

void RealTime::Enable(SuccessCallback onSuccess, FailureCallback onFailure) {
  if (_impl->state == RealTimeState::Connected) {
    // Already connected: the success goes through the client's Later with a copy of the stored
    // message, not from inside this call.
    _impl->client->Later([onSuccess = std::move(onSuccess), msg = _impl->connectedMessage] {
      if (onSuccess) onSuccess(msg);
    });
    return;
  }
  _impl->waiters.push_back({std::move(onSuccess), std::move(onFailure)});
  // During an attempt the caller just joins the waiters and shares its outcome.
  if (_impl->state != RealTimeState::Connecting) _impl->Start();
}

// Starts over even when connected or connecting. Waiters of an interrupted attempt stay in the
// list and are answered by the new one; the dropped event is not raised.
void RealTime::Reconnect(SuccessCallback onSuccess, FailureCallback onFailure) {
  _impl->waiters.push_back({std::move(onSuccess), std::move(onFailure)});
  _impl->connectionId.clear();
  _impl->Start();
}

void RealTime::Disable() {
  _impl->CloseSocket();
  _impl->enabled = false;
  _impl->connectionId.clear();
  // Read before state is overwritten, because only an attempt in progress has waiters to fail.
  const bool connecting = _impl->state == RealTimeState::Connecting;
  _impl->state = RealTimeState::Disconnected;
  if (connecting)
    _impl->Fail(kClientStatus, ReasonCodes::kClientFailure,
                Client::ErrorJson(kClientStatus, ReasonCodes::kClientFailure,
                                  "the real-time channel was disabled"));
}

bool RealTime::IsEnabled() const {
  return _impl->enabled;
}
RealTimeState RealTime::State() const {
  return _impl->state;
}
const std::string& RealTime::ConnectionId() const {
  return _impl->connectionId;
}
void RealTime::SetHeartbeatSeconds(double seconds) {
  // Zero and negative values are ignored, so the heartbeat cannot be turned off from here.
  if (seconds > 0) _impl->heartbeat = seconds;
}
double RealTime::HeartbeatSeconds() const {
  return _impl->heartbeat;
}

// One callback per service: a second call replaces the first, and an empty one makes Handle skip
// that service's messages.
void RealTime::SetCallback(std::string_view service, RealTimeCallback callback) {
  _impl->callbacks[std::string(service)] = std::move(callback);
}
void RealTime::ClearCallback(std::string_view service) {
  if (auto it = _impl->callbacks.find(service); it != _impl->callbacks.end())
    _impl->callbacks.erase(it);
}
void RealTime::ClearCallbacks() {
  _impl->callbacks.clear();
}

// Raised when an established channel is closed by the other side, refused or silent for too long,
// but not by Disable or a failed attempt.
engine::Event<const std::string&>& RealTime::OnDropped() {
  return _impl->dropped;
}

}  // namespace BrainCloud
