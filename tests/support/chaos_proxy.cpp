#include "support/chaos_proxy.h"

#include "support/loopback_listener.h"

#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <random>

namespace testing_support {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {
class Connection;
}

struct ChaosProxy::Impl : LoopbackListener {
  Options options;
  // Io thread only.
  std::mt19937_64 rng;
  std::vector<std::weak_ptr<Connection>> live;

  mutable std::mutex mutex;
  std::string upstreamHost = "127.0.0.1";
  uint16_t upstreamPort = 0;
  Figures figures;
  std::vector<std::vector<std::string>> fromServer;
  std::vector<std::string> allFromServer;

  bool Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(rng) < p; }
  int DelayMs() {
    return options.maxDelayMs > 0 ? std::uniform_int_distribution<int>(0, options.maxDelayMs)(rng)
                                  : 0;
  }
  // Whether the connection goes at this frame (and counts the drop).
  bool DropHere() {
    std::lock_guard<std::mutex> lock(mutex);
    if (figures.drops >= options.maxDrops || !Chance(options.dropChance)) return false;
    ++figures.drops;
    return true;
  }
  template <class F>
  void Count(F&& f) {
    std::lock_guard<std::mutex> lock(mutex);
    f(figures);
  }

  void Accept();
};

namespace {

using Ws = websocket::stream<beast::tcp_stream>;

// One side of a connection: its socket and the frames on their way to it.
struct Side {
  explicit Side(Ws ws, net::io_context& io) : ws(std::move(ws)), timer(io) {}
  Ws ws;
  beast::flat_buffer buffer;
  struct Pending {
    Clock::time_point due;
    std::string text;
  };
  std::deque<Pending> outbox;
  net::steady_timer timer;
  bool writing = false;
  bool timerSet = false;
  // A close frame to pass on once the outbox is empty.
  std::optional<websocket::close_reason> closeAfter;
  bool closing = false;
};

class Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(ChaosProxy::Impl& proxy, size_t index, tcp::socket socket)
      : _proxy(proxy),
        _index(index),
        _client(Ws(beast::tcp_stream(std::move(socket))), proxy.io),
        _server(Ws(beast::tcp_stream(proxy.io)), proxy.io) {}

  // The server's side first, so that nothing the client sends has to wait for it.
  void Start(std::string host, uint16_t port) {
    auto self = shared_from_this();
    beast::error_code ec;
    const auto address = net::ip::make_address(host, ec);
    if (ec) return Drop();
    beast::get_lowest_layer(_server.ws)
        .async_connect(tcp::endpoint(address, port), [self, host, port](beast::error_code ec) {
          if (ec) return self->Drop();
          beast::get_lowest_layer(self->_server.ws).socket().set_option(tcp::no_delay(true), ec);
          self->_server.ws.async_handshake(
              host + ":" + std::to_string(port), "/", [self](beast::error_code ec) {
                if (ec) return self->Drop();
                self->_client.ws.async_accept([self](beast::error_code ec) {
                  if (ec) return self->Drop();
                  self->Read(self->_client, self->_server, false);
                  self->Read(self->_server, self->_client, true);
                });
              });
        });
  }

  // The client's socket closes at once, without a closing handshake, and what was on its
  // way is lost. The server's side is only shut for sending: what the server had already
  // sent is still read, for the record, until the server closes.
  void Drop() {
    if (_dropped) return;
    _dropped = true;
    for (Side* side : {&_client, &_server}) {
      side->outbox.clear();
      side->timer.cancel();
    }
    CloseSocket(beast::get_lowest_layer(_client.ws).socket());
    beast::error_code ec;
    beast::get_lowest_layer(_server.ws).socket().shutdown(tcp::socket::shutdown_send, ec);
    if (!_serverReading) CloseSocket(beast::get_lowest_layer(_server.ws).socket());
  }

  // Ends everything at once (the proxy is going).
  void Close() {
    Drop();
    CloseSocket(beast::get_lowest_layer(_server.ws).socket());
  }

 private:
  void Read(Side& from, Side& to, bool fromServer) {
    auto self = shared_from_this();
    if (fromServer) _serverReading = true;
    from.ws.async_read(from.buffer, [self, &from, &to, fromServer](beast::error_code ec, size_t) {
      if (self->_dropped && (ec || !fromServer)) {
        if (fromServer) CloseSocket(beast::get_lowest_layer(self->_server.ws).socket());
        return;
      }
      if (ec) {
        // A closing handshake is passed on; anything else takes the other side down too.
        if (ec == websocket::error::closed) {
          to.closeAfter = from.ws.reason();
          self->Flush(to);
        } else {
          self->Drop();
        }
        return;
      }
      std::string text = beast::buffers_to_string(from.buffer.data());
      from.buffer.consume(from.buffer.size());
      if (fromServer) {
        std::lock_guard<std::mutex> lock(self->_proxy.mutex);
        self->_proxy.fromServer[self->_index].push_back(text);
        self->_proxy.allFromServer.push_back(text);
      }
      if (self->_dropped) return self->Read(from, to, fromServer);  // the record only
      if (self->_proxy.DropHere()) {
        self->Drop();
        if (fromServer) self->Read(from, to, fromServer);
        return;
      }
      self->Pass(to, std::move(text), fromServer);
      self->Read(from, to, fromServer);
    });
  }

