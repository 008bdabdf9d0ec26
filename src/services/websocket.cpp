/*
 * Implements web sockets, plain or over TLS, on Boost.Beast, with one thread per socket that is
 * started on first use. Public calls check the state under a mutex and post the work to that
 * thread, where the streams, the outbox and the callbacks are handled without further locking. An
 * attempt runs through Start, ConnectTcp, Handshake and Opened, and then Read repeats until
 * Finish. Each attempt has a growing id, and handlers compare it with the current one so that late
 * completions of an old attempt do nothing. Destroying a socket stops its thread, or hands the
 * thread to the factory when done from a callback.
 */
#include "services/websocket.h"

#include <utility>  // before Asio, whose coroutine header needs it

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/log.h"

namespace services {

std::string_view WebSocketStateName(WebSocketState state) {
  switch (state) {
    case WebSocketState::Connecting:
      return "Connecting";
    case WebSocketState::Open:
      return "Open";
    case WebSocketState::Closing:
      return "Closing";
    case WebSocketState::Closed:
      return "Closed";
  }
  return "Closed";
}

namespace {

namespace net = boost::asio;
namespace ssl = net::ssl;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

using PlainStream = websocket::stream<beast::tcp_stream>;
using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

// When error is set, the other fields may be only partly filled.
struct Endpoint {
  bool secure = false;
  std::string host;  // without brackets
  std::string port;
  std::string target;
  std::string hostHeader;
  std::string error;  // set when the URL is unusable
};

// Splits the URL by hand. The scheme WSS with authority "host" and the remainder "?x=1" gives
// secure, port "443", target "/?x=1" and hostHeader "host:443".
Endpoint ParseUrl(std::string_view url) {
  Endpoint e;
  auto fail = [&](std::string why) {
    e.error = "Invalid web-socket URL: " + why;
    return e;
  };
  auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return fail("no scheme");
  std::string scheme(url.substr(0, scheme_end));
  // The scheme is matched in any letter case. The cast matters because tolower is undefined for
  // negative char values.
  for (auto& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (scheme == "wss")
    e.secure = true;
  else if (scheme != "ws")
    return fail("scheme " + scheme);
  std::string_view rest = url.substr(scheme_end + 3);
  size_t authority_end = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authority_end);
  std::string_view path =
      authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);
  // A fragment is not part of a request, so it is dropped.
  if (auto hash = path.find('#'); hash != std::string_view::npos) path = path.substr(0, hash);
  if (authority.empty() || authority.find('@') != std::string_view::npos)
    return fail("bad authority");
  std::string_view portText;
  // An IPv6 address contains colons itself, so it comes in brackets and a port is looked for only
  // after the closing one.
  if (authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return fail("bad address");
    e.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return fail("bad port");
      portText = after.substr(1);
    }
  } else {
    auto colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
      e.host = std::string(authority.substr(0, colon));
      portText = authority.substr(colon + 1);
    } else {
      e.host = std::string(authority);
    }
  }
  if (e.host.empty()) return fail("no host");
  // A colon with nothing after it also ends up here and gets the default port.
  if (portText.empty()) {
    e.port = e.secure ? "443" : "80";
  } else {
    // The limit of five digits keeps stoi within int. Converting back below also drops leading
    // zeros, so "00080" becomes "80".
    if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos)
      return fail("bad port");
    int port = std::stoi(std::string(portText));
    if (port < 1 || port > 65535) return fail("bad port");
    e.port = std::to_string(port);
  }
  e.target = path.empty() ? "/" : std::string(path);
  if (e.target.front() == '?') e.target = "/" + e.target;
  // The brackets removed from an IPv6 host are put back, as the header could not otherwise tell
  // address from port.
  bool v6 = e.host.find(':') != std::string::npos;
  e.hostHeader = (v6 ? "[" + e.host + "]" : e.host) + ":" + e.port;
  return e;
}

