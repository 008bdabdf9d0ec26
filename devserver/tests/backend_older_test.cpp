#include "backend_fixture.h"
#include "cloud/crypto.h"
#include "cloud/user_data.h"

namespace devtest {
namespace {

class OlderBackendTest : public ServerTest {
 protected:
  // A signed request to the older back end's endpoint.
  Json Gs(const Json& body, const std::string& session = {}) {
    const std::string text = body.dump();
    Headers headers = {{"X-Signature", devserver::cloud::HmacSha256Hex(GsSecret(), text)}};
    if (!session.empty()) headers.emplace_back("X-Session", session);
    const HttpResult r = HttpCall(port(), "POST", "/gs/request", text, headers);
    EXPECT_EQ(r.status, 200) << r.error;
    return Json::parse(r.body, nullptr, false);
  }

  Json Tutorial(int lesson, const std::string& session) {
    return Gs({{"type", "event"},
               {"requestId", "t"},
               {"eventKey", "action_TutorialComplete"},
               {"attributes", {{"tutorialIndex", lesson}}}},
              session);
  }
};

TEST_F(OlderBackendTest, DeviceSignInThenNamedEvents) {
  const Json auth = Gs({{"type", "deviceAuthentication"},
                        {"requestId", "r1"},
                        {"deviceId", "dev-9"},
                        {"deviceOS", "ANDROID"},
                        {"displayName", "Saad"}});
  ASSERT_TRUE(auth.contains("authToken")) << auth.dump();
  EXPECT_EQ(auth["requestId"], "r1");
  EXPECT_TRUE(auth["newPlayer"].get<bool>());
  EXPECT_EQ(auth["displayName"], "Saad");
  const std::string token = auth["authToken"];

  const Json done = Tutorial(1, token);
  EXPECT_EQ(done["requestId"], "t");
  EXPECT_EQ(done["scriptData"]["rewardID"], "tutorial_1");
  // Done before: no reward the second time.
  EXPECT_FALSE(Tutorial(1, token)["scriptData"].contains("rewardID"));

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
    EXPECT_EQ(Gs(k.body, k.session)["error"], k.error) << k.what;
  }
  EXPECT_FALSE(Gs({{"type", "pushRegistration"}, {"deviceOS", "ANDROID"}, {"pushId", "p"}},
                  token)["registrationId"]
                   .get<std::string>()
                   .empty());
}

TEST_F(OlderBackendTest, RequestsMustBeSignedWithTheOlderSecret) {
  const std::string body = Json{{"type", "deviceAuthentication"}, {"deviceId", "d"}}.dump();
  const std::string newerSecret = server().backend().config().FindApp(kAppId)->secret;
  for (const Headers& headers :
       {Headers{}, Headers{{"X-Signature", devserver::cloud::HmacSha256Hex(newerSecret, body)}},
        Headers{{"X-Signature", devserver::cloud::HmacSha256Hex(GsSecret(), body + " ")}}}) {
    const HttpResult r = HttpCall(port(), "POST", "/gs/request", body, headers);
    EXPECT_EQ(Json::parse(r.body)["error"], (Json{{"signature", "INVALID"}}));
  }
}

TEST_F(OlderBackendTest, SharesAccountsWithTheNewerBackEnd) {
  BcClient c = Client();
  ASSERT_EQ(c.Email("mona@example.com", "pw", true)["status"], 200);
  const Json auth =
      Gs({{"type", "authentication"}, {"userName", "mona@example.com"}, {"password", "pw"}});
  EXPECT_EQ(auth["userId"], c.profile_id);
  EXPECT_FALSE(auth["newPlayer"].get<bool>());
  EXPECT_TRUE(auth["scriptData"].is_object());
  EXPECT_EQ(Gs({{"type", "authentication"},
                {"userName", "mona@example.com"},
                {"password", "nope"}})["error"],
            (Json{{"DETAILS", "UNRECOGNISED"}}));
  // A session of the newer back end, of any application, is no session of the older one.
  EXPECT_EQ(Tutorial(0, c.session_id)["error"], (Json{{"authentication", "NOTAUTHORIZED"}}));
  EXPECT_EQ(Gs({{"type", "pushRegistration"}, {"deviceOS", "ANDROID"}, {"pushId", "p"}},
               c.session_id)["error"],
            (Json{{"authentication", "NOTAUTHORIZED"}}));
  WsClient socket;
  EXPECT_FALSE(socket.Connect(port(), "/gs/socket", {{"X-Session", c.session_id}}));
  EXPECT_EQ(Tutorial(0, auth["authToken"])["scriptData"]["rewardID"], "tutorial_0");
  // The older back end's token is not a session of the newer one.
  BcClient older = Client();
  older.session_id = auth["authToken"];
  EXPECT_EQ(ReasonOf(older.RunScript("root/events/user/user_load")), 40304);
}

TEST_F(OlderBackendTest, ScriptMessagesReachTheUsersSockets) {
  const Json auth = Gs({{"type", "deviceAuthentication"}, {"deviceId", "dev-1"}});
  const std::string token = auth["authToken"];
  const std::string profile = auth["userId"];

  WsClient one, two, refused, anonymous;
  for (WsClient* ws : {&one, &two}) {
    ASSERT_TRUE(ws->Connect(port(), "/gs/socket", {{"X-Session", token}}));
    EXPECT_EQ((*ws->ReceiveJson())["type"], "connected");
  }
  EXPECT_FALSE(refused.Connect(port(), "/gs/socket", {{"X-Session", "stale"}}));
  EXPECT_FALSE(anonymous.Connect(port(), "/gs/socket"));

  const int reached = server().Call([&] {
    return server().backend().SendScriptMessage(profile, "YouWereKicked", {{"challengeID", "c1"}});
  });
  EXPECT_EQ(reached, 2);
  for (WsClient* ws : {&one, &two}) {
    auto m = ws->ReceiveJson();
    ASSERT_TRUE(m);
    EXPECT_EQ((*m)["type"], "scriptMessage");
    EXPECT_EQ((*m)["extCode"], "YouWereKicked");
    EXPECT_EQ((*m)["data"]["challengeID"], "c1");
    EXPECT_FALSE((*m)["messageId"].get<std::string>().empty());
  }
}

// A welcome game counts once in the account's statistics when it is skipped (or played to
// its end), so that a reinstall is not offered it again; only the caller's own welcome game
// can be skipped.
TEST_F(OlderBackendTest, AWelcomeGameCountsOnceInTheAccountsStatistics) {
  const Json auth = Gs({{"type", "deviceAuthentication"}, {"deviceId", "dev-w"}});
  const std::string token = auth["authToken"];
  const std::string profile = auth["userId"];
  auto event = [&](const char* key, const Json& attributes) {
    return Gs({{"type", "event"}, {"eventKey", key}, {"attributes", attributes}}, token);
  };
  auto welcomeGames = [&] {
    return server().Call([&] {
      return server().backend().users().Section(profile, "stats").value("welcomeGames", 0);
    });
  };
  const Json created = event("action_CreateWelcomeGame", Json::object());
  ASSERT_TRUE(created["scriptData"].contains("challengeID")) << created.dump();
  const std::string id = created["scriptData"]["challengeID"];
  EXPECT_EQ(welcomeGames(), 0);

  EXPECT_FALSE(event("play_SkipWelcomeGame", {{"challengeID", id}}).contains("error"));
  EXPECT_EQ(welcomeGames(), 1);
  EXPECT_FALSE(event("play_SkipWelcomeGame", {{"challengeID", id}}).contains("error"));
  EXPECT_EQ(welcomeGames(), 1) << "a skip counts once";

  EXPECT_TRUE(event("play_SkipWelcomeGame", {{"challengeID", "gs-none"}}).contains("error"));
  const Json training = event("action_CreateTrainingGame", {{"roomInfo", Json::object()}});
  const std::string trainingId = training["scriptData"]["challengeID"];
  EXPECT_TRUE(event("play_SkipWelcomeGame", {{"challengeID", trainingId}}).contains("error"))
      << "a training game is not a welcome game";
  EXPECT_EQ(welcomeGames(), 1);
}

// The welcome game on the rooms' own clock, moved by hand.
class WelcomeRewardTest : public OlderBackendTest {
 protected:
  void AdjustOptions(devserver::server::DevServerOptions& o) override {
    o.rooms.manual_clock = true;
    o.rooms.start_ms = kStartMs;
  }

