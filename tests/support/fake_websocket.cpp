#include "support/fake_websocket.h"

namespace testing_support {

using services::WebSocketState;

WebSocketState FakeWebSocket::ReadyState() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _state;
}

void FakeWebSocket::SetCallbacks(services::WebSocketCallbacks callbacks) {
  std::lock_guard<std::mutex> lock(_mutex);
  _callbacks = std::move(callbacks);
}

services::WebSocketCallbacks FakeWebSocket::Callbacks() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _callbacks;
}

void FakeWebSocket::ScriptConnects(std::vector<bool> outcomes) {
  std::lock_guard<std::mutex> lock(_mutex);
  _outcomes.assign(outcomes.begin(), outcomes.end());
}

void FakeWebSocket::Attempt() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_state != WebSocketState::Closed) return;
    ++_attempts;
    _state = WebSocketState::Connecting;
    if (holdConnects) return;
  }
  FinishConnect();
}

void FakeWebSocket::FinishConnect(std::optional<bool> outcome) {
  bool open;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_state != WebSocketState::Connecting) return;
    open = openByDefault;
    if (outcome) {
      open = *outcome;
    } else if (!_outcomes.empty()) {
      open = _outcomes.front();
      _outcomes.pop_front();
    }
    _state = open ? WebSocketState::Open : WebSocketState::Closed;
  }
  auto c = Callbacks();
  if (open) {
    if (c.onOpen) c.onOpen();
  } else {
    if (c.onError) c.onError(failureText);
    if (c.onClose) c.onClose(services::WebSocketCloseCodes::kAbnormal, failureText);
  }
}

void FakeWebSocket::Connect() {
  Attempt();
}

bool FakeWebSocket::ConnectBlocking(double) {
  Attempt();
  return ReadyState() == WebSocketState::Open;
}

bool FakeWebSocket::Send(std::string text) {
  std::lock_guard<std::mutex> lock(_mutex);
  if (_state != WebSocketState::Open || !sendSucceeds) return false;
  _sent.push_back(std::move(text));
  return true;
}

void FakeWebSocket::Close(uint16_t code, std::string reason) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _closes.push_back({code, reason});
    if (_state == WebSocketState::Closed) return;
    _state = WebSocketState::Closed;
  }
  auto c = Callbacks();
  if (c.onClose) c.onClose(code, reason);
}

void FakeWebSocket::SimulateOpen() {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _state = WebSocketState::Open;
  }
  auto c = Callbacks();
  if (c.onOpen) c.onOpen();
}

void FakeWebSocket::SimulateMessage(const std::string& text) {
  auto c = Callbacks();
  if (c.onMessage) c.onMessage(text);
}

void FakeWebSocket::SimulateError(const std::string& error) {
  auto c = Callbacks();
  if (c.onError) c.onError(error);
}

void FakeWebSocket::SimulateClose(uint16_t code, const std::string& reason) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    _state = WebSocketState::Closed;
  }
  auto c = Callbacks();
  if (c.onClose) c.onClose(code, reason);
}

void FakeWebSocket::SimulateLostConnection() {
  SimulateError("Connection reset by peer");
  SimulateClose(services::WebSocketCloseCodes::kAbnormal,
                std::string(services::kWebSocketLostWhileReceiving));
}

int FakeWebSocket::connectAttempts() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _attempts;
}

std::vector<std::string> FakeWebSocket::sent() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _sent;
}

std::vector<FakeWebSocket::CloseCall> FakeWebSocket::closeCalls() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _closes;
}

std::shared_ptr<services::IWebSocket> FakeWebSocketFactory::Create(std::string url,
                                                                   services::WebSocketOptions) {
  auto socket = std::make_shared<FakeWebSocket>(std::move(url));
  if (prepare) prepare(*socket);
  _created.push_back(socket);
  return socket;
}

}  // namespace testing_support
