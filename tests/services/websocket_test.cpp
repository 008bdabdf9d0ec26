/*
 * Runs the Beast web sockets against a local test server and checks what callers may rely on:
 * which callbacks fire, in what order, on which thread, and what state is left behind. Callbacks
 * arrive on a socket's own thread, so Events collects them under a mutex and the tests wait on it
 * before looking at results. The server has its own view of a connection, which is waited for
 * separately, because one side can know of an event before the other. Later tests cover the
 * lifetime of sockets and their threads, and the last one covers the scripted fake used in place
 * of a network.
 */
#include "services/websocket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "support/fake_websocket.h"
#include "support/test_certificates.h"
#include "support/ws_test_server.h"

namespace {

using services::BeastWebSocketFactory;
using services::IWebSocket;
using services::WebSocketState;
using testing_support::WsTestServer;

// Binding to port 0 lets the system pick a free port. The acceptor closes on return, so a
// connection to that port is then refused.
uint16_t ClosedPort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

// What a socket's callbacks reported, from whichever thread raised them.
class Events {
 public:
  // The callbacks hold a pointer to this object, so it must outlive any call made through them.
  // That is why tests declare their Events before the socket.
  services::WebSocketCallbacks Callbacks() {
    services::WebSocketCallbacks c;
    c.onOpen = [this] { Record([&] { ++opens; }); };
    c.onMessage = [this](const std::string& m) { Record([&] { messages.push_back(m); }); };
    c.onError = [this](const std::string& e) { Record([&] { errors.push_back(e); }); };
    c.onClose = [this](uint16_t code, const std::string& reason) {
      Record([&] { closes.emplace_back(code, reason); });
    };
    return c;
  }
  template <class P>
  bool WaitFor(P done, double seconds = 10) {
    // The condition is tested under the lock, first of all before any waiting, so an event that
    // came earlier is not missed. It reads the fields directly; calling Read from inside it would
    // lock the same mutex twice. False means the time ran out with the condition still unmet.
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::duration<double>(seconds), done);
  }
  template <class F>
  auto Read(F f) {
    // The result is returned by value, so a list is copied while the lock is held and can then be
    // used without it.
    std::lock_guard<std::mutex> lock(mutex);
    return f();
  }

  std::mutex mutex;
  std::condition_variable changed;
  int opens = 0;
  std::vector<std::string> messages, errors;
  std::vector<std::pair<uint16_t, std::string>> closes;
  // One entry for each recorded event, naming the thread that raised it.
  std::vector<std::thread::id> threads;

 private:
  // Notifies under the lock: a waiter may destroy this as soon as it wakes.
  template <class F>
  void Record(F f) {
    std::lock_guard<std::mutex> lock(mutex);
    f();
    threads.push_back(std::this_thread::get_id());
    changed.notify_all();
  }
};

class WebSocketTest : public ::testing::Test {
 protected:
  // Returns a connected socket that reports to the fixture's events. It uses EXPECT because ASSERT
  // cannot be used in a function that returns a value, so a failed connect does not stop the
  // calling test here.
  std::shared_ptr<IWebSocket> Open(WsTestServer& server, std::string path = "/") {
    auto socket = factory.Create(server.Url(path));
    socket->SetCallbacks(events.Callbacks());
    EXPECT_TRUE(socket->ConnectBlocking(10));
    // The client can finish connecting before the server lists it, and callers go on to read
    // Clients()[0].
    EXPECT_TRUE(server.WaitFor([&] { return !server.Clients().empty(); }));
    return socket;
  }

  BeastWebSocketFactory factory;
  Events events;
};