// Parses the text only, without a name lookup. Start uses the answer to choose how the certificate
// is matched.
bool IsAddress(const std::string& host) {
  boost::system::error_code ec;
  net::ip::make_address(host, ec);
  return !ec;
}

}  // namespace

// A thread cannot wait for itself, so a socket destroyed from its own callback hands its
// thread here; the factory waits for them when it goes, and reaps the finished ones as it
// makes new sockets.
struct BeastWebSocketFactory::RetiredThreads {
  struct Entry {
    std::thread thread;
    // Shared with the thread, which sets it as its last step.
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mutex;
  std::vector<Entry> threads;

  void Add(std::thread thread, std::shared_ptr<std::atomic<bool>> done) {
    std::lock_guard<std::mutex> lock(mutex);
    threads.push_back({std::move(thread), std::move(done)});
  }
  // Joins the threads that have finished (all of them when `all`).
  void Join(bool all) {
    // Threads are moved out under the lock but joined after it is released, so a socket retiring
    // meanwhile can still call Add.
    std::vector<Entry> joining;
    {
      std::lock_guard<std::mutex> lock(mutex);
      for (auto it = threads.begin(); it != threads.end();) {
        if (all || it->done->load()) {
          joining.push_back(std::move(*it));
          it = threads.erase(it);
        } else {
          ++it;
        }
      }
    }
    for (Entry& e : joining)
      if (e.thread.joinable() && e.thread.get_id() != std::this_thread::get_id()) e.thread.join();
  }
};

namespace {

using RetiredThreads = BeastWebSocketFactory::RetiredThreads;

// The connection and its thread. The thread keeps the core alive while it runs; posted
// handlers refer to it by plain pointer, since they only run on that thread.
class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(std::string url, WebSocketOptions options, const BeastWebSocketFactory::Options& trust,
       std::weak_ptr<RetiredThreads> retired)
      : _url(std::move(url)), _options(std::move(options)), _retired(std::move(retired)) {
    // A failure to load certificates is kept rather than thrown. Plain connections still work, and
    // Start reports the message when a secure one is tried.
    try {
      _tls.set_verify_mode(ssl::verify_peer);
      if (!trust.caFile.empty()) _tls.load_verify_file(trust.caFile);
      if (!trust.caPath.empty()) _tls.add_verify_path(trust.caPath);
      // The system's authorities are loaded only when neither a file nor a path was given, so
      // configured ones replace them rather than add to them.
      if (trust.caFile.empty() && trust.caPath.empty()) _tls.set_default_verify_paths();
    } catch (const std::exception& e) {
      _trustError = std::string("Unable to load trusted certificates: ") + e.what();
    }
  }

  const std::string& url() const { return _url; }
  WebSocketState state() const { return _state.load(); }

  void SetCallbacks(WebSocketCallbacks callbacks) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Takes effect from the next Raise; a callback already running belongs to the copy taken
    // before.
    _callbacks = std::move(callbacks);
  }

  void Connect() {
    // Id 0 means an attempt is running or the socket is open, closing or shut down, and the call
    // then does nothing.
    uint64_t id = BeginAttempt();
    if (id) Post([this, id, t = _options.connectTimeoutSeconds] { Start(id, t); });
  }

  bool ConnectBlocking(double timeoutSeconds) {
    // The handlers that would end the wait run on this same thread, so waiting here would block
    // them.
    if (OnOwnThread()) {
      engine::Debug::LogError("WebSocket: a blocking connect from the socket's own thread");
      return false;
    }
    uint64_t id = BeginAttempt();
    if (id) {
      Post([this, id, timeoutSeconds] { Start(id, timeoutSeconds); });
    } else {
      // State and attempt are read under one lock, so the id waited for belongs to the state seen.
      std::lock_guard<std::mutex> lock(_mutex);
      if (_state == WebSocketState::Open) return true;
      if (_state != WebSocketState::Connecting) return false;
      id = _attempt;  // someone else's attempt is running: wait for it
    }
    std::unique_lock<std::mutex> lock(_mutex);
    // The socket's own timer ends the attempt; the wait here is only a backstop.
    auto limit = std::chrono::duration<double>(std::max(0.0, timeoutSeconds) + 5.0);
    // The comparison is >= because a later attempt may settle first: a caller waiting for 3 is
    // also released by 4.
    if (!_settled.wait_for(lock, limit, [&] { return _settledAttempt >= id; })) {
      // Post takes the same mutex through EnsureThread, so it must be released first.
      lock.unlock();
      Post([this, id] { Fail(id, "Connection timed out"); });
      return false;
    }
    // The state is checked as well, since the connection may have opened and already closed again,
    // for instance from onOpen.
    return _openedAttempt == id && _state == WebSocketState::Open;
  }

