// The voice service: the tokens it mints for the signed-in user, and what its socket does
// with what a peer sends before, during and instead of a proper login.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "backend_fixture.h"
#include "room/ws_client.h"

namespace devtest {
namespace {

constexpr const char* kScript = "root/events/voice/voice_getToken";
using namespace std::chrono_literals;

// Runs the voice script through a signed-in client and talks to the voice socket directly, so a
// test can take a token from one side and offer it on the other.
class VoiceServiceTest : public ServerTest {
 protected:
  Json Token(BcClient& c, const Json& args) { return c.RunScript(kScript, args); }

  // Opens a new connection on each call, to the path that a login answer names as its server.
  std::unique_ptr<devserver::room::WsClient> Socket() {
    auto ws = std::make_unique<devserver::room::WsClient>();
    ws->Connect("127.0.0.1", port(), "/appconfig/" + server().voice().issuer());
    return ws;
  }
  // Gives a null Json when nothing comes within five seconds. Indexing that by a key yields null,
  // so a missing answer fails the comparison instead of throwing.
  static Json Answer(devserver::room::WsClient& ws) {
    const auto text = ws.Receive(5s);
    return text ? Json::parse(*text, nullptr, false) : Json();
  }
  // Pairs one send with one receive. A message sent without it must have its answer read first, or
  // the next call gets the older answer.
  static Json Say(devserver::room::WsClient& ws, const Json& m) {
    ws.Send(m.dump());
    return Answer(ws);
  }
};

TEST_F(VoiceServiceTest, ALoginTokenIsTheUsersOwnGoodOnceAndFor90Seconds) {
  BcClient user = NewUser("voice-anon-1");
  const Json answer = Token(user, {{"action", "login"}});
  ASSERT_EQ(answer.value("status", 0), 200) << answer.dump();
  const Json r = answer["data"]["response"];
  const std::string name = r["account"], token = r["token"];
  EXPECT_EQ(r["server"], "/appconfig/" + server().voice().issuer());
  // The key is the server's: nothing of it is in the answer or the log.
  EXPECT_EQ(AllLog().find(token), std::string::npos);

  auto ws = Socket();
  EXPECT_EQ(Say(*ws, {{"op", "login"}, {"name", "SOMEONE"}, {"token", token}})["reason"],
            "token for another account");
  // The refusal above did not spend the token: the same one still logs in under the right name.
  EXPECT_EQ(Say(*ws, {{"op", "login"}, {"name", name}, {"token", token}})["op"], "login");
  // A second connection shows that a token's single use counts across sockets.
  auto again = Socket();
  EXPECT_EQ(Say(*again, {{"op", "login"}, {"name", name}, {"token", token}})["reason"],
            "token used");

  // A fresh, unused token leaves its age as the only ground for refusal.
  const std::string later = Token(user, {{"action", "login"}})["data"]["response"]["token"];
  // 91 * 1000 is 91,000 ms, one second past the 90 seconds.
  Advance(91 * 1000);
  EXPECT_EQ(Say(*again, {{"op", "login"}, {"name", name}, {"token", later}})["reason"],
            "token expired");
}

TEST_F(VoiceServiceTest, JoinTokensOnlyForTheCallersRoomAndUnknownActionsAreRefused) {
  BcClient user = NewUser("voice-anon-2");
  EXPECT_EQ(
      Token(user, {{"action", "join"}, {"roomId", "10001:roomBased:nothere"}}).value("status", 0),
      403);
  EXPECT_EQ(Token(user, {{"action", "join"}}).value("status", 0), 400);
  EXPECT_EQ(Token(user, {{"action", "sign"}}).value("status", 0), 400);
  // This client has not gone through NewUser. Any status but 200 passes.
  BcClient stranger = Client();
  EXPECT_NE(Token(stranger, {{"action", "login"}}).value("status", 0), 200);
}

TEST_F(VoiceServiceTest, WhatAPeerSendsIsCheckedAndTheSocketLives) {
  BcClient user = NewUser("voice-anon-3");
  const Json r = Token(user, {{"action", "login"}})["data"]["response"];
  auto ws = Socket();
  ws->Send("not json");
  EXPECT_EQ(Answer(*ws)["op"], "error");
  EXPECT_EQ(Say(*ws, Json::array({1, 2}))["op"], "error");
  EXPECT_EQ(Say(*ws, {{"op", "audio"}, {"data", "00"}})["reason"], "not logged in");
  EXPECT_EQ(Say(*ws, {{"op", "login"}, {"name", 5}, {"token", 7}})["op"], "error");
  EXPECT_EQ(Say(*ws, {{"op", "login"}, {"name", r["account"]}, {"token", "x.y"}})["reason"],
            "bad token signature");
  // Must hold, as the checks below need a logged-in socket.
  ASSERT_EQ(Say(*ws, {{"op", "login"}, {"name", r["account"]}, {"token", r["token"]}})["op"],
            "login");
  EXPECT_EQ(
      Say(*ws, {{"op", "join"}, {"channel", "sip:channel.other.x@y"}, {"token", "a.b"}})["reason"],
      "not a channel of this issuer");
  EXPECT_EQ(Say(*ws, {{"op", "audio"}, {"channel", "nowhere"}, {"data", "00"}})["reason"],
            "not in that channel");
  // The channel is wrong here too, yet the reason is the length, so the length is checked first.
  EXPECT_EQ(
      Say(*ws,
          {{"op", "text"}, {"channel", "nowhere"}, {"text", std::string(9000, 'a')}})["reason"],
      "message too long");
  EXPECT_TRUE(ws->IsOpen());
}

}  // namespace
}  // namespace devtest
