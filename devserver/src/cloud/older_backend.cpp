/*
 * Answers signed JSON requests on one POST route and pushes messages over a WebSocket route.
 * Handle checks the body's shape, the signature and the maintenance mode in that order, then works
 * inside one database transaction: sign-ins go to Authenticate, which creates a session, while
 * events and registered types need that session in the x-session header and run a handler looked
 * up by name. Sockets opened with such a session are kept by profile, where SendScriptMessage
 * finds them. The sockets hold a weak copy of alive_, which tells them whether the back end still
 * exists.
 */
#include "cloud/older_backend.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/crypto.h"
#include "cloud/failure.h"
#include "store/database.h"

namespace devserver::cloud {

namespace {

// Sessions of the older back end are marked with this application: they are never taken for
// sessions of the newer back end's dispatcher, and the older back end takes no other.
constexpr const char* kOlderApp = "older-backend";

// Leaves "requestId" out when it is empty, so a caller that sent none gets none back.
Json ErrorAnswer(const std::string& requestId, Json error) {
  Json out = Json::object();
  if (!requestId.empty()) out["requestId"] = requestId;
  out["error"] = std::move(error);
  return out;
}

// Successes and refusals both leave through here, so a client tells them apart by the "error"
// field of the body.
http::Response Answer(const Json& body) {
  return http::Response::Json(Dump(body));
}

}  // namespace

// One client connection of a signed-in user. The owner's sockets_ map shares ownership of it from
// OnOpen to OnClose, while the connection itself is held weakly, so a registered socket does not
// keep a closed connection alive. owner_ is a plain reference and may be used only after alive_
// has been found unexpired.
class GsSocket : public http::WebSocketHandler, public std::enable_shared_from_this<GsSocket> {
 public:
  GsSocket(OlderBackend& owner, std::weak_ptr<bool> alive, std::string profileId)
      : owner_(owner), alive_(std::move(alive)), profile_id_(std::move(profileId)) {}

  void OnOpen(std::shared_ptr<http::WebSocketConnection> connection) override {
    connection_ = connection;
    if (alive_.expired()) return;
    // shared_from_this needs an object already owned by a shared_ptr, which the make_shared in
    // Attach provides. Registering comes before the "connected" message, so a client that has read
    // it is already in the map for script messages.
    owner_.sockets_[profile_id_].insert(shared_from_this());
    Send({{"type", "connected"}});
  }

  void OnMessage(const std::string& text) override {
    if (alive_.expired()) return;
    auto message = ParseJson(text);
    if (message && message->is_object() && message->value("type", std::string()) == "ping") {
      Send({{"type", "pong"}});
    }
  }

  void OnClose() override {
    if (alive_.expired()) return;
    auto it = owner_.sockets_.find(profile_id_);
    if (it == owner_.sockets_.end()) return;
    for (auto s = it->second.begin(); s != it->second.end(); ++s) {
      if (s->get() == this) {
        it->second.erase(s);
        break;
      }
    }
    // Drops the user's entry with its last socket; otherwise the map would keep an empty set for
    // each user who ever connected.
    if (it->second.empty()) owner_.sockets_.erase(it);
  }

  // A message for a connection that is already gone is dropped silently.
  void Send(const Json& message) {
    if (auto c = connection_.lock()) c->Send(Dump(message));
  }

