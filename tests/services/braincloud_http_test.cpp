/*
 * Drives the BrainCloud client through real loopback HTTP and WebSocket servers, then checks how
 * its settings are loaded and refused. The fixture joins a curl HTTP client and a WebSocket
 * factory into one transport and points the client at the test server. A test registers an answer
 * for /bc/dispatch, starts a call and pumps engine frames until a callback fires, because
 * completions arrive while frames run. What the server received, or what the callbacks stored, is
 * then compared with exact values. The settings tests need no server, but they change process
 * environment variables and so put them back through a guard.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <boost/asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>

#include "services/braincloud/client.h"
#include "services/braincloud/client_settings.h"
#include "services/braincloud/http_transport.h"
#include "services/braincloud/request_signing.h"
#include "services/http_client.h"
#include "services/http_test_support.h"
#include "services/websocket.h"
#include "support/engine_fixture.h"
#include "support/http_test_server.h"
#include "support/ws_test_server.h"

namespace {

using testing_support::HttpTestServer;
using testing_support::TestHttpRequest;
using testing_support::TestHttpResponse;
using json = nlohmann::json;

constexpr const char* kSecret = "1d361021-7c0c-4694-8aec-e66664b6db3e";

// Computes the expected signature directly with OpenSSL, apart from the signing code under test,
// so a mistake there can't hide in both sides of the comparison. The result is lowercase hex with
// two digits per byte: the 32 bytes of a SHA-256 MAC become 64 characters.
std::string Hmac(const std::string& key, const std::string& data) {
  // Sized for the largest digest OpenSSL supports; HMAC writes the length actually used into n,
  // which bounds the loop below.
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  HMAC(EVP_sha256(), key.data(), int(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &n);
  std::string hex;
  // Two hex digits and the terminating null. The %02x format keeps the leading zero, so byte 10
  // gives "0a" and not "a".
  char buf[3];
  for (unsigned i = 0; i < n; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", mac[i]);
    hex += buf;
  }
  return hex;
}

// Yields a loopback port with no listener behind it: binding to port 0 lets the system pick a free
// one, and the acceptor closes when the function returns.
uint16_t ClosedPort() {
  boost::asio::io_context io;
  boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
  return a.local_endpoint().port();
}

// Assigning headers replaces the whole list that Text may have set, so the reply carries just this
// content type. The status here is the HTTP one, which is separate from any "status" field inside
// the body.
TestHttpResponse Json(const std::string& body, int status = 200) {
  TestHttpResponse r = TestHttpResponse::Text(body, status);
  r.headers = {{"Content-Type", "application/json"}};
  return r;
}

// Members are built in declaration order, so the server and both transports exist before the
// client that uses them, and the client is destroyed first. Reordering the fields would break the
// initialiser list.
class BrainCloudHttpTest : public testing_support::EngineTest {
 protected:
  BrainCloudHttpTest()
      : http(std::make_shared<services::CurlHttpClient>(engine())),
        sockets(std::make_shared<services::BeastWebSocketFactory>()),
        client(engine(), std::make_shared<BrainCloud::HttpTransport>(http, sockets)) {
    // The client is initialised here, so a test can make calls at once; a test that needs another
    // address calls Initialize again.
    client.Initialize(server.Url(""), kSecret, "10003", "2.3.1");
  }

  struct Result {
    bool done = false;
    bool success = false;
    std::string response;
    int status = 0, reason = 0;
  };
  // Starts one call and pumps frames until either callback sets r.done. The callbacks hold r by
  // reference, so r must outlive the call. If pumping gives up, the EXPECT records a failure but
  // the test continues with r.done still false.
  void Run(
      const std::function<void(BrainCloud::SuccessCallback, BrainCloud::FailureCallback)>& call,
      Result& r) {
    // On success status and reason keep their zeros; they are filled in by the failure callback
    // alone.
    call([&r](const std::string& s) { r.done = r.success = true, r.response = s; },
         [&r](int st, int rc, const std::string& e) {
           r.done = true;
           r.status = st;
           r.reason = rc;
           r.response = e;
         });
    EXPECT_TRUE(testing_support::PumpUntil(
        engine(), [&] { return r.done; }, [&] { http->WaitForActivity(5); }));
  }

  HttpTestServer server;
  std::shared_ptr<services::CurlHttpClient> http;
  std::shared_ptr<services::BeastWebSocketFactory> sockets;
  BrainCloud::Client client;
};

// Anchors the signer to a fixed published vector. The key comes first and the signed text second;
// swapping the arguments would give another digest.
TEST(RequestSigningTest, SignsWithHmacSha256InLowercaseHex) {
  // RFC 4231, test case 2.
  EXPECT_EQ(services::SignRequestBody("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST_F(BrainCloudHttpTest, RequestsAreSignedPostsOfTheDocumentedBody) {
  // Both calls get this same answer. Its sessionId has to be picked up from the sign-in, since the
  // second request is expected to carry "s-9".
  server.Handle("/bc/dispatch", [](const TestHttpRequest&) {
    return Json(R"({"status":200,"packetId":1,"data":{"profileId":"p-9","sessionId":"s-9"}})");
  });
  Result signIn, script;
  Run([&](auto ok, auto fail) { client.auth().AuthenticateEmail("a@b.c", "pw", true, ok, fail); },
      signIn);
  Run(
      [&](auto ok, auto fail) {
        // The keys are deliberately out of alphabetical order. nlohmann::json sorts object keys by
        // default, so parsing and dumping the script data on the way would turn this into
        // {"a":2,"b":1} and fail the body check below.
        client.scripts().Run("root/events/user/user_load", R"({"b":1,"a":2})", ok, fail);
      },
      script);
  ASSERT_TRUE(signIn.success);
  ASSERT_TRUE(script.success);
  auto requests = server.Requests();
  // Fatal on mismatch, because the checks below index requests 0 and 1.
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/bc/dispatch");
    EXPECT_EQ(r.Header("Content-Type"), "application/json");
    // Computed over the bytes that arrived, so any change to the body between signing and sending
    // shows up as a mismatch.
    EXPECT_EQ(r.Header("X-Signature"), Hmac(kSecret, r.body)) << r.body;
  }
  // Compared as text, which pins field order as well as values. There is no sessionId yet, as the
  // sign-in is what supplies it.
  EXPECT_EQ(requests[0].body,
            R"({"appId":"10003","appVersion":"2.3.1","packetId":1,"service":"authentication",)"
            R"("operation":"AUTHENTICATE","data":{"type":"Email","externalId":"a@b.c",)"
            R"("authenticationToken":"pw","anonymousId":"","profileId":"","forceCreate":true}})");
  // The packetId goes from 1 to 2 even though the server's reply to both calls says 1: the client
  // does its own counting.
  EXPECT_EQ(requests[1].body,
            R"({"appId":"10003","appVersion":"2.3.1","sessionId":"s-9","packetId":2,)"
            R"("service":"script","operation":"RUN","data":{"scriptName":)"
            R"("root/events/user/user_load","scriptData":{"b":1,"a":2}}})");
  // Signing needs the secret, but it must not end up in the log.
  EXPECT_FALSE(LogContains(kSecret));
}

TEST_F(BrainCloudHttpTest, ServerAnswersBecomeSuccessesOrFailures) {
  struct Case {
    const char* name;
    TestHttpResponse answer;
    bool success;
    int status, reason;
  };
  // The JSON body decides the outcome where there is one: the first refusal travels with HTTP
  // status 200 and still fails with 403 and 40307. A reply that isn't JSON, such as "oops" with
  // status 500, becomes 900 with reason 90000.
  const Case cases[] = {
      {"success", Json(R"({"status":200,"data":{"response":{"ok":1}}})"), true, 200, 0},
      {"refusal", Json(R"({"status":403,"reason_code":40307,"status_message":"wrong"})"), false,
       403, 40307},
      {"refusal on another HTTP status",
       Json(R"({"status":403,"reason_code":40001,"status_message":"bad signature"})", 403), false,
       403, 40001},
      {"server error page", TestHttpResponse::Text("oops", 500), false, 900, 90000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Registered again in each pass, so the new answer must take the place of the previous one for
    // this path.
    server.Handle("/bc/dispatch", c.answer);
    Result r;
    Run([&](auto ok, auto fail) { client.scripts().Run("root/x", "{}", ok, fail); }, r);
    EXPECT_EQ(r.success, c.success);
    if (c.success) {
      EXPECT_EQ(json::parse(r.response)["data"]["response"]["ok"], 1);
    } else {
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(r.reason, c.reason);
      // Holds for the "oops" page too, so the client has to compose JSON of its own there instead
      // of passing on the server's text.
      EXPECT_EQ(json::parse(r.response)["reason_code"], c.reason);
    }
  }
}

TEST_F(BrainCloudHttpTest, NoServerMeansNoConnection) {
  // Overrides the fixture's Initialize, so the call goes to a port where nothing listens.
  client.Initialize("http://127.0.0.1:" + std::to_string(ClosedPort()), kSecret, "10003", "1");
  Result r;
  Run([&](auto ok, auto fail) { client.scripts().Run("root/x", "{}", ok, fail); }, r);
  EXPECT_FALSE(r.success);
  EXPECT_EQ(r.status, 900);
  // Differs from the 90000 of an error page: 90001 marks that no usable connection or answer was
  // had, and a timeout reports it as well.
  EXPECT_EQ(r.reason, 90001);
}

TEST_F(BrainCloudHttpTest, AServerThatHoldsItsAnswerTimesOutOnTheManualClock) {
  TestHttpResponse held = Json(R"({"status":200,"data":{}})");
  // The server takes the request but keeps back the answer until ReleaseHeld.
  held.hold = true;
  server.Handle("/bc/dispatch", held);
  client.SetTimeoutSeconds(5);
  Result r;
  // Taken before the call, since the frames pumped while the request travels may also move the
  // clock.
  const double start = engine().timeState().realtime;
  // Not started through Run, which would pump until the call is done and leave no point at which
  // to check that it is still pending.
  client.scripts().Run(
      "root/x", "{}", [&](const std::string&) { r.done = r.success = true; },
      [&](int st, int rc, const std::string&) {
        r.done = true;
        r.status = st;
        r.reason = rc;
      });
  // The transfer moves with the frames; once the server holds it, run the clock on.
  ASSERT_TRUE(testing_support::PumpUntil(
      engine(), [&] { return server.RequestCount("/bc/dispatch") == 1; },
      [&] { http->WaitForActivity(5); }));
  // Subtracts the time already spent, to stop 4.9 seconds after the start: if pumping used 0.3,
  // this advances 4.6. The next step of 0.2 reaches 5.1 and crosses the limit of 5.
  Advance(4.9 - (engine().timeState().realtime - start));
  EXPECT_FALSE(r.done);
  Advance(0.2);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.reason, 90001);
  // The late answer has status 200, so if it still reached the caller it would set r.success. The
  // extra second gives it the chance to do so.
  server.ReleaseHeld();
  Advance(1);
  EXPECT_FALSE(r.success);
}

TEST_F(BrainCloudHttpTest, TheRealTimeChannelConnectsReceivesAndReportsADrop) {
  testing_support::WsTestServer ws;
  // Confirms the sign-in only when the token matches the one handed out over HTTP, so a successful
  // Enable proves that the token made it from one channel to the other.
  ws.OnMessage([](testing_support::WsTestServer& s, int c, const std::string& m) {
    auto j = json::parse(m);
    if (j["op"] == "CONNECT" && j["token"] == "t-1")
      s.Send(c, R"({"op":"CONNECTED","connectionId":"p-9:abc"})");
  });
  const std::string wsUrl = ws.Url("/bc/rtt");
  // The address is captured by value because the server is a fixture member and keeps this handler
  // after the local string is gone.
  server.Handle("/bc/dispatch", [wsUrl](const TestHttpRequest& r) {
    auto j = json::parse(r.body);
    if (j["service"] == "rtt")
      return Json(R"({"status":200,"data":{"url":")" + wsUrl + R"(","token":"t-1"}})");
    return Json(R"({"status":200,"data":{"profileId":"p-9","sessionId":"s-9"}})");
  });
  auto wait = [&] { http->WaitForActivity(5); };
  std::vector<std::string> lobby, drops;
  client.realTime().SetCallback("lobby", [&](const std::string& m) { lobby.push_back(m); });
  client.realTime().OnDropped().AddListener([&](const std::string& why) { drops.push_back(why); });
  Result r;
  // One Enable covers the whole path: an HTTP request for address and token, the socket to that
  // address, CONNECT, and the CONNECTED reply that triggers success.
  client.realTime().Enable([&](const std::string& t) { r.done = r.success = true, r.response = t; },
                           [&](int, int rc, const std::string&) { r.done = true, r.reason = rc; });
  ASSERT_TRUE(testing_support::PumpUntil(
      engine(), [&] { return r.done; }, wait));
  ASSERT_TRUE(r.success) << r.reason;
  EXPECT_EQ(client.realTime().ConnectionId(), "p-9:abc");
  // Connections on the test server are numbered from 1. The path must be the one from the HTTP
  // answer.
  EXPECT_EQ(ws.RequestTarget(1), "/bc/rtt");

  ws.Send(1, R"({"service":"lobby","operation":"ROOM_READY","data":{"passcode":"x"}})");
  ASSERT_TRUE(testing_support::PumpUntil(
      engine(), [&] { return !lobby.empty(); }, wait));
  EXPECT_EQ(json::parse(lobby[0])["operation"], "ROOM_READY");

  ws.Drop(1);
  ASSERT_TRUE(testing_support::PumpUntil(
      engine(), [&] { return !drops.empty(); }, wait));
  // 1 stands for not connected; a live channel reports 0.
  EXPECT_EQ(client.realTime().ConnectionState(), 1);
}

// Sets or clears environment variables for one scope and restores them on destruction. A null
// value means unset. Name each variable once: restoring runs front to back, so a repeated name
// would end up with the value this guard itself set first.
class EnvironmentGuard {
 public:
  explicit EnvironmentGuard(std::vector<std::pair<const char*, const char*>> vars) {
    for (auto& [k, v] : vars) {
      const char* old = std::getenv(k);
      // The text is copied because a later setenv may invalidate the pointer from getenv. An empty
      // optional records "was not set", which differs from being set to an empty string.
      _saved.emplace_back(k, old ? std::optional<std::string>(old) : std::nullopt);
      if (v)
        setenv(k, v, 1);
      else
        unsetenv(k);
    }
  }
  ~EnvironmentGuard() {
    for (auto& [k, v] : _saved) {
      if (v)
        setenv(k, v->c_str(), 1);
      else
        unsetenv(k);
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> _saved;
};

TEST(BrainCloudSettingsTest, TheShippedFileNamesEveryApplicationAndTheEnvironmentOverridesIt) {
  // Clears overrides that the developer's shell may hold, so the first load shows the file's own
  // values.
  EnvironmentGuard env({{"BALOOT_SERVER", nullptr},
                        {"BALOOT_BC_SERVER", nullptr},
                        {"BALOOT_BC_APP", nullptr},
                        {"BALOOT_BC_APP_ID", nullptr},
                        {"BALOOT_BC_SECRET", nullptr},
                        {"BALOOT_SETTINGS_DIR", nullptr}});
  auto shipped = BrainCloud::ClientSettings::Load(BALOOT_TEST_SOURCE_DIR);
  for (const char* app : {"live", "preview", "dev", "developer1", "developer2"}) {
    SCOPED_TRACE(app);
    ASSERT_NE(shipped.App(app), nullptr);
    EXPECT_EQ(shipped.App(app)->appId.size(), 5u);
    EXPECT_EQ(shipped.App(app)->secretKey.size(), 36u);
  }
  ASSERT_NE(shipped.DefaultApp(), nullptr);
  EXPECT_FALSE(shipped.serverUrl.empty());

  // Nested inside the first guard and destroyed before it: the variables go back to unset, and
  // then to what they were before the test.
  EnvironmentGuard over({{"BALOOT_SERVER", "http://127.0.0.1:5555"},
                         {"BALOOT_BC_APP", "preview"},
                         {"BALOOT_BC_SECRET", "other-secret"}});
  auto s = BrainCloud::ClientSettings::Load(BALOOT_TEST_SOURCE_DIR);
  EXPECT_EQ(s.serverUrl, "http://127.0.0.1:5555");
  ASSERT_NE(s.DefaultApp(), nullptr);
  // The chosen application keeps its own id from the file while its secret comes from the
  // environment, so the overrides work independently of each other.
  EXPECT_EQ(s.DefaultApp()->appId, shipped.App("preview")->appId);
  EXPECT_EQ(s.DefaultApp()->secretKey, "other-secret");
}

TEST(BrainCloudSettingsTest, MalformedSettingsAreRefusedWithAReason) {
  struct Case {
    const char* text;
    const char* why;
  };
  // Each text is valid JSON of the wrong shape: an array at the top, a number written as text, and
  // an appId given as a number where text is required. Types are refused, not converted, and the
  // reason names the field.
  const Case cases[] = {
      {"[1]", "not a JSON object"},
      {R"({"timeoutSeconds":"15"})", "timeoutSeconds is not a number"},
      {R"({"apps":{"live":{"appId":10001,"secretKey":"k"}}})",
       "app live needs appId and secretKey texts"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(BrainCloud::ClientSettings::Parse(c.text, &error));
    EXPECT_EQ(error, c.why);
  }
}

}  // namespace
