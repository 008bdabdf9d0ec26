#pragma once

// A server on a free loopback port with its database in a fresh folder and a clock the test
// moves by hand.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend_client.h"
#include "server/dev_server.h"

namespace devtest {

inline constexpr const char* kAppId = "10001";
inline constexpr int64_t kStartMs = 1767225600000;  // 2026-01-01 00:00 UTC

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/devserver-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    Start();
  }

  void TearDown() override {
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Settings the next start applies (before Start or Restart).
  virtual void Adjust(devserver::cloud::ServerConfig& config) {
    config.password_iterations = 1000;  // quick hashes: the tests sign in often
  }

  virtual bool WithTestingScripts() const { return false; }

  // The rest of the server's options (the rooms' clock, ...), before Start or Restart.
  virtual void AdjustOptions(devserver::server::DevServerOptions&) {}

  void Start() {
    devserver::server::DevServerOptions o;
    o.backend.data_dir = dir_;
    o.backend.seed_dir = DEVSERVER_SEED_DIR;
    o.backend.settings_dir = DEVSERVER_SEED_DIR "/../../data/settings";
    o.backend.testing = WithTestingScripts();
    o.backend.clock = [this] { return now_.load(); };
    o.backend.adjust_config = [this](devserver::cloud::ServerConfig& c) { Adjust(c); };
    o.backend.log = [this](std::string_view line) {
      std::lock_guard<std::mutex> lock(log_mutex_);
      log_.emplace_back(line);
    };
    AdjustOptions(o);
    server_ = std::make_unique<devserver::server::DevServer>(std::move(o));
    port_ = server_->Start();
  }

  // Stops the server and starts a new one on the same data folder.
  void Restart() {
    server_.reset();
    Start();
  }

  void Advance(int64_t ms) { now_ += ms; }

  // A client of the application with that id, signing with its secret.
  BcClient Client(const std::string& appId = kAppId) {
    const auto* app = server_->backend().config().FindApp(appId);
    EXPECT_NE(app, nullptr) << appId;
    return BcClient(port_, appId, app ? app->secret : std::string());
  }
  const std::string& GsSecret() { return server_->backend().config().gs_secret; }

  // An incoming event sent by the server's own code; its id.
  std::string SendEvent(const std::string& to, const std::string& from, const std::string& type,
                        const Json& data) {
    return server_->Call([&] {
      return server_->backend().SendEvent(to, from, type, data)["evId"].get<std::string>();
    });
  }

  // A client signed in anonymously as a new account.
  BcClient NewUser(const std::string& anonymousId) {
    BcClient c = Client();
    const Json answer = c.Anonymous(anonymousId);
    EXPECT_EQ(answer.value("status", 0), 200) << answer.dump();
    return c;
  }

  std::string AllLog() {
    std::lock_guard<std::mutex> lock(log_mutex_);
    std::string all;
    for (const auto& l : log_) all += l + "\n";
    return all;
  }

  devserver::server::DevServer& server() { return *server_; }
  uint16_t port() const { return port_; }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::unique_ptr<devserver::server::DevServer> server_;
  uint16_t port_ = 0;
  std::atomic<int64_t> now_{kStartMs};
  std::mutex log_mutex_;
  std::vector<std::string> log_;
};

}  // namespace devtest
