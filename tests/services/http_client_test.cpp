/*
 * Tests the curl HTTP client against local servers, then a fake client that answers by rule, and
 * last the installation of the network services. The curl tests register an answer for a path,
 * send a request and run engine frames until the operation is done, because completion is
 * delivered by a frame and never inside Send; Perform is the blocking exception. Answers that the
 * server holds or pauses stop a transfer at a known point, so that time-outs, cancelling and
 * progress can be checked without relying on timing.
 */
#include "services/http_client.h"

#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <chrono>

#include "engine/main_thread.h"
#include "services/http_test_support.h"
#include "services/locator.h"
#include "services/network_services.h"
#include "support/engine_fixture.h"
#include "support/fake_http_client.h"
#include "support/http_test_server.h"
#include "support/test_certificates.h"

namespace {

using services::CurlHttpClient;
using services::HttpOperation;
using services::HttpRequest;
using services::HttpResponse;
using services::HttpResult;
namespace HttpErrors = services::HttpErrors;
using testing_support::HttpTestServer;
using testing_support::TestHttpRequest;
using testing_support::TestHttpResponse;

// A port on which nothing listens: bound once, then released.
uint16_t ClosedPort() {
  // Port 0 asks the system for any free port. The acceptor closes when the function returns, after
  // which a connection to that port is refused.
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

class HttpClientTest : public testing_support::EngineTest {
 protected:
  std::shared_ptr<CurlHttpClient> MakeClient(CurlHttpClient::Options options = {}) {
    return std::make_shared<CurlHttpClient>(engine(), std::move(options));
  }
  bool Pump(CurlHttpClient& client, const std::function<bool()>& done) {
    return testing_support::PumpUntil(engine(), done, [&] { client.WaitForActivity(5); });
  }
  // Uses EXPECT because a failing ASSERT returns without a value, which a function returning a
  // response cannot do.
  HttpResponse Run(CurlHttpClient& client, HttpRequest request) {
    auto op = client.Send(std::move(request));
    EXPECT_TRUE(Pump(client, [&] { return op->isDone(); }));
    return op->response();
  }

  HttpTestServer server;
  testing_support::TempFolder temp;
};

// Takes the shared pointer by value so that the coroutine holds the operation while it is
// suspended. A reference could outlive what it refers to.
engine::Task<std::string> FetchBody(std::shared_ptr<HttpOperation> op) {
  HttpResponse r = co_await op;
  co_return r.body;
}

TEST_F(HttpClientTest, GetSendsHeadersAndDeliversTheAnswerOnTheMainThreadInALaterFrame) {
  server.Handle("/hello", [](const TestHttpRequest& r) {
    auto resp = TestHttpResponse::Text("hi " + r.Header("X-Player"));
    resp.headers.emplace_back("X-Answer", "42");
    return resp;
  });
  auto client = MakeClient();
  bool completedOnMain = false;
  int completions = 0;
  HttpRequest request = HttpRequest::Get(server.Url("/hello?x=1"));
  request.headers.emplace_back("X-Player", "sara");
  services::HttpCallbacks callbacks;
  callbacks.onComplete = [&](const HttpResponse&) {
    ++completions;
    completedOnMain = engine::MainThread::IsMainThread();
  };
  auto op = client->Send(request, callbacks);
  // The operation has a callback and is awaited too, so one transfer covers both ways of getting
  // the result.
  auto body = engine::Spawn(FetchBody(op));
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(completions, 0);

  ASSERT_TRUE(Pump(*client, [&] { return body.IsDone(); }));
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(completedOnMain);
  EXPECT_EQ(op->response().result, HttpResult::Success);
  EXPECT_EQ(op->response().status, 200);
  EXPECT_EQ(op->response().webError, "");
  // The server sent "X-Answer": header names are looked up without regard to case.
  EXPECT_EQ(op->response().Header("x-answer"), "42");
  EXPECT_EQ(body.Value(), "hi sara");
  EXPECT_FLOAT_EQ(op->downloadProgress(), 1.0f);
  auto recorded = server.Requests();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].method, "GET");
  // The target keeps the query, although the handler was registered for the path /hello alone.
  EXPECT_EQ(recorded[0].target, "/hello?x=1");
}

