/*
 * Drives the server's HTTP layer over real connections: wrong paths and methods, an oversized
 * body, handlers that throw, and text meant to fake log lines. The first two tests finish with a
 * plain content request, which shows that the failure before it did not stop the server. The last
 * one reads the lines the fixture collected through its log callback.
 */
#include <stdexcept>

#include "backend_fixture.h"
#include "cloud/crypto.h"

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
  // An unknown path gives 404, while a known path asked with the wrong method gives 405.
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
    // This throw comes from the factory, before any socket handler exists, so the upgrade itself
    // has to fail and Connect returns false.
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

TEST_F(HttpTest, WhatAPeerSendsCannotForgeLogLines) {
  BcClient c = NewUser("device-1");
  // Holds a line feed, a carriage return, an escape byte and, at the end, a literal backslash
  // followed by n.
  const std::string forged = "X\nsigned in (Anonymous, new account)\r\x1b[2J\\n";
  EXPECT_NE(c.Call("authentication", forged)["status"], 200);
  EXPECT_NE(c.Call(forged, "AUTHENTICATE")["status"], 200);
  // Dumped once, because the signature must cover exactly the bytes that are sent.
  const std::string gs = Json{{"type", "event"}, {"eventKey", forged}}.dump();
  HttpCall(port(), "POST", "/gs/request", gs,
           {{"X-Signature", devserver::cloud::HmacSha256Hex(GsSecret(), gs)}});
  const std::string log = AllLog();
  // One legitimate sign-in line; the forged text shows up escaped, inside its own line.
  size_t lines = 0;
  // This search needs a line feed before the text, so a sign-in on the very first line is counted
  // separately below.
  for (size_t at = log.find("\nsigned in ("); at != std::string::npos;
       at = log.find("\nsigned in (", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines + (log.rfind("signed in (", 0) == 0 ? 1 : 0), 1u) << log;
  // The literal backslash is doubled, which keeps it distinct from an escaped line feed.
  EXPECT_NE(log.find("X\\nsigned in (Anonymous, new account)\\r\\x1b[2J\\\\n"), std::string::npos)
      << log;
  // Without the cast, bytes from 0x80 up would be negative where char is signed and fail the
  // comparison.
  for (const char ch : log) {
    EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << static_cast<int>(ch);
  }
}

}  // namespace
}  // namespace devtest
