/*
 * Sends service calls as numbered packets through a transport and matches answers to callbacks by
 * packet id. Request files a pending entry before sending; Deliver then removes it and picks a
 * callback, or Tick expires it after its deadline. Calls refused before sending are answered
 * through the Later queue, which Tick runs, so the caller isn't called back from inside its own
 * call. The update hook and transport callbacks hold the shared state weakly and do nothing once
 * it is gone. SignedIn stores the session that later packets carry, and SignedOut or a no-session
 * answer clears it.
 */
#include "services/braincloud/client.h"

#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "services/cloud/backend_common.h"

namespace BrainCloud {

using ojson = nlohmann::ordered_json;

namespace {

constexpr std::string_view kLog = "BrainCloud: ";

using services::backend_common::Dump;
using services::backend_common::EngineNow;
using services::backend_common::Invoke;

// Removes all trailing slashes, so "host/api//" becomes "host/api"; text made only of slashes
// becomes empty, which Initialize refuses.
std::string TrimSlash(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

}  // namespace

// The replace handler substitutes invalid UTF-8, where the default handler would throw.
JsonText::JsonText(const nlohmann::json& value)
    : _text(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)) {}
JsonText::JsonText(const Json& value) : _text(Dump(value)) {}

// Shared ownership lets a locked weak pointer keep this state in being while a callback runs, even
// if that callback destroys the client; alive then shows that the client is gone.
struct Client::Impl {
  std::shared_ptr<ITransport> transport;
  ClientSettings settings;
  std::string serverUrl, appId, appVersion;
  bool initialized = false;
  bool alive = true;
  double timeoutSeconds = 15;
  std::string session;
  int64_t nextPacket = 1;

  struct Pending {
    double deadline = 0;
    SuccessCallback onSuccess;
    FailureCallback onFailure;
    // Empty until Send has returned, so it is tested before use.
    std::function<void()> cancel;
    std::string what;  // service/operation, for the log
  };
  std::map<int64_t, Pending> pending;
  services::backend_common::LaterCalls later;

  void Tick() {
    auto expired = [](int64_t, const Pending& p) {
      Invoke(kLog, p.onFailure, kClientStatus, ReasonCodes::kClientNetworkTimeout,
             ErrorJson(kClientStatus, ReasonCodes::kClientNetworkTimeout, "request timed out"));
    };
    // A false result ends the tick before the deferred calls run.
    if (!services::backend_common::ExpirePending(pending, EngineNow(), kLog, alive, expired))
      return;
    later.RunDue(kLog, alive);
  }