TEST_F(WebSocketTest, ConnectsBlockingEchoesInOrderAndClosesWithItsReason) {
  WsTestServer server(WsTestServer::Options{.tls = false, .echo = true, .neverHandshake = false});
  services::WebSocketOptions options;
  options.headers.emplace_back("X-Client", "table");
  auto socket = factory.Create(server.Url("/room?lobby=7"), options);
  socket->SetCallbacks(events.Callbacks());
  // A socket that was never connected counts as closed, and Send refuses with false instead of
  // keeping the text for later.
  EXPECT_EQ(socket->ReadyState(), WebSocketState::Closed);
  EXPECT_FALSE(socket->Send("too early"));

  ASSERT_TRUE(socket->ConnectBlocking(10));
  EXPECT_EQ(socket->ReadyState(), WebSocketState::Open);
  EXPECT_EQ(events.Read([&] { return events.opens; }), 1);  // before the connect returned
  ASSERT_TRUE(server.WaitFor([&] { return server.Clients().size() == 1; }));
  const int client = server.Clients()[0];
  EXPECT_EQ(server.RequestTarget(client), "/room?lobby=7");
  // The name is looked up in another case than it was sent in, as HTTP header names ignore case.
  EXPECT_EQ(server.RequestHeader(client, "x-client"), "table");

  EXPECT_TRUE(socket->Send("{\"op\":\"CONNECT\"}"));
  EXPECT_TRUE(socket->Send("second"));
  ASSERT_TRUE(events.WaitFor([&] { return events.messages.size() == 2; }));
  EXPECT_EQ(events.Read([&] { return events.messages; }),
            (std::vector<std::string>{"{\"op\":\"CONNECT\"}", "second"}));
  EXPECT_EQ(server.Received(client), (std::vector<std::string>{"{\"op\":\"CONNECT\"}", "second"}));

  socket->Close(1000, "leaving the table");
  ASSERT_TRUE(events.WaitFor([&] { return !events.closes.empty(); }));
  EXPECT_EQ(events.Read([&] { return events.closes; }),
            (std::vector<std::pair<uint16_t, std::string>>{{1000, "leaving the table"}}));
  // The client's close callback says nothing about what the server has recorded yet, so this needs
  // a wait of its own.
  ASSERT_TRUE(server.WaitFor([&] { return server.ClosedWith(client).has_value(); }));
  EXPECT_EQ(server.ClosedWith(client)->code, 1000);
  EXPECT_EQ(server.ClosedWith(client)->reason, "leaving the table");
  EXPECT_EQ(socket->ReadyState(), WebSocketState::Closed);
  EXPECT_FALSE(socket->Send("after close"));
  // A close the client asked for is not an error.
  EXPECT_TRUE(events.Read([&] { return events.errors.empty(); }));
  for (auto id : events.Read([&] { return events.threads; }))
    EXPECT_NE(id, std::this_thread::get_id());  // raised on the socket's own thread
}

TEST_F(WebSocketTest, FramesSentBeforeACloseStillGoOut) {
  WsTestServer server(WsTestServer::Options{.tls = false, .echo = false, .neverHandshake = false});
  auto socket = Open(server);
  const int client = server.Clients()[0];
  // A burst written back to back, the close asked for while the first frames are in flight.
  std::vector<std::string> sent;
  for (int i = 0; i < 50; ++i) {
    // About 2 KB each, so the burst comes to some 100 KB. The number at the front makes a lost or
    // swapped frame show up in the comparison.
    sent.push_back("frame " + std::to_string(i) + std::string(2000, 'x'));
    ASSERT_TRUE(socket->Send(sent.back()));
  }
  socket->Close(1000, "leaving");
  ASSERT_TRUE(server.WaitFor([&] { return server.ClosedWith(client).has_value(); }));
  // Received is read only after the server has seen the close, so no frame can still be on its
  // way. Close must therefore queue behind the frames Send has accepted, not overtake them.
  EXPECT_EQ(server.Received(client), sent);
  EXPECT_EQ(server.ClosedWith(client)->code, 1000);
}

