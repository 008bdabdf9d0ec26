/*
 * Plays the server's side of request and real-time traffic on the engine's own frames. Send copies
 * a packet into a call record, picks an answer through AnswerFor and hands both to _replies; Tick,
 * run by an update hook, delivers the reply in a later frame. The real-time side works on one
 * socket at a time: OpenRealTime replaces it, and Tick reads what the client sent from _socketRead
 * onward.
 */
#include "support/fake_braincloud.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "services/braincloud/client.h"
#include "services/locator.h"
#include "support/fake_websocket.h"

namespace testing_support {

using ojson = nlohmann::ordered_json;

namespace {
// Invalid UTF-8 is replaced instead of making dump throw. The indent of -1 keeps the text on one
// line ending in its brace, which ReplyFor relies on when it cuts that brace off.
std::string Dump(const ojson& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

ojson BrainCloudCall::Data() const {
  // With exceptions off, unparsable text gives a discarded value; it is turned into null so that
  // callers can simply test is_object.
  auto j = ojson::parse(dataText, nullptr, false);
  return j.is_discarded() ? ojson() : j;
}

std::string BrainCloudCall::ScriptName() const {
  auto d = Data();
  // The result is empty when the data is not an object or scriptName is missing or not a string,
  // so this can be asked of a call to any service.
  return d.is_object() && d.contains("scriptName") && d["scriptName"].is_string()
             ? d["scriptName"].get<std::string>()
             : std::string();
}

ojson BrainCloudCall::ScriptData() const {
  auto d = Data();
  return d.is_object() && d.contains("scriptData") ? d["scriptData"] : ojson();
}

BrainCloudAnswer BrainCloudAnswer::Ok(std::string dataJson) {
  BrainCloudAnswer a;
  a.data = std::move(dataJson);
  return a;
}
BrainCloudAnswer BrainCloudAnswer::Fail(int status, int reasonCode, std::string message) {
  BrainCloudAnswer a;
  a.kind = Kind::Failure;
  a.status = status;
  a.reasonCode = reasonCode;
  a.message = std::move(message);
  return a;
}
BrainCloudAnswer BrainCloudAnswer::Hold() {
  BrainCloudAnswer a;
  a.kind = Kind::Hold;
  return a;
}
BrainCloudAnswer BrainCloudAnswer::NoAnswer(std::string transportError) {
  BrainCloudAnswer a;
  a.kind = Kind::NoAnswer;
  a.message = std::move(transportError);
  return a;
}
BrainCloudAnswer BrainCloudAnswer::Raw(std::string body) {
  BrainCloudAnswer a;
  // The kind stays Success, but ReplyFor looks at rawBody before it builds an envelope. An empty
  // body therefore gives the ordinary success reply.
  a.rawBody = std::move(body);
  return a;
}

std::shared_ptr<FakeBrainCloud> FakeBrainCloud::Create(engine::Engine& engine) {
  // The constructor is private, so make_shared could not reach it.
  std::shared_ptr<FakeBrainCloud> fake(new FakeBrainCloud());
  // The hook holds a weak pointer: the engine does not keep the fake alive, and once the last
  // owner is gone the hook does nothing.
  std::weak_ptr<FakeBrainCloud> weak = fake;
  engine.AddUpdateHook([weak] {
    if (auto f = weak.lock()) f->Tick();
  });
  return fake;
}

FakeBrainCloud::~FakeBrainCloud() = default;

std::shared_ptr<BrainCloud::Client> FakeBrainCloud::Install(engine::Engine& engine) {
  BrainCloud::ClientSettings settings;
  settings.serverUrl = std::string(kServerUrl);
  settings.defaultApp = "test";
  settings.SetApp("test", {std::string(kAppId), std::string(kSecret)});
  // shared_from_this needs a shared_ptr that already owns the fake, which Create provides.
  auto client = std::make_shared<BrainCloud::Client>(engine, shared_from_this(), settings);
  client->Initialize(std::string(kServerUrl), std::string(kSecret), std::string(kAppId),
                     engine.app().version);
  services::Locator::Set<BrainCloud::Client>(client);
  return client;
}

void FakeBrainCloud::Respond(std::string service, std::string operation, BrainCloudAnswer answer) {
  Respond(std::move(service), std::move(operation),
          [answer](const BrainCloudCall&) { return answer; });
}

void FakeBrainCloud::Respond(std::string service, std::string operation, Responder responder) {
  _replies.AddRule(
      [service = std::move(service), operation = std::move(operation)](const BrainCloudCall& c) {
        return c.service == service && c.operation == operation;
      },
      std::move(responder));
}

void FakeBrainCloud::RespondScript(std::string scriptName, std::string responseJson) {
  ojson data;
  auto response = ojson::parse(responseJson, nullptr, false);
  // Text that is not JSON is wrapped as a JSON string: {"a":1} gives
  // {"response":{"a":1},"success":true}, while oops gives {"response":"oops","success":true}.
  data["response"] = response.is_discarded() ? ojson(responseJson) : response;
  data["success"] = true;
  RespondScript(std::move(scriptName), BrainCloudAnswer::Ok(Dump(data)));
}

void FakeBrainCloud::RespondScript(std::string scriptName, BrainCloudAnswer answer) {
  _replies.AddRule(
      [scriptName = std::move(scriptName)](const BrainCloudCall& c) {
        // An empty scriptName matches every script/RUN call. Since the latest rule wins, add such
        // a catch-all before the rules for single scripts.
        return c.service == "script" && c.operation == "RUN" &&
               (scriptName.empty() || c.ScriptName() == scriptName);
      },
      std::move(answer));
}

void FakeBrainCloud::SetProfile(std::string profileId, std::string sessionId) {
  _profileId = std::move(profileId);
  _sessionId = std::move(sessionId);
}

std::vector<BrainCloudCall> FakeBrainCloud::CallsTo(std::string_view service,
                                                    std::string_view operation) const {
  return _replies.CallsWhere(
      [&](const BrainCloudCall& c) { return c.service == service && c.operation == operation; });
}

std::vector<BrainCloudCall> FakeBrainCloud::ScriptCalls(std::string_view scriptName) const {
  return _replies.CallsWhere([&](const BrainCloudCall& c) {
    return c.service == "script" && c.operation == "RUN" && c.ScriptName() == scriptName;
  });
}

// The pointer refers into the recorded calls, so a later Send, which may reallocate them, or
// ClearCalls makes it invalid.
const BrainCloudCall* FakeBrainCloud::LastCall(std::string_view service,
                                               std::string_view operation) const {
  return _replies.LastWhere(
      [&](const BrainCloudCall& c) { return c.service == service && c.operation == operation; });
}

size_t FakeBrainCloud::HeldCount() const {
  return _replies.HeldCount();
}

void FakeBrainCloud::ReleaseHeld(BrainCloudAnswer answer) {
  _replies.ReleaseHeld(answer);
}

void FakeBrainCloud::Configure(const BrainCloud::Endpoint& endpoint) {
  _endpoint = endpoint;
}

// A test's rule comes before the defaults, even for authentication. The defaults read the profile
// and session when the request arrives, so SetProfile affects only requests sent after it.
BrainCloudAnswer FakeBrainCloud::AnswerFor(const BrainCloudCall& call) const {
  if (auto answer = _replies.RuleAnswer(call)) return *answer;
  if (call.service == "authentication" && call.operation == "AUTHENTICATE") {
    ojson data;
    data["profileId"] = _profileId;
    data["sessionId"] = _sessionId;
    data["newUser"] = false;
    return BrainCloudAnswer::Ok(Dump(data));
  }
  if (call.service == "rtt" && call.operation == "REQUEST_CONNECTION")
    return BrainCloudAnswer::Ok(R"({"url":"ws://fake.invalid/bc/rtt","token":"rtt-token"})");
  if (call.service == "script" && call.operation == "RUN")
    return BrainCloudAnswer::Ok(R"({"response":{},"success":true})");
  return BrainCloudAnswer::Ok();
}

// A back-end failure still travels as HTTP 200, and only the body's status tells it. Fail(403,
// 40304, "no session") for packet 7 gives
// {"status":403,"packetId":7,"reason_code":40304,"status_message":"no session"}.
BrainCloud::Reply FakeBrainCloud::ReplyFor(const BrainCloudCall& call,
                                           const BrainCloudAnswer& answer) {
  BrainCloud::Reply reply;
  if (answer.kind == BrainCloudAnswer::Kind::NoAnswer) {
    reply.transportError = answer.message;
    return reply;
  }
  reply.answered = true;
  reply.httpStatus = 200;
  if (!answer.rawBody.empty()) {
    reply.body = answer.rawBody;
    return reply;
  }
  ojson body;
  body["status"] = answer.kind == BrainCloudAnswer::Kind::Failure ? answer.status : 200;
  body["packetId"] = call.packetId;
  if (answer.kind == BrainCloudAnswer::Kind::Failure) {
    body["reason_code"] = answer.reasonCode;
    body["status_message"] = answer.message;
    reply.body = Dump(body);
    return reply;
  }
  // The data is spliced in as text, not parsed, so its key order and spacing reach the client
  // unchanged. For packet 7 and data {"a":1}, {"status":200,"packetId":7} loses its last brace and
  // becomes {"status":200,"packetId":7,"data":{"a":1}}.
  reply.body = Dump(body);
  reply.body.pop_back();
  reply.body += ",\"data\":" + (answer.data.empty() ? std::string("{}") : answer.data) + "}";
  return reply;
}

std::function<void()> FakeBrainCloud::Send(const BrainCloud::Packet& packet,
                                           std::function<void(const BrainCloud::Reply&)> done) {
  BrainCloudCall call;
  call.packetId = packet.packetId;
  call.appId = packet.appId;
  call.appVersion = packet.appVersion;
  call.sessionId = packet.sessionId;
  call.service = packet.service;
  call.operation = packet.operation;
  call.dataText = packet.data;
  // The answer is chosen now, not at delivery, so a rule added after this request does not change
  // its reply. Cancelling only suppresses the reply; the call stays recorded.
  return _replies.Receive(
      std::move(call), [this](const BrainCloudCall& c) { return AnswerFor(c); }, std::move(done));
}

std::shared_ptr<services::IWebSocket> FakeBrainCloud::OpenRealTime(const std::string& url) {
  _socket = std::make_shared<FakeWebSocket>(url);
  // Copied once, so changing realTimeOpens later affects only sockets opened after that.
  _socket->openByDefault = realTimeOpens;
  // Reading restarts with the new socket; a count kept from the previous one would skip the first
  // messages sent on this one.
  _socketRead = 0;
  return _socket;
}

bool FakeBrainCloud::PushRealTime(std::string_view service, std::string_view operation,
                                  std::string dataJson) {
  if (!_socket || _socket->ReadyState() != services::WebSocketState::Open) return false;
  auto data = ojson::parse(dataJson, nullptr, false);
  ojson m;
  m["service"] = std::string(service);
  m["operation"] = std::string(operation);
  // As in RespondScript, a payload that is not JSON is sent as a JSON string.
  m["data"] = data.is_discarded() ? ojson(dataJson) : data;
  _socket->SimulateMessage(Dump(m));
  return true;
}

void FakeBrainCloud::DropRealTime() {
  if (_socket && _socket->ReadyState() == services::WebSocketState::Open)
    _socket->SimulateLostConnection();
}

void FakeBrainCloud::Tick() {
  // The channel's server side: answer what the client sent since the last frame.
  if (_socket) {
    // This is a copy, so messages the client sends in reaction to an answer below do not disturb
    // the loop; they are read on the next tick.
    auto sent = _socket->sent();
    for (; _socketRead < sent.size(); ++_socketRead) {
      auto m = ojson::parse(sent[_socketRead], nullptr, false);
      // value() throws on anything but an object, hence the check. _socketRead still advances past
      // a skipped message, so one read while the socket is not open is not answered later.
      if (m.is_discarded() || !m.is_object() ||
          _socket->ReadyState() != services::WebSocketState::Open)
        continue;
      const std::string op = m.value("op", std::string());
      if (op == "CONNECT" && !silentRealTime) {
        ojson answer;
        if (acceptRealTime) {
          answer["op"] = "CONNECTED";
          // Generated ids count up, for example profile-0001:rtt-1 and then profile-0001:rtt-2. An
          // id from SetNextConnectionId is used for one CONNECT and does not advance the count.
          answer["connectionId"] = _nextConnectionId.empty()
                                       ? _profileId + ":rtt-" + std::to_string(++_connections)
                                       : _nextConnectionId;
          _nextConnectionId.clear();
        } else {
          answer["op"] = "REFUSED";
          answer["status"] = 403;
          answer["reason_code"] = 40304;
          answer["status_message"] = "no session";
        }
        _socket->SimulateMessage(Dump(answer));
      } else if (op == "HEARTBEAT" && ackHeartbeats) {
        _socket->SimulateMessage(R"({"op":"HEARTBEAT_ACK"})");
      }
    }
  }
  // Request replies go out with or without a socket, after the channel's answers of the same
  // frame.
  _replies.DeliverDue();
}

}  // namespace testing_support