// In the real-time loop an answer reaches its callback as it arrives, not in the frame
// after the loop's wait: the loop waits on the transfers.
TEST_F(HttpClientTest, AnAnswerWakesTheRealTimeLoop) {
  server.Handle("/fast", [](const TestHttpRequest&) { return TestHttpResponse::Text("ok"); });
  engine::Engine::Options options = DefaultOptions();
  options.manualClock = false;
  // The loop has to wait in real time for this test to mean anything, so the engine is restarted
  // with its manual clock off. The client is made afterwards, since it is bound to the engine it
  // is given.
  RestartEngine(options);
  auto client = MakeClient();
  std::shared_ptr<HttpOperation> op;
  // Sending from inside the first update makes the answer arrive while the loop is waiting for its
  // next frame. The check of op keeps later updates from sending again.
  engine().AddUpdateHook([&] {
    if (op) return;
    services::HttpCallbacks callbacks;
    callbacks.onComplete = [](const HttpResponse&) { engine::Engine::Current().RequestQuit(); };
    op = client->Send(HttpRequest::Get(server.Url("/fast")), callbacks);
  });
  const auto begin = std::chrono::steady_clock::now();
  engine::Engine::RunOptions run;
  run.targetFps = 1;  // the next frame is due a whole second later
  // Ends the loop if no answer ever comes, so that a failure shows in the checks and not as a
  // hang.
  run.maxSeconds = 10;
  const int64_t frames = engine().Run(run);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ASSERT_TRUE(op && op->isDone());
  EXPECT_EQ(op->response().body, "ok");
  EXPECT_LE(frames, 3);
  // At one frame a second, an answer noticed only by the next frame would take about 1 s. Staying
  // under 0.9 s shows that the wait itself was cut short.
  EXPECT_LT(seconds, 0.9);
}

TEST_F(HttpClientTest, PostCarriesBodyAndContentTypeAndReportsTheStatus) {
  server.Handle("/scores", [](const TestHttpRequest& r) {
    // Echoes method, content type and body, so one comparison checks all three. Status 201 shows
    // that success is not limited to 200 and that the exact code is passed on.
    return TestHttpResponse::Text(r.method + ":" + r.Header("Content-Type") + ":" + r.body, 201);
  });
  auto client = MakeClient();
  std::string big(5000, 'b');  // larger than a packet, sent without waiting for a go-ahead
  HttpResponse r = Run(*client, HttpRequest::Post(server.Url("/scores"), "{\"v\":\"" + big + "\"}",
                                                  "application/json"));
  EXPECT_EQ(r.result, HttpResult::Success);
  EXPECT_EQ(r.status, 201);
  EXPECT_EQ(r.body, "POST:application/json:{\"v\":\"" + big + "\"}");
}

TEST_F(HttpClientTest, FailuresTellAStatusApartFromAWebError) {
  server.Handle("/missing", TestHttpResponse::Text("nope", 404));
  TestHttpResponse drop;
  drop.dropConnection = true;
  server.Handle("/drop", drop);
  const std::string refused = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/";

  struct Case {
    std::string url;
    HttpResult result;
    int64_t status;
    std::string_view webError;
    std::string errorText;
  };
  // If an HTTP answer came, status is set and webError is empty; if none came, status is 0 and
  // webError says why. ErrorText covers both: "HTTP 404" for the first case and the webError text
  // for the others. The file address is refused for its scheme and not read from disk.
  const Case cases[] = {
      {server.Url("/missing"), HttpResult::ProtocolError, 404, "", "HTTP 404"},
      {server.Url("/drop"), HttpResult::ConnectionError, 0, HttpErrors::kNoResponse,
       std::string(HttpErrors::kNoResponse)},
      {refused, HttpResult::ConnectionError, 0, HttpErrors::kCannotConnect,
       std::string(HttpErrors::kCannotConnect)},
      {"file:///etc/passwd", HttpResult::ConnectionError, 0, HttpErrors::kUnsupportedProtocol,
       std::string(HttpErrors::kUnsupportedProtocol)},
  };
  auto client = MakeClient();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    HttpResponse r = Run(*client, HttpRequest::Get(c.url));
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.webError, c.webError);
    EXPECT_EQ(r.ErrorText(), c.errorText);
    EXPECT_FALSE(r.ok());
  }
}