TEST_F(WebSocketTest, ServerEndingTheConnectionReachesTheCloseCallback) {
  struct Case {
    std::string name;
    bool drop;
    uint16_t code;
    std::string reason;
    bool error;
  };
  // A close frame passes on the server's own code and reason, without an error. A dropped
  // connection carries neither, so the socket supplies 1006, the code reserved for abnormal
  // closure, with a fixed reason, and reports an error as well.
  const Case cases[] = {
      {"close frame", false, 4001, "kicked from room", false},
      {"broken connection", true, 1006, std::string(services::kWebSocketLostWhileReceiving), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WsTestServer server;
    Events local;
    auto socket = factory.Create(server.Url());
    socket->SetCallbacks(local.Callbacks());
    ASSERT_TRUE(socket->ConnectBlocking(10));
    ASSERT_TRUE(server.WaitFor([&] { return server.Clients().size() == 1; }));
    // The message is awaited before the connection ends, so each case starts from a socket known
    // to be receiving. Clients are numbered from 1, and the new server in each round starts the
    // count again.
    server.Send(1, "last words");
    ASSERT_TRUE(local.WaitFor([&] { return local.messages.size() == 1; }));
    if (c.drop)
      server.Drop(1);
    else
      server.Close(1, c.code, c.reason);
    ASSERT_TRUE(local.WaitFor([&] { return !local.closes.empty(); }));
    EXPECT_EQ(local.Read([&] { return local.closes; }),
              (std::vector<std::pair<uint16_t, std::string>>{{c.code, c.reason}}));
    EXPECT_EQ(local.Read([&] { return !local.errors.empty(); }), c.error);
    EXPECT_EQ(socket->ReadyState(), WebSocketState::Closed);
  }
}

TEST_F(WebSocketTest, FailedAttemptsReportAnErrorThenAnAbnormalClose) {
  WsTestServer silent(WsTestServer::Options{.tls = false, .echo = false, .neverHandshake = true});
  WsTestServer secure(WsTestServer::Options{.tls = true, .echo = true, .neverHandshake = false});
  const std::string securePort = std::to_string(secure.port());
  struct Case {
    std::string name;
    std::string url;
    std::string errorPart;
    // Cases that leave this out wait up to ten seconds; the silent server gets 0.3 so that its
    // timeout comes quickly.
    double timeout = 10;
  };
  const Case cases[] = {
      {"refused", "ws://127.0.0.1:" + std::to_string(ClosedPort()) + "/", "Cannot connect"},
      {"no handshake answer", silent.Url(), "timed out", 0.3},
      {"not a web-socket URL", "http://127.0.0.1/", "Invalid web-socket URL"},
      {"unknown authority", "wss://localhost:" + securePort + "/", "TLS handshake failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Events local;
    // A malformed URL does not fail here. It surfaces from the connect through the same callbacks
    // as a network failure.
    auto socket = factory.Create(c.url);
    socket->SetCallbacks(local.Callbacks());
    EXPECT_FALSE(socket->ConnectBlocking(c.timeout));
    EXPECT_EQ(socket->ReadyState(), WebSocketState::Closed);
    ASSERT_TRUE(local.WaitFor([&] { return !local.closes.empty(); }));
    // Only the close was waited for, so the error has to be recorded before it for this to hold.
    auto errors = local.Read([&] { return local.errors; });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.errorPart), std::string::npos) << errors[0];
    EXPECT_EQ(local.Read([&] { return local.closes[0].first; }), 1006);
    EXPECT_EQ(local.Read([&] { return local.opens; }), 0);
  }
  // The attempt that timed out made a single connection and was not retried.
  EXPECT_EQ(silent.TcpConnections(), 1u);
}

TEST_F(WebSocketTest, SecureSocketsCheckTheHostName) {
  WsTestServer secure(WsTestServer::Options{.tls = true, .echo = true, .neverHandshake = false});
  BeastWebSocketFactory trusting(
      BeastWebSocketFactory::Options{testing_support::TestCertificates::Get().caFile, ""});
  struct Case {
    std::string host;
    bool opens;
  };
  // Both names reach the same server with the same trusted authority. Only the name checked
  // against the certificate differs, so the second case fails on that check alone.
  for (const Case& c : {Case{"localhost", true}, Case{"127.0.0.1", false}}) {
    SCOPED_TRACE(c.host);
    Events local;
    auto socket = trusting.Create(secure.Url("/", c.host));
    socket->SetCallbacks(local.Callbacks());
    ASSERT_EQ(socket->ConnectBlocking(10), c.opens);
    if (c.opens) {
      socket->Send("over tls");
      ASSERT_TRUE(local.WaitFor([&] { return local.messages.size() == 1; }));
      EXPECT_EQ(local.Read([&] { return local.messages[0]; }), "over tls");
    }
  }
}

// The trusted authorities load on a socket's thread, once: a factory whose authorities
// cannot be loaded still makes plain sockets, and its secure ones fail with the reason.
TEST_F(WebSocketTest, UnloadableAuthoritiesFailOnlySecureSockets) {
  WsTestServer plain(WsTestServer::Options{.tls = false, .echo = true, .neverHandshake = false});
  WsTestServer secure(WsTestServer::Options{.tls = true, .echo = true, .neverHandshake = false});
  BeastWebSocketFactory broken(BeastWebSocketFactory::Options{"/nonexistent/ca.pem", ""});
  // The second round shows that a failed load is not forgotten: a later secure socket must report
  // the same reason, not a different one or a success.
  for (int attempt = 0; attempt < 2; ++attempt) {
    Events local;
    auto socket = broken.Create(secure.Url("/", "localhost"));
    socket->SetCallbacks(local.Callbacks());
    EXPECT_FALSE(socket->ConnectBlocking(10));
    auto errors = local.Read([&] { return local.errors; });
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Unable to load trusted certificates"), std::string::npos);
  }
  Events local;
  auto socket = broken.Create(plain.Url("/"));
  socket->SetCallbacks(local.Callbacks());
  EXPECT_TRUE(socket->ConnectBlocking(10));
}