  bool Send(std::string text) {
    uint64_t id;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      if (_state != WebSocketState::Open) return false;
      // Tying the text to this attempt keeps it from going out on a later connection. A true
      // result means the text was queued, not that it was delivered.
      id = _attempt;
    }
    Post([this, id, text = std::move(text)]() mutable {
      if (id != _active || !_live || _closeRequested) return;
      _outbox.push_back(std::move(text));
      // A stream allows one write at a time. If one is running, its completion picks up the next
      // text from the outbox.
      if (!_writing) Write(id);
    });
    return true;
  }

  void Close(uint16_t code, std::string reason) {
    if (reason.size() > 123) reason.resize(123);  // the most a close frame carries
    std::unique_lock<std::mutex> lock(_mutex);
    if (_state == WebSocketState::Connecting) {
      // Raising the counter makes Start, Opened and Fail ignore the abandoned id. Abandoning
      // attempt 4 leaves the counter at 5, and the next attempt becomes 6.
      uint64_t abandoned = _attempt++;
      _state = WebSocketState::Closed;
      lock.unlock();
      Post([this, abandoned, code, reason] {
        // Another attempt may be the active one, if this one was abandoned before Start ran; its
        // streams must not be touched.
        if (abandoned == _active && _live) Teardown();
        Raise([&](WebSocketCallbacks& c) {
          if (c.onClose) c.onClose(code, reason);
        });
        // Fail will no longer settle this attempt, so a blocked ConnectBlocking has to be released
        // here.
        Settle(abandoned);
      });
    } else if (_state == WebSocketState::Open) {
      // From here Send refuses new texts, while those already queued still go out before the close
      // frame.
      _state = WebSocketState::Closing;
      uint64_t id = _attempt;
      lock.unlock();
      Post([this, id, code, reason] {
        if (id != _active || !_live || _closeRequested) return;
        _closeRequested = true;
        _closeCode = code;
        _closeReason = reason;
        // If a write is running, its completion starts the close once the outbox is empty.
        if (!_writing) StartClose(id);
      });
    }
  }

  // Stops the thread; no callback runs once this returns (unless it is called from one).
  void Shutdown() {
    // Set before anything else: BeginAttempt, EnsureThread and Raise all check it, so no new
    // attempt, thread or callback begins.
    _shutdown = true;
    std::thread thread;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      if (!_threadStarted) return;
      thread = std::move(_thread);
    }
    _work.reset();
    // Handlers still queued do not run, so Shutdown itself sends no close frame and raises no
    // onClose.
    _io.stop();
    if (thread.get_id() == std::this_thread::get_id()) {
      // Called from one of the socket's callbacks: the factory waits for the thread.
      if (auto retired = _retired.lock()) {
        // The thread's own reference keeps the core alive until the current callback has returned
        // and run() has ended.
        retired->Add(std::move(thread), _threadDone);
      } else {
        engine::Debug::LogWarning("WebSocket: a socket outlived its factory");
        thread.detach();
      }
    } else if (thread.joinable()) {
      thread.join();
    }
  }

 private:
  bool OnOwnThread() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Compares the stored id because Shutdown moves the thread object away.
    return _threadStarted && _threadId == std::this_thread::get_id();
  }

  template <class F>
  void Post(F&& f) {
    EnsureThread();
    // post never runs the handler inside this call, even on the socket thread, so callers and
    // callbacks finish their own step first.
    net::post(_io, std::forward<F>(f));
  }

  void EnsureThread() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_threadStarted || _shutdown) return;
    _threadStarted = true;
    // One thread serves all attempts of the socket. Its shared pointer is what lets handlers
    // capture a plain this.
    _thread = std::thread([self = shared_from_this(), done = _threadDone]() mutable {
      self->_io.run();
      // The core (and its TLS context) goes on this thread, before it counts as done.
      self.reset();
      done->store(true);
    });
    // Still under the lock, so the new thread cannot ask OnOwnThread before the id is stored.
    _threadId = _thread.get_id();
  }

  // A new attempt id, or 0 when the socket is not closed.
  uint64_t BeginAttempt() {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_state != WebSocketState::Closed || _shutdown) return 0;
    _state = WebSocketState::Connecting;
    // The first id is 1, which leaves 0 free to mean refused.
    return ++_attempt;
  }

  void Settle(uint64_t id) {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // max keeps the value from going backwards when an older attempt is settled after a newer
      // one. Settle is called after the callbacks, so a blocked caller resumes once they have run.
      _settledAttempt = std::max(_settledAttempt, id);
    }
    _settled.notify_all();
  }

  template <class F>
  void Raise(F&& f) {
    if (_shutdown) return;
    WebSocketCallbacks callbacks;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // Copied so that the callback runs without the lock; it may call Send, Close or
      // SetCallbacks, which take the same mutex.
      callbacks = _callbacks;
    }
    try {
      // An exception that escaped would leave run() and end the program, so it is logged here
      // instead.
      f(callbacks);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("WebSocket: a callback threw: ") + e.what());
    }
  }

  template <class G>
  void WithStream(G&& g) {
    // At most one stream is set, because Start moves both away before making a new one. With
    // neither, nothing is called.
    if (_plain)
      g(*_plain);
    else if (_secure)
      g(*_secure);
  }

  // ---- the opening handshake (socket thread)

  void Start(uint64_t id, double timeoutSeconds) {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // Close may have abandoned the attempt while Start was still queued.
      if (id != _attempt || _state != WebSocketState::Connecting) return;
    }
    // The last attempt's streams go only after the completions already queued for them.
    if (_plain) _retiredPlain.push_back(std::move(_plain));
    if (_secure) _retiredSecure.push_back(std::move(_secure));
    if (!_retiredPlain.empty() || !_retiredSecure.empty()) {
      net::post(_io, [this] {
        _retiredPlain.clear();
        _retiredSecure.clear();
      });
    }
    _buffer.clear();
    _outbox.clear();
    _writing = false;
    _closeRequested = false;
    // Set before the URL is examined, so that Fail recognises the attempt as the active one and
    // tears it down.
    _active = id;
    _live = true;

    _endpoint = ParseUrl(_url);
    if (!_endpoint.error.empty()) return Fail(id, _endpoint.error);
    if (_endpoint.secure) {
      if (!_trustError.empty()) return Fail(id, _trustError);
      _secure = std::make_unique<TlsStream>(_io, _tls);
      SSL* ssl = _secure->next_layer().native_handle();
      // A certificate lists addresses and names separately, and SNI carries names only. Without
      // either check, any certificate from a trusted authority would pass, whatever host it was
      // issued for.
      if (IsAddress(_endpoint.host)) {
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), _endpoint.host.c_str());
      } else {
        SSL_set_tlsext_host_name(ssl, _endpoint.host.c_str());
        SSL_set1_host(ssl, _endpoint.host.c_str());
      }
    } else {
      _plain = std::make_unique<PlainStream>(_io);
    }

    // One timer covers lookup, TCP, TLS and the web-socket handshake together. A timeout of zero
    // or less becomes an hour.
    _timer.expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(timeoutSeconds > 0 ? timeoutSeconds : 3600.0)));
    _timer.async_wait([this, id](beast::error_code ec) {
      // Cancelling completes the wait with an error, so only a real expiry gets through. One
      // already queued when the socket opened is ignored by Fail, as the state is no longer
      // Connecting.
      if (!ec) Fail(id, "Connection timed out");
    });
    _resolver.async_resolve(_endpoint.host, _endpoint.port,
                            [this, id](beast::error_code ec, tcp::resolver::results_type results) {
                              if (!Current(id)) return;
                              if (ec) return Fail(id, "Cannot resolve host: " + ec.message());
                              WithStream([&](auto& ws) { ConnectTcp(ws, id, results); });
                            });
  }

  // Cancelled operations still call their handlers. Those see _live false or another id and must
  // stop before touching the stream.
  bool Current(uint64_t id) const { return id == _active && _live; }

  template <class Ws>
  void ConnectTcp(Ws& ws, uint64_t id, const tcp::resolver::results_type& results) {
    beast::get_lowest_layer(ws).async_connect(
        results, [this, id, &ws](beast::error_code ec, const tcp::endpoint&) {
          if (!Current(id)) return;
          if (ec) return Fail(id, "Cannot connect: " + ec.message());
          beast::error_code ignored;
          // Small messages go out without waiting to be combined. The connection works without the
          // option, so an error here is ignored.
          beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
          // Decided at compile time, since the plain stream has no TLS layer on which to call
          // async_handshake.
          if constexpr (std::is_same_v<Ws, TlsStream>) {
            ws.next_layer().async_handshake(
                ssl::stream_base::client, [this, id, &ws](beast::error_code ec) {
                  if (!Current(id)) return;
                  if (ec) return Fail(id, "TLS handshake failed: " + ec.message());
                  Handshake(ws, id);
                });
          } else {
            Handshake(ws, id);
          }
        });
  }

  template <class Ws>
  void Handshake(Ws& ws, uint64_t id) {
    websocket::stream_base::timeout timeouts{};
    // Beast applies this limit to the closing handshake too, which is why it comes from
    // closeTimeoutSeconds.
    timeouts.handshake_timeout = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(_options.closeTimeoutSeconds));
    // A silent connection is neither closed nor pinged.
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws.set_option(timeouts);
    auto headers = _options.headers;
    ws.set_option(websocket::stream_base::decorator([headers](websocket::request_type& req) {
      req.set(beast::http::field::user_agent, "BalootClient/1.0");
      // set replaces a field of the same name, so a caller's own User-Agent wins over the one
      // above.
      for (const auto& [k, v] : headers) req.set(k, v);
    }));
    ws.async_handshake(_endpoint.hostHeader, _endpoint.target, [this, id](beast::error_code ec) {
      if (!Current(id)) return;
      if (ec) return Fail(id, "Handshake failed: " + ec.message());
      Opened(id);
    });
  }

  void Opened(uint64_t id) {
    _timer.cancel();
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // Close has already moved the state on, and its posted handler does the teardown and the
      // callback.
      if (id != _attempt || _state != WebSocketState::Connecting) return;  // abandoned meanwhile
      _state = WebSocketState::Open;
      _openedAttempt = id;
    }
    Raise([](WebSocketCallbacks& c) {
      if (c.onOpen) c.onOpen();
    });
    Settle(id);
    // Reading starts after onOpen has returned, so no onMessage can come before it.
    if (Current(id)) Read(id);
  }

  void Fail(uint64_t id, const std::string& message) {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // Only the first failure of an attempt passes. The state is Closed before the callbacks run,
      // so onError or onClose may call Connect again.
      if (id != _attempt || _state != WebSocketState::Connecting) return;
      _state = WebSocketState::Closed;
    }
    if (id == _active && _live) Teardown();
    Raise([&](WebSocketCallbacks& c) {
      if (c.onError) c.onError(message);
      if (c.onClose) c.onClose(WebSocketCloseCodes::kAbnormal, message);
    });
    Settle(id);
  }

  // ---- an open connection (socket thread)

  void Read(uint64_t id) {
    WithStream([&](auto& ws) {
      ws.async_read(_buffer, [this, id](beast::error_code ec, size_t) { OnRead(id, ec); });
    });
  }

  void OnRead(uint64_t id, beast::error_code ec) {
    if (!Current(id)) return;
    if (!ec) {
      std::string message = beast::buffers_to_string(_buffer.data());
      // Without this the next message would be appended to the one just delivered.
      _buffer.consume(_buffer.size());
      Raise([&](WebSocketCallbacks& c) {
        if (c.onMessage) c.onMessage(message);
      });
      // The next read starts after the callback returns, so messages arrive one at a time and in
      // order, and a slow callback delays the next.
      if (Current(id)) Read(id);
      return;
    }
    if (ec == websocket::error::closed) {
      // When this side asked for the close, its own code and reason are reported instead of the
      // peer's.
      if (_closeRequested) return Finish(id, _closeCode, _closeReason);
      websocket::close_reason remote;
      WithStream([&](auto& ws) { remote = ws.reason(); });
      return Finish(id, remote.code, std::string(remote.reason.data(), remote.reason.size()));
    }
    // A connection that breaks during a requested close counts as that close, without onError.
    if (_closeRequested) return Finish(id, _closeCode, _closeReason);
    std::string error = ec.message();
    Raise([&](WebSocketCallbacks& c) {
      if (c.onError) c.onError(error);
    });
    Finish(id, WebSocketCloseCodes::kAbnormal, std::string(kWebSocketLostWhileReceiving));
  }

  void Write(uint64_t id) {
    _writing = true;
    WithStream([&](auto& ws) {
      ws.text(true);
      // The buffer refers to the text in the outbox, not to a copy. push_back on a deque does not
      // move existing elements, and the front is removed only on completion.
      ws.async_write(net::buffer(_outbox.front()), [this, id](beast::error_code ec, size_t) {
        if (!Current(id)) return;
        _outbox.pop_front();
        _writing = false;
        if (ec) return;  // the read side reports the broken connection
        // Frames sent before the close was asked for still go out first.
        if (!_outbox.empty()) return Write(id);
        if (_closeRequested) StartClose(id);
      });
    });
  }

  void StartClose(uint64_t id) {
    _outbox.clear();
    WithStream([&](auto& ws) {
      // The read is still pending at this point. Whichever of the two completes first calls
      // Finish, and the other is then stopped by Current.
      ws.async_close(
          websocket::close_reason(static_cast<websocket::close_code>(_closeCode), _closeReason),
          [this, id](beast::error_code) {
            if (Current(id)) Finish(id, _closeCode, _closeReason);
          });
    });
  }

  void Finish(uint64_t id, uint16_t code, const std::string& reason) {
    if (!Current(id)) return;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      // Closed is set before onClose is raised, so that callback can start a new attempt.
      if (id == _attempt) _state = WebSocketState::Closed;
    }
    Teardown();
    Raise([&](WebSocketCallbacks& c) {
      if (c.onClose) c.onClose(code, reason);
    });
  }

  void Teardown() {
    // Cleared first, so completions of the operations cancelled below are recognised as stale. The
    // stream objects stay until the next Start or the end of the core.
    _live = false;
    _timer.cancel();
    _resolver.cancel();
    beast::error_code ignored;
    WithStream([&](auto& ws) {
      auto& socket = beast::get_lowest_layer(ws).socket();
      // Errors are ignored because the socket may never have been connected.
      socket.shutdown(tcp::socket::shutdown_both, ignored);
      socket.close(ignored);
    });
    _outbox.clear();
    _writing = false;
  }

  const std::string _url;
  const WebSocketOptions _options;
  std::string _trustError;

  // Declared before the work guard, resolver, timer and streams, which use it and must therefore
  // be destroyed first.
  net::io_context _io;
  // Keeps run() from returning while there is nothing to do between attempts.
  net::executor_work_guard<net::io_context::executor_type> _work{_io.get_executor()};
  ssl::context _tls{ssl::context::tls_client};
  std::thread _thread;
  std::thread::id _threadId;
  bool _threadStarted = false;
  // Held by shared pointer because the thread sets it after the core may be gone.
  std::shared_ptr<std::atomic<bool>> _threadDone = std::make_shared<std::atomic<bool>>(false);
  // Weak, so a socket does not prolong the life of the factory's list.
  std::weak_ptr<RetiredThreads> _retired;

  // Guards the callbacks, the attempt counters, the thread members and each change of _state.
  mutable std::mutex _mutex;
  std::condition_variable _settled;
  WebSocketCallbacks _callbacks;
  // Atomic so that state() can read it without the lock.
  std::atomic<WebSocketState> _state{WebSocketState::Closed};
  std::atomic<bool> _shutdown{false};
  uint64_t _attempt = 0;
  uint64_t _settledAttempt = 0;
  uint64_t _openedAttempt = 0;

  // Socket thread only.
  Endpoint _endpoint;
  tcp::resolver _resolver{_io};
  net::steady_timer _timer{_io};
  std::unique_ptr<PlainStream> _plain;
  std::unique_ptr<TlsStream> _secure;
  std::vector<std::unique_ptr<PlainStream>> _retiredPlain;
  std::vector<std::unique_ptr<TlsStream>> _retiredSecure;
  beast::flat_buffer _buffer;
  std::deque<std::string> _outbox;
  bool _writing = false;
  // The attempt the socket thread is working on. It can lag behind _attempt while a Start is still
  // queued.
  uint64_t _active = 0;
  bool _live = false;
  bool _closeRequested = false;
  uint16_t _closeCode = WebSocketCloseCodes::kNormal;
  std::string _closeReason;
};