TEST_F(HttpClientTest, TimeOutFollowsTheEngineClock) {
  TestHttpResponse late = TestHttpResponse::Text("late");
  late.hold = true;
  server.Handle("/slow", late);
  auto client = MakeClient();
  HttpRequest request = HttpRequest::Get(server.Url("/slow"));
  request.timeoutSeconds = 5;
  auto op = client->Send(request);
  // The request must have reached the server before the clock is moved, so that the time-out
  // strikes a transfer that is under way.
  ASSERT_TRUE(Pump(*client, [&] { return server.RequestCount("/slow") == 1; }));

  // With a limit of 5 s, the operation is still open after 4.5 s and has ended after 5.5 s. Engine
  // time is moved by hand, so the test does not really wait that long.
  Advance(4.5);
  EXPECT_FALSE(op->isDone());
  Advance(1.0);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(op->response().result, HttpResult::ConnectionError);
  EXPECT_EQ(op->response().webError, HttpErrors::kTimeout);
  // A transfer that timed out must also leave the client's list of active ones, even though the
  // server still holds its answer.
  EXPECT_EQ(client->ActiveCount(), 0u);
}

TEST_F(HttpClientTest, DownloadReportsProgressAndMovesTheFileIntoPlaceWhenComplete) {
  const std::string content = testing_support::PatternBytes(256 * 1024);
  TestHttpResponse resp;
  resp.body = content;
  // The server stops after 64 KiB of 256 KiB, which fixes the progress at 65536 / 262144 = 0.25
  // until ReleaseHeld lets the rest through.
  resp.pauseAfterBytes = 64 * 1024;
  server.Handle("/big.bin", resp);
  auto client = MakeClient();
  std::vector<services::HttpProgress> reports;
  HttpRequest request = HttpRequest::Get(server.Url("/big.bin"));
  request.downloadPath = temp.File("sub/big.bin");
  services::HttpCallbacks callbacks;
  callbacks.onProgress = [&](const services::HttpProgress& p) { reports.push_back(p); };
  auto op = client->Send(request, callbacks);

  ASSERT_TRUE(Pump(*client, [&] { return op->progress().downloadedBytes == 64 * 1024; }));
  EXPECT_EQ(op->progress().totalBytes, int64_t(content.size()));
  EXPECT_FLOAT_EQ(op->downloadProgress(), 0.25f);
  // The final path must stay empty during the transfer, so whoever finds a file there can take it
  // as complete.
  EXPECT_FALSE(std::filesystem::exists(request.downloadPath));

  server.ReleaseHeld();
  ASSERT_TRUE(Pump(*client, [&] { return op->isDone(); }));
  ASSERT_EQ(op->response().result, HttpResult::Success) << op->response().errorDetail;
  EXPECT_EQ(op->response().filePath, request.downloadPath);
  // The bytes went to the file, so the body stays empty.
  EXPECT_EQ(op->response().body, "");
  EXPECT_EQ(testing_support::ReadFile(request.downloadPath), content);
  ASSERT_FALSE(reports.empty());
  EXPECT_FLOAT_EQ(reports.back().fraction, 1.0f);
  // Starts at 1 because each report is compared with the one before it. Equal counts are allowed,
  // but a count must not go back.
  for (size_t i = 1; i < reports.size(); ++i)
    EXPECT_LE(reports[i - 1].downloadedBytes, reports[i].downloadedBytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path() / "sub"),
                          std::filesystem::directory_iterator()),
            1);  // no partial file left beside it
}