TEST_F(WebSocketTest, ConnectsAsynchronouslyAndAgainAfterAClose) {
  WsTestServer server;
  auto socket = factory.Create(server.Url());
  socket->SetCallbacks(events.Callbacks());
  socket->Connect();
  ASSERT_TRUE(events.WaitFor([&] { return events.opens == 1; }));
  EXPECT_EQ(socket->ReadyState(), WebSocketState::Open);
  // The opens counter proves this at the end: it reaches 2, one for each real connection.
  socket->Connect();  // already open: nothing happens
  ASSERT_TRUE(server.WaitFor([&] { return server.Clients().size() == 1; }));
  server.Close(1, 1001, "restart");
  // The socket has to be done with the first connection before it is asked to connect again.
  ASSERT_TRUE(events.WaitFor([&] { return events.closes.size() == 1; }));

  ASSERT_TRUE(socket->ConnectBlocking(10));
  ASSERT_TRUE(server.WaitFor([&] { return server.Clients().size() == 2; }));
  // The reconnect is a new client to the server, hence number 2.
  server.Send(2, "welcome back");
  ASSERT_TRUE(events.WaitFor([&] { return events.messages.size() == 1; }));
  EXPECT_EQ(events.Read([&] { return events.opens; }), 2);
}

TEST_F(WebSocketTest, CloseWhileConnectingAbandonsTheAttempt) {
  WsTestServer silent(WsTestServer::Options{.tls = false, .echo = false, .neverHandshake = true});
  auto socket = factory.Create(silent.Url());
  socket->SetCallbacks(events.Callbacks());
  socket->Connect();
  // Read straight after Connect, so the state must change within the call. The silent server keeps
  // it from moving on to Open.
  EXPECT_EQ(socket->ReadyState(), WebSocketState::Connecting);
  // Makes sure the close arrives while the handshake is pending, not before the TCP connection
  // exists.
  ASSERT_TRUE(silent.WaitFor([&] { return silent.TcpConnections() == 1; }));
  socket->Close(1000, "gave up");
  ASSERT_TRUE(events.WaitFor([&] { return !events.closes.empty(); }));
  // The caller's own code and reason come back, although no handshake was completed. An attempt
  // that fails by itself reports 1006 and an error instead.
  EXPECT_EQ(events.Read([&] { return events.closes; }),
            (std::vector<std::pair<uint16_t, std::string>>{{1000, "gave up"}}));
  EXPECT_EQ(socket->ReadyState(), WebSocketState::Closed);
  EXPECT_TRUE(events.Read([&] { return events.errors.empty() && events.opens == 0; }));
}

TEST_F(WebSocketTest, SendIsSafeFromManyThreadsAndKeepsEachThreadsOrder) {
  WsTestServer server;
  auto socket = Open(server);
  constexpr int kThreads = 4, kEach = 50;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([&, t] {
      // Each message names its sender and its place, such as "2:17" for the 18th from thread 2.
      for (int i = 0; i < kEach; ++i) socket->Send(std::to_string(t) + ":" + std::to_string(i));
    });
  for (auto& s : senders) s.join();
  ASSERT_TRUE(server.WaitFor([&] { return server.Received(1).size() == kThreads * kEach; }));
  std::vector<int> next(kThreads, 0);
  for (const auto& m : server.Received(1)) {
    int t = std::stoi(m.substr(0, m.find(':')));
    // Messages from different threads may mix freely, but each thread's numbers must count up by
    // one. next[t] holds the number expected from thread t; a lost, repeated or swapped message
    // breaks the match.
    EXPECT_EQ(std::stoi(m.substr(m.find(':') + 1)), next[t]++);
  }
}