// Kept apart from Core because the running thread holds a reference to Core. This object is not
// held by the thread, so its destructor can run and stop it.
class BeastWebSocket final : public IWebSocket {
 public:
  explicit BeastWebSocket(std::shared_ptr<Core> core) : _core(std::move(core)) {}
  ~BeastWebSocket() override { _core->Shutdown(); }

  const std::string& url() const override { return _core->url(); }
  WebSocketState ReadyState() const override { return _core->state(); }
  void SetCallbacks(WebSocketCallbacks callbacks) override {
    _core->SetCallbacks(std::move(callbacks));
  }
  void Connect() override { _core->Connect(); }
  bool ConnectBlocking(double timeoutSeconds) override {
    return _core->ConnectBlocking(timeoutSeconds);
  }
  bool Send(std::string text) override { return _core->Send(std::move(text)); }
  void Close(uint16_t code, std::string reason) override { _core->Close(code, std::move(reason)); }

 private:
  std::shared_ptr<Core> _core;
};

}  // namespace

BeastWebSocketFactory::BeastWebSocketFactory() : _retired(std::make_shared<RetiredThreads>()) {}

BeastWebSocketFactory::BeastWebSocketFactory(Options options)
    : _options(std::move(options)), _retired(std::make_shared<RetiredThreads>()) {}

BeastWebSocketFactory::~BeastWebSocketFactory() {
  // Blocks until each retired thread has ended, including one whose callback is still running.
  _retired->Join(true);
}

std::shared_ptr<IWebSocket> BeastWebSocketFactory::Create(std::string url,
                                                          WebSocketOptions options) {
  // Only threads already marked done are joined here, so creating a socket does not wait for a
  // running callback.
  _retired->Join(false);
  // Core has to be owned by a shared pointer, since EnsureThread calls shared_from_this.
  return std::make_shared<BeastWebSocket>(
      std::make_shared<Core>(std::move(url), std::move(options), _options, _retired));
}

}  // namespace services
