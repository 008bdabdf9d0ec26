#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "services/websocket.h"

namespace testing_support {

// A web socket for tests. Connect attempts open or fail as scripted; what the code sends
// and how it closes is recorded; the test raises server events with the Simulate calls,
// which run the callbacks on the calling thread, at once.
class FakeWebSocket final : public services::IWebSocket {
 public:
  explicit FakeWebSocket(std::string url) : _url(std::move(url)) {}

  const std::string& url() const override { return _url; }
  services::WebSocketState ReadyState() const override;
  void SetCallbacks(services::WebSocketCallbacks callbacks) override;
  void Connect() override;
  bool ConnectBlocking(double timeoutSeconds) override;
  bool Send(std::string text) override;
  void Close(uint16_t code, std::string reason) override;

  // ---- scripting
  // Outcomes of the next connect attempts, in order; once used up, `openByDefault` decides.
  void ScriptConnects(std::vector<bool> outcomes);
  bool openByDefault = true;
  // Attempts stay in flight (connecting) until FinishConnect settles them.
  bool holdConnects = false;
  bool sendSucceeds = true;
  std::string failureText = "Cannot connect: Connection refused";

  // Settles the attempt in flight as scripted (or as `open` says when given).
  void FinishConnect(std::optional<bool> open = std::nullopt);
  void SimulateOpen();
  void SimulateMessage(const std::string& text);
  void SimulateError(const std::string& error);
  // The server's close, or a lost connection (1006 and the lost-while-receiving reason).
  void SimulateClose(uint16_t code, const std::string& reason);
  void SimulateLostConnection();

  // ---- records
  int connectAttempts() const;
  std::vector<std::string> sent() const;
  struct CloseCall {
    uint16_t code;
    std::string reason;
  };
  std::vector<CloseCall> closeCalls() const;

 private:
  services::WebSocketCallbacks Callbacks() const;
  void Attempt();

  const std::string _url;
  mutable std::mutex _mutex;
  services::WebSocketCallbacks _callbacks;
  services::WebSocketState _state = services::WebSocketState::Closed;
  std::deque<bool> _outcomes;
  int _attempts = 0;
  std::vector<std::string> _sent;
  std::vector<CloseCall> _closes;
};

// Hands out FakeWebSockets and keeps them for the test to drive.
class FakeWebSocketFactory final : public services::IWebSocketFactory {
 public:
  std::shared_ptr<services::IWebSocket> Create(std::string url,
                                               services::WebSocketOptions options = {}) override;
  // Applied to each socket as it is made (to script its connects, say).
  std::function<void(FakeWebSocket&)> prepare;
  const std::vector<std::shared_ptr<FakeWebSocket>>& created() const { return _created; }
  std::shared_ptr<FakeWebSocket> last() const {
    return _created.empty() ? nullptr : _created.back();
  }

 private:
  std::vector<std::shared_ptr<FakeWebSocket>> _created;
};

}  // namespace testing_support