TEST_F(WebSocketTest, DestroyingASocketWhileItsThreadWorksIsSafe) {
  WsTestServer server;
  server.OnMessage([](WsTestServer& s, int client, const std::string&) {
    // Twenty replies to one message keep the socket's thread busy while the test destroys the
    // socket.
    for (int i = 0; i < 20; ++i) s.Send(client, "flood " + std::to_string(i));
  });
  {
    auto socket = Open(server);
    socket->Send("go");
    ASSERT_TRUE(events.WaitFor([&] { return !events.messages.empty(); }));
  }  // destroyed from this thread while messages still arrive

  // Destroyed from inside its own callback.
  Events local;
  std::shared_ptr<IWebSocket> holder = factory.Create(server.Url());
  std::atomic<bool> released = false;
  auto callbacks = local.Callbacks();
  auto onMessage = callbacks.onMessage;
  // Only the first message drops the socket. The closure and m are still used after the reset, so
  // the socket must keep both alive until the callback returns.
  callbacks.onMessage = [&, onMessage](const std::string& m) {
    if (!released.exchange(true)) holder.reset();
    onMessage(m);
  };
  holder->SetCallbacks(callbacks);
  // The callback empties holder on the socket's thread, so the test thread makes its calls through
  // this pointer and leaves holder alone.
  auto* raw = holder.get();
  ASSERT_TRUE(raw->ConnectBlocking(10));
  raw->Send("go");
  ASSERT_TRUE(local.WaitFor([&] { return !local.messages.empty(); }));
  EXPECT_TRUE(released.load());
  // Nineteen more replies were sent, but none may be delivered once the socket has been destroyed
  // from its own callback.
  EXPECT_EQ(local.Read([&] { return local.messages.size(); }), 1u);
}

// The threads this process runs now.
int ProcessThreads() {
  // Linux lists the count on a line such as "Threads: 5"; the label is 8 characters long and stoi
  // skips the blanks after it. Without the file or the line the result is -1, which the caller's
  // check for a positive count rejects.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Threads:", 0) == 0) return std::stoi(line.substr(8));
  return -1;
}

// A socket released from its own callback cannot join the thread it is running on, so that thread
// is left for the factory to wait for. The test lets the factory go while such a callback is still
// busy, then counts threads.
TEST(WebSocketFactoryTest, NoSocketThreadOutlivesItsFactory) {
  WsTestServer server;
  server.OnMessage([](WsTestServer& s, int client, const std::string&) { s.Send(client, "hi"); });
  // Taken once the server is running, so its threads are in both counts. The figure covers the
  // whole process, so a thread started elsewhere in between would upset the comparison.
  const int before = ProcessThreads();
  ASSERT_GT(before, 0);
  auto factory = std::make_unique<BeastWebSocketFactory>();
  Events events;
  std::shared_ptr<IWebSocket> holder = factory->Create(server.Url());
  std::atomic<bool> released = false;
  auto callbacks = events.Callbacks();
  auto onMessage = callbacks.onMessage;
  callbacks.onMessage = [&, onMessage](const std::string& m) {
    if (released.exchange(true)) return;
    holder.reset();  // the socket goes from its own callback
    // This wakes the test, which goes on to destroy the factory during the sleep below.
    onMessage(m);
    // The callback still has work to do when its owner lets the factory go.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  };
  holder->SetCallbacks(callbacks);
  auto* raw = holder.get();
  ASSERT_TRUE(raw->ConnectBlocking(10));
  raw->Send("go");
  ASSERT_TRUE(events.WaitFor([&] { return !events.messages.empty(); }));
  factory.reset();
  // Holds only if the factory's destructor waited out the sleeping callback; returning at once
  // would leave one thread too many.
  EXPECT_EQ(ProcessThreads(), before);
}

TEST(FakeWebSocketTest, ScriptedAttemptsAndSimulatedServerEvents) {
  testing_support::FakeWebSocketFactory factory;
  // The hook scripts the socket's connects in order: the first fails, the second succeeds.
  factory.prepare = [](testing_support::FakeWebSocket& s) { s.ScriptConnects({false, true}); };
  auto socket = factory.Create("ws://room:8667");
  Events events;
  socket->SetCallbacks(events.Callbacks());
  EXPECT_FALSE(socket->ConnectBlocking(1));
  EXPECT_TRUE(socket->ConnectBlocking(1));
  EXPECT_TRUE(socket->Send("CONNECT"));
  factory.last()->SimulateLostConnection();
  EXPECT_EQ(factory.last()->connectAttempts(), 2);
  EXPECT_EQ(factory.last()->sent(), std::vector<std::string>{"CONNECT"});
  // Read without the lock or a wait, which suits only a fake that raises its callbacks inside the
  // call that causes them.
  EXPECT_EQ(events.opens, 1);
  // The last entry is taken because the failed first attempt may have recorded a close too.
  EXPECT_EQ(events.closes.back(),
            std::make_pair(uint16_t(1006), std::string(services::kWebSocketLostWhileReceiving)));
  EXPECT_FALSE(socket->Send("lost"));
}

}  // namespace
