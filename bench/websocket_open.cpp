// The main thread's cost of opening a web socket: making it and starting its connection
// (what the room socket and the real-time channel do on the main thread), for ws:// and
// wss://. "PerSocketContext" is what each socket used to do on the main thread before
// its connection started: build a TLS context and load the system's trusted authorities.
// The socket's own thread does the rest (the connection here is refused at once).
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/log.h"
#include "ratios.h"
#include "services/websocket.h"

namespace {

uint16_t ClosedPort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

void OpenSocket(benchmark::State& state, bool secure) {
  engine::Logger::Instance().Capture(true);
  services::BeastWebSocketFactory factory;
  const std::string url =
      std::string(secure ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(ClosedPort()) + "/";
  for (auto _ : state) {
    std::mutex mutex;
    std::condition_variable cv;
    bool closed = false;
    auto start = std::chrono::steady_clock::now();
    auto socket = factory.Create(url);
    services::WebSocketCallbacks callbacks;
    callbacks.onClose = [&](uint16_t, const std::string&) {
      std::lock_guard<std::mutex> lock(mutex);
      closed = true;
      cv.notify_all();
    };
    socket->SetCallbacks(callbacks);
    socket->Connect();
    auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    std::unique_lock<std::mutex> lock(mutex);
    cv.wait(lock, [&] { return closed; });
    lock.unlock();
    socket.reset();
  }
  engine::Logger::Instance().Capture(false);
}

void BM_OpenSocket_Plain(benchmark::State& state) {
  OpenSocket(state, false);
}
void BM_OpenSocket_Secure(benchmark::State& state) {
  OpenSocket(state, true);
}

void BM_PerSocketContext(benchmark::State& state) {
  for (auto _ : state) {
    boost::asio::ssl::context tls(boost::asio::ssl::context::tls_client);
    tls.set_verify_mode(boost::asio::ssl::verify_peer);
    tls.set_default_verify_paths();
    benchmark::DoNotOptimize(tls.native_handle());
  }
}

BENCHMARK(BM_OpenSocket_Plain)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSocket_Secure)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PerSocketContext)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::RatioReporter reporter({
      {"ws:// open / old per-socket TLS load", "BM_OpenSocket_Plain/manual_time",
       "BM_PerSocketContext"},
      {"wss:// open / old per-socket TLS load", "BM_OpenSocket_Secure/manual_time",
       "BM_PerSocketContext"},
  });
  return bench::RunWithRatios(argc, argv, reporter);
}
