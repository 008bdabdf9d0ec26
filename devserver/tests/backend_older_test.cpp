#include "backend_fixture.h"

namespace devtest {
namespace {

using OlderBackendTest = ServerTest;

Json Gs(uint16_t port, const Json& body, const std::string& session = {}) {
  Headers headers;
  if (!session.empty()) headers.emplace_back("X-Session", session);
  const HttpResult r = HttpCall(port, "POST", "/gs/request", body.dump(), headers);
  EXPECT_EQ(r.status, 200) << r.error;
  return Json::parse(r.body, nullptr, false);
}

TEST_F(OlderBackendTest, DeviceSignInThenNamedEvents) {
  const Json auth =
      Gs(port(), {{"type", "deviceAuthentication"}, {"deviceId", "dev-9"}, {"requestId", "r1"}});
  ASSERT_TRUE(auth.contains("authToken")) << auth.dump();
  EXPECT_EQ(auth["requestId"], "r1");
  EXPECT_TRUE(auth["newPlayer"].get<bool>());
  const std::string token = auth["authToken"];

  const Json done = Gs(port(),
                       {{"type", "event"},
                        {"eventKey", "action_TutorialComplete"},
                        {"requestId", "r2"},
                        {"attributes", {{"tutorialIndex", 1}}}},
                       token);
  EXPECT_EQ(done["requestId"], "r2");
  EXPECT_EQ(done["scriptData"]["rewardID"], "tutorial_1");
  // Done before: no reward the second time.
  const Json again = Gs(port(),
                        {{"type", "event"},
                         {"eventKey", "action_TutorialComplete"},
                         {"attributes", {{"tutorialIndex", 1}}}},
                        token);
  EXPECT_FALSE(again["scriptData"].contains("rewardID"));

  struct Case {
    const char* what;
    Json body;
    std::string session;
    Json error;
  };
  const Case cases[] = {
      {"no session",
       {{"type", "event"}, {"eventKey", "action_TutorialComplete"}},
       "",
       {{"authentication", "NOTAUTHORIZED"}}},
      {"unknown event",
       {{"type", "event"}, {"eventKey", "action_Nothing"}},
       token,
       {{"eventKey", "INVALID"}}},
      {"bad attribute",
       {{"type", "event"},
        {"eventKey", "action_TutorialComplete"},
        {"attributes", {{"tutorialIndex", "one"}}}},
       token,
       {{"VANTREL_ERROR", {{"code", 40002}}}}},
      {"unknown request type", {{"type", "sing"}}, token, {{"type", "INVALID"}}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(Gs(port(), k.body, k.session)["error"], k.error) << k.what;
  }
}

TEST_F(OlderBackendTest, SharesAccountsWithTheNewerBackEnd) {
  BcClient c = Client();
  ASSERT_EQ(c.Email("mona@example.com", "pw", true)["status"], 200);
  const Json auth = Gs(
      port(), {{"type", "authentication"}, {"userName", "mona@example.com"}, {"password", "pw"}});
  EXPECT_EQ(auth["userId"], c.profileId);
  EXPECT_FALSE(auth["newPlayer"].get<bool>());
  EXPECT_EQ(Gs(port(), {{"type", "authentication"},
                        {"userName", "mona@example.com"},
                        {"password", "nope"}})["error"],
            (Json{{"DETAILS", "UNRECOGNISED"}}));
  // A session of the newer back end is good for the older one's calls.
  EXPECT_EQ(Gs(port(),
               {{"type", "event"},
                {"eventKey", "action_TutorialComplete"},
                {"attributes", {{"tutorialIndex", 0}}}},
               c.sessionId)["scriptData"]["rewardID"],
            "tutorial_0");
  // The older back end's token is not a session of the newer one.
  BcClient older = Client();
  older.sessionId = auth["authToken"];
  EXPECT_EQ(ReasonOf(older.RunScript("root/events/user/user_load")), 40304);
}

TEST_F(OlderBackendTest, ScriptMessagesReachTheUsersSockets) {
  const std::string token =
      Gs(port(), {{"type", "deviceAuthentication"}, {"deviceId", "dev-1"}})["authToken"];
  const std::string profile =
      Gs(port(), {{"type", "deviceAuthentication"}, {"deviceId", "dev-1"}})["userId"];

  WsClient byHeader, byMessage, refused;
  ASSERT_TRUE(byHeader.Connect(port(), "/gs/socket", {{"X-Session", token}}));
  EXPECT_EQ((*byHeader.ReceiveJson())["type"], "authenticated");
  ASSERT_TRUE(byMessage.Connect(port(), "/gs/socket"));
  byMessage.SendJson({{"type", "authenticate"}, {"authToken", token}});
  EXPECT_EQ((*byMessage.ReceiveJson())["type"], "authenticated");
  EXPECT_FALSE(refused.Connect(port(), "/gs/socket", {{"X-Session", "stale"}}));

  const int reached = server().Call([&] {
    return server().backend().SendScriptMessage(profile, "YouWereKicked", {{"challengeID", "c1"}});
  });
  EXPECT_EQ(reached, 2);
  for (WsClient* ws : {&byHeader, &byMessage}) {
    auto m = ws->ReceiveJson();
    ASSERT_TRUE(m);
    EXPECT_EQ((*m)["type"], "scriptMessage");
    EXPECT_EQ((*m)["extCode"], "YouWereKicked");
    EXPECT_EQ((*m)["data"]["challengeID"], "c1");
    EXPECT_FALSE((*m)["messageId"].get<std::string>().empty());
  }
}

}  // namespace
}  // namespace devtest
