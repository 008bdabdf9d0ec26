#pragma once

// Private to the test servers' .cpp files: the Boost side they share.

#include <utility>  // before Asio, whose coroutine header needs it

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>

#include "support/test_certificates.h"

namespace testing_support {

// A server's own io thread and its acceptor on an ephemeral loopback port, with TLS from
// the test certificates when asked for.
struct LoopbackListener {
  using TlsStream = boost::beast::ssl_stream<boost::beast::tcp_stream>;

  boost::asio::io_context io;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{io.get_executor()};
  boost::asio::ssl::context tlsContext{boost::asio::ssl::context::tls_server};
  boost::asio::ip::tcp::acceptor acceptor{io};
  bool tls = false;
  uint16_t port = 0;
  std::thread thread;

  // Listens on 127.0.0.1 at a port the system picks.
  void Listen(bool useTls) {
    namespace net = boost::asio;
    tls = useTls;
    if (tls) {
      const auto& certs = TestCertificates::Get();
      tlsContext.use_certificate_chain(net::buffer(certs.certPem));
      tlsContext.use_private_key(net::buffer(certs.keyPem), net::ssl::context::pem);
    }
    net::ip::tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.set_option(net::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen();
    port = acceptor.local_endpoint().port();
  }
  void Run() {
    thread = std::thread([this] { io.run(); });
  }
  // Stops the io thread; what is still queued on it does not run.
  void Stop() {
    work.reset();
    io.stop();
    thread.join();
  }

  // "<scheme>://<host>:<port><path>", the scheme `secureScheme` under TLS.
  std::string Url(std::string_view scheme, std::string_view secureScheme, std::string_view host,
                  std::string_view path) const {
    return std::string(tls ? secureScheme : scheme) + "://" + std::string(host) + ":" +
           std::to_string(port) + std::string(path);
  }

  // Starts a Session<Stream>(args..., stream) on a new connection, its stream TLS when the
  // listener is.
  template <template <class> class Session, class... Args>
  void StartSession(boost::asio::ip::tcp::socket socket, Args&&... args) {
    boost::beast::tcp_stream stream(std::move(socket));
    if (tls)
      std::make_shared<Session<TlsStream>>(std::forward<Args>(args)...,
                                           TlsStream(std::move(stream), tlsContext))
          ->Start();
    else
      std::make_shared<Session<boost::beast::tcp_stream>>(std::forward<Args>(args)...,
                                                          std::move(stream))
          ->Start();
  }
};

// Runs `next` once `stream`'s TLS handshake, if it has one, has succeeded.
template <class Stream, class Next>
void AfterHandshake(Stream& stream, Next next) {
  if constexpr (std::is_same_v<Stream, LoopbackListener::TlsStream>) {
    stream.async_handshake(boost::asio::ssl::stream_base::server,
                           [next = std::move(next)](boost::beast::error_code ec) mutable {
                             if (!ec) next();
                           });
  } else {
    next();
  }
}

// Shuts the connection down both ways and closes it, ignoring errors.
inline void CloseSocket(boost::asio::ip::tcp::socket& socket) {
  boost::beast::error_code ec;
  socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
  socket.close(ec);
}

}  // namespace testing_support