  struct Account {
    std::string token;
    std::string profile;
    std::unique_ptr<WsClient> socket;
  };

  Account SignIn(const std::string& device) {
    const Json auth = Gs({{"type", "deviceAuthentication"}, {"deviceId", device}});
    Account a{auth.value("authToken", ""), auth.value("userId", ""), std::make_unique<WsClient>()};
    EXPECT_TRUE(a.socket->Connect(port(), "/gs/socket", {{"X-Session", a.token}}));
    EXPECT_EQ((*a.socket->ReceiveJson())["type"], "connected");
    return a;
  }

  Json Event(const Account& a, const char* key, const Json& attributes) {
    return Gs({{"type", "event"}, {"eventKey", key}, {"attributes", attributes}}, a.token);
  }

  static const Json* FindEndGameData(const Json& j) {
    if (j.is_object()) {
      if (auto it = j.find("EndGameData"); it != j.end()) return &*it;
      for (const auto& item : j.items())
        if (const Json* found = FindEndGameData(item.value())) return found;
    } else if (j.is_array()) {
      for (const Json& item : j)
        if (const Json* found = FindEndGameData(item)) return found;
    }
    return nullptr;
  }

  // Starts a welcome game, skips it (a computer player takes the user's seat) and moves the
  // rooms' clock until the match's end reaches the user; that end's "EndGameData".
  Json PlaySkippedWelcomeGame(Account& a) {
    const Json created = Event(a, "action_CreateWelcomeGame", Json::object());
    const std::string id = created["scriptData"].value("challengeID", "");
    EXPECT_FALSE(id.empty()) << created.dump();
    EXPECT_FALSE(Event(a, "play_SkipWelcomeGame", {{"challengeID", id}}).contains("error"));
    // A one-round match played by computer players ends within minutes of room time.
    const std::string ended = "older game " + id + " played to the end";
    for (int second = 0; second < 1200 && AllLog().find(ended) == std::string::npos; ++second)
      server().Call([&] { server().rooms().Advance(1000); });
    if (AllLog().find(ended) == std::string::npos) {
      ADD_FAILURE() << "the welcome game did not end";
      return Json();
    }
    // Everything the room said is on its way; the end is among it.
    while (auto m = a.socket->ReceiveJson())
      if ((*m)["type"] == "scriptMessage")
        if (const Json* end = FindEndGameData((*m)["data"])) return *end;
    ADD_FAILURE() << "the welcome game's end did not reach its user";
    return Json();
  }

