/*
 * Puts a recording layer between the user of a web socket and the real one. Create wraps each
 * socket of the inner factory in a Tapped with its own slot in the shared log; incoming texts pass
 * through the wrapped callbacks into that log and on to the user. Break and Deafen find a socket
 * by index and set a flag in its State, which the callbacks consult. The log's mutex may be taken
 * while the factory's or a socket's mutex is held, and no other lock is taken under it; keep that
 * order to avoid deadlock.
 */
#include "support/tap_websocket.h"

namespace testing_support {

class TapSockets::Tapped : public services::IWebSocket {
 public:
  Tapped(std::shared_ptr<services::IWebSocket> inner, std::shared_ptr<Log> log, size_t index)
      : _inner(std::move(inner)), _state(std::make_shared<State>()) {
    _state->log = std::move(log);
    _state->index = index;
  }

  const std::string& url() const override { return _inner->url(); }
  services::WebSocketState ReadyState() const override {
    // The flag wins over whatever the inner socket reports, which may still be closing.
    if (_state->IsBroken()) return services::WebSocketState::Closed;
    return _inner->ReadyState();
  }
  void SetCallbacks(services::WebSocketCallbacks c) override {
    {
      std::lock_guard<std::recursive_mutex> lock(_state->mutex);
      _state->user = c;
    }
    // The user's callbacks run under the state's lock, so that none is still running, or
    // runs later, once Break has returned.
    std::shared_ptr<State> state = _state;
    // The wrappers look up the user's callbacks when an event arrives, so a later SetCallbacks
    // takes effect at once. They capture the State and not `this`, so they stay valid if the inner
    // socket outlives this object.
    services::WebSocketCallbacks wrapped;
    wrapped.onOpen = [state] {
      state->Raise([](auto& u) {
        if (u.onOpen) u.onOpen();
      });
    };
    wrapped.onMessage = [state](const std::string& text) {
      state->Raise([&](auto& u) {
        // A deaf socket's texts go to `unheard` alone, so Received and AllReceived leave them out
        // and the user is not told.
        if (state->deaf) {
          std::lock_guard<std::mutex> lock(state->log->mutex);
          state->log->unheard[state->index].push_back(text);
          return;
        }
        {
          // Logged before the user hears of it, so a text the user has acted on is already in the
          // log. The lock ends before the callback, which may therefore call Received itself.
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
    _inner->SetCallbacks(std::move(wrapped));
  }
  void Connect() override {
    if (!_state->IsBroken()) return _inner->Connect();
    // A broken connection's attempt fails, as a failed attempt does: error, then close.
    services::WebSocketCallbacks user;
    {
      // Copied under the lock and called after its release, so a callback that takes long or waits
      // on another thread does not hold up the socket's state.
      std::lock_guard<std::recursive_mutex> lock(_state->mutex);
      user = _state->user;
    }
    const std::string reason = "Cannot connect: the connection is broken";
    if (user.onError) user.onError(reason);
    if (user.onClose) user.onClose(services::WebSocketCloseCodes::kAbnormal, reason);
  }
  bool ConnectBlocking(double timeoutSeconds) override {
    // When broken, this returns false at once, without waiting for the timeout and without raising
    // callbacks.
    return !_state->IsBroken() && _inner->ConnectBlocking(timeoutSeconds);
  }
  bool Send(std::string text) override {
    return !_state->IsBroken() && _inner->Send(std::move(text));
  }
  void Close(uint16_t code, std::string reason) override {
    if (_state->IsBroken()) {
      // Already gone: the close its user asks for is over at once.
      services::WebSocketCallbacks user;
      {
        std::lock_guard<std::recursive_mutex> lock(_state->mutex);
        user = _state->user;
      }
      if (user.onClose) user.onClose(code, reason);
      return;
    }
    _inner->Close(code, std::move(reason));
  }

  void Deafen() {
    std::lock_guard<std::recursive_mutex> lock(_state->mutex);
    _state->deaf = true;
  }

  // The order matters. Setting the flag under the lock waits for a callback running on another
  // thread and silences later ones. The inner callbacks are then removed and the inner socket
  // closed, so the peer sees the connection go while the user gets no second close. Last, the user
  // hears the error and then the close. A repeated call does nothing.
  void Break() {
    services::WebSocketCallbacks user;
    {
      std::lock_guard<std::recursive_mutex> lock(_state->mutex);
      if (_state->broken) return;
      _state->broken = true;
      user = _state->user;
    }
    _inner->SetCallbacks({});
    _inner->Close(services::WebSocketCloseCodes::kGoingAway, "");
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
    // Affects incoming texts alone: opening, errors, closing and sending work as before.
    bool deaf = false;
    std::shared_ptr<Log> log;
    // The socket's slot in the log, equal to its position in _sockets.
    size_t index = 0;

    bool IsBroken() {
      std::lock_guard<std::recursive_mutex> lock(mutex);
      return broken;
    }
    template <class F>
    void Raise(F&& f) {
      // The check and the callback share one hold of the lock, so Break cannot slip in between
      // them.
      std::lock_guard<std::recursive_mutex> lock(mutex);
      if (!broken) f(user);
    }
  };

  std::shared_ptr<services::IWebSocket> _inner;
  std::shared_ptr<State> _state;
};

TapSockets::TapSockets(std::shared_ptr<services::IWebSocketFactory> inner)
    : _inner(std::move(inner)), _log(std::make_shared<Log>()) {}

std::shared_ptr<services::IWebSocket> TapSockets::Create(std::string url,
                                                         services::WebSocketOptions options) {
  // Held to the end so that log slot and list position stay equal. Otherwise two threads could
  // take slots 0 and 1 but append their sockets in reverse, and Break(0) would hit the socket
  // whose texts are in Received(1).
  std::lock_guard<std::mutex> lock(_mutex);
  size_t index = 0;
  {
    std::lock_guard<std::mutex> logLock(_log->mutex);
    index = _log->perSocket.size();
    _log->perSocket.emplace_back();
    _log->unheard.emplace_back();
  }
  auto socket =
      std::make_shared<Tapped>(_inner->Create(std::move(url), std::move(options)), _log, index);
  _sockets.push_back(socket);
  return socket;
}

size_t TapSockets::Count() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _sockets.size();
}

std::vector<std::string> TapSockets::Received(size_t index) const {
  std::lock_guard<std::mutex> lock(_log->mutex);
  // An unknown index gives an empty list, just like a socket that has received nothing.
  return index < _log->perSocket.size() ? _log->perSocket[index] : std::vector<std::string>{};
}

std::vector<std::string> TapSockets::AllReceived() const {
  std::lock_guard<std::mutex> lock(_log->mutex);
  return _log->all;
}

bool TapSockets::Break(size_t index) {
  std::shared_ptr<Tapped> socket;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (index >= _sockets.size()) return false;
    socket = _sockets[index];
  }
  // Called after _mutex is released: Break runs the user's onClose, and a user that reconnects
  // there calls Create, which would deadlock on this non-recursive mutex. The shared pointer keeps
  // the socket alive meanwhile.
  socket->Break();
  return true;
}

bool TapSockets::Deafen(size_t index) {
  std::shared_ptr<Tapped> socket;
  {
    std::lock_guard<std::mutex> lock(_mutex);
    if (index >= _sockets.size()) return false;
    socket = _sockets[index];
  }
  // Returns once a message callback running on another thread has finished, so texts arriving
  // afterwards are sure to go to Unheard.
  socket->Deafen();
  return true;
}

std::vector<std::string> TapSockets::Unheard(size_t index) const {
  std::lock_guard<std::mutex> lock(_log->mutex);
  return index < _log->unheard.size() ? _log->unheard[index] : std::vector<std::string>{};
}

}  // namespace testing_support
