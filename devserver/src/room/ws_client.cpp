/*
 * Runs one web-socket connection: blocking setup on the caller's thread, then all socket work on a
 * background thread that runs io. Connect resolves, connects and shakes hands, starts the first
 * read and only then starts the thread. Received frames go from Read's handler into inbox, where
 * Receive waits on cv; sent frames are posted to io, join outbox there and leave one at a time
 * through Write. The mutex guards inbox and open, while ws, buffer and outbox have no lock and
 * belong to the io thread once it runs.
 */
#include "room/ws_client.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace devserver::room {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

struct WsClient::Impl : std::enable_shared_from_this<WsClient::Impl> {
  // Declared before work and ws because both are built from it.
  asio::io_context io{1};
  // Keeps io.run() from returning when no operation is pending; Stop resets it so that the thread
  // can end.
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{io.get_executor()};
  websocket::stream<beast::tcp_stream> ws{io};
  beast::flat_buffer buffer;
  // The front frame is the one being written, so a non-empty outbox means a write is in flight.
  std::deque<std::string> outbox;
  std::thread thread;

  mutable std::mutex mu;
  std::condition_variable cv;
  std::deque<std::string> inbox;
  bool open = false;

  // Keeps one read pending by calling itself again from its own handler; an error ends the chain.
  // The captured self keeps Impl alive until the handler has run.
  void Read() {
    auto self = shared_from_this();
    ws.async_read(buffer, [self](beast::error_code ec, size_t) {
      if (ec) return self->Ended();
      std::string text = beast::buffers_to_string(self->buffer.data());
      // async_read appends to the buffer, so without this the next frame would start with this
      // one's text.
      self->buffer.consume(self->buffer.size());
      {
        std::lock_guard<std::mutex> lock(self->mu);
        self->inbox.push_back(std::move(text));
      }
      self->cv.notify_all();
      self->Read();
    });
  }

  void Write() {
    auto self = shared_from_this();
    ws.text(true);
    // asio::buffer only points at the string, so the frame is popped in the handler and not here.
    // Later push_back calls on a deque do not move it.
    ws.async_write(asio::buffer(outbox.front()), [self](beast::error_code ec, size_t) {
      if (ec) return self->Ended();
      self->outbox.pop_front();
      if (!self->outbox.empty()) self->Write();
    });
  }

  bool IsOpen() const {
    std::lock_guard<std::mutex> lock(mu);
    return open;
  }

  void Ended() {
    {
      std::lock_guard<std::mutex> lock(mu);
      open = false;
    }
    // Wakes a waiting Receive at once instead of letting it sleep out its timeout.
    cv.notify_all();
    outbox.clear();
  }

  void Stop() {
    if (!thread.joinable()) {
      // Never connected: nothing runs the context, so a posted call would only keep this
      // object alive through its own queue.
      beast::error_code ec;
      beast::get_lowest_layer(ws).socket().close(ec);
      return;
    }
    // The socket is closed on the io thread, which is the one using it. Closing makes the pending
    // read finish with an error, and with the guard gone run() can return and the join below
    // completes.
    asio::post(io, [self = shared_from_this()] {
      beast::error_code ec;
      beast::get_lowest_layer(self->ws).socket().close(ec);
      self->work.reset();
    });
    if (thread.joinable()) thread.join();
  }
};

WsClient::WsClient() : impl_(std::make_shared<Impl>()) {}

WsClient::~WsClient() {
  impl_->Stop();
}

void WsClient::Connect(const std::string& host, uint16_t port, const std::string& path,
                       std::chrono::milliseconds timeout) {
  Impl& im = *impl_;
  tcp::resolver resolver(im.io);
  beast::error_code ec;
  const auto endpoints = resolver.resolve(host, std::to_string(port), ec);
  if (ec) throw std::runtime_error("cannot resolve " + host + ": " + ec.message());
  auto& stream = beast::get_lowest_layer(im.ws);
  stream.expires_after(timeout);
  stream.connect(endpoints, ec);
  if (ec) throw std::runtime_error("cannot connect to " + host + ": " + ec.message());
  // Small frames go out at once: a player's answer should not wait for the last one's ack.
  stream.socket().set_option(tcp::no_delay(true), ec);
  im.ws.handshake(host + ":" + std::to_string(port), path, ec);
  if (ec) throw std::runtime_error("web-socket handshake failed: " + ec.message());
  // The deadline set above would otherwise carry over to the asynchronous reads and end a
  // connection that is merely quiet.
  stream.expires_never();
  {
    // Set before the first read starts, so that an early Ended cannot be overwritten with true.
    std::lock_guard<std::mutex> lock(im.mu);
    im.open = true;
  }
  im.Read();
  im.thread = std::thread([impl = impl_] { impl->io.run(); });
}

bool WsClient::Send(const std::string& text) {
  // Checked here for the return value and again on the io thread, since the socket may close in
  // between. True means queued, not delivered.
  if (!IsOpen()) return false;
  asio::post(impl_->io, [impl = impl_, text] {
    if (!impl->IsOpen()) return;
    impl->outbox.push_back(text);
    // Size 1 means nothing was being written; otherwise the running Write chain reaches this frame
    // by itself.
    if (impl->outbox.size() == 1) impl->Write();
  });
  return true;
}

std::optional<std::string> WsClient::Receive(std::chrono::milliseconds timeout) {
  Impl& im = *impl_;
  std::unique_lock<std::mutex> lock(im.mu);
  im.cv.wait_for(lock, timeout, [&] { return !im.inbox.empty() || !im.open; });
  // Tests inbox and not open, so frames that came before the socket closed are still handed out
  // one by one.
  if (im.inbox.empty()) return std::nullopt;
  std::string text = std::move(im.inbox.front());
  im.inbox.pop_front();
  return text;
}

bool WsClient::IsOpen() const {
  return impl_->IsOpen();
}

// Returns without waiting for the closing handshake; open turns false when Ended runs.
void WsClient::Close() {
  asio::post(impl_->io, [impl = impl_] {
    if (!impl->IsOpen()) return;
    impl->ws.async_close(websocket::close_code::normal,
                         [impl](beast::error_code) { impl->Ended(); });
  });
}

}  // namespace devserver::room
