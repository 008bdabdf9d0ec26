#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "cloud/accounts.h"
#include "cloud/catalog.h"
#include "cloud/config.h"
#include "cloud/content.h"
#include "cloud/entities.h"
#include "cloud/events.h"
#include "cloud/json.h"
#include "cloud/realtime.h"
#include "cloud/user_data.h"
#include "http/event_loop.h"
#include "http/http_server.h"

namespace devserver::store {
class Database;
}

namespace devserver::cloud {

class Backend;
class Leagues;
class OlderBackend;

// What every handler is given. The caller's identity is the session's profile, never a
// field of the request.
struct CallContext {
  Backend& backend;
  std::string profile_id;   // the signed-in caller
  std::string app_id;       // the application the request was signed for
  std::string session_key;  // the stored key of the caller's session (not the session id)

  Caller caller() const { return Caller::User(profile_id); }
};

// A service operation of the newer back end's dispatcher: the request's "data" in, the
// answer's "data" out. Throw Failure to refuse.
using OperationHandler = std::function<Json(CallContext&, const Json& data)>;
// A cloud script: its arguments in, its "response" out. Throw Failure to refuse.
using ScriptHandler = std::function<Json(CallContext&, const Json& args)>;
// A named event of the older back end: its attributes in, its "scriptData" out. Throw
// Failure to refuse (it reaches the client under "VANTREL_ERROR" with the reason code).
using GsEventHandler = std::function<Json(CallContext&, const Json& attributes)>;

struct BackendOptions {
  std::string data_dir;  // where the database lives; empty: in memory
  std::string seed_dir;  // server.json, new_user.json, catalog/, content/, ...
  // The client's settings folder (braincloud.json, gs.json), for the shared secrets.
  std::string settings_dir;
  // Let BALOOT_BC_APP, BALOOT_BC_APP_ID, BALOOT_BC_SECRET and BALOOT_GS_SECRET override the
  // secrets of the settings files, as they do for the client.
  bool secrets_from_environment = false;
  // Adds the scripts end-to-end tests drive the server with (root/testing/...).
  bool testing = false;
  Clock clock;  // UTC milliseconds; the system clock when empty
  // Applied to the settings read from server.json (tests shorten the heartbeat, switch the
  // maintenance mode).
  std::function<void(ServerConfig&)> adjust_config;
  // Where log lines go; nothing is logged when empty. Lines never carry passwords, session
  // ids, tokens or secrets.
  std::function<void(std::string_view)> log;
};

// The stand-in of both back ends: the newer one's dispatcher (POST /bc/dispatch) and
// real-time channel (/bc/rtt), the older one's request endpoint (POST /gs/request) and
// socket (/gs/socket), the remote configuration (GET /config) and the content catalogue
// (GET /content/catalog.json, GET /content/files/...).
//
// Everything runs on the event loop's thread; code on other threads goes through
// loop().Post. Later features plug in here: RegisterOperation (lobbies and other services),
// RegisterScript (cloud scripts), RegisterGsEvent (older back end events), the pushes, and
// entities(), users(), events() for their data.
class Backend {
 public:
  Backend(http::EventLoop& loop, BackendOptions options);
  ~Backend();
  Backend(const Backend&) = delete;
  Backend& operator=(const Backend&) = delete;

  // Adds the routes to a server (before it listens).
  void Attach(http::HttpServer& server);

  // Registration. A later registration of the same name replaces the earlier one. Script
  // paths are matched without a leading "/" ("/root/x" and "root/x" name one script).
  void RegisterOperation(std::string service, std::string operation, OperationHandler handler);
  // The handler registered for an operation (to wrap it), or an empty one.
  OperationHandler FindOperation(const std::string& service, const std::string& operation) const;
  void RegisterScript(std::string path, ScriptHandler handler);
  void RegisterGsEvent(std::string eventKey, GsEventHandler handler);
  // A request type of the older back end's own (its whole body in, its fields out).
  void RegisterGsRequest(std::string type, GsEventHandler handler);
  bool HasScript(std::string_view path) const;

  // Pushes {"service", "operation", "data"} to the profile's real-time channels; returns
  // how many channels got it.
  int PushToProfile(const std::string& profileId, std::string_view service,
                    std::string_view operation, const Json& data);
  // Stores an event for the profile and pushes it as service "event", operation "EVENT",
  // with the stored event as data; it stays until its owner deletes it. Returns the event.
  Json SendEvent(const std::string& toProfileId, const std::string& fromProfileId,
                 const std::string& eventType, const Json& eventData);
  // Sends {"type": "scriptMessage", "extCode", "messageId", "data"} to the profile's sockets
  // of the older back end; returns how many got it.
  int SendScriptMessage(const std::string& profileId, const std::string& extCode, const Json& data);

  // Runs a registered cloud script as that profile would (server code calling a script).
  Json RunScript(const std::string& profileId, const std::string& path, const Json& args);

  Accounts& accounts() { return *accounts_; }
  UserData& users() { return *users_; }
  Entities& entities() { return *entities_; }
  IncomingEvents& events() { return *events_; }
  RealTime& realtime() { return *realtime_; }
  const Catalog& catalog() const { return catalog_; }
  const ServerConfig& config() const { return config_; }
  const std::string& seedDir() const { return options_.seed_dir; }
  bool testing() const { return options_.testing; }
  ServerConfig& mutableConfig() { return config_; }
  store::Database& database() { return *db_; }
  // The leagues: ladder, energy, promotions and leaderboards (made on first use).
  Leagues& leagues();
  http::EventLoop& loop() { return loop_; }
  int64_t Now() const { return clock_(); }
  void Log(std::string_view line) const;

  // The whole "userData" object of a profile.
  Json UserDataOf(const std::string& profileId) const;

  // Handles one dispatcher request (exposed for the HTTP route and for tests).
  http::Response Dispatch(const http::Request& request);

  // The address clients reach the server at, "host:port", once attached and listening.
  std::string publicHost() const;

 private:
  friend class OlderBackend;
  Json RunOperation(CallContext& ctx, const std::string& service, const std::string& operation,
                    const Json& data);

  http::EventLoop& loop_;
  BackendOptions options_;
  Clock clock_;
  ServerConfig config_;
  std::unique_ptr<store::Database> db_;
  Catalog catalog_;
  ContentStore content_;
  RemoteConfig remote_config_;
  std::unique_ptr<Accounts> accounts_;
  std::unique_ptr<UserData> users_;
  std::unique_ptr<Entities> entities_;
  std::unique_ptr<IncomingEvents> events_;
  std::unique_ptr<RealTime> realtime_;
  std::unique_ptr<OlderBackend> older_;
  std::unique_ptr<Leagues> leagues_;
  std::map<std::pair<std::string, std::string>, OperationHandler> operations_;
  std::map<std::string, ScriptHandler, std::less<>> scripts_;
  http::HttpServer* server_ = nullptr;
};

// The standard services of the dispatcher: authentication, identity, playerState, script,
// entity, event, catalog, appStore, userItems, rtt.
void RegisterStandardServices(Backend& backend);

}  // namespace devserver::cloud
