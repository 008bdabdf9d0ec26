#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "cloud/json.h"
#include "http/http_server.h"

namespace devserver::cloud {

class Backend;
class GsSocket;
struct CallContext;

// The older back end: named events at POST /gs/request and script messages on /gs/socket.
//
// Every request is signed like the newer back end's (X-Signature: HMAC-SHA256 of the body
// with the older back end's secret) and is a JSON object with an optional "requestId" that
// the answer repeats:
//   {"type": "deviceAuthentication", "deviceId", "deviceOS", "displayName"}  signs in by
//       device, creating the account
//   {"type": "authentication", "userName", "password"}  signs in by e-mail or universal id
//     both answer {"requestId", "authToken", "userId", "displayName", "newPlayer",
//     "scriptData"}
//   {"type": "event", "eventKey", "attributes"} with the header X-Session: <authToken>
//     answers {"requestId", "scriptData"} or {"requestId", "error": {...}}
//   {"type": "pushRegistration", "deviceOS", "pushId"} answers {"registrationId"}
//   other types registered with RegisterRequest (X-Session as for events), such as
//   {"type": "listChallenge", "shortCode", "state"} answering {"challengeInstances": [...]}
// A refusal by an event's handler comes as {"error": {"VANTREL_ERROR": {"code": n}}}.
// The socket takes the session in the X-Session header of the upgrade, answers
// {"type": "connected"} and then carries {"type": "scriptMessage", "extCode", "messageId",
// "data"}.

class OlderBackend {
 public:
  explicit OlderBackend(Backend& backend);
  ~OlderBackend();

  void Attach(http::HttpServer& server);
  void RegisterEvent(std::string eventKey, std::function<Json(CallContext&, const Json&)> handler);
  // A request of a signed-in user of another type (for example "listChallenge"): the whole
  // request in, the answer's fields out (requestId is added).
  void RegisterRequest(std::string type, std::function<Json(CallContext&, const Json&)> handler);
  int SendScriptMessage(const std::string& profileId, const std::string& extCode, const Json& data);

 private:
  friend class GsSocket;
  http::Response Handle(const http::Request& request);
  Json Authenticate(const Json& body, const std::string& requestId);

  Backend& backend_;
  std::map<std::string, std::function<Json(CallContext&, const Json&)>> events_;
  std::map<std::string, std::function<Json(CallContext&, const Json&)>> requests_;
  std::map<std::string, std::set<std::shared_ptr<GsSocket>>> sockets_;
  std::shared_ptr<bool> alive_;
};

}  // namespace devserver::cloud
