/*
 * Runs the GS client over real local HTTP and web-socket connections, and checks the settings file
 * and the address of the message socket. In the main test, sign-in yields a token, which then
 * travels in the X-Session header of the next request and of the socket's handshake, and a message
 * sent through that socket ends at a listener. Since answers cross real connections, the test
 * waits for conditions with Pump and not for a fixed number of frames.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/braincloud/request_signing.h"
#include "services/gs/client.h"
#include "services/gs/client_settings.h"
#include "services/gs/http_transport.h"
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
using testing_support::WsTestServer;
using json = nlohmann::json;

constexpr const char* kSecret = "d7d89d75-cdbb-42e3-a462-bc06dedd314a";

// http turns into ws and https into wss, with host and port kept and /gs/socket added. For another
// scheme the result is an empty string, not a guess.
TEST(GSMessagesUrlTest, FollowsTheServersScheme) {
  EXPECT_EQ(GS::HttpTransport::MessagesUrl("http://127.0.0.1:8400"),
            "ws://127.0.0.1:8400/gs/socket");
  EXPECT_EQ(GS::HttpTransport::MessagesUrl("https://gs.example"), "wss://gs.example/gs/socket");
  EXPECT_EQ(GS::HttpTransport::MessagesUrl("ftp://x"), "");
}

TEST(GSSettingsTest, TheShippedFileHasAServerAndAKey) {
  auto s = GS::ClientSettings::Load(BALOOT_TEST_SOURCE_DIR);
  EXPECT_FALSE(s.serverUrl.empty());
  // Only the length is checked, so the key can be replaced without touching this test.
  EXPECT_EQ(s.secretKey.size(), 36u);
  std::string error;
  // A number where a text is expected makes Parse fail as a whole, and the error names the field.
  EXPECT_FALSE(GS::ClientSettings::Parse(R"({"secretKey":5})", &error));
  EXPECT_EQ(error, "secretKey is not a text");
}

// The older back end's client against a scripted HTTP server and, for its messages, a
// web-socket server standing at the same address's /gs/socket.
class GSHttpTest : public testing_support::EngineTest {
 protected:
  GSHttpTest()
      : http(std::make_shared<services::CurlHttpClient>(engine())),
        sockets(std::make_shared<Redirect>(ws.Url("/gs/socket"))),
        client(engine(), std::make_shared<GS::HttpTransport>(http, sockets)) {
    client.Initialize(server.Url(""), kSecret);
  }
  // Returns false if it gives up before done holds, so callers assert the result; otherwise later
  // checks would run on answers that never came.
  bool Pump(const std::function<bool()>& done) {
    return testing_support::PumpUntil(engine(), done, [&] { http->WaitForActivity(5); });
  }

  // The two test servers listen on different ports; the socket the client asks for goes
  // to the web-socket server's, with the options (handshake headers) the client gave.
  class Redirect final : public services::IWebSocketFactory {
   public:
    explicit Redirect(std::string url) : _url(std::move(url)) {}
    std::shared_ptr<services::IWebSocket> Create(std::string url,
                                                 services::WebSocketOptions options) override {
      // Keeps the address the client chose, which the next line replaces with _url, so that the
      // test can still check it.
      asked = url;
      return _real.Create(_url, std::move(options));
    }
    std::string asked;

   private:
    std::string _url;
    services::BeastWebSocketFactory _real;
  };

  // The order of these members matters: sockets takes its address from ws, and client is built
  // from http and sockets. Destruction runs in reverse, so the client ends before the servers it
  // talks to.
  HttpTestServer server;
  WsTestServer ws;
  std::shared_ptr<services::CurlHttpClient> http;
  std::shared_ptr<Redirect> sockets;
  GS::Client client;
};

TEST_F(GSHttpTest, RequestsAreSignedAndCarryTheSessionWhichAlsoOpensTheMessages) {
  server.Handle("/gs/request", [](const TestHttpRequest& r) {
    auto j = json::parse(r.body);
    std::string answer = j["type"] == "authentication" ? R"({"authToken":"tok-1","userId":"u-1"})"
                                                       : R"({"scriptData":{"ok":1}})";
    auto a = json::parse(answer);
    // The client makes the id, so the handler cannot hold a fixed answer and copies the id from
    // the request.
    a["requestId"] = j["requestId"];
    return TestHttpResponse::Text(a.dump());
  });
  bool signedIn = false;
  client.Authenticate("user", "pw", GS::RequestData(),
                      [&](const GS::Response&) { signedIn = true; });
  ASSERT_TRUE(Pump([&] { return signedIn; }));
  ASSERT_TRUE(client.IsAuthenticated());

  GS::Response got;
  bool answered = false;
  client.Send(GS::EventRequest("action_playCard").Set("cardHandIndex", 3),
              [&](const GS::Response& r) { got = r, answered = true; });
  ASSERT_TRUE(Pump([&] { return answered; }));
  EXPECT_EQ(got.ScriptDataJson(), R"({"ok":1})");

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.path, "/gs/request");
    // The signature is worked out again from the body as received, so a body altered in any way
    // after signing, even in its spacing, would not match.
    EXPECT_EQ(r.Header("X-Signature"), services::SignRequestBody(kSecret, r.body));
  }
  // The first request is the sign-in itself, sent before there is a session to carry.
  EXPECT_EQ(requests[0].Header("X-Session"), "");
  EXPECT_EQ(requests[1].Header("X-Session"), "tok-1");

  // The message socket, opened with the session, hands a script message to its listener.
  std::vector<std::string> codes;
  client.AddScriptMessageListener([&](const GS::Message& m) { codes.push_back(m.extCode); });
  // Clients() must have an entry before its first element is read below.
  ASSERT_TRUE(Pump([&] { return !ws.Clients().empty(); }));
  EXPECT_EQ(sockets->asked, GS::HttpTransport::MessagesUrl(server.Url("")));
  EXPECT_EQ(ws.RequestHeader(ws.Clients()[0], "X-Session"), "tok-1");
  // The server can know of the connection before the client does, so the client's side is awaited
  // as well before a message is sent.
  ASSERT_TRUE(Pump([&] { return client.MessagesConnected(); }));
  ws.Send(ws.Clients()[0],
          R"({"type":"scriptMessage","messageId":"m1","extCode":"ReadyToJoin","data":{}})");
  ASSERT_TRUE(Pump([&] { return !codes.empty(); }));
  EXPECT_EQ(codes, std::vector<std::string>{"ReadyToJoin"});
}

}  // namespace
