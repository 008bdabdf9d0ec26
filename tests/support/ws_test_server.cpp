/*
 * Runs a WebSocket server whose socket work happens in handlers on one io context, while tests
 * call in from their own thread. An accepted socket becomes a Session, which reads the upgrade
 * request, completes the handshake and then reads messages until the connection ends. Calls that
 * act on a client are posted to the io context. What tests query lies in records behind a mutex,
 * and changes made through Impl::Update wake WaitFor.
 */
#include "support/ws_test_server.h"

#include "support/loopback_listener.h"

#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace testing_support {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

// Stays in the records map after its session is erased, so a test can still ask about a client
// that has gone.
struct Record {
  std::vector<std::string> received;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<WsTestServer::CloseInfo> closed;
};

// Hides the stream type, so that sessions over different streams fit in one map.
class SessionBase {
 public:
  virtual ~SessionBase() = default;
  virtual void Send(std::string text) = 0;
  virtual void Close(uint16_t code, std::string reason) = 0;
  virtual void Drop() = 0;
};

}  // namespace

struct WsTestServer::Impl : LoopbackListener {
  WsTestServer* owner = nullptr;
  Options options;

  // Server thread only.
  int nextClient = 1;
  std::map<int, std::shared_ptr<SessionBase>> sessions;
  // Kept only to hold the sockets open: destroying one would close it, and the client would see a
  // failure instead of silence.
  std::vector<tcp::socket> silent;

  // Guards the fields from generation down, which the server thread and test threads share.
  mutable std::mutex mutex;
  std::condition_variable changed;
  uint64_t generation = 0;
  MessageHandler handler;
  std::map<int, Record> records;
  std::vector<int> clients;
  size_t tcpConnections = 0;

  // Runs f under the lock, so f must not call anything that locks the mutex again. Waiters are
  // notified after the lock is released, so they do not wake only to block on it.
  template <class F>
  void Update(F&& f) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      f();
      ++generation;
    }
    changed.notify_all();
  }

  void Accept();
};

namespace {

template <class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>> {
 public:
  Session(WsTestServer::Impl& server, int id, Stream stream)
      : _server(server), _id(id), _ws(std::move(stream)) {}

  // Not part of the constructor, because shared_from_this needs a shared_ptr that already owns the
  // session.
  void Start() {
    auto self = this->shared_from_this();
    AfterHandshake(_ws.next_layer(), [self] { self->ReadRequest(); });
  }

  // A Beast stream allows one pending write at a time. Of three quick sends the first starts at
  // once; the other two wait in the outbox, and each completed write starts the next.
  void Send(std::string text) override {
    _outbox.push_back(std::move(text));
    if (!_writing) Write();
  }

  void Close(uint16_t code, std::string reason) override {
    auto self = this->shared_from_this();
    _ws.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), reason),
                    [self](beast::error_code) {});
  }

  // Works on the socket beneath the WebSocket layer, so no close frame goes out.
  void Drop() override { CloseSocket(beast::get_lowest_layer(_ws).socket()); }

 private:
  void ReadRequest() {
    auto self = this->shared_from_this();
    // The request is read separately from async_accept so that its target and headers can be
    // recorded.
    http::async_read(_ws.next_layer(), _buffer, _request, [self](beast::error_code ec, size_t) {
      if (ec) return;
      self->Accept();
    });
  }

  void Accept() {
    auto self = this->shared_from_this();
    _ws.async_accept(_request, [self](beast::error_code ec) {
      if (ec) return;
      self->_server.Update([&] {
        Record& r = self->_server.records[self->_id];
        r.target = std::string(self->_request.target());
        for (const auto& f : self->_request)
          r.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
        self->_server.clients.push_back(self->_id);
      });
      // Registered after the client became visible in Clients(), yet a test that sends at once
      // still finds the session: its posted call runs only after this handler returns.
      self->_server.sessions[self->_id] = self;
      self->Read();
    });
  }

  void Read() {
    auto self = this->shared_from_this();
    _ws.async_read(_buffer, [self](beast::error_code ec, size_t) {
      if (ec) {
        WsTestServer::CloseInfo info;
        if (ec == websocket::error::closed) {
          info.code = self->_ws.reason().code;
          info.reason =
              std::string(self->_ws.reason().reason.data(), self->_ws.reason().reason.size());
        } else {
          info.code = 1006;
        }
        self->_server.Update([&] {
          auto& closed = self->_server.records[self->_id].closed;
          if (!closed) closed = info;
        });
        // Drops the map's reference; the captured self keeps the session alive until the handler
        // returns.
        self->_server.sessions.erase(self->_id);
        return;
      }
      std::string text = beast::buffers_to_string(self->_buffer.data());
      // async_read appends to the buffer, so without this the next message would start with the
      // old text.
      self->_buffer.consume(self->_buffer.size());
      WsTestServer::MessageHandler handler;
      // Recorded before any answer is sent, so a test that has seen the answer also finds the
      // message in Received. The handler is copied here and called outside the lock, which lets it
      // use the server's locking methods.
      self->_server.Update([&] {
        self->_server.records[self->_id].received.push_back(text);
        handler = self->_server.handler;
      });
      if (self->_server.options.echo) self->Send(text);
      if (handler) handler(*self->_server.owner, self->_id, text);
      self->Read();
    });
  }

  void Write() {
    _writing = true;
    auto self = this->shared_from_this();
    _ws.text(true);
    // The buffer points into the front string, so that string is popped only on completion. Adding
    // to the back of a deque does not move it.
    _ws.async_write(net::buffer(_outbox.front()), [self](beast::error_code ec, size_t) {
      self->_outbox.pop_front();
      self->_writing = false;
      if (!ec && !self->_outbox.empty()) self->Write();
    });
  }

  WsTestServer::Impl& _server;
  int _id;
  websocket::stream<Stream> _ws;
  beast::flat_buffer _buffer;
  http::request<http::string_body> _request;
  std::deque<std::string> _outbox;
  bool _writing = false;
};

}  // namespace

