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
      : server_(server), stream_(std::move(stream)) {}

  void Start() {
    auto self = this->shared_from_this();
    AfterHandshake(stream_, [self] { self->Read(); });
  }

 private:
  void Read() {
    auto self = this->shared_from_this();
    http::async_read(stream_, buffer_, request_, [self](beast::error_code ec, size_t) {
      if (!ec) self->Respond();
    });
  }

  void Respond() {
    TestHttpRequest r;
    r.method = std::string(request_.method_string());
    r.target = std::string(request_.target());
    r.path = r.target.substr(0, r.target.find('?'));
    for (const auto& field : request_)
      r.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    r.body = request_.body();
    TestHttpResponse response = server_.Answer(std::move(r));
    if (response.dropConnection) {
      Close();
      return;
    }
    head_ = Serialize(response);
    body_ = std::move(response.body);
    auto self = this->shared_from_this();
    if (response.hold) {
      server_.Park([self] { self->Write(0); });
    } else {
      Write(response.pauseAfterBytes);
    }
  }

  // Writes the head and the body up to `pauseAt` bytes, then parks the rest.
  void Write(size_t pauseAt) {
    auto self = this->shared_from_this();
    if (pauseAt != std::string::npos && pauseAt < body_.size()) {
      out_ = head_ + body_.substr(0, pauseAt);
      rest_ = body_.substr(pauseAt);
    } else {
      out_ = head_ + body_;
      rest_.clear();
    }
    net::async_write(stream_, net::buffer(out_), [self](beast::error_code ec, size_t) {
      if (ec) return;
      if (self->rest_.empty()) {
        self->Close();
        return;
      }
      self->server_.Park([self] {
        self->out_ = std::move(self->rest_);
        self->rest_.clear();
        net::async_write(self->stream_, net::buffer(self->out_),
                         [self](beast::error_code, size_t) { self->Close(); });
      });
    });
  }

  void Close() { CloseSocket(beast::get_lowest_layer(stream_).socket()); }

  HttpTestServer::Impl& server_;
  Stream stream_;
  beast::flat_buffer buffer_;
  http::request<http::string_body> request_;
  std::string head_, body_, out_, rest_;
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

HttpTestServer::HttpTestServer(Options options) : impl_(std::make_unique<Impl>()) {
  impl_->Listen(options.tls);
  impl_->Accept();
  impl_->Run();
}

HttpTestServer::~HttpTestServer() {
  Impl& s = *impl_;
  net::post(s.io, [&s] {
    beast::error_code ec;
    s.acceptor.close(ec);
    s.parked.clear();
  });
  s.Stop();
  s.parked.clear();
}

uint16_t HttpTestServer::port() const {
  return impl_->port;
}

std::string HttpTestServer::Url(std::string_view path, std::string_view host) const {
  return impl_->Url("http", "https", host, path);
}

void HttpTestServer::Handle(std::string path, Handler handler) {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->handlers[std::move(path)] = std::move(handler);
}

void HttpTestServer::Handle(std::string path, TestHttpResponse fixed) {
  if (fixed.hold || fixed.pauseAfterBytes != std::string::npos) {
    // A new held answer holds again, even after an earlier ReleaseHeld.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->released = false;
  }
  Handle(std::move(path), [fixed](const TestHttpRequest&) { return fixed; });
}

std::vector<TestHttpRequest> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->requests;
}

size_t HttpTestServer::RequestCount(std::string_view path) const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  size_t n = 0;
  for (const auto& r : impl_->requests)
    if (r.path == path) ++n;
  return n;
}

bool HttpTestServer::WaitForRequests(size_t count, double seconds) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  return impl_->arrived.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [&] { return impl_->requests.size() >= count; });
}

void HttpTestServer::ReleaseHeld() {
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->released = true;
  }
  Impl& s = *impl_;
  net::post(s.io, [&s] {
    auto parked = std::move(s.parked);
    s.parked.clear();
    for (auto& resume : parked) resume();
  });
}

}  // namespace testing_support
