// The older back end's client on any answer and any pushed message: the text is the answer
// to a request and then a message on the signed-in user's socket; every answer and every
// message that reaches a listener is read through the data objects, every key with every
// getter.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "data/gs_data.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "fuzz/fuzz_check.h"
#include "services/gs/client.h"
#include "services/gs/transport.h"
#include "support/fake_websocket.h"

namespace {

// Answers every request with the text of the current input (authentication with a session),
// and hands out one message socket, which opens at once.
class InputTransport final : public GS::ITransport {
 public:
  void Configure(const GS::Endpoint&) override {}
  std::function<void()> Send(const GS::Packet& packet,
                             std::function<void(const GS::Reply&)> done) override {
    GS::Reply reply;
    reply.answered = true;
    reply.httpStatus = 200;
    reply.body = packet.type == "authentication"
                     ? R"({"authToken":"session-fuzz","userId":"user-fuzz"})"
                     : answer;
    // Answered after the call returns, as a transport answers in a later frame.
    later = [done = std::move(done), reply] { done(reply); };
    return [this] { later = nullptr; };
  }
  std::shared_ptr<services::IWebSocket> OpenMessages(const std::string&) override {
    socket = std::make_shared<testing_support::FakeWebSocket>("ws://gs.invalid/messages");
    return socket;
  }

  void Answer() {
    auto fn = std::move(later);
    later = nullptr;
    if (fn) fn();
  }

  std::string answer;
  std::function<void()> later;
  std::shared_ptr<testing_support::FakeWebSocket> socket;
};

void ReadAll(const GSData& data, int depth) {
  auto map = data.BaseData();
  if (!map || depth > 4) return;
  for (const auto& [key, value] : *map) {
    (void)data.GetString(key);
    (void)data.GetBoolean(key);
    (void)data.GetInt(key);
    (void)data.GetLong(key);
    (void)data.GetDouble(key);
    (void)data.GetDate(key);
    (void)data.GetIntList(key);
    (void)data.GetStringList(key);
    if (auto nested = data.GetGSData(key)) ReadAll(*nested, depth + 1);
    if (auto list = data.GetGSDataList(key))
      for (const auto& item : *list) ReadAll(*item, depth + 1);
  }
}

void ReadResponse(const GS::Response& response) {
  if (auto errors = GS::Errors(response)) ReadAll(*errors, 0);
  if (auto script = GS::ScriptData(response)) ReadAll(*script, 0);
  ReadAll(GS::Body(response), 0);
}

void ReadMessage(const GS::Message& message) {
  if (auto data = GS::Data(message)) ReadAll(*data, 0);
  ReadAll(GS::Body(message), 0);
}

struct World {
  World() {
    engine::Logger::Instance().Capture(true, false);
    engine::Engine::Options options;
    options.manualClock = true;
    engine = std::make_unique<engine::Engine>(options);
    transport = std::make_shared<InputTransport>();
    client = std::make_unique<GS::Client>(*engine, transport);
    client->Initialize("http://gs.invalid", "gs-fuzz-secret");
    client->AddScriptMessageListener(ReadMessage);
    for (const char* type : {"challengeDrawn", "challengeExpired", "challengeJoined",
                             "uploadComplete", "scriptMessage"})
      client->AddMessageListener(type, ReadMessage);
    client->Authenticate("player", "pw", GS::RequestData(), {});
    transport->Answer();
    engine->AdvanceFrames(3);
    FUZZ_CHECK(client->IsAuthenticated(), "the fixed sign-in failed");
  }

  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<InputTransport> transport;
  std::unique_ptr<GS::Client> client;
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheWorld();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World& w = TheWorld();
  engine::Logger::Instance().Clear();
  const std::string text(reinterpret_cast<const char*>(data), size);
  w.transport->answer = text;
  int answers = 0;
  w.client->SendRequest("LogEventRequest", GS::RequestData(), 0, [&](const GS::Response& r) {
    ++answers;
    ReadResponse(r);
  });
  w.transport->Answer();
  w.engine->AdvanceFrames(2);
  FUZZ_CHECK(answers == 1, "a request answered %d times", answers);
  if (w.transport->socket) {
    if (w.transport->socket->ReadyState() != services::WebSocketState::Open)
      w.transport->socket->SimulateOpen();
    w.transport->socket->SimulateMessage(text);
    w.engine->AdvanceFrames(2);
  }
  return 0;
}
