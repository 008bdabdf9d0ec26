#include "support/http_test_server.h"

#include "support/loopback_listener.h"

#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

namespace testing_support {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string Serialize(const TestHttpResponse& r) {
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " +
                    std::string(http::obsolete_reason(http::int_to_status(unsigned(r.status)))) +
                    "\r\n";
  bool hasLength = false;
  for (const auto& [k, v] : r.headers) {
    out += k + ": " + v + "\r\n";
    if (EqualsNoCase(k, "Content-Length")) hasLength = true;
  }
  if (!hasLength) out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  return out;
}

}  // namespace

std::string TestHttpRequest::Header(std::string_view name) const {
  for (const auto& [k, v] : headers)
    if (EqualsNoCase(k, name)) return v;
  return {};
}

struct HttpTestServer::Impl : LoopbackListener {
  mutable std::mutex mutex;
  std::condition_variable arrived;
  std::map<std::string, Handler, std::less<>> handlers;
  std::vector<TestHttpRequest> requests;
  bool released = false;
  std::vector<std::function<void()>> parked;  // io thread only

  void Park(std::function<void()> resume) {
    bool now;
    {
      std::lock_guard<std::mutex> lock(mutex);
      now = released;
    }
    if (now)
      resume();
    else
      parked.push_back(std::move(resume));
  }

  TestHttpResponse Answer(TestHttpRequest request) {
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex);
      auto it = handlers.find(request.path);
      if (it != handlers.end()) handler = it->second;
      requests.push_back(request);
    }
    arrived.notify_all();
    if (!handler) return TestHttpResponse::Text("not found", 404);
    return handler(request);
  }

  void Accept();
};

namespace {

template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
 public:
  Session(HttpTestServer::Impl& server, Stream stream)
      : _server(server), _stream(std::move(stream)) {}

  void Start() {
    auto self = this->shared_from_this();
    AfterHandshake(_stream, [self] { self->Read(); });
  }

 private:
  void Read() {
    auto self = this->shared_from_this();
    http::async_read(_stream, _buffer, _request, [self](beast::error_code ec, size_t) {
      if (!ec) self->Respond();
    });
  }

  void Respond() {
    TestHttpRequest r;
    r.method = std::string(_request.method_string());
    r.target = std::string(_request.target());
    r.path = r.target.substr(0, r.target.find('?'));
    for (const auto& field : _request)
      r.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    r.body = _request.body();
    TestHttpResponse response = _server.Answer(std::move(r));
    if (response.dropConnection) {
      Close();
      return;
    }
    _head = Serialize(response);
    _body = std::move(response.body);
    auto self = this->shared_from_this();
    if (response.hold) {
      _server.Park([self] { self->Write(0); });
    } else {
      Write(response.pauseAfterBytes);
    }
  }

  // Writes the head and the body up to `pauseAt` bytes, then parks the rest.
  void Write(size_t pauseAt) {
    auto self = this->shared_from_this();
    if (pauseAt != std::string::npos && pauseAt < _body.size()) {
      _out = _head + _body.substr(0, pauseAt);
      _rest = _body.substr(pauseAt);
    } else {
      _out = _head + _body;
      _rest.clear();
    }
    net::async_write(_stream, net::buffer(_out), [self](beast::error_code ec, size_t) {
      if (ec) return;
      if (self->_rest.empty()) {
        self->Close();
        return;
      }
      self->_server.Park([self] {
        self->_out = std::move(self->_rest);
        self->_rest.clear();
        net::async_write(self->_stream, net::buffer(self->_out),
                         [self](beast::error_code, size_t) { self->Close(); });
      });
    });
  }

  void Close() { CloseSocket(beast::get_lowest_layer(_stream).socket()); }

  HttpTestServer::Impl& _server;
  Stream _stream;
  beast::flat_buffer _buffer;
  http::request<http::string_body> _request;
  std::string _head, _body, _out, _rest;
};

}  // namespace

void HttpTestServer::Impl::Accept() {
  acceptor.async_accept(net::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
    if (ec) return;
    socket.set_option(tcp::no_delay(true), ec);
    StartSession<Session>(std::move(socket), *this);
    Accept();
  });
}

HttpTestServer::HttpTestServer() : HttpTestServer(Options{}) {}

HttpTestServer::HttpTestServer(Options options) : _impl(std::make_unique<Impl>()) {
  _impl->Listen(options.tls);
  _impl->Accept();
  _impl->Run();
}

HttpTestServer::~HttpTestServer() {
  Impl& s = *_impl;
  net::post(s.io, [&s] {
    beast::error_code ec;
    s.acceptor.close(ec);
    s.parked.clear();
  });
  s.Stop();
  s.parked.clear();
}

uint16_t HttpTestServer::port() const {
  return _impl->port;
}

std::string HttpTestServer::Url(std::string_view path, std::string_view host) const {
  return _impl->Url("http", "https", host, path);
}

void HttpTestServer::Handle(std::string path, Handler handler) {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->handlers[std::move(path)] = std::move(handler);
}

void HttpTestServer::Handle(std::string path, TestHttpResponse fixed) {
  if (fixed.hold || fixed.pauseAfterBytes != std::string::npos) {
    // A new held answer holds again, even after an earlier ReleaseHeld.
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->released = false;
  }
  Handle(std::move(path), [fixed](const TestHttpRequest&) { return fixed; });
}

std::vector<TestHttpRequest> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  return _impl->requests;
}

size_t HttpTestServer::RequestCount(std::string_view path) const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  size_t n = 0;
  for (const auto& r : _impl->requests)
    if (r.path == path) ++n;
  return n;
}

bool HttpTestServer::WaitForRequests(size_t count, double seconds) {
  std::unique_lock<std::mutex> lock(_impl->mutex);
  return _impl->arrived.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [&] { return _impl->requests.size() >= count; });
}

void HttpTestServer::ReleaseHeld() {
  {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->released = true;
  }
  Impl& s = *_impl;
  net::post(s.io, [&s] {
    auto parked = std::move(s.parked);
    s.parked.clear();
    for (auto& resume : parked) resume();
  });
}

}  // namespace testing_support
