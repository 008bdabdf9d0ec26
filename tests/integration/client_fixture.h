#pragma once

// The client's back-end library against the local server running as its own program.

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "integration/devserver_process.h"
#include "services/braincloud/client.h"
#include "services/http_client.h"
#include "services/websocket.h"
#include "support/engine_fixture.h"

namespace integration {

// Something a socket thread raises and the test thread waits for.
class Signal {
 public:
  void Notify();
  // Waits until Notify was called since the last wait, or the time passed.
  void Wait(int milliseconds);

 private:
  std::mutex _mutex;
  std::condition_variable _cv;
  uint64_t _events = 0, _seen = 0;
};

// Web sockets that tell the test when something arrived, so that it waits for them
// instead of stepping the engine's clock ahead of the real peer.
class NotifyingSockets : public services::IWebSocketFactory {
 public:
  explicit NotifyingSockets(std::shared_ptr<services::IWebSocketFactory> inner)
      : _inner(std::move(inner)), _signal(std::make_shared<Signal>()) {}
  std::shared_ptr<services::IWebSocket> Create(std::string url,
                                               services::WebSocketOptions options) override;
  void Wait(int milliseconds) { _signal->Wait(milliseconds); }

 private:
  std::shared_ptr<services::IWebSocketFactory> _inner;
  std::shared_ptr<Signal> _signal;
};

struct Outcome {
  bool done = false;
  bool success = false;
  int status = 0;
  int reason = 0;
  std::string response;  // the success answer or the failure's error text
};

// One request of a back-end client: it is given the two callbacks to answer through.
using RequestCall = std::function<void(BrainCloud::SuccessCallback, BrainCloud::FailureCallback)>;

class ClientTest : public testing_support::EngineTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts (again) the server on the test's data folder.
  void StartServer(std::vector<std::string> extraArgs = {"--testing"});
  void StopServer() { _server->Stop(); }

  // A client of the default application of the shipped settings, on this test's engine
  // (so it shares the engine's stored preferences: a second client is the app's next start).
  std::unique_ptr<BrainCloud::Client> NewClient();

  // Runs one request and steps the engine until it answers; fails the test when it does
  // not within the generous wall-clock limit.
  using Call = RequestCall;
  Outcome Run(const Call& call);
  // Steps the engine until done() or the limit passes; whether done() came true.
  bool PumpUntil(const std::function<bool()>& done, double seconds = 30);

  std::string _dataDir;
  std::unique_ptr<DevServerProcess> _server;
  std::shared_ptr<services::CurlHttpClient> _http;
  std::shared_ptr<NotifyingSockets> _sockets;
};

}  // namespace integration
