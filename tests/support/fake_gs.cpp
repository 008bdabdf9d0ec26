#include "support/fake_gs.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "services/gs/client.h"
#include "services/locator.h"
#include "support/fake_websocket.h"

namespace testing_support {

using ojson = nlohmann::ordered_json;

namespace {
std::string Dump(const ojson& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
ojson ParseOr(const std::string& text, ojson fallback) {
  auto j = ojson::parse(text, nullptr, false);
  return j.is_discarded() ? fallback : j;
}
}  // namespace

ojson GSCall::Json() const {
  return ParseOr(body, ojson());
}
std::string GSCall::EventKey() const {
  auto j = Json();
  return j.is_object() && j.contains("eventKey") && j["eventKey"].is_string()
             ? j["eventKey"].get<std::string>()
             : std::string();
}
ojson GSCall::Attributes() const {
  auto j = Json();
  return j.is_object() && j.contains("attributes") ? j["attributes"] : ojson();
}

GSAnswer GSAnswer::ScriptData(std::string scriptDataJson) {
  GSAnswer a;
  ojson f;
  f["scriptData"] = ParseOr(scriptDataJson, ojson::object());
  a.fields = Dump(f);
  return a;
}
GSAnswer GSAnswer::Errors(std::string errorsJson) {
  GSAnswer a;
  ojson f;
  f["error"] = ParseOr(errorsJson, ojson(errorsJson));
  a.fields = Dump(f);
  return a;
}
GSAnswer GSAnswer::Fields(std::string fieldsJson) {
  GSAnswer a;
  a.fields = std::move(fieldsJson);
  return a;
}
GSAnswer GSAnswer::Hold() {
  GSAnswer a;
  a.kind = Kind::Hold;
  return a;
}
GSAnswer GSAnswer::NoAnswer(std::string transportError) {
  GSAnswer a;
  a.kind = Kind::NoAnswer;
  a.transportError = std::move(transportError);
  return a;
}

std::shared_ptr<FakeGS> FakeGS::Create(engine::Engine& engine) {
  std::shared_ptr<FakeGS> fake(new FakeGS());
  std::weak_ptr<FakeGS> weak = fake;
  engine.AddUpdateHook([weak] {
    if (auto f = weak.lock()) f->Tick();
  });
  return fake;
}

std::shared_ptr<GS::Client> FakeGS::Install(engine::Engine& engine) {
  GS::ClientSettings settings;
  settings.serverUrl = "http://gs.fake.invalid";
  settings.secretKey = std::string(kSecret);
  auto client = std::make_shared<GS::Client>(engine, shared_from_this(), settings);
  client->Initialize();
  services::Locator::Set<GS::Client>(client);
  return client;
}

void FakeGS::Respond(std::string type, GSAnswer answer) {
  Respond(std::move(type), [answer](const GSCall&) { return answer; });
}
void FakeGS::Respond(std::string type, Responder responder) {
  _replies.AddRule([type = std::move(type)](const GSCall& c) { return c.type == type; },
                   std::move(responder));
}
void FakeGS::RespondEvent(std::string eventKey, GSAnswer answer) {
  _replies.AddRule(
      [eventKey = std::move(eventKey)](const GSCall& c) {
        return c.type == "event" && (eventKey.empty() || c.EventKey() == eventKey);
      },
      std::move(answer));
}

std::vector<GSCall> FakeGS::EventCalls(std::string_view eventKey) const {
  return _replies.CallsWhere(
      [&](const GSCall& c) { return c.type == "event" && c.EventKey() == eventKey; });
}

const GSCall* FakeGS::LastCall(std::string_view type) const {
  return _replies.LastWhere([&](const GSCall& c) { return c.type == type; });
}

size_t FakeGS::HeldCount() const {
  return _replies.HeldCount();
}

void FakeGS::ReleaseHeld(GSAnswer answer) {
  _replies.ReleaseHeld(answer);
}

void FakeGS::Configure(const GS::Endpoint&) {}

GSAnswer FakeGS::AnswerFor(const GSCall& call) const {
  if (auto answer = _replies.RuleAnswer(call)) return *answer;
  if (call.type == "authentication" || call.type == "deviceAuthentication")
    return GSAnswer::Fields(
        R"({"authToken":"gs-session-1","userId":"gs-user-1","displayName":"Player","newPlayer":false})");
  return GSAnswer::ScriptData("{}");
}

GS::Reply FakeGS::ReplyFor(const GSCall& call, const GSAnswer& answer) {
  GS::Reply reply;
  if (answer.kind == GSAnswer::Kind::NoAnswer) {
    reply.transportError = answer.transportError;
    return reply;
  }
  reply.answered = true;
  reply.httpStatus = 200;
  ojson body;
  body["requestId"] = call.requestId;
  auto fields = ParseOr(answer.fields, ojson::object());
  if (fields.is_object())
    for (const auto& [k, v] : fields.items()) body[k] = v;
  reply.body = Dump(body);
  return reply;
}

std::function<void()> FakeGS::Send(const GS::Packet& packet,
                                   std::function<void(const GS::Reply&)> done) {
  GSCall call{packet.requestId, packet.type, packet.session, packet.body};
  return _replies.Receive(
      std::move(call), [this](const GSCall& c) { return AnswerFor(c); }, std::move(done));
}

std::shared_ptr<services::IWebSocket> FakeGS::OpenMessages(const std::string& session) {
  _socket = std::make_shared<FakeWebSocket>("ws://gs.fake.invalid/gs/socket");
  _socket->openByDefault = messagesOpen;
  _socketSession = session;
  ++_socketsOpened;
  return _socket;
}

bool FakeGS::PushScriptMessage(std::string_view extCode, std::string dataJson,
                               std::string messageId) {
  ojson m;
  m["type"] = "scriptMessage";
  m["messageId"] = messageId.empty() ? "msg-" + std::to_string(_nextMessage++) : messageId;
  m["extCode"] = std::string(extCode);
  m["data"] = ParseOr(dataJson, ojson::object());
  return PushMessage("scriptMessage", Dump(m));
}

bool FakeGS::PushMessage(std::string_view type, std::string fieldsJson) {
  if (!_socket || _socket->ReadyState() != services::WebSocketState::Open) return false;
  ojson m;
  m["type"] = std::string(type);
  auto fields = ParseOr(fieldsJson, ojson::object());
  if (fields.is_object())
    for (const auto& [k, v] : fields.items()) m[k] = v;
  _socket->SimulateMessage(Dump(m));
  return true;
}

void FakeGS::DropMessages() {
  if (_socket && _socket->ReadyState() == services::WebSocketState::Open)
    _socket->SimulateLostConnection();
}

void FakeGS::Tick() {
  _replies.DeliverDue();
}

}  // namespace testing_support
