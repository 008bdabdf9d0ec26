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
      : inner_(std::move(inner)), signal_(std::move(signal)) {}
  const std::string& url() const override { return inner_->url(); }
  services::WebSocketState ReadyState() const override { return inner_->ReadyState(); }
  void SetCallbacks(services::WebSocketCallbacks c) override {
    std::shared_ptr<Signal> owner = signal_;
    services::WebSocketCallbacks wrapped;
    wrapped.onOpen = [c, owner] {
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
    inner_->SetCallbacks(std::move(wrapped));
  }
  void Connect() override { inner_->Connect(); }
  bool ConnectBlocking(double timeoutSeconds) override {
    return inner_->ConnectBlocking(timeoutSeconds);
  }
  bool Send(std::string text) override { return inner_->Send(std::move(text)); }
  void Close(uint16_t code, std::string reason) override { inner_->Close(code, std::move(reason)); }

 private:
  std::shared_ptr<services::IWebSocket> inner_;
  std::shared_ptr<Signal> signal_;
};

}  // namespace

std::shared_ptr<services::IWebSocket> NotifyingSockets::Create(std::string url,
                                                               services::WebSocketOptions options) {
  return std::make_shared<NotifyingSocket>(inner_->Create(std::move(url), std::move(options)),
                                           signal_);
}

void Signal::Notify() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++events_;
  }
  cv_.notify_all();
}

void Signal::Wait(int milliseconds) {
  std::unique_lock<std::mutex> lock(mutex_);
  cv_.wait_for(lock, std::chrono::milliseconds(milliseconds), [&] { return events_ != seen_; });
  seen_ = events_;
}

void ClientTest::SetUp() {
  if (DevServerProcess::ProgramPath().empty()) GTEST_SKIP() << "the build has no local server";
  char pattern[] = "/tmp/baloot-integration-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dataDir_ = pattern;
  http_ = std::make_shared<services::CurlHttpClient>(engine());
  sockets_ =
      std::make_shared<NotifyingSockets>(std::make_shared<services::BeastWebSocketFactory>());
  StartServer();
}

void ClientTest::TearDown() {
  server_.reset();
  // With BALOOT_TEST_LOG_DIR set, the client's log of the test is kept there (for the
  // secrets scan).
  if (const char* dir = std::getenv("BALOOT_TEST_LOG_DIR"); dir && *dir) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "test";
    for (char& c : name)
      if (c == '/') c = '_';
    std::ofstream out(std::string(dir) + "/client-" + name + ".log", std::ios::app);
    for (const auto& entry : engine::Logger::Instance().Entries()) out << entry.message << "\n";
  }
  if (!dataDir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void ClientTest::StartServer(std::vector<std::string> extraArgs) {
  server_.reset();
  server_ = std::make_unique<DevServerProcess>(dataDir_, std::move(extraArgs));
  std::string error;
  ASSERT_TRUE(server_->Start(&error)) << error;
}

std::unique_ptr<BrainCloud::Client> ClientTest::NewClient() {
  BrainCloud::ClientSettings settings = BrainCloud::ClientSettings::Load(BALOOT_TEST_SOURCE_DIR);
  const BrainCloud::AppKeys* keys = settings.DefaultApp();
  EXPECT_NE(keys, nullptr);
  auto client = std::make_unique<BrainCloud::Client>(
      engine(), std::make_shared<BrainCloud::HttpTransport>(http_, sockets_), settings);
  client->Initialize(server_->url(), keys ? keys->secretKey : "", keys ? keys->appId : "", "1.0.0");
  return client;
}

bool ClientTest::PumpUntil(const std::function<bool()>& done, double seconds) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < limit) {
    Frames(1);
    if (done()) return true;
    // Wait for the real peer rather than run the engine's clock ahead of it.
    if (http_->ActiveCount() > 0) {
      http_->WaitForActivity(10);
    } else {
      sockets_->Wait(10);
    }
  }
  return done();
}

Outcome ClientTest::Run(const Call& call) {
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
