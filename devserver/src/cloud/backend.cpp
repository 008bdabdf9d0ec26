/*
 * Builds the services around one database and one configuration, hangs their HTTP and WebSocket
 * routes on a server, and runs signed client requests. Dispatch checks a request's signature, the
 * maintenance mode and the session in that order, then calls RunOperation inside a database
 * transaction. RunOperation finds the handler in one of two maps filled by the Register methods:
 * operations by service and name, scripts by path. Handlers refuse by throwing Failure, which
 * Dispatch turns into a JSON answer. Requests of the older back end go through older_ instead.
 */
#include "cloud/backend.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "cloud/crypto.h"
#include "cloud/failure.h"
#include "cloud/leagues.h"
#include "cloud/older_backend.h"
#include "cloud/photos.h"
#include "http/log_text.h"
#include "store/database.h"

namespace devserver::cloud {

namespace fs = std::filesystem;

namespace {

int64_t SystemNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Strips every leading slash, so "//root/x" becomes "root/x"; inner and trailing slashes stay.
// Registration and lookup both go through here, which is what keeps the keys of scripts_
// comparable.
std::string NormalizeScriptPath(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  return std::string(path);
}

// Changes only ASCII letters, whatever the locale; enough for the hex digits of a signature.
std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

// The request's packet number, repeated in its answer; null when the request had none.
Json PacketIdOf(const std::optional<Json>& body) {
  if (!body || !body->is_object()) return nullptr;
  auto it = body->find("packetId");
  // Only an integer is echoed: 7 comes back as 7, while "7" or 7.5 counts as no packet number and
  // the answer leaves the field out.
  return it != body->end() && it->is_number_integer() ? *it : Json(nullptr);
}

// The status goes into the JSON body, next to the reason code; the HTTP status of the response is
// not set from it here.
http::Response FailureAnswer(int status, int reasonCode, const std::string& message,
                             const Json& packetId = nullptr) {
  Json out = {{"status", status}};
  if (!packetId.is_null()) out["packetId"] = packetId;
  out["reason_code"] = reasonCode;
  out["status_message"] = message;
  return http::Response::Json(Dump(out));
}

std::string OpenDatabasePath(const std::string& dataDir) {
  // SQLite's name for a database held in memory, which is gone once its connection closes.
  if (dataDir.empty()) return ":memory:";
  fs::create_directories(dataDir);
  return (fs::path(dataDir) / "devserver.sqlite3").string();
}

}  // namespace

// Members are initialised in the order the header declares them: config_, db_ and the seed readers
// need options_ to be set before them. The parameter has been moved from by then, so everything
// after the first step reads options_.
Backend::Backend(http::EventLoop& loop, BackendOptions options)
    : loop_(loop),
      options_(std::move(options)),
      clock_(options_.clock ? options_.clock : Clock(SystemNow)),
      config_(LoadServerConfig(options_.seed_dir + "/server.json")),
      db_(std::make_unique<store::Database>(OpenDatabasePath(options_.data_dir))),
      catalog_(options_.seed_dir + "/catalog"),
      content_(options_.seed_dir + "/content"),
      remote_config_(options_.seed_dir + "/remote_config.json") {
  // The settings must be final before the services are made. Secrets are loaded first, so
  // adjust_config has the last word on them, and RealTime below is given the adjusted heartbeat.
  // Accounts holds a reference to config_, so it also sees later changes made through
  // mutableConfig.
  LoadClientSecrets(options_.settings_dir, options_.secrets_from_environment, config_);
  if (options_.adjust_config) options_.adjust_config(config_);
  const std::string newUserPath = options_.seed_dir + "/new_user.json";
  // The file is optional: without it the new-user template is an empty object.
  Json newUser = fs::exists(newUserPath) ? ReadJsonFile(newUserPath) : Json::object();
  accounts_ = std::make_unique<Accounts>(*db_, config_, clock_);
  users_ = std::make_unique<UserData>(*db_, catalog_, std::move(newUser), clock_);
  entities_ = std::make_unique<Entities>(*db_, clock_);
  events_ = std::make_unique<IncomingEvents>(*db_, clock_);
  realtime_ = std::make_unique<RealTime>(loop_, config_.heartbeat_seconds,
                                         config_.rtt_token_seconds, clock_);
  older_ = std::make_unique<OlderBackend>(*this);
  entities_->Purge();
}

// Defined here because the header only forward-declares Database, OlderBackend and Leagues, and
// unique_ptr needs the complete types to destroy them.
Backend::~Backend() = default;

Leagues& Backend::leagues() {
  // Made without a lock, which relies on all calls coming from the event loop's thread.
  if (!leagues_) leagues_ = std::make_unique<Leagues>(*this);
  return *leagues_;
}

void Backend::Log(std::string_view line) const {
  // Lines carry what peers sent (operations, event keys, ...): written escaped.
  if (options_.log) options_.log(http::LogSafe(line));
}

void Backend::Attach(http::HttpServer& server) {
  // Kept for publicHost, which asks for the port later. The handlers below capture this, so the
  // backend must still exist whenever the server calls one.
  server_ = &server;
  server.Route("POST", "/bc/dispatch", [this](const http::Request& r) { return Dispatch(r); });
  server.RouteWebSocket("/bc/rtt", realtime_->Factory());
  server.Route("GET", "/config", [this](const http::Request& r) {
    auto get = [&](const char* key) {
      auto it = r.query.find(key);
      return it == r.query.end() ? std::string() : it->second;
    };
    Log("config " + get("platform") + " " + get("version"));
    return http::Response::Json(Dump(remote_config_.Answer(get("platform"), get("version"))));
  });
  // The page a client fetches to tell whether the network is reachable; it carries the
  // structured-data marker of a web page that the client's blocking check looks for.
  server.Route("GET", "/reachability", [](const http::Request&) {
    return http::Response::Text(
        "<html><body itemscope itemtype=\"http://schema.org/WebPage\">ok</body></html>");
  });
  server.Route("GET", "/content/catalog.json", [this](const http::Request&) {
    Log("content catalogue");
    return http::Response::Json(content_.catalogText());
  });
  server.RoutePrefix("GET", "/content/files/", [this](const http::Request& r) {
    const std::string path = r.path.substr(std::string("/content/files/").size());
    // The client's path serves only as a key for the content store; the file opened is the one
    // FileFor returns.
    auto file = content_.FileFor(path);
    // Only a listed path is logged: the others are whatever a client sent.
    Log(file ? "content file " + path : std::string("content file not listed"));
    if (!file) return http::Response::Text("not found", 404);
    std::ifstream in(*file, std::ios::binary);
    // A listed file that cannot be opened gets the same 404 as an unlisted one.
    if (!in) return http::Response::Text("not found", 404);
    http::Response response;
    response.content_type = ContentTypeFor(path);
    response.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return response;
  });
  // Each user's picture; any other path is not found.
  server.RoutePrefix("GET", std::string(photos::kRoutePrefix), [this](const http::Request& r) {
    const auto profile =
        photos::ProfileOfPath(std::string_view(r.path).substr(photos::kRoutePrefix.size()));
    // The profile id only decides between 404 and a picture: the bytes sent are the same for every
    // existing account.
    if (!profile || !accounts_->Exists(*profile)) return http::Response::Text("not found", 404);
    http::Response response;
    response.content_type = "image/webp";
    response.body = std::string(photos::PictureBytes());
    return response;
  });
  older_->Attach(server);
}

std::string Backend::publicHost() const {
  // The port reads 0 until Attach has been called.
  return "127.0.0.1:" + std::to_string(server_ ? server_->port() : 0);
}

void Backend::RegisterOperation(std::string service, std::string operation,
                                OperationHandler handler) {
  operations_[{std::move(service), std::move(operation)}] = std::move(handler);
}

OperationHandler Backend::FindOperation(const std::string& service,
                                        const std::string& operation) const {
  auto it = operations_.find({service, operation});
  // Returns a copy, so a wrapper can keep calling the earlier handler after registering itself
  // under the same name.
  return it == operations_.end() ? OperationHandler() : it->second;
}

void Backend::RegisterScript(std::string path, ScriptHandler handler) {
  scripts_[NormalizeScriptPath(path)] = std::move(handler);
}

void Backend::RegisterGsEvent(std::string eventKey, GsEventHandler handler) {
  older_->RegisterEvent(std::move(eventKey), std::move(handler));
}

void Backend::RegisterGsRequest(std::string type, GsEventHandler handler) {
  older_->RegisterRequest(std::move(type), std::move(handler));
}

bool Backend::HasScript(std::string_view path) const {
  return scripts_.find(NormalizeScriptPath(path)) != scripts_.end();
}

int Backend::PushToProfile(const std::string& profileId, std::string_view service,
                           std::string_view operation, const Json& data) {
  return realtime_->Push(profileId,
                         {{"service", service}, {"operation", operation}, {"data", data}});
}

Json Backend::SendEvent(const std::string& toProfileId, const std::string& fromProfileId,
                        const std::string& eventType, const Json& eventData) {
  // Stored before it is pushed, so a recipient with no open channel still finds it later; the
  // number of channels reached is ignored.
  Json event = events_->Add(toProfileId, fromProfileId, eventType, eventData);
  PushToProfile(toProfileId, "event", "EVENT", event);
  return event;
}

int Backend::SendScriptMessage(const std::string& profileId, const std::string& extCode,
                               const Json& data) {
  return older_->SendScriptMessage(profileId, extCode, data);
}

Json Backend::UserDataOf(const std::string& profileId) const {
  return users_->Build(profileId, accounts_->EmailOf(profileId));
}

Json Backend::RunScript(const std::string& profileId, const std::string& path, const Json& args) {
  auto it = scripts_.find(NormalizeScriptPath(path));
  if (it == scripts_.end()) {
    throw Failure(404, reason::kUnknownOperation, "no such script");
  }
  // The application and session key stay empty, so a script run this way cannot count on either.
  // No transaction is opened here, and JSON exceptions pass through untranslated, unlike in
  // RunOperation.
  CallContext ctx{*this, profileId, {}, {}};
  return it->second(ctx, args);
}

Json Backend::RunOperation(CallContext& ctx, const std::string& service,
                           const std::string& operation, const Json& data) {
  // Tested before the table, so a handler registered as script/RUN would not be reached from here.
  if (service == "script" && operation == "RUN") {
    const std::string name = NormalizeScriptPath(RequireString(data, "scriptName"));
    auto it = scripts_.find(name);
    if (it == scripts_.end()) throw Failure(404, reason::kUnknownOperation, "no such script");
    const Json args = ObjectOrText(data, "scriptData", Json::object());
    Json response;
    // Left alone, a JSON exception would end in Dispatch's last catch and be answered with 500;
    // here it becomes a 400.
    try {
      response = it->second(ctx, args);
    } catch (const Failure&) {
      throw;
    } catch (const nlohmann::json::exception& e) {
      // A script that reads its arguments without checking them: the caller sent bad data.
      throw Failure(400, reason::kMalformed, std::string("bad script arguments: ") + e.what());
    }
    return {{"response", std::move(response)}, {"success", true}};
  }
  auto it = operations_.find({service, operation});
  if (it == operations_.end()) {
    throw Failure(404, reason::kUnknownOperation, "unknown operation " + service + "/" + operation);
  }
  return it->second(ctx, data);
}

http::Response Backend::Dispatch(const http::Request& request) {
  auto body = ParseJson(request.body);
  if (!body || !body->is_object()) {
    return FailureAnswer(400, reason::kMalformed, "the request is not a JSON object");
  }
  const Json packetId = PacketIdOf(body);
  std::string service, operation, appId;
  try {
    appId = OptString(*body, "appId");
    service = RequireString(*body, "service");
    operation = RequireString(*body, "operation");
  } catch (const Failure& f) {
    return FailureAnswer(f.status, f.reason_code, f.what(), packetId);
  }
  const std::string what = service + "/" + operation;
  // Logs the operation and the codes but not the message, which goes to the client alone.
  auto refuse = [&](int status, int code, const std::string& message) {
    Log("dispatch " + what + " -> " + std::to_string(status) + " " + std::to_string(code));
    return FailureAnswer(status, code, message, packetId);
  };

  // The application id is still unproven here: it only selects the secret, and the signature then
  // shows that the sender knows it.
  const AppInfo* app = config_.FindApp(appId);
  if (!app) return refuse(403, reason::kBadSignature, "unknown application");
  const std::string signature = Lower(request.Header("x-signature"));
  // The digest covers the raw body, since dumping the parsed JSON again could change spacing or
  // key order and so the hash. The comparison takes the same time wherever the first difference
  // lies, so timing does not reveal how much of a guess matched.
  if (!ConstantTimeEquals(signature, HmacSha256Hex(app->secret, request.body))) {
    return refuse(403, reason::kBadSignature, "bad signature");
  }
  // Both maintenance modes come before the session check, so they refuse sign-in as well.
  if (config_.maintenance == Maintenance::kAppDisabled) {
    return refuse(403, reason::kAppDisabled, "App is disabled");
  }
  if (config_.maintenance == Maintenance::kUnderMaintenance) {
    return refuse(503, reason::kMaintenance, "the server is under maintenance");
  }

  // The profile id starts empty and is filled only from a live session; for the sessionless
  // operations it stays empty, as does the session key.
  CallContext ctx{*this, {}, appId, {}};
  try {
    // Signing in and recovering a password need no session.
    const bool sessionless = service == "authentication" &&
                             (operation == "AUTHENTICATE" || operation == "RESET_EMAIL_PASSWORD" ||
                              operation == "RESET_EMAIL_PASSWORD_WITH_TOKEN");
    if (!sessionless) {
      const std::string sessionId = OptString(*body, "sessionId");
      auto profile = accounts_->SessionProfile(sessionId, appId);
      if (!profile) return refuse(403, reason::kNoSession, "no session");
      ctx.profile_id = *profile;
      ctx.session_key = Accounts::SessionKey(sessionId);
    }
    // Missing or non-object data becomes {}, so handlers can rely on getting an object.
    Json data =
        body->contains("data") && (*body)["data"].is_object() ? (*body)["data"] : Json::object();
    // Commit is reached only when the handler returns; a throw skips it. The session lookup ran
    // earlier, so its refresh of the idle time is not part of this transaction.
    store::Transaction tx(*db_);
    Json answer = RunOperation(ctx, service, operation, data);
    tx.Commit();
    std::string line = "dispatch " + what;
    if (service == "script") line += " " + OptString(data, "scriptName");
    Log(line + " -> 200");
    Json out = {{"status", 200}};
    if (!packetId.is_null()) out["packetId"] = packetId;
    out["data"] = std::move(answer);
    return http::Response::Json(Dump(out));
  } catch (const Failure& f) {
    return refuse(f.status, f.reason_code, f.what());
  } catch (const store::DatabaseError& e) {
    Log(std::string("database error: ") + e.what());
    return refuse(500, reason::kScriptFailed, "internal error");
  } catch (const std::exception& e) {
    Log(std::string("handler error in ") + what + ": " + e.what());
    return refuse(500, reason::kScriptFailed, "internal error");
  }
}

}  // namespace devserver::cloud
