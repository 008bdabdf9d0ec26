#include "support/tap_websocket.h"

namespace testing_support {

class TapSockets::Tapped : public services::IWebSocket {
 public:
  Tapped(std::shared_ptr<services::IWebSocket> inner, std::shared_ptr<Log> log, size_t index)
      : inner_(std::move(inner)), state_(std::make_shared<State>()) {
    state_->log = std::move(log);
    state_->index = index;
  }

  const std::string& url() const override { return inner_->url(); }
  services::WebSocketState ReadyState() const override {
    if (state_->IsBroken()) return services::WebSocketState::Closed;
    return inner_->ReadyState();
  }
  void SetCallbacks(services::WebSocketCallbacks c) override {
    {
      std::lock_guard<std::recursive_mutex> lock(state_->mutex);
      state_->user = c;
    }
    // The user's callbacks run under the state's lock, so that none is still running, or
    // runs later, once Break has returned.
    std::shared_ptr<State> state = state_;
    services::WebSocketCallbacks wrapped;
    wrapped.onOpen = [state] {
      state->Raise([](auto& u) {
        if (u.onOpen) u.onOpen();
      });
    };
    wrapped.onMessage = [state](const std::string& text) {
      state->Raise([&](auto& u) {
        if (state->deaf) {
          std::lock_guard<std::mutex> lock(state->log->mutex);
          state->log->unheard[state->index].push_back(text);
          return;
        }
        {
          std::lock_guard<std::mutex> lock(state->log->mutex);
          state->log->perSocket[state->index].push_back(text);
          state->log->all.push_back(text);
        }
        if (u.onMessage) u.onMessage(text);
      });
    };
    wrapped.onError = [state](const std::string& e) {
      state->Raise([&](auto& u) {
        if (u.onError) u.onError(e);
      });
    };
    wrapped.onClose = [state](uint16_t code, const std::string& reason) {
      state->Raise([&](auto& u) {
        if (u.onClose) u.onClose(code, reason);
      });
    };
    inner_->SetCallbacks(std::move(wrapped));
  }
  void Connect() override {
    if (!state_->IsBroken()) inner_->Connect();
  }
  bool ConnectBlocking(double timeoutSeconds) override {
    return !state_->IsBroken() && inner_->ConnectBlocking(timeoutSeconds);
  }
  bool Send(std::string text) override {
    return !state_->IsBroken() && inner_->Send(std::move(text));
  }
  void Close(uint16_t code, std::string reason) override {
    if (state_->IsBroken()) {
      // Already gone: the close its user asks for is over at once.
      services::WebSocketCallbacks user;
      {
        std::lock_guard<std::recursive_mutex> lock(state_->mutex);
        user = state_->user;
      }
      if (user.onClose) user.onClose(code, reason);
      return;
    }
    inner_->Close(code, std::move(reason));
  }

  void Deafen() {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    state_->deaf = true;
  }

  void Break() {
    services::WebSocketCallbacks user;
    {
      std::lock_guard<std::recursive_mutex> lock(state_->mutex);
      if (state_->broken) return;
      state_->broken = true;
      user = state_->user;
    }
    inner_->SetCallbacks({});
    inner_->Close(services::WebSocketCloseCodes::kGoingAway, "");
    if (user.onError) user.onError("connection reset by peer");
    if (user.onClose)
      user.onClose(services::WebSocketCloseCodes::kAbnormal,
                   std::string(services::kWebSocketLostWhileReceiving));
  }

 private:
  struct State {
    // Recursive: a callback may ask its own socket for its state.
    std::recursive_mutex mutex;
    services::WebSocketCallbacks user;
    bool broken = false;
    bool deaf = false;
    std::shared_ptr<Log> log;
    size_t index = 0;

    bool IsBroken() {
      std::lock_guard<std::recursive_mutex> lock(mutex);
      return broken;
    }
    template <class F>
    void Raise(F&& f) {
      std::lock_guard<std::recursive_mutex> lock(mutex);
      if (!broken) f(user);
    }
  };

  std::shared_ptr<services::IWebSocket> inner_;
  std::shared_ptr<State> state_;
};

TapSockets::TapSockets(std::shared_ptr<services::IWebSocketFactory> inner)
    : inner_(std::move(inner)), log_(std::make_shared<Log>()) {}

std::shared_ptr<services::IWebSocket> TapSockets::Create(std::string url,
                                                         services::WebSocketOptions options) {
  std::lock_guard<std::mutex> lock(mutex_);
  size_t index = 0;
  {
    std::lock_guard<std::mutex> logLock(log_->mutex);
    index = log_->perSocket.size();
    log_->perSocket.emplace_back();
    log_->unheard.emplace_back();
  }
  auto socket =
      std::make_shared<Tapped>(inner_->Create(std::move(url), std::move(options)), log_, index);
  sockets_.push_back(socket);
  return socket;
}

size_t TapSockets::Count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sockets_.size();
}

std::vector<std::string> TapSockets::Received(size_t index) const {
  std::lock_guard<std::mutex> lock(log_->mutex);
  return index < log_->perSocket.size() ? log_->perSocket[index] : std::vector<std::string>{};
}

std::vector<std::string> TapSockets::AllReceived() const {
  std::lock_guard<std::mutex> lock(log_->mutex);
  return log_->all;
}

bool TapSockets::Break(size_t index) {
  std::shared_ptr<Tapped> socket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= sockets_.size()) return false;
    socket = sockets_[index];
  }
  socket->Break();
  return true;
}

bool TapSockets::Deafen(size_t index) {
  std::shared_ptr<Tapped> socket;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= sockets_.size()) return false;
    socket = sockets_[index];
  }
  socket->Deafen();
  return true;
}

std::vector<std::string> TapSockets::Unheard(size_t index) const {
  std::lock_guard<std::mutex> lock(log_->mutex);
  return index < log_->unheard.size() ? log_->unheard[index] : std::vector<std::string>{};
}

}  // namespace testing_support
