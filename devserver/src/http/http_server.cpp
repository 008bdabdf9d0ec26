/*
 * Serves HTTP requests and web sockets on the event loop with Boost.Beast. Listen starts a chain
 * of accepts; an accepted socket gets a Session, which reads a request, answers it through
 * Impl::Handle and reads again while the connection is kept alive. An upgrade request instead
 * moves the socket into a WsSession, which talks to its handler until Finish. The Impl's open set
 * and the pending completion handlers share ownership of a connection, so it lives until it has
 * left the set and its last operation is done.
 */
#include "http/http_server.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <deque>
#include <set>
#include <stdexcept>

#include "http/event_loop_impl.h"

namespace devserver::http {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
namespace websocket = boost::beast::websocket;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Changes ASCII letters only, whatever the locale; other bytes pass through as they are.
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

constexpr auto kReadTimeout = std::chrono::seconds(60);

// Runs a handler; an exception it lets out must not end the server's thread, so it ends
// only the request or connection at hand. False when the handler threw.
template <class F>
bool Guard(F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::string Request::Header(std::string_view name) const {
  // Only the wanted name is lowered here, since ToRequest stored the header names in lower case.
  // The first of several equal headers wins.
  const std::string key = Lower(name);
  for (const auto& [k, v] : headers) {
    if (k == key) return v;
  }
  return {};
}

Response Response::Json(std::string body, int status) {
  Response r;
  r.status = status;
  r.body = std::move(body);
  return r;
}

Response Response::Text(std::string body, int status) {
  Response r;
  r.status = status;
  r.content_type = "text/plain; charset=utf-8";
  r.body = std::move(body);
  return r;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Both digits must lie inside the text, so a cut-off or malformed escape is kept literally:
    // "%41" gives "A", while "%4" and "%zz" stay as written.
    if (c == '%' && i + 2 < text.size()) {
      const int hi = hex(text[i + 1]);
      const int lo = hex(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(c == '+' ? ' ' : c);
  }
  return out;
}

std::map<std::string, std::string> ParseQuery(std::string_view query) {
  std::map<std::string, std::string> out;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    // Without a '=', eq is npos and substr takes the whole pair as the key, with an empty value.
    // The split comes before the decoding, so an escaped "%26" or "%3D" ends up inside a key or
    // value.
    std::string key = PercentDecode(pair.substr(0, eq));
    std::string value =
        eq == std::string_view::npos ? std::string() : PercentDecode(pair.substr(eq + 1));
    // emplace does not overwrite, so the first of repeated keys is kept: "a=1&a=2" gives a = "1".
    out.emplace(std::move(key), std::move(value));
  }
  return out;
}

// What the server keeps of an open connection, to close it at shutdown.
class Killable {
 public:
  virtual ~Killable() = default;
  // Closes just the socket; the operations pending on it then fail, and their completion handlers
  // do the rest of the clean-up.
  virtual void Kill() = 0;
};

// Shared by the HttpServer, the pending accept and the connections, so it can outlive the
// HttpServer object. The loop is held by reference and must outlive them all.
struct HttpServer::Impl : std::enable_shared_from_this<HttpServer::Impl> {
  explicit Impl(EventLoop& l) : loop(l), acceptor(l.impl().io) {}

  struct PrefixRoute {
    std::string method, prefix;
    HttpHandler handler;
  };

  EventLoop& loop;
  tcp::acceptor acceptor;
  uint16_t bound_port = 0;
  size_t max_body = 4 * 1024 * 1024;
  std::map<std::pair<std::string, std::string>, HttpHandler> routes;
  std::vector<PrefixRoute> prefixes;
  std::map<std::string, WebSocketFactory> sockets;
  std::set<std::shared_ptr<Killable>> open;  // connections kept alive until they end
  bool closed = false;

  void Accept();
  Response Handle(const Request& request);
  void CloseAll();
};

namespace {

Request ToRequest(const bhttp::request<bhttp::string_body>& req) {
  Request r;
  r.method = std::string(req.method_string());
  r.target = std::string(req.target());
  const size_t q = r.target.find('?');
  // The target is split at '?' before it is decoded, so an escaped question mark stays in the
  // path: "/a%3Fb?c=1" gives the path "/a?b" and the query c = "1". With no '?', substr(0, npos)
  // takes the whole target.
  r.path = PercentDecode(std::string_view(r.target).substr(0, q));
  if (q != std::string::npos) r.query = ParseQuery(std::string_view(r.target).substr(q + 1));
  for (const auto& field : req) {
    r.headers.emplace_back(Lower(std::string(field.name_string())), std::string(field.value()));
  }
  r.body = req.body();
  // Must follow the loop above, because Header searches r.headers.
  r.host = r.Header("host");
  return r;
}

}  // namespace

// One accepted web socket.
class WsSession : public WebSocketConnection,
                  public Killable,
                  public std::enable_shared_from_this<WsSession> {
 public:
  WsSession(std::shared_ptr<HttpServer::Impl> server, tcp::socket socket,
            std::shared_ptr<WebSocketHandler> handler)
      : server_(std::move(server)), ws_(std::move(socket)), handler_(std::move(handler)) {}

  void Start(bhttp::request<bhttp::string_body> req) {
    // The web socket keeps its own timeouts for the handshake and for idle peers, which is why
    // OnRequest turns off the tcp_stream's deadline before handing the socket over.
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // A message over 1 MiB makes the read fail, which ends the connection through Finish.
    ws_.read_message_max(1024 * 1024);
    auto self = shared_from_this();
    ws_.async_accept(req, [self](beast::error_code ec) {
      if (ec) return self->Finish();
      self->open_ = true;
      if (!Guard([&] { self->handler_->OnOpen(self); })) return self->Finish();
      self->Read();
    });
  }

  void Send(std::string text) override {
    auto self = shared_from_this();
    // Posting moves the work to the loop's thread, where the queue and the flags are changed,
    // whichever thread called Send. Text that arrives there after closing began is dropped.
    asio::post(ws_.get_executor(), [self, text = std::move(text)]() mutable {
      if (!self->open_ || self->closing_) return;
      self->queue_.push_back(std::move(text));
      // A size of 1 means the queue was empty and no write is running. With more in it, the
      // completion handler in Write goes on to the next message; Beast allows only one write at a
      // time on a stream.
      if (self->queue_.size() == 1) self->Write();
    });
  }

  void Close() override {
    auto self = shared_from_this();
    asio::post(ws_.get_executor(), [self] { self->StartClose(); });
  }

  bool IsOpen() const override { return open_ && !closing_; }

  void Kill() override {
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().close(ec);
  }

 private:
  void Read() {
    auto self = shared_from_this();
    ws_.async_read(buffer_, [self](beast::error_code ec, size_t) {
      if (ec) return self->Finish();
      std::string text = beast::buffers_to_string(self->buffer_.data());
      // The buffer is reused, and without this the next message would be appended to the one just
      // handled.
      self->buffer_.consume(self->buffer_.size());
      // Once closing has begun, messages are still read but no longer reach the handler.
      if (!self->closing_ && !Guard([&] { self->handler_->OnMessage(text); })) {
        return self->Finish();
      }
      self->Read();
    });
  }

  void Write() {
    auto self = shared_from_this();
    ws_.text(true);
    // async_write does not copy the text, so the message stays at the front of the queue during
    // the write and is popped in the completion handler.
    ws_.async_write(asio::buffer(queue_.front()), [self](beast::error_code ec, size_t) {
      if (ec) return self->Finish();
      self->queue_.pop_front();
      if (!self->queue_.empty()) {
        self->Write();
      } else if (self->closing_) {
        self->DoClose();
      }
    });
  }

  void StartClose() {
    if (!open_ || closing_) return;
    // Set before the queue is checked: from here Send adds nothing more, so the queue can only
    // drain, and Write calls DoClose when it is empty.
    closing_ = true;
    if (queue_.empty()) DoClose();  // else after the last queued message is out
  }

  void DoClose() {
    auto self = shared_from_this();
    ws_.async_close(websocket::close_code::normal, [self](beast::error_code) { self->Finish(); });
  }

  void Finish() {
    // A failed read, a failed write and a completed close can each end up here for the same
    // connection; the flag lets the first one through, so OnClose runs once.
    if (finished_) return;
    finished_ = true;
    open_ = false;
    queue_.clear();
    handler_->OnClose();
    Kill();
    // Gives up the server's reference. After CloseAll has emptied the set this erases nothing, and
    // the completion handler that called Finish still holds the object.
    server_->open.erase(shared_from_this());
  }

  std::shared_ptr<HttpServer::Impl> server_;
  websocket::stream<beast::tcp_stream> ws_;
  std::shared_ptr<WebSocketHandler> handler_;
  beast::flat_buffer buffer_;
  std::deque<std::string> queue_;
  bool open_ = false;
  bool closing_ = false;
  bool finished_ = false;
};

class Session : public Killable, public std::enable_shared_from_this<Session> {
 public:
  Session(std::shared_ptr<HttpServer::Impl> server, tcp::socket socket)
      : server_(std::move(server)), stream_(std::move(socket)) {}

  void Start() { Read(); }

  void Kill() override {
    beast::error_code ec;
    stream_.socket().close(ec);
  }

 private:
  void Read() {
    // A parser serves one message only, so each request gets a new one. buffer_ is kept, as it may
    // already hold the start of the next request.
    parser_.emplace();
    parser_->body_limit(server_->max_body);
    // One deadline covers both the wait for a request and its reading, so a kept-alive connection
    // on which nothing arrives ends after 60 seconds.
    stream_.expires_after(kReadTimeout);
    auto self = shared_from_this();
    bhttp::async_read(stream_, buffer_, *parser_, [self](beast::error_code ec, size_t) {
      if (ec == bhttp::error::body_limit) return self->Refuse(413, "request too large");
      if (ec) return self->End();
      self->OnRequest(self->parser_->release());
    });
  }

  void OnRequest(bhttp::request<bhttp::string_body> req) {
    Request request = ToRequest(req);
    beast::error_code peer_error;
    // The peer may have gone by now; the error code form does not throw, and request.peer then
    // stays empty.
    const auto remote = stream_.socket().remote_endpoint(peer_error);
    if (!peer_error) request.peer = remote.address().to_string();
    if (websocket::is_upgrade(req)) {
      auto it = server_->sockets.find(request.path);
      std::shared_ptr<WebSocketHandler> handler;
      // A factory that throws leaves handler null, just like one that returns nothing, and the
      // answer is 403. A path with no factory gets 404.
      if (it != server_->sockets.end()) Guard([&] { handler = it->second(request); });
      if (!handler) return Refuse(it == server_->sockets.end() ? 404 : 403, "refused");
      stream_.expires_never();
      auto ws = std::make_shared<WsSession>(server_, stream_.release_socket(), std::move(handler));
      // The new connection enters the set before End takes this Session out; the Session no longer
      // owns the socket, so its end does not close it.
      server_->open.insert(ws);
      ws->Start(std::move(req));
      return End();
    }
    // Preset so that a handler that throws leaves this 500 as the answer.
    Response response = Response::Text("internal error", 500);
    Guard([&] { response = server_->Handle(request); });
    auto res = std::make_shared<bhttp::response<bhttp::string_body>>();
    res->version(req.version());
    res->result(static_cast<unsigned>(response.status));
    res->set(bhttp::field::server, "baloot-devserver");
    res->set(bhttp::field::content_type, response.content_type);
    // set replaces a field of the same name, so a handler's own headers win over the two above.
    for (const auto& [k, v] : response.headers) res->set(k, v);
    res->body() = std::move(response.body);
    res->keep_alive(req.keep_alive());
    // Derives Content-Length from the body, so it must come after the body is in place.
    res->prepare_payload();
    Write(std::move(res));
  }

  void Write(std::shared_ptr<bhttp::response<bhttp::string_body>> res) {
    auto self = shared_from_this();
    const bool keep = res->keep_alive();
    // The lambda holds res because async_write works on the message by reference until it
    // completes.
    bhttp::async_write(stream_, *res, [self, res, keep](beast::error_code ec, size_t) {
      if (ec || !keep) {
        beast::error_code ignored;
        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        return self->End();
      }
      self->Read();
    });
  }

  void Refuse(int status, const std::string& text) {
    auto res = std::make_shared<bhttp::response<bhttp::string_body>>();
    res->version(11);
    res->result(static_cast<unsigned>(status));
    res->set(bhttp::field::content_type, "text/plain");
    res->body() = text;
    // After a body over the limit, its unread rest is still on the connection and could not be
    // told from a next request, so the connection ends with this answer.
    res->keep_alive(false);
    res->prepare_payload();
    Write(std::move(res));
  }

  void End() { server_->open.erase(shared_from_this()); }

  std::shared_ptr<HttpServer::Impl> server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
};

void HttpServer::Impl::Accept() {
  auto self = shared_from_this();
  acceptor.async_accept([self](beast::error_code ec, tcp::socket socket) {
    // An accept may have succeeded just before CloseAll ran; the flag keeps its socket from
    // joining a set that has already been emptied.
    if (ec || self->closed) return;
    // Small frames (real-time pushes, room messages) go out at once.
    beast::error_code nodelay;
    socket.set_option(tcp::no_delay(true), nodelay);
    auto session = std::make_shared<Session>(self, std::move(socket));
    self->open.insert(session);
    session->Start();
    self->Accept();
  });
}

Response HttpServer::Impl::Handle(const Request& request) {
  // Exact routes go before prefixes, and among prefixes the first registered match wins, not the
  // longest.
  auto it = routes.find({request.method, request.path});
  if (it != routes.end()) return it->second(request);
  for (const auto& route : prefixes) {
    if (route.method == request.method && request.path.rfind(route.prefix, 0) == 0) {
      return route.handler(request);
    }
  }
  // Only exact routes count for 405: POST to a path routed just for GET gives 405, but a prefix
  // registered for another method gives 404.
  bool pathKnown = false;
  for (const auto& [key, handler] : routes) pathKnown = pathKnown || key.second == request.path;
  if (pathKnown) return Response::Text("method not allowed", 405);
  return Response::Text("not found", 404);
}

void HttpServer::Impl::CloseAll() {
  closed = true;
  beast::error_code ec;
  acceptor.close(ec);
  // Let go of them first: a connection keeps the server alive, so holding them here past the
  // loop's end would keep both forever. Their pending operations end them.
  auto connections = std::move(open);
  open.clear();
  for (const auto& c : connections) c->Kill();
}

HttpServer::HttpServer(EventLoop& loop) : impl_(std::make_shared<Impl>(loop)) {}

// Closes nothing by itself: after Listen, the pending accept still holds the Impl. Close is what
// ends the serving.
HttpServer::~HttpServer() = default;

void HttpServer::Route(std::string method, std::string path, HttpHandler handler) {
  // Registering the same method and path again replaces the earlier handler, whereas RoutePrefix
  // appends and the earlier entry keeps winning.
  impl_->routes[{std::move(method), std::move(path)}] = std::move(handler);
}

void HttpServer::RoutePrefix(std::string method, std::string prefix, HttpHandler handler) {
  impl_->prefixes.push_back({std::move(method), std::move(prefix), std::move(handler)});
}

void HttpServer::RouteWebSocket(std::string path, WebSocketFactory factory) {
  impl_->sockets[std::move(path)] = std::move(factory);
}

uint16_t HttpServer::Listen(const std::string& address, uint16_t port) {
  // The limit is copied here, so changing max_body_bytes after Listen has no effect.
  impl_->max_body = max_body_bytes;
  beast::error_code ec;
  const auto addr = asio::ip::make_address(address, ec);
  if (ec) throw std::runtime_error("not an address: " + address);
  tcp::endpoint endpoint(addr, port);
  impl_->acceptor.open(endpoint.protocol(), ec);
  // Each step runs only if the ones before it succeeded, so ec keeps the first error for the
  // message below.
  if (!ec) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) impl_->acceptor.bind(endpoint, ec);
  if (!ec) impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec)
    throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " +
                             ec.message());
  // Asked of the socket rather than taken from the argument, since port 0 lets the system choose.
  impl_->bound_port = impl_->acceptor.local_endpoint().port();
  impl_->Accept();
  return impl_->bound_port;
}

uint16_t HttpServer::port() const {
  return impl_->bound_port;
}

void HttpServer::Close() {
  auto impl = impl_;
  impl->loop.Post([impl] { impl->CloseAll(); });
}

}  // namespace devserver::http
