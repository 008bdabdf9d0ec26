/*
 * Gives each test a server process on a temporary data folder and clients that reach it over real
 * HTTP and web sockets while the engine is stepped by hand. SetUp makes the transports and starts
 * the server, NewClient builds clients on them, and Run sends a request and lets PumpUntil step
 * frames until it is answered. Between frames PumpUntil sleeps on the HTTP client or on a Signal,
 * which the wrapped sockets raise after each callback. TearDown lets go of the server before it
 * deletes the folder.
 */
#include "integration/client_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log.h"

#include "services/braincloud/client_settings.h"
#include "services/braincloud/http_transport.h"

namespace integration {

namespace {

// Forwards to the real socket and tells the factory whenever a callback ran.
class NotifyingSocket : public services::IWebSocket {
 public:
  NotifyingSocket(std::shared_ptr<services::IWebSocket> inner, std::shared_ptr<Signal> signal)
      : _inner(std::move(inner)), _signal(std::move(signal)) {}
  const std::string& url() const override { return _inner->url(); }
  services::WebSocketState ReadyState() const override { return _inner->ReadyState(); }
  void SetCallbacks(services::WebSocketCallbacks c) override {
    // The lambdas hold the signal themselves instead of going through this object, so a callback
    // that comes after the wrapper is gone still has a signal to raise.
    std::shared_ptr<Signal> owner = _signal;
    services::WebSocketCallbacks wrapped;
    wrapped.onOpen = [c, owner] {
      // The real callback runs before Notify, so a woken test already sees its effect. An unset
      // callback is skipped, as calling an empty std::function throws.
      if (c.onOpen) c.onOpen();
      owner->Notify();
    };
    wrapped.onMessage = [c, owner](const std::string& m) {
      if (c.onMessage) c.onMessage(m);
      owner->Notify();
    };
    wrapped.onError = [c, owner](const std::string& e) {
      if (c.onError) c.onError(e);
      owner->Notify();
    };
    wrapped.onClose = [c, owner](uint16_t code, const std::string& reason) {
      if (c.onClose) c.onClose(code, reason);
      owner->Notify();
    };
    _inner->SetCallbacks(std::move(wrapped));
  }
  void Connect() override { _inner->Connect(); }
  bool ConnectBlocking(double timeoutSeconds) override {
    return _inner->ConnectBlocking(timeoutSeconds);
  }
  bool Send(std::string text) override { return _inner->Send(std::move(text)); }
  void Close(uint16_t code, std::string reason) override { _inner->Close(code, std::move(reason)); }

 private:
  std::shared_ptr<services::IWebSocket> _inner;
  std::shared_ptr<Signal> _signal;
};

}  // namespace

std::shared_ptr<services::IWebSocket> NotifyingSockets::Create(std::string url,
                                                               services::WebSocketOptions options) {
  // All sockets of the factory share one signal, so a single Wait wakes for whichever of them has
  // news.
  return std::make_shared<NotifyingSocket>(_inner->Create(std::move(url), std::move(options)),
                                           _signal);
}

void Signal::Notify() {
  {
    // The count changes under the lock so that a waiter cannot miss it between its check and its
    // sleep; the lock is released before notify_all so that the woken thread need not wait for it.
    std::lock_guard<std::mutex> lock(_mutex);
    ++_events;
  }
  _cv.notify_all();
}

void Signal::Wait(int milliseconds) {
  std::unique_lock<std::mutex> lock(_mutex);
  // Two Notify calls before a Wait leave _events at 2 and _seen at 0: this returns at once and
  // sets _seen to 2, so both are used up by one wake, and the next Wait sleeps until a third or
  // the timeout.
  _cv.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return _events != _seen; });
  _seen = _events;
}

void ClientTest::SetUp() {
  // TearDown runs after a skip as well, with no server and an empty _dataDir, and has to cope with
  // both.
  if (DevServerProcess::ProgramPath().empty()) GTEST_SKIP() << "the build has no local server";
  // An array and not a pointer to a literal, because mkdtemp writes the final name over the X
  // characters.
  char pattern[] = "/tmp/baloot-integration-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  _dataDir = pattern;
  _http = std::make_shared<services::CurlHttpClient>(engine());
  _sockets =
      std::make_shared<NotifyingSockets>(std::make_shared<services::BeastWebSocketFactory>());
  StartServer();
}

void ClientTest::TearDown() {
  _server.reset();
  // With BALOOT_TEST_LOG_DIR set, the client's log of the test is kept there (for the
  // secrets scan).
  if (const char* dir = std::getenv("BALOOT_TEST_LOG_DIR"); dir && *dir) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    // Names of parameterized tests contain slashes, which would be taken for folders in the path.
    for (char& c : name)
      if (c == '/') c = '_';
    std::ofstream out(std::string(dir) + "/client-" + name + ".log", std::ios::app);
    for (const auto& entry : engine::Logger::Instance().Entries()) out << entry.message << "\n";
  }
  if (!_dataDir.empty()) {
    // With an error code, a folder that cannot be removed does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(_dataDir, ec);
  }
}

void ClientTest::StartServer(std::vector<std::string> extraArgs) {
  // The old server is released before the new one is built, so that two never work on the same
  // data folder.
  _server.reset();
  _server = std::make_unique<DevServerProcess>(_dataDir, std::move(extraArgs));
  std::string error;
  ASSERT_TRUE(_server->Start(&error)) << error;
}

std::unique_ptr<BrainCloud::Client> ClientTest::NewClient() {
  BrainCloud::ClientSettings settings = BrainCloud::ClientSettings::Load(BALOOT_TEST_SOURCE_DIR);
  const BrainCloud::AppKeys* keys = settings.DefaultApp();
  EXPECT_NE(keys, nullptr);
  auto client = std::make_unique<BrainCloud::Client>(
      engine(), std::make_shared<BrainCloud::HttpTransport>(_http, _sockets), settings);
  // Uses the address of the server as it is now, so StartServer has to come first. If there is no
  // default application the failure is already recorded and empty keys merely avoid a null
  // pointer.
  client->Initialize(_server->url(), keys ? keys->secretKey : "", keys ? keys->appId : "", "1.0.0");
  return client;
}

bool ClientTest::PumpUntil(const std::function<bool()>& done, double seconds) {
  // Measured on the steady clock, as the engine's own time moves only with the frames stepped
  // here.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < limit) {
    Frames(1);
    if (done()) return true;
    // Wait for the real peer rather than run the engine's clock ahead of it.
    if (_http->ActiveCount() > 0) {
      _http->WaitForActivity(10);
    } else {
      _sockets->Wait(10);
    }
  }
  // A last look after the limit; with a limit of zero seconds it is the only one, and no frame is
  // stepped.
  return done();
}

Outcome ClientTest::Run(const Call& call) {
  // Shared with both callbacks, so an answer that comes after the time limit, when Run has already
  // returned, still writes to a live object.
  auto outcome = std::make_shared<Outcome>();
  call(
      [outcome](const std::string& response) {
        outcome->done = outcome->success = true;
        outcome->response = response;
      },
      [outcome](int status, int reason, const std::string& error) {
        outcome->done = true;
        outcome->status = status;
        outcome->reason = reason;
        outcome->response = error;
      });
  EXPECT_TRUE(PumpUntil([&] { return outcome->done; })) << "no answer";
  return *outcome;
}

}  // namespace integration