  // Queues a frame for `to`: after a random delay, never before a frame queued earlier,
  // unless it is reordered; a server frame may come twice.
  void Pass(Side& to, std::string text, bool fromServer) {
    auto& p = _proxy;
    const int delay = p.DelayMs();
    if (delay > 0) p.Count([](auto& f) { ++f.delayed; });
    Clock::time_point due = Clock::now() + std::chrono::milliseconds(delay);
    if (!to.outbox.empty()) due = std::max(due, to.outbox.back().due);
    // The frame being written is on its way already: only one behind it can be passed.
    const bool reorder = fromServer && to.outbox.size() > (to.writing ? 1u : 0u) &&
                         p.Chance(p.options.reorderChance);
    const bool twice = fromServer && p.Chance(p.options.duplicateChance);
    if (reorder) {
      // Ahead of the frame before it, which keeps its due time.
      to.outbox.insert(to.outbox.end() - 1, {to.outbox.back().due, text});
      p.Count([](auto& f) { ++f.reordered; });
    } else {
      to.outbox.push_back({due, text});
    }
    if (twice) {
      to.outbox.push_back({due + std::chrono::milliseconds(p.DelayMs()), std::move(text)});
      p.Count([](auto& f) { ++f.duplicated; });
    }
    Flush(to);
  }

  void Flush(Side& to) {
    if (_dropped || to.writing || to.closing) return;
    if (to.outbox.empty()) {
      if (to.closeAfter) {
        to.closing = true;
        auto self = shared_from_this();
        to.ws.async_close(*to.closeAfter, [self](beast::error_code) {});
      }
      return;
    }
    const auto now = Clock::now();
    if (to.outbox.front().due > now) {
      if (to.timerSet) return;
      to.timerSet = true;
      to.timer.expires_at(to.outbox.front().due);
      auto self = shared_from_this();
      to.timer.async_wait([self, &to](beast::error_code) {
        to.timerSet = false;
        self->Flush(to);
      });
      return;
    }
    to.writing = true;
    auto self = shared_from_this();
    to.ws.text(true);
    to.ws.async_write(net::buffer(to.outbox.front().text),
                      [self, &to](beast::error_code ec, size_t) {
                        to.writing = false;
                        if (self->_dropped) return;
                        if (ec) return self->Drop();
                        to.outbox.pop_front();
                        self->Flush(to);
                      });
  }

  ChaosProxy::Impl& _proxy;
  size_t _index;
  Side _client;
  Side _server;
  bool _dropped = false;
  bool _serverReading = false;
};

}  // namespace

void ChaosProxy::Impl::Accept() {
  acceptor.async_accept(io, [this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;
    socket.set_option(tcp::no_delay(true), ec);
    std::string host;
    uint16_t port = 0;
    size_t index = 0;
    {
      std::lock_guard<std::mutex> lock(mutex);
      host = upstreamHost;
      port = upstreamPort;
      index = fromServer.size();
      fromServer.emplace_back();
      ++figures.connections;
    }
    auto connection = std::make_shared<Connection>(*this, index, std::move(socket));
    live.push_back(connection);
    connection->Start(host, port);
    Accept();
  });
}

ChaosProxy::ChaosProxy(Options options) : _impl(std::make_shared<Impl>()) {
  Impl& p = *_impl;
  p.options = options;
  p.rng.seed(options.seed);
  p.Listen(false);
  p.Accept();
  p.Run();
}

ChaosProxy::~ChaosProxy() {
  Impl& p = *_impl;
  net::post(p.io, [&p] {
    p.acceptor.close();
    for (auto& weak : p.live)
      if (auto c = weak.lock()) c->Close();
  });
  // The drops end every connection's work; the thread is stopped if some is still left.
  p.work.reset();
  const auto limit = Clock::now() + std::chrono::seconds(2);
  while (!p.io.stopped() && Clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  p.io.stop();
  p.thread.join();
}

uint16_t ChaosProxy::port() const {
  return _impl->port;
}

void ChaosProxy::SetUpstream(std::string host, uint16_t port) {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->upstreamHost = std::move(host);
  _impl->upstreamPort = port;
}

ChaosProxy::Figures ChaosProxy::figures() const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  return _impl->figures;
}

std::vector<std::vector<std::string>> ChaosProxy::FromServer() const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  return _impl->fromServer;
}

std::vector<std::string> ChaosProxy::AllFromServer() const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  return _impl->allFromServer;
}

namespace {

// Sockets whose URLs point at the proxy, the proxy told where they meant to go.
class RedirectSockets : public services::IWebSocketFactory {
 public:
  RedirectSockets(ChaosProxy& proxy, std::shared_ptr<services::IWebSocketFactory> inner)
      : _proxy(proxy), _inner(std::move(inner)) {}

  std::shared_ptr<services::IWebSocket> Create(std::string url,
                                               services::WebSocketOptions options) override {
    // ws://host:port[/path]
    const size_t scheme = url.find("://");
    const size_t hostAt = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t pathAt = std::min(url.find('/', hostAt), url.size());
    const std::string authority = url.substr(hostAt, pathAt - hostAt);
    const size_t colon = authority.rfind(':');
    if (colon != std::string::npos) {
      const int port = std::atoi(authority.c_str() + colon + 1);
      if (port > 0 && port < 65536) _proxy.SetUpstream(authority.substr(0, colon), uint16_t(port));
    }
    const std::string redirected =
        "ws://127.0.0.1:" + std::to_string(_proxy.port()) + url.substr(pathAt);
    return _inner->Create(redirected, std::move(options));
  }

 private:
  ChaosProxy& _proxy;
  std::shared_ptr<services::IWebSocketFactory> _inner;
};

}  // namespace

std::shared_ptr<services::IWebSocketFactory> ChaosProxy::Sockets(
    std::shared_ptr<services::IWebSocketFactory> inner) {
  return std::make_shared<RedirectSockets>(*this, std::move(inner));
}

}  // namespace testing_support