 private:
  OlderBackend& owner_;
  std::weak_ptr<bool> alive_;
  std::string profile_id_;
  std::weak_ptr<http::WebSocketConnection> connection_;
};

OlderBackend::OlderBackend(Backend& backend)
    : backend_(backend), alive_(std::make_shared<bool>(true)) {}

OlderBackend::~OlderBackend() {
  // Expires the weak copies before the maps are destroyed, so a socket callback that comes during
  // or after destruction returns without touching the owner.
  alive_.reset();
}

void OlderBackend::Attach(http::HttpServer& server) {
  server.Route("POST", "/gs/request", [this](const http::Request& r) { return Handle(r); });
  std::weak_ptr<bool> alive = alive_;
  server.RouteWebSocket(
      "/gs/socket",
      [this, alive](const http::Request& r) -> std::shared_ptr<http::WebSocketHandler> {
        // Must come before any use of this: the lambda belongs to the server's route and may be
        // called after the back end is gone.
        if (alive.expired()) return nullptr;
        auto profile = backend_.accounts().SessionProfile(r.Header("x-session"), kOlderApp);
        if (!profile) return nullptr;  // refused at the handshake
        return std::make_shared<GsSocket>(*this, alive, *profile);
      });
}

void OlderBackend::RegisterEvent(std::string eventKey,
                                 std::function<Json(CallContext&, const Json&)> handler) {
  // Registering a key again replaces its earlier handler.
  events_[std::move(eventKey)] = std::move(handler);
}

void OlderBackend::RegisterRequest(std::string type,
                                   std::function<Json(CallContext&, const Json&)> handler) {
  // Handle tests its built-in types before it looks here, so a handler registered under a name
  // such as "event" is never reached.
  requests_[std::move(type)] = std::move(handler);
}

// Returns how many sockets the user has registered, 0 for a user without one. It is not a count of
// deliveries, since Send may find a connection gone.
int OlderBackend::SendScriptMessage(const std::string& profileId, const std::string& extCode,
                                    const Json& data) {
  auto it = sockets_.find(profileId);
  if (it == sockets_.end()) return 0;
  // Built once, so a user's sockets all receive the same messageId.
  const Json message = {
      {"type", "scriptMessage"}, {"extCode", extCode}, {"messageId", NewGuid()}, {"data", data}};
  for (const auto& s : it->second) s->Send(message);
  return static_cast<int>(it->second.size());
}

// Signs the user in and opens a session. A device sign-in may create the account; any other type
// reaching this point is a sign-in by name and password.
Json OlderBackend::Authenticate(const Json& body, const std::string& requestId) {
  AuthRequest auth;
  const std::string type = body.value("type", std::string());
  std::string displayName;
  if (type == "deviceAuthentication") {
    auth.type = "Anonymous";
    auth.anonymous_id = OptString(body, "deviceId");
    auth.force_create = true;
    displayName = OptString(body, "displayName");
  } else {
    const std::string user = OptString(body, "userName");
    // A name with an '@' is taken as an e-mail address, so "bob7" signs in as a universal id.
    auth.type = user.find('@') != std::string::npos ? "Email" : "Universal";
    auth.external_id = user;
    auth.token = OptString(body, "password");
  }
  AuthOutcome outcome;
  try {
    outcome = backend_.accounts().Authenticate(auth);
  } catch (const Failure& f) {
    // A malformed request goes on to Handle, which answers with its reason code. Other failures
    // share one answer that does not tell which part was wrong; it is returned, not thrown, so
    // Handle still reaches its commit.
    if (f.reason_code == reason::kMalformed) throw;
    return ErrorAnswer(requestId, {{"DETAILS", "UNRECOGNISED"}});
  }
  UserData& users = backend_.users();
  // An account can exist without user data here, so the data is created on its first sign-in to
  // this back end even when the account is not new.
  if (outcome.new_user || !users.HasUser(outcome.profile_id)) {
    users.CreateUser(outcome.profile_id, backend_.accounts().EmailOf(outcome.profile_id));
    // The name is set only when the user data is created: a later sign-in with another displayName
    // changes nothing. One longer than 64 bytes is ignored without refusing the sign-in.
    if (!displayName.empty() && displayName.size() <= 64) {
      users.SetMain(outcome.profile_id, "name", displayName);
    }
  }
  const std::string token = backend_.accounts().CreateSession(outcome.profile_id, kOlderApp);
  Json out = Json::object();
  if (!requestId.empty()) out["requestId"] = requestId;
  out["authToken"] = token;
  out["userId"] = outcome.profile_id;
  out["displayName"] = users.Section(outcome.profile_id, "main").value("name", std::string());
  out["newPlayer"] = outcome.new_user;
  out["scriptData"] = Json::object();
  return out;
}

http::Response OlderBackend::Handle(const http::Request& request) {
  auto body = ParseJson(request.body);
  if (!body || !body->is_object()) return Answer(ErrorAnswer({}, {{"request", "INVALID"}}));
  const std::string requestId = (*body).contains("requestId") && (*body)["requestId"].is_string()
                                    ? (*body)["requestId"].get<std::string>()
                                    : std::string();
  const std::string type = body->value("type", std::string());
  std::string signature = request.Header("x-signature");
  // Lets the client write the hex digits in either case. The cast to unsigned char is needed
  // because tolower is undefined for negative values other than EOF.
  for (char& c : signature) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The HMAC covers the body's bytes as received, not the parsed JSON, so spacing and key order
  // count.
  if (!ConstantTimeEquals(signature, HmacSha256Hex(backend_.config().gs_secret, request.body))) {
    backend_.Log("older " + type + " -> bad signature");
    return Answer(ErrorAnswer(requestId, {{"signature", "INVALID"}}));
  }
  // Checked after the signature and before the transaction, so during maintenance no request
  // reaches the database code below, sign-ins included.
  const Maintenance m = backend_.config().maintenance;
  if (m != Maintenance::kOff) {
    const int code = m == Maintenance::kAppDisabled ? reason::kAppDisabled : reason::kMaintenance;
    return Answer(ErrorAnswer(requestId, {{"VANTREL_ERROR", {{"code", code}}}}));
  }
  try {
    // Only the path that reaches Commit below keeps its writes; the early returns and the
    // exceptions leave the block without it.
    store::Transaction tx(backend_.database());
    Json answer;
    if (type == "authentication" || type == "deviceAuthentication") {
      answer = Authenticate(*body, requestId);
      backend_.Log("older " + type + (answer.contains("error") ? " -> refused" : " -> ok"));
    } else if (type == "event") {
      auto profile = backend_.accounts().SessionProfile(request.Header("x-session"), kOlderApp);
      if (!profile) {
        backend_.Log("older event -> no session");
        return Answer(ErrorAnswer(requestId, {{"authentication", "NOTAUTHORIZED"}}));
      }
      const std::string key = OptString(*body, "eventKey");
      auto it = events_.find(key);
      if (it == events_.end()) {
        backend_.Log("older event " + key + " -> unknown");
        return Answer(ErrorAnswer(requestId, {{"eventKey", "INVALID"}}));
      }
      CallContext ctx{backend_, *profile, kOlderApp,
                      Accounts::SessionKey(request.Header("x-session"))};
      // Missing attributes, or ones that are not an object, become {}, so handlers can rely on
      // getting an object.
      const Json attributes = body->contains("attributes") && (*body)["attributes"].is_object()
                                  ? (*body)["attributes"]
                                  : Json::object();
      Json scriptData = it->second(ctx, attributes);
      answer = Json::object();
      if (!requestId.empty()) answer["requestId"] = requestId;
      // A handler with nothing to say may return null; the client still gets an object.
      answer["scriptData"] = scriptData.is_null() ? Json::object() : std::move(scriptData);
      backend_.Log("older event " + key + " -> ok");
    } else if (type == "pushRegistration") {
      if (!backend_.accounts().SessionProfile(request.Header("x-session"), kOlderApp)) {
        return Answer(ErrorAnswer(requestId, {{"authentication", "NOTAUTHORIZED"}}));
      }
      answer = Json::object();
      if (!requestId.empty()) answer["requestId"] = requestId;
      answer["registrationId"] = NewGuid();
    } else if (auto r = requests_.find(type); r != requests_.end()) {
      auto profile = backend_.accounts().SessionProfile(request.Header("x-session"), kOlderApp);
      if (!profile) return Answer(ErrorAnswer(requestId, {{"authentication", "NOTAUTHORIZED"}}));
      CallContext ctx{backend_, *profile, kOlderApp,
                      Accounts::SessionKey(request.Header("x-session"))};
      answer = r->second(ctx, *body);
      if (!answer.is_object()) answer = Json::object();
      // Set after the handler has run, so the caller's id replaces any "requestId" the handler put
      // in.
      if (!requestId.empty()) answer["requestId"] = requestId;
      backend_.Log("older " + type + " -> ok");
    } else {
      return Answer(ErrorAnswer(requestId, {{"type", "INVALID"}}));
    }
    // Comes before the answer is sent, so a commit that throws is reported as a server error and
    // not as a success.
    tx.Commit();
    return Answer(answer);
  } catch (const Failure& f) {
    backend_.Log("older " + type + " -> refused " + std::to_string(f.reason_code));
    return Answer(ErrorAnswer(requestId, {{"VANTREL_ERROR", {{"code", f.reason_code}}}}));
  } catch (const std::exception& e) {
    backend_.Log(std::string("older request failed: ") + e.what());
    return Answer(ErrorAnswer(requestId, {{"server", "ERROR"}}));
  }
}

}  // namespace devserver::cloud
