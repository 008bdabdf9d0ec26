#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "match/room_server_dto.h"
#include "services/json.h"
#include "support/ws_test_server.h"

namespace engine {
class Engine;
}
class ChallengeJobsQueue;

namespace testing_support {

// A game room server on a loopback web socket for match-flow tests: it reads the client's
// envelopes, answers TEST_CONNECTION and GET_STATE when told to, and sends whatever match
// events the test scripts. Clients are numbered from 1 in the order they connected.
class ScriptedRoomServer {
 public:
  ScriptedRoomServer();
  // With TLS (the test certificates, for the name "localhost").
  explicit ScriptedRoomServer(bool tls);
  ~ScriptedRoomServer();

  uint16_t port() const { return _ws.port(); }
  // Where a lobby's room-ready event would send the client.
  RoomServerDTO ServerData(std::string passcode = "pass-1234") const;

  // ---- what clients sent (each text parsed as JSON; a text that is not JSON is kept as
  // a string value)
  std::vector<Json> Envelopes(int client) const;
  std::vector<std::string> Ops(int client) const;
  // The data of the last envelope of that operation; none when there is none.
  std::optional<Json> LastData(int client, std::string_view op) const;
  size_t CountOf(int client, std::string_view op) const;
  std::vector<int> Clients() const { return _ws.Clients(); }
  int LastClient() const;

  // Blocks (bounded) until the client has sent `count` envelopes of `op`.
  bool WaitForOp(int client, std::string_view op, size_t count = 1, double seconds = 10);
  bool WaitForClients(size_t count, double seconds = 10);
  bool WaitForClosed(int client, double seconds = 10);

  // ---- scripting
  void Send(int client, const Json& message);
  void SendText(int client, std::string text);
  void Drop(int client);
  // TEST_CONNECTION is answered with TEST_CONNECTION_RESPONSE.
  void AnswerTestConnection(bool on);
  // GET_STATE is answered with this message (its "event" should be GAME_STATE_RECEIVED).
  void AnswerGetState(std::optional<Json> state);

  WsTestServer& ws() { return _ws; }

 private:
  void OnMessage(int client, const std::string& text);

  WsTestServer _ws;
  mutable std::mutex _mutex;
  bool _answerTest = false;
  std::optional<Json> _state;
};

// Runs frames until `done` holds, waiting between frames for network work handed to the
// match code (the challenge manager's job queue); false after `seconds` of real time.
bool PumpUntil(engine::Engine& engine, const std::shared_ptr<ChallengeJobsQueue>& jobs,
               const std::function<bool()>& done, double seconds = 10);

}  // namespace testing_support
