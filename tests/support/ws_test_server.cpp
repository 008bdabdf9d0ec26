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

struct Record {
  std::vector<std::string> received;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<WsTestServer::CloseInfo> closed;
};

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
  std::vector<tcp::socket> silent;

  mutable std::mutex mutex;
  std::condition_variable changed;
  uint64_t generation = 0;
  MessageHandler handler;
  std::map<int, Record> records;
  std::vector<int> clients;
  size_t tcpConnections = 0;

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
      : server_(server), id_(id), ws_(std::move(stream)) {}

  void Start() {
    auto self = this->shared_from_this();
    AfterHandshake(ws_.next_layer(), [self] { self->ReadRequest(); });
  }

  void Send(std::string text) override {
    outbox_.push_back(std::move(text));
    if (!writing_) Write();
  }

  void Close(uint16_t code, std::string reason) override {
    auto self = this->shared_from_this();
    ws_.async_close(websocket::close_reason(static_cast<websocket::close_code>(code), reason),
                    [self](beast::error_code) {});
  }

  void Drop() override { CloseSocket(beast::get_lowest_layer(ws_).socket()); }

 private:
  void ReadRequest() {
    auto self = this->shared_from_this();
    http::async_read(ws_.next_layer(), buffer_, request_, [self](beast::error_code ec, size_t) {
      if (ec) return;
      self->Accept();
    });
  }

  void Accept() {
    auto self = this->shared_from_this();
    ws_.async_accept(request_, [self](beast::error_code ec) {
      if (ec) return;
      self->server_.Update([&] {
        Record& r = self->server_.records[self->id_];
        r.target = std::string(self->request_.target());
        for (const auto& f : self->request_)
          r.headers.emplace_back(std::string(f.name_string()), std::string(f.value()));
        self->server_.clients.push_back(self->id_);
      });
      self->server_.sessions[self->id_] = self;
      self->Read();
    });
  }

  void Read() {
    auto self = this->shared_from_this();
    ws_.async_read(buffer_, [self](beast::error_code ec, size_t) {
      if (ec) {
        WsTestServer::CloseInfo info;
        if (ec == websocket::error::closed) {
          info.code = self->ws_.reason().code;
          info.reason =
              std::string(self->ws_.reason().reason.data(), self->ws_.reason().reason.size());
        } else {
          info.code = 1006;
        }
        self->server_.Update([&] {
          auto& closed = self->server_.records[self->id_].closed;
          if (!closed) closed = info;
        });
        self->server_.sessions.erase(self->id_);
        return;
      }
      std::string text = beast::buffers_to_string(self->buffer_.data());
      self->buffer_.consume(self->buffer_.size());
      WsTestServer::MessageHandler handler;
      self->server_.Update([&] {
        self->server_.records[self->id_].received.push_back(text);
        handler = self->server_.handler;
      });
      if (self->server_.options.echo) self->Send(text);
      if (handler) handler(*self->server_.owner, self->id_, text);
      self->Read();
    });
  }

  void Write() {
    writing_ = true;
    auto self = this->shared_from_this();
    ws_.text(true);
    ws_.async_write(net::buffer(outbox_.front()), [self](beast::error_code ec, size_t) {
      self->outbox_.pop_front();
      self->writing_ = false;
      if (!ec && !self->outbox_.empty()) self->Write();
    });
  }

  WsTestServer::Impl& server_;
  int id_;
  websocket::stream<Stream> ws_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  std::deque<std::string> outbox_;
  bool writing_ = false;
};

}  // namespace

void WsTestServer::Impl::Accept() {
  acceptor.async_accept(io, [this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;
    Update([&] { ++tcpConnections; });
    socket.set_option(tcp::no_delay(true), ec);
    if (options.neverHandshake) {
      silent.push_back(std::move(socket));
    } else {
      StartSession<Session>(std::move(socket), *this, nextClient++);
    }
    Accept();
  });
}

WsTestServer::WsTestServer() : WsTestServer(Options{}) {}

WsTestServer::WsTestServer(Options options) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.owner = this;
  s.options = options;
  s.Listen(options.tls);
  s.Accept();
  s.Run();
}

WsTestServer::~WsTestServer() {
  Impl& s = *impl_;
  s.Stop();
  s.sessions.clear();
  s.silent.clear();
}

uint16_t WsTestServer::port() const {
  return impl_->port;
}

std::string WsTestServer::Url(std::string_view path, std::string_view host) const {
  return impl_->Url("ws", "wss", host, path);
}

void WsTestServer::OnMessage(MessageHandler handler) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->handler = std::move(handler);
}

void WsTestServer::Send(int client, std::string text) {
  Impl& s = *impl_;
  net::post(s.io, [&s, client, text = std::move(text)]() mutable {
    if (auto it = s.sessions.find(client); it != s.sessions.end())
      it->second->Send(std::move(text));
  });
}

void WsTestServer::Close(int client, uint16_t code, std::string reason) {
  Impl& s = *impl_;
  net::post(s.io, [&s, client, code, reason = std::move(reason)]() mutable {
    if (auto it = s.sessions.find(client); it != s.sessions.end())
      it->second->Close(code, std::move(reason));
  });
}

void WsTestServer::Drop(int client) {
  Impl& s = *impl_;
  net::post(s.io, [&s, client] {
    if (auto it = s.sessions.find(client); it != s.sessions.end()) it->second->Drop();
  });
}

std::vector<int> WsTestServer::Clients() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->clients;
}

size_t WsTestServer::TcpConnections() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->tcpConnections;
}

std::vector<std::string> WsTestServer::Received(int client) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->records.find(client);
  return it == impl_->records.end() ? std::vector<std::string>{} : it->second.received;
}

std::string WsTestServer::RequestTarget(int client) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->records.find(client);
  return it == impl_->records.end() ? std::string() : it->second.target;
}

std::string WsTestServer::RequestHeader(int client, std::string_view name) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->records.find(client);
  if (it == impl_->records.end()) return {};
  for (const auto& [k, v] : it->second.headers)
    if (beast::iequals(k, beast::string_view(name.data(), name.size()))) return v;
  return {};
}

std::optional<WsTestServer::CloseInfo> WsTestServer::ClosedWith(int client) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  auto it = impl_->records.find(client);
  return it == impl_->records.end() ? std::nullopt : it->second.closed;
}

bool WsTestServer::WaitFor(const std::function<bool()>& done, double seconds) {
  auto limit = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                   std::chrono::duration<double>(seconds));
  while (true) {
    uint64_t seen;
    {
      std::lock_guard<std::mutex> lock(impl_->mutex);
      seen = impl_->generation;
    }
    if (done()) return true;
    std::unique_lock<std::mutex> lock(impl_->mutex);
    // Waits for a change here, but looks again now and then for changes made elsewhere.
    auto until = std::min(limit, std::chrono::steady_clock::now() + std::chrono::milliseconds(20));
    impl_->changed.wait_until(lock, until, [&] { return impl_->generation != seen; });
    if (std::chrono::steady_clock::now() >= limit) {
      lock.unlock();
      return done();
    }
  }
}

}  // namespace testing_support