  void Deliver(int64_t id, const Reply& reply) {
    auto it = pending.find(id);
    if (it == pending.end()) return;  // timed out already
    // The entry leaves the map before any callback runs, so a callback may send further requests,
    // and a second answer with the same id finds nothing to call.
    Pending p = std::move(it->second);
    pending.erase(it);
    if (!reply.answered) {
      engine::Debug::LogWarning(std::string(kLog) + p.what + ": no answer (" +
                                reply.transportError + ")");
      Invoke(kLog, p.onFailure, kClientStatus, ReasonCodes::kClientNetworkTimeout,
             ErrorJson(kClientStatus, ReasonCodes::kClientNetworkTimeout,
                       "no answer: " + reply.transportError));
      return;
    }
    auto j = ojson::parse(reply.body, nullptr, false);
    // Parsing without exceptions yields a discarded value on bad text. The object test has to
    // precede the status lookup, because indexing other JSON types by key throws.
    if (j.is_discarded() || !j.is_object() || !j.contains("status") ||
        !j["status"].is_number_integer()) {
      engine::Debug::LogWarning(std::string(kLog) + p.what + ": malformed answer (HTTP " +
                                std::to_string(reply.httpStatus) + ")");
      Invoke(kLog, p.onFailure, kClientStatus, ReasonCodes::kClientFailure,
             ErrorJson(kClientStatus, ReasonCodes::kClientFailure,
                       "malformed answer (HTTP " + std::to_string(reply.httpStatus) + ")"));
      return;
    }
    const int status = j["status"].get<int>();
    // The status inside the body decides the outcome; the HTTP status serves only the messages for
    // malformed answers.
    if (status == 200) {
      Invoke(kLog, p.onSuccess, reply.body);
      return;
    }
    int reason = 0;
    if (auto r = j.find("reason_code"); r != j.end() && r->is_number_integer())
      reason = r->get<int>();
    engine::Debug::Log(std::string(kLog) + p.what + " failed: " + std::to_string(status) + " " +
                       std::to_string(reason));
    // Cleared before the callback, which therefore already sees an empty session. A body with
    // status 403 and reason_code 40304 empties the session and reports 403 and 40304.
    if (reason == ReasonCodes::kNoSession) session.clear();
    Invoke(kLog, p.onFailure, status, reason, reply.body);
  }
};

Client::Client(engine::Engine& engine, std::shared_ptr<ITransport> transport,
               ClientSettings settings)
    : _impl(std::make_shared<Impl>()) {
  _impl->transport = std::move(transport);
  // Read before the settings are moved away below; zero or a negative value falls back to 15
  // seconds.
  _impl->timeoutSeconds = settings.timeoutSeconds > 0 ? settings.timeoutSeconds : 15;
  _impl->settings = std::move(settings);
  // A weak pointer keeps the hook from prolonging the life of the state, and the hook does nothing
  // after the client has gone.
  std::weak_ptr<Impl> weak = _impl;
  engine.AddUpdateHook([weak] {
    if (auto impl = weak.lock()) impl->Tick();
  });
  // Built last because it receives this client, whose state has to be filled in by then.
  _realTime = std::make_unique<RealTime>(*this, engine);
}

// The real-time part goes first, while the client state it was given still exists. Outstanding
// requests are cancelled and dropped, and the destructor itself runs none of their success or
// failure callbacks.
Client::~Client() {
  _realTime.reset();
  _impl->alive = false;
  for (auto& [id, p] : _impl->pending)
    if (p.cancel) p.cancel();
  _impl->pending.clear();
  _impl->later.Clear();
}

// Without a default application this returns early and leaves an earlier initialisation as it was.
void Client::Initialize() {
  const AppKeys* app = _impl->settings.DefaultApp();
  if (!app) {
    engine::Debug::LogError(std::string(kLog) + "the settings name no default application (\"" +
                            _impl->settings.defaultApp + "\")");
    return;
  }
  std::string version =
      engine::Engine::HasCurrent() ? engine::Engine::Current().app().version : std::string();
  Initialize(_impl->settings.serverUrl, app->secretKey, app->appId, std::move(version));
}

void Client::Initialize(std::string serverUrl, std::string secretKey, std::string appId,
                        std::string appVersion) {
  _impl->serverUrl = TrimSlash(std::move(serverUrl));
  _impl->appId = std::move(appId);
  _impl->appVersion = std::move(appVersion);
  // The new values are already stored at this point, so a failed call replaces the earlier ones
  // and also turns an initialised client off.
  if (_impl->serverUrl.empty() || _impl->appId.empty()) {
    _impl->initialized = false;
    engine::Debug::LogError(std::string(kLog) + "cannot initialise without a server and an app id");
    return;
  }
  if (secretKey.empty())
    engine::Debug::LogWarning(std::string(kLog) + "app " + _impl->appId + " has no secret key");
  if (_impl->transport)
    _impl->transport->Configure(Endpoint{_impl->serverUrl, std::move(secretKey)});
  _impl->initialized = true;
  engine::Debug::Log(std::string(kLog) + "initialised for app " + _impl->appId + " at " +
                     _impl->serverUrl);
}

bool Client::IsInitialized() const {
  return _impl->initialized;
}
const std::string& Client::ServerUrl() const {
  return _impl->serverUrl;
}
const std::string& Client::AppId() const {
  return _impl->appId;
}
const std::string& Client::AppVersion() const {
  return _impl->appVersion;
}
const ClientSettings& Client::Settings() const {
  return _impl->settings;
}
double Client::TimeoutSeconds() const {
  return _impl->timeoutSeconds;
}
// Zero and negative values are ignored. Requests already sent keep the deadline they were given.
void Client::SetTimeoutSeconds(double seconds) {
  if (seconds > 0) _impl->timeoutSeconds = seconds;
}

const std::string& Client::SessionId() const {
  return _impl->session;
}

std::string Client::StoredProfileId() const {
  return engine::PlayerPrefs::GetString(kProfileIdKey, "");
}
std::string Client::StoredAnonymousId() const {
  return engine::PlayerPrefs::GetString(kAnonymousIdKey, "");
}
void Client::ResetStoredProfileId() {
  engine::PlayerPrefs::DeleteKey(kProfileIdKey);
}
void Client::ResetStoredAnonymousId() {
  engine::PlayerPrefs::DeleteKey(kAnonymousIdKey);
}

// Requires a client built with a transport, as the pointer is dereferenced unchecked.
ITransport& Client::transport() {
  return *_impl->transport;
}

size_t Client::PendingCount() const {
  return _impl->pending.size();
}

// Gives client failures the field names that Deliver reads from server errors, so a failure
// callback can parse both alike. A timeout carries status 900, reason_code 90001 and its message,
// in that order.
std::string Client::ErrorJson(int status, int reasonCode, std::string_view message) {
  ojson j;
  j["status"] = status;
  j["reason_code"] = reasonCode;
  j["status_message"] = std::string(message);
  return Dump(j);
}

void Client::Later(std::function<void()> fn) {
  _impl->later.Add(std::move(fn));
}

// The warning is logged at once, but the callback waits for the deferred queue.
void Client::FailLater(FailureCallback onFailure, int reasonCode, std::string message) {
  engine::Debug::LogWarning(std::string(kLog) + message);
  Later([onFailure = std::move(onFailure), reasonCode, message = std::move(message)] {
    Invoke(kLog, onFailure, kClientStatus, reasonCode,
           ErrorJson(kClientStatus, reasonCode, message));
  });
}

// Empty text is sent as an empty object. Other text is parsed into ordered JSON, which keeps its
// key order; an array such as [1] is refused.
void Client::Request(std::string_view service, std::string_view operation, const JsonText& data,
                     SuccessCallback onSuccess, FailureCallback onFailure) {
  if (data.text().empty()) {
    Request(service, operation, ojson::object(), std::move(onSuccess), std::move(onFailure));
    return;
  }
  auto parsed = ojson::parse(data.text(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    FailLater(
        std::move(onFailure), ReasonCodes::kClientFailure,
        std::string(service) + "/" + std::string(operation) + ": the data is not a JSON object");
    return;
  }
  Request(service, operation, parsed, std::move(onSuccess), std::move(onFailure));
}

void Client::Request(std::string_view service, std::string_view operation,
                     const nlohmann::ordered_json& data, SuccessCallback onSuccess,
                     FailureCallback onFailure) {
  std::string what = std::string(service) + "/" + std::string(operation);
  if (!_impl->initialized || !_impl->transport) {
    FailLater(std::move(onFailure), ReasonCodes::kClientFailure,
              what + ": the client is not initialised");
    return;
  }
  Packet packet;
  // A number is used up only after the initialisation check, so refused calls leave no gap in the
  // ids.
  packet.packetId = _impl->nextPacket++;
  packet.appId = _impl->appId;
  packet.appVersion = _impl->appVersion;
  // Signing in starts a new session, so its packet leaves out any session id still held.
  const bool signIn = service == "authentication" && operation == "AUTHENTICATE";
  if (!signIn) packet.sessionId = _impl->session;
  packet.service = std::string(service);
  packet.operation = std::string(operation);
  packet.data = Dump(data.is_object() ? data : ojson::object());
  packet.timeoutSeconds = _impl->timeoutSeconds;

  const int64_t id = packet.packetId;
  Impl::Pending p;
  p.deadline = EngineNow() + _impl->timeoutSeconds;
  p.onSuccess = std::move(onSuccess);
  p.onFailure = std::move(onFailure);
  p.what = what;
  // Filed before Send, because a transport that answers during the call would otherwise find no
  // entry and its answer would be lost.
  _impl->pending.emplace(id, std::move(p));
  std::weak_ptr<Impl> weak = _impl;
  auto cancel = _impl->transport->Send(packet, [weak, id](const Reply& reply) {
    if (auto impl = weak.lock()) impl->Deliver(id, reply);
  });
  // Looked up again rather than kept from before, since the request may have been answered and
  // removed during Send.
  if (auto it = _impl->pending.find(id); it != _impl->pending.end())
    it->second.cancel = std::move(cancel);
}

// An answer without a data object changes nothing, not even the stored anonymous id. A missing or
// non-string id leaves the earlier value in place. The session is held in this object, while the
// profile and anonymous ids go to the player preferences.
void Client::SignedIn(const std::string& jsonResponse, const std::string& anonymousId) {
  auto j = ojson::parse(jsonResponse, nullptr, false);
  const ojson* data = nullptr;
  if (!j.is_discarded() && j.is_object())
    if (auto it = j.find("data"); it != j.end() && it->is_object()) data = &*it;
  if (!data) return;
  if (auto it = data->find("sessionId"); it != data->end() && it->is_string())
    _impl->session = it->get<std::string>();
  if (auto it = data->find("profileId"); it != data->end() && it->is_string())
    engine::PlayerPrefs::SetString(kProfileIdKey, it->get<std::string>());
  if (!anonymousId.empty()) engine::PlayerPrefs::SetString(kAnonymousIdKey, anonymousId);
}

// Forgets only the session; the stored ids and pending requests stay.
void Client::SignedOut() {
  _impl->session.clear();
}

}  // namespace BrainCloud