TEST_F(HttpClientTest, UnfinishedDownloadsLeaveNoFile) {
  TestHttpResponse paused;
  paused.body = testing_support::PatternBytes(128 * 1024);
  paused.pauseAfterBytes = 1000;
  server.Handle("/paused", paused);
  server.Handle("/gone", TestHttpResponse::Text("not here", 404));
  server.Handle("/large", TestHttpResponse::Text(std::string(50000, 'x')));
  auto client = MakeClient();

  struct Case {
    std::string name;
    std::string path;
    int64_t maxBytes;
    bool cancel;
    HttpResult result;
    std::string_view webError;
  };
  // A maxBytes of 0 means no limit, while 50000 bytes against a limit of 10000 fails as too large.
  // An error status is no web error, so its webError is empty, but the body of the 404 must not be
  // saved as the download either.
  const Case cases[] = {
      {"cancelled", "/paused", 0, true, HttpResult::Cancelled, HttpErrors::kAborted},
      {"error status", "/gone", 0, false, HttpResult::ProtocolError, ""},
      {"over the limit", "/large", 10000, false, HttpResult::ConnectionError,
       HttpErrors::kTooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request = HttpRequest::Get(server.Url(c.path));
    request.downloadPath = temp.File(c.name + ".bin");
    request.maxBodyBytes = c.maxBytes;
    auto op = client->Send(request);
    if (c.cancel) {
      // Waits for the first bytes so that the cancel meets a download that has really begun.
      ASSERT_TRUE(Pump(*client, [&] { return op->progress().downloadedBytes > 0; }));
      op->Cancel();
      EXPECT_FALSE(op->isDone());  // the completion comes in a later frame
    }
    ASSERT_TRUE(Pump(*client, [&] { return op->isDone(); }));
    EXPECT_EQ(op->response().result, c.result);
    EXPECT_EQ(op->response().webError, c.webError);
    EXPECT_EQ(op->response().filePath, "");
  }
  // Checked after all the cases: an empty folder rules out partial files as well as finished ones
  // under the requested names.
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
  EXPECT_EQ(client->ActiveCount(), 0u);
}

TEST_F(HttpClientTest, TlsPeersAreVerifiedByAuthorityAndHostName) {
  // A server of its own, because the fixture's server is used over plain HTTP.
  HttpTestServer secure(HttpTestServer::Options{.tls = true});
  secure.Handle("/", TestHttpResponse::Text("secret"));
  const auto& certs = testing_support::TestCertificates::Get();
  struct Case {
    std::string name;
    std::string caFile;
    std::string host;
    HttpResult result;
  };
  // Each failing case differs from the first in one thing only: the authority is not given to the
  // client, or the same server is reached by a name its certificate does not cover. This way each
  // failure has a single cause.
  const Case cases[] = {
      {"trusted", certs.caFile, "localhost", HttpResult::Success},
      {"unknown authority", "", "localhost", HttpResult::ConnectionError},
      {"wrong host name", certs.caFile, "127.0.0.1", HttpResult::ConnectionError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CurlHttpClient::Options options;
    options.caFile = c.caFile;
    // The authority file is an option set at construction, so each case needs a new client.
    auto client = MakeClient(options);
    HttpResponse r = Run(*client, HttpRequest::Get(secure.Url("/", c.host)));
    EXPECT_EQ(r.result, c.result) << r.errorDetail;
    if (c.result == HttpResult::Success) {
      EXPECT_EQ(r.body, "secret");
    } else {
      EXPECT_EQ(r.webError, HttpErrors::kTls);
    }
  }
}

TEST_F(HttpClientTest, PerformBlocksUntilTheAnswer) {
  server.Handle("/page", TestHttpResponse::Text("<html>ok</html>"));
  auto client = MakeClient();
  // No frame is run in this test: Perform returns the finished response itself, for failures too.
  HttpResponse r = client->Perform(HttpRequest::Get(server.Url("/page")));
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.body, "<html>ok</html>");
  HttpResponse refused =
      client->Perform(HttpRequest::Get("http://127.0.0.1:" + std::to_string(ClosedPort())));
  EXPECT_EQ(refused.webError, HttpErrors::kCannotConnect);
}

TEST_F(HttpClientTest, ClientGoneBeforeItsOperationsIsHarmless) {
  TestHttpResponse late = TestHttpResponse::Text("late");
  late.hold = true;
  server.Handle("/slow", late);
  auto client = MakeClient();
  HttpRequest request = HttpRequest::Get(server.Url("/slow"));
  request.downloadPath = temp.File("slow.bin");
  auto op = client->Send(request);
  ASSERT_TRUE(Pump(*client, [&] { return server.RequestCount("/slow") == 1; }));
  // The client goes while the server still holds the answer, and op outlives it. Cancelling then
  // must not reach back into the destroyed client.
  client.reset();
  op->Cancel();
  // Gives anything still queued for the main thread a chance to run before the folder is checked
  // for a leftover partial file.
  Frames(2);
  EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

}  // namespace

namespace {

using testing_support::FakeHttpClient;

class FakeHttpClientTest : public testing_support::EngineTest {};

TEST_F(FakeHttpClientTest, AnswersByRuleInTheNextFrameAndKeepsTheRestPending) {
  FakeHttpClient fake;
  testing_support::TempFolder temp;
  fake.Respond("https://cdn.test/*", FakeHttpClient::Ok("data"));
  // This address fits the wildcard rule above as well; the check below expects the exact rule to
  // decide.
  fake.Respond("https://cdn.test/bad", FakeHttpClient::WebError(HttpErrors::kCannotResolve));
  HttpRequest download = HttpRequest::Get("https://cdn.test/a.bin");
  // The fake honours downloadPath too and writes the body to that file, so code that downloads can
  // be tested without a server.
  download.downloadPath = temp.File("a.bin");
  auto a = fake.Send(download);
  auto bad = fake.Send(HttpRequest::Get("https://cdn.test/bad"));
  // No rule matches this address, so the request stays in Pending until the test completes it by
  // hand.
  auto other = fake.Send(HttpRequest::Get("https://api.test/x"));
  EXPECT_FALSE(a->isDone());
  Frames(1);
  ASSERT_TRUE(a->isDone());
  EXPECT_EQ(testing_support::ReadFile(download.downloadPath), "data");
  EXPECT_EQ(bad->response().webError, HttpErrors::kCannotResolve);
  ASSERT_EQ(fake.Pending().size(), 1u);
  fake.ReportProgress(other, 5, 10);
  EXPECT_FLOAT_EQ(other->downloadProgress(), 0.5f);
  // Complete takes effect at once, without a frame, so the response can be read on the next line.
  fake.Complete(other, FakeHttpClient::Status(503));
  EXPECT_EQ(other->response().result, HttpResult::ProtocolError);
  // Requests keeps what was sent, whether or not it has been answered, while Pending lists just
  // the open ones.
  EXPECT_EQ(fake.Requests().size(), 3u);
}

}  // namespace

namespace {

class NetworkServicesTest : public testing_support::EngineTest {};

TEST_F(NetworkServicesTest, InstallPutsWorkingServicesInTheLocator) {
  HttpTestServer server;
  server.Handle("/ping", TestHttpResponse::Text("pong"));
  testing_support::TempFolder temp;
  services::NetworkServicesOptions options;
  // Points the content cache at a temporary folder, so the test leaves nothing behind.
  options.content.cacheFolder = temp.path().string();
  auto installed = services::InstallNetworkServices(engine(), options);
  auto http = services::Locator::Find<services::IHttpClient>();
  // The locator must hand out the very objects that the install call returned, not second
  // instances.
  ASSERT_EQ(http, installed.http);
  EXPECT_EQ(services::Locator::Find<services::IWebSocketFactory>(), installed.webSockets);
  EXPECT_EQ(services::Locator::Find<services::IContentStore>(), installed.content);

  auto op = http->Send(HttpRequest::Get(server.Url("/ping")));
  // The locator gives the interface only, and WaitForActivity is called on the curl client, so the
  // pointer is cast back.
  auto curl = std::dynamic_pointer_cast<CurlHttpClient>(http);
  ASSERT_NE(curl, nullptr);
  ASSERT_TRUE(testing_support::PumpUntil(
      engine(), [&] { return op->isDone(); }, [&] { curl->WaitForActivity(5); }));
  EXPECT_EQ(op->response().body, "pong")  // driven by the frame loop alone
      << op->response().status << " " << op->response().webError << " "
      << op->response().errorDetail;
}

}  // namespace
