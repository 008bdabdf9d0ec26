#include <stdexcept>

#include "backend_fixture.h"

namespace devtest {
namespace {

using HttpTest = ServerTest;

TEST_F(HttpTest, AnswersWhatItDoesNotServe) {
  struct Case {
    const char* method;
    const char* target;
    std::string body;
    int status;
  };
  const Case cases[] = {
      {"GET", "/nothing/here", "", 404},
      {"GET", "/bc/dispatch", "", 405},
      {"GET", "/bc/rtt", "", 404},  // a socket path without the upgrade
  };
  for (const Case& k : cases) {
    EXPECT_EQ(HttpCall(port(), k.method, k.target, k.body).status, k.status) << k.target;
  }
  WsClient ws;
  EXPECT_FALSE(ws.Connect(port(), "/no/socket"));
  // A body over the limit is refused: the answer is 413, unless the server's close reaches the
  // client while it is still sending.
  const HttpResult big = HttpCall(port(), "POST", "/bc/dispatch", std::string(5 << 20, 'x'));
  EXPECT_NE(big.error, "timed out");
  EXPECT_TRUE(big.status == 413 || (big.status == 0 && !big.error.empty())) << big.status;
  // The server is still there afterwards.
  EXPECT_EQ(HttpCall(port(), "GET", "/content/catalog.json").status, 200);
}

TEST_F(HttpTest, AHandlerThatThrowsEndsOnlyItsRequest) {
  server().Call([&] {
    server().http().Route("GET", "/boom",
                          [](const devserver::http::Request&) -> devserver::http::Response {
                            throw std::runtime_error("broken handler");
                          });
    server().http().RouteWebSocket(
        "/boom",
        [](const devserver::http::Request&) -> std::shared_ptr<devserver::http::WebSocketHandler> {
          throw std::runtime_error("broken factory");
        });
  });
  EXPECT_EQ(HttpCall(port(), "GET", "/boom").status, 500);
  WsClient ws;
  EXPECT_FALSE(ws.Connect(port(), "/boom"));
  EXPECT_EQ(HttpCall(port(), "GET", "/content/catalog.json").status, 200);
}

}  // namespace
}  // namespace devtest
