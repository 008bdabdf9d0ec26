/*
 * Wraps a WsTestServer so that a test can play the room server's part in a match. Incoming texts
 * go through OnMessage, which may answer from two settings guarded by _mutex. The query methods
 * keep no copy of their own: they parse the texts the web socket server has recorded afresh on
 * each call, and the blocking waits hand conditions built on such queries to its WaitFor.
 * PumpUntil stands apart and drives the engine frame by frame until a condition holds.
 */
#include "support/scripted_room_server.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "match/challenge_jobs_queue.h"

namespace testing_support {

ScriptedRoomServer::ScriptedRoomServer() : ScriptedRoomServer(false) {}

ScriptedRoomServer::ScriptedRoomServer(bool tls) : _ws(WsTestServer::Options{.tls = tls}) {
  _ws.OnMessage(
      [this](WsTestServer&, int client, const std::string& text) { OnMessage(client, text); });
}

ScriptedRoomServer::~ScriptedRoomServer() = default;

RoomServerDTO ScriptedRoomServer::ServerData(std::string passcode) const {
  return RoomServerDTO("127.0.0.1", std::to_string(port()), std::move(passcode));
}

std::vector<Json> ScriptedRoomServer::Envelopes(int client) const {
  std::vector<Json> out;
  for (const auto& text : _ws.Received(client)) {
    // Parsing without exceptions gives a discarded value for malformed text, so each received text
    // yields one entry and the positions match Received.
    Json j = Json::parse(text, nullptr, false);
    out.push_back(j.is_discarded() ? Json(text) : std::move(j));
  }
  return out;
}

std::vector<std::string> ScriptedRoomServer::Ops(int client) const {
  std::vector<std::string> out;
  // Entries without a string "op" are skipped, so positions here can differ from those in
  // Envelopes.
  for (const auto& e : Envelopes(client))
    if (e.is_object() && e.contains("op") && e["op"].is_string())
      out.push_back(e["op"].get<std::string>());
  return out;
}

std::optional<Json> ScriptedRoomServer::LastData(int client, std::string_view op) const {
  std::optional<Json> found;
  // Later matches overwrite earlier ones. An envelope without "data" gives a null Json in a filled
  // optional, which differs from the empty optional for no match.
  for (const auto& e : Envelopes(client))
    if (e.is_object() && e.value("op", "") == op) found = e.contains("data") ? e["data"] : Json();
  return found;
}

size_t ScriptedRoomServer::CountOf(int client, std::string_view op) const {
  size_t n = 0;
  for (const auto& name : Ops(client)) n += name == op;
  return n;
}

int ScriptedRoomServer::LastClient() const {
  auto clients = _ws.Clients();
  // Client numbers start at 1, so 0 can stand for nobody.
  return clients.empty() ? 0 : clients.back();
}

bool ScriptedRoomServer::WaitForOp(int client, std::string_view op, size_t count, double seconds) {
  // Counts from the client's first message, not from this call: to wait for a second BID after one
  // has arrived, pass 2, not 1.
  return _ws.WaitFor([&] { return CountOf(client, op) >= count; }, seconds);
}

bool ScriptedRoomServer::WaitForClients(size_t count, double seconds) {
  return _ws.WaitFor([&] { return _ws.Clients().size() >= count; }, seconds);
}

bool ScriptedRoomServer::WaitForClosed(int client, double seconds) {
  return _ws.WaitFor([&] { return _ws.ClosedWith(client).has_value(); }, seconds);
}

void ScriptedRoomServer::Send(int client, const Json& message) {
  _ws.Send(client, message.dump());
}

void ScriptedRoomServer::SendText(int client, std::string text) {
  _ws.Send(client, std::move(text));
}

void ScriptedRoomServer::Drop(int client) {
  _ws.Drop(client);
}

void ScriptedRoomServer::AnswerTestConnection(bool on) {
  std::lock_guard lock(_mutex);
  _answerTest = on;
}

void ScriptedRoomServer::AnswerGetState(std::optional<Json> state) {
  std::lock_guard lock(_mutex);
  _state = std::move(state);
}

void ScriptedRoomServer::OnMessage(int client, const std::string& text) {
  Json envelope = Json::parse(text, nullptr, false);
  // A discarded parse is not an object either, so this one check drops both malformed text and
  // JSON of another kind.
  if (!envelope.is_object()) return;
  const std::string op = envelope.value("op", "");
  std::optional<std::string> reply;
  {
    // The reply is built from the settings under the lock and sent after its release, so _mutex is
    // not held during the call into _ws.
    std::lock_guard lock(_mutex);
    if (op == "TEST_CONNECTION" && _answerTest)
      reply = Json{{"event", "TEST_CONNECTION_RESPONSE"}}.dump();
    else if (op == "GET_STATE" && _state)
      reply = _state->dump();
  }
  if (reply) _ws.Send(client, std::move(*reply));
}

bool PumpUntil(engine::Engine& engine, const std::shared_ptr<ChallengeJobsQueue>& jobs,
               const std::function<bool()>& done, double seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < limit) {
    engine.AdvanceFrames(1);
    if (done()) return true;
    // Without a queue there is no wait and frames run back to back.
    if (jobs) jobs->WaitForJob(0.05);
  }
  // One last look, for work that finished during the final wait. With `seconds` at 0 no frame runs
  // and this alone decides.
  return done();
}

}  // namespace testing_support