  int64_t Coins(const Account& a) {
    return server().Call([&] { return server().backend().users().Balance(a.profile, "coins"); });
  }
};

// A welcome game's end pays its user the welcome reward at the user's seat, skipped or not;
// the account's next welcome games (a replay, after a restart too) pay nothing, and another
// account is paid its own.
TEST_F(WelcomeRewardTest, TheWelcomeRewardIsPaidOncePerAccount) {
  const Json reward = Json::array({{{"type", "money"}, {"currency", "coins"}, {"amount", 3000}}});
  Account first = SignIn("dev-reward-1");
  const int64_t coins = Coins(first);
  const Json end = PlaySkippedWelcomeGame(first);
  ASSERT_TRUE(end.contains("playersEndGameObjects")) << end.dump();
  const Json& players = end["playersEndGameObjects"];
  ASSERT_EQ(players.size(), 4u) << end.dump();
  EXPECT_EQ(players[0]["playerId"], first.profile);
  EXPECT_EQ(players[0]["rewards"], reward);
  for (int seat = 1; seat < 4; ++seat) EXPECT_EQ(players[seat]["rewards"], Json::array());
  EXPECT_EQ(Coins(first), coins + 3000);

  const Json again = PlaySkippedWelcomeGame(first);
  EXPECT_EQ(again["playersEndGameObjects"][0]["rewards"], Json::array()) << again.dump();
  EXPECT_EQ(Coins(first), coins + 3000);

  Account second = SignIn("dev-reward-2");
  const int64_t secondCoins = Coins(second);
  EXPECT_EQ(PlaySkippedWelcomeGame(second)["playersEndGameObjects"][0]["rewards"], reward);
  EXPECT_EQ(Coins(second), secondCoins + 3000);

  first.socket.reset();
  second.socket.reset();
  Restart();
  Account back = SignIn("dev-reward-1");
  EXPECT_EQ(back.profile, first.profile);
  EXPECT_EQ(PlaySkippedWelcomeGame(back)["playersEndGameObjects"][0]["rewards"], Json::array());
  EXPECT_EQ(Coins(back), coins + 3000);
}

TEST_F(OlderBackendTest, PrivateRoomRequestsRefuseWhatIsOutOfRange) {
  const std::string token =
      Gs({{"type", "deviceAuthentication"}, {"deviceId", "dev-r"}})["authToken"];
  auto event = [&](const std::string& key, const Json& attributes) {
    return Gs({{"type", "event"}, {"eventKey", key}, {"attributes", attributes}}, token);
  };
  const Json created = event("action_newRoom", {{"roomInfo", {{"roomName", "R"}}}});
  ASSERT_TRUE(created.contains("scriptData")) << created.dump();
  const std::string room = created["scriptData"]["challengeID"];
  const Json malformed = {{"VANTREL_ERROR", {{"code", 40002}}}};
  struct Case {
    const char* what;
    std::string key;
    Json attributes;
    Json error;
  };
  const Case cases[] = {
      {"a long name",
       "action_newRoom",
       {{"roomInfo", {{"roomName", std::string(500, 'x')}}}},
       malformed},
      {"a speed out of range", "action_newRoom", {{"roomInfo", {{"playSpeed", 1e308}}}}, malformed},
      {"no items", "action_GetRoomsList", {{"pageItemsCount", 0}}, malformed},
      {"a huge page", "action_GetRoomsList", {{"pageItemsCount", 9007199254740993LL}}, malformed},
      {"a negative offset", "action_GetRoomsList", {{"pageOffset", -1}}, malformed},
      {"a seat past the table",
       "action_changeSeat",
       {{"challengeID", room}, {"seatIndex", 0}, {"newSeatIndex", 2147483648LL}},
       malformed},
      {"a seat that is not a number",
       "action_changeSeat",
       {{"challengeID", room}, {"seatIndex", 0}, {"newSeatIndex", "1"}},
       malformed},
      {"an invitation past the table",
       "action_InviteToPlay",
       {{"challengeID", room}, {"playerID", "p"}, {"seatIndex", -1}},
       malformed},
      {"no such room",
       "action_startGame",
       {{"challengeID", "gs-room-none"}},
       {{"VANTREL_ERROR", {{"code", 404}}}}},
      {"settings that are not an object",
       "action_ChangeRoomProps",
       {{"roomInfo", 7}},
       {{"VANTREL_ERROR", {{"code", 404}}}}},
  };
  for (const Case& k : cases) EXPECT_EQ(event(k.key, k.attributes)["error"], k.error) << k.what;
  // The room is as it was.
  const Json listed = event("action_GetRoomsList", {{"pageItemsCount", 50}});
  ASSERT_EQ(listed["scriptData"]["Rooms"].size(), 1u) << listed.dump();
  EXPECT_EQ(listed["scriptData"]["Rooms"][0]["roomName"], "R");
  EXPECT_EQ(listed["scriptData"]["Rooms"][0]["playersData"].size(), 1u);
}

}  // namespace
}  // namespace devtest