void WsTestServer::Impl::Accept() {
  acceptor.async_accept(io, [this](beast::error_code ec, tcp::socket socket) {
    // An error ends the accept loop, since only the last line of this handler starts the next
    // accept.
    if (ec) return;
    Update([&] { ++tcpConnections; });
    socket.set_option(tcp::no_delay(true), ec);
    if (options.neverHandshake) {
      silent.push_back(std::move(socket));
    } else {
      // The number is taken before the handshake, so a failed one leaves a gap: if client 2 fails,
      // Clients() gives 1 and 3.
      StartSession<Session>(std::move(socket), *this, nextClient++);
    }
    Accept();
  });
}

WsTestServer::WsTestServer() : WsTestServer(Options{}) {}

WsTestServer::WsTestServer(Options options) : _impl(std::make_unique<Impl>()) {
  Impl& s = *_impl;
  s.owner = this;
  s.options = options;
  s.Listen(options.tls);
  s.Accept();
  s.Run();
}

WsTestServer::~WsTestServer() {
  Impl& s = *_impl;
  // The sessions and silent sockets belong to the server thread, so it is stopped before they are
  // cleared from this one.
  s.Stop();
  s.sessions.clear();
  s.silent.clear();
}

uint16_t WsTestServer::port() const {
  return _impl->port;
}

std::string WsTestServer::Url(std::string_view path, std::string_view host) const {
  return _impl->Url("ws", "wss", host, path);
}

void WsTestServer::OnMessage(MessageHandler handler) {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->handler = std::move(handler);
}

// Returns before anything is sent; a client that is unknown or already gone is silently ignored.
// Close and Drop behave the same way.
void WsTestServer::Send(int client, std::string text) {
  Impl& s = *_impl;
  net::post(s.io, [&s, client, text = std::move(text)]() mutable {
    if (auto it = s.sessions.find(client); it != s.sessions.end())
      it->second->Send(std::move(text));
  });
}

void WsTestServer::Close(int client, uint16_t code, std::string reason) {
  Impl& s = *_impl;
  net::post(s.io, [&s, client, code, reason = std::move(reason)]() mutable {
    if (auto it = s.sessions.find(client); it != s.sessions.end())
      it->second->Close(code, std::move(reason));
  });
}

void WsTestServer::Drop(int client) {
  Impl& s = *_impl;
  net::post(s.io, [&s, client] {
    if (auto it = s.sessions.find(client); it != s.sessions.end()) it->second->Drop();
  });
}

std::vector<int> WsTestServer::Clients() const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  return _impl->clients;
}

size_t WsTestServer::TcpConnections() const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  return _impl->tcpConnections;
}

std::vector<std::string> WsTestServer::Received(int client) const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  auto it = _impl->records.find(client);
  return it == _impl->records.end() ? std::vector<std::string>{} : it->second.received;
}

std::string WsTestServer::RequestTarget(int client) const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  auto it = _impl->records.find(client);
  return it == _impl->records.end() ? std::string() : it->second.target;
}

std::string WsTestServer::RequestHeader(int client, std::string_view name) const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  auto it = _impl->records.find(client);
  if (it == _impl->records.end()) return {};
  for (const auto& [k, v] : it->second.headers)
    if (beast::iequals(k, beast::string_view(name.data(), name.size()))) return v;
  return {};
}

std::optional<WsTestServer::CloseInfo> WsTestServer::ClosedWith(int client) const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  auto it = _impl->records.find(client);
  return it == _impl->records.end() ? std::nullopt : it->second.closed;
}

// The generation is read before done() is called, so a change arriving between that check and the
// wait ends the wait at once. done() runs without the lock because it will usually call queries
// such as Received, which take it.
bool WsTestServer::WaitFor(const std::function<bool()>& done, double seconds) {
  auto limit = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds));
  while (true) {
    uint64_t seen;
    {
      std::lock_guard<std::mutex> lock(_impl->mutex);
      seen = _impl->generation;
    }
    if (done()) return true;
    std::unique_lock<std::mutex> lock(_impl->mutex);
    // Waits for a change here, but looks again now and then for changes made elsewhere.
    auto until = std::min(limit, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    _impl->changed.wait_until(lock, until, [&] { return _impl->generation != seen; });
    if (std::chrono::steady_clock::now() >= limit) {
      lock.unlock();
      return done();
    }
  }
}

}  // namespace testing_support
