#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "services/gs/transport.h"
#include "support/fake_backend_replies.h"

namespace engine {
class Engine;
}
namespace GS {
class Client;
}

namespace testing_support {

class FakeWebSocket;

// One request the fake received.
struct GSCall {
  std::string requestId;
  std::string type;
  std::string session;
  std::string body;  // as the client wrote it

  nlohmann::ordered_json Json() const;
  std::string EventKey() const;
  nlohmann::ordered_json Attributes() const;
};

// How the fake answers one request.
struct GSAnswer {
  enum class Kind { Answer, Hold, NoAnswer };
  Kind kind = Kind::Answer;
  std::string fields = "{}";  // the answer's fields (requestId is added), as JSON text
  std::string transportError;

  static GSAnswer ScriptData(std::string scriptDataJson);
  static GSAnswer Errors(std::string errorsJson);
  static GSAnswer Fields(std::string fieldsJson);
  static GSAnswer Hold();
  static GSAnswer NoAnswer(std::string transportError = "Cannot connect to destination host");
};

// The older back end in process, for unit tests: it records every request, answers from
// the test's rules in the next frame (default: authentication succeeds, anything else
// answers with empty script data) and drives the message socket the client opens.
class FakeGS final : public GS::ITransport, public std::enable_shared_from_this<FakeGS> {
 public:
  static constexpr std::string_view kSecret = "gs-test-secret";
  static std::shared_ptr<FakeGS> Create(engine::Engine& engine);

  // A client over this fake, initialised, also installed in services::Locator.
  std::shared_ptr<GS::Client> Install(engine::Engine& engine);

  using Responder = std::function<GSAnswer(const GSCall&)>;
  void Respond(std::string type, GSAnswer answer);
  void Respond(std::string type, Responder responder);
  void RespondEvent(std::string eventKey, GSAnswer answer);

  const std::vector<GSCall>& Calls() const { return _replies.calls(); }
  std::vector<GSCall> EventCalls(std::string_view eventKey) const;
  const GSCall* LastCall(std::string_view type) const;
  void ClearCalls() { _replies.ClearCalls(); }
  size_t HeldCount() const;
  void ReleaseHeld(GSAnswer answer);

  // ---- messages
  bool messagesOpen = true;  // the socket's connects succeed
  std::shared_ptr<FakeWebSocket> messagesSocket() const { return _socket; }
  const std::string& messagesSession() const { return _socketSession; }
  int messageSocketsOpened() const { return _socketsOpened; }
  // False when no message socket is open.
  bool PushScriptMessage(std::string_view extCode, std::string dataJson,
                         std::string messageId = {});
  bool PushMessage(std::string_view type, std::string fieldsJson);
  void DropMessages();

  // ---- GS::ITransport
  void Configure(const GS::Endpoint& endpoint) override;
  std::function<void()> Send(const GS::Packet& packet,
                             std::function<void(const GS::Reply&)> done) override;
  std::shared_ptr<services::IWebSocket> OpenMessages(const std::string& session) override;

 private:
  FakeGS() = default;
  GSAnswer AnswerFor(const GSCall& call) const;
  static GS::Reply ReplyFor(const GSCall& call, const GSAnswer& answer);
  void Tick();

  FakeBackendReplies<GSCall, GSAnswer, GS::Reply> _replies{&ReplyFor};
  std::shared_ptr<FakeWebSocket> _socket;
  std::string _socketSession;
  int _socketsOpened = 0;
  int _nextMessage = 1;
};

}  // namespace testing_support
