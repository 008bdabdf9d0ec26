#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "services/braincloud/transport.h"
#include "support/fake_backend_replies.h"

namespace engine {
class Engine;
}
namespace BrainCloud {
class Client;
}

namespace testing_support {

class FakeWebSocket;

// One request the fake received.
struct BrainCloudCall {
  int64_t packetId = 0;
  std::string appId;
  std::string appVersion;
  std::string sessionId;
  std::string service;
  std::string operation;
  std::string dataText;  // the data as the client wrote it (key order kept)

  nlohmann::ordered_json Data() const;
  // For script/RUN: the script's name and arguments.
  std::string ScriptName() const;
  nlohmann::ordered_json ScriptData() const;
};

// How the fake answers one request.
struct BrainCloudAnswer {
  enum class Kind { Success, Failure, Hold, NoAnswer };
  Kind kind = Kind::Success;
  std::string data = "{}";  // Success: the "data" object as JSON text
  int status = 200;
  int reasonCode = 0;
  std::string message;  // Failure: status_message; NoAnswer: the transport's error
  std::string rawBody;  // when set, the answer body as it is (any text)

  static BrainCloudAnswer Ok(std::string dataJson = "{}");
  static BrainCloudAnswer Fail(int status, int reasonCode, std::string message = {});
  // Never answers by itself: for time-outs, or answered later with ReleaseHeld.
  static BrainCloudAnswer Hold();
  // The transport could not reach the server.
  static BrainCloudAnswer NoAnswer(
      std::string transportError = "Cannot connect to destination host");
  static BrainCloudAnswer Raw(std::string body);
};

// The newer back end in process, for unit tests: a transport that records every request
// and answers from rules the test sets (in the frame after the request, as a server
// would), and a real-time socket the test drives. Default answers: authentication gives
// a profile and a session, rtt/REQUEST_CONNECTION a channel address, anything else an
// empty success.
class FakeBrainCloud final : public BrainCloud::ITransport,
                             public std::enable_shared_from_this<FakeBrainCloud> {
 public:
  static constexpr std::string_view kAppId = "10001";
  static constexpr std::string_view kSecret = "test-secret";
  static constexpr std::string_view kServerUrl = "http://fake.invalid";

  static std::shared_ptr<FakeBrainCloud> Create(engine::Engine& engine);
  ~FakeBrainCloud() override;

  // A client over this fake, initialised with the test application, also installed in
  // services::Locator.
  std::shared_ptr<BrainCloud::Client> Install(engine::Engine& engine);

  // ---- answers (later rules win; a rule answers every matching request)
  using Responder = std::function<BrainCloudAnswer(const BrainCloudCall&)>;
  void Respond(std::string service, std::string operation, BrainCloudAnswer answer);
  void Respond(std::string service, std::string operation, Responder responder);
  // script/RUN of one script: `responseJson` becomes "data"."response".
  void RespondScript(std::string scriptName, std::string responseJson);
  void RespondScript(std::string scriptName, BrainCloudAnswer answer);
  // The profile and session that authentication answers with by default.
  void SetProfile(std::string profileId, std::string sessionId);
  const std::string& profileId() const { return _profileId; }

  // ---- what was asked
  const std::vector<BrainCloudCall>& Calls() const { return _replies.calls(); }
  std::vector<BrainCloudCall> CallsTo(std::string_view service, std::string_view operation) const;
  std::vector<BrainCloudCall> ScriptCalls(std::string_view scriptName) const;
  // The last such call, or null.
  const BrainCloudCall* LastCall(std::string_view service, std::string_view operation) const;
  void ClearCalls() { _replies.ClearCalls(); }

  // ---- held answers
  size_t HeldCount() const;
  // Answers the oldest held request (in the next frame).
  void ReleaseHeld(BrainCloudAnswer answer);

  const BrainCloud::Endpoint& endpoint() const { return _endpoint; }

  // ---- the real-time channel
  // The socket the client opened last (null before), for what it sent.
  std::shared_ptr<FakeWebSocket> realTimeSocket() const { return _socket; }
  // The socket's connects fail (the client then reports 90001).
  bool realTimeOpens = true;
  // CONNECT is answered CONNECTED (else REFUSED with 403 / 40304), HEARTBEAT with an ack.
  bool acceptRealTime = true;
  bool ackHeartbeats = true;
  // CONNECT gets no answer at all.
  bool silentRealTime = false;
  // The connection id of the next CONNECTED; by default "<profileId>:rtt-<n>".
  void SetNextConnectionId(std::string id) { _nextConnectionId = std::move(id); }
  // Pushes {"service","operation","data"} on the open channel; false when none is open.
  bool PushRealTime(std::string_view service, std::string_view operation, std::string dataJson);
  bool PushLobbyEvent(std::string_view operation, std::string dataJson) {
    return PushRealTime("lobby", operation, std::move(dataJson));
  }
  bool PushEvent(std::string eventJson) {
    return PushRealTime("event", "EVENT", std::move(eventJson));
  }
  // The connection breaks without a close frame.
  void DropRealTime();

  // ---- BrainCloud::ITransport
  void Configure(const BrainCloud::Endpoint& endpoint) override;
  std::function<void()> Send(const BrainCloud::Packet& packet,
                             std::function<void(const BrainCloud::Reply&)> done) override;
  std::shared_ptr<services::IWebSocket> OpenRealTime(const std::string& url) override;

 private:
  FakeBrainCloud() = default;
  BrainCloudAnswer AnswerFor(const BrainCloudCall& call) const;
  static BrainCloud::Reply ReplyFor(const BrainCloudCall& call, const BrainCloudAnswer& answer);
  void Tick();

  FakeBackendReplies<BrainCloudCall, BrainCloudAnswer, BrainCloud::Reply> _replies{&ReplyFor};
  BrainCloud::Endpoint _endpoint;
  std::shared_ptr<FakeWebSocket> _socket;
  size_t _socketRead = 0;
  int _connections = 0;
  std::string _nextConnectionId;
  std::string _profileId = "profile-0001";
  std::string _sessionId = "session-0001";
};

}  // namespace testing_support
