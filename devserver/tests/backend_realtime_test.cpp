#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "backend_fixture.h"
#include "cloud/failure.h"

namespace devtest {
namespace {

namespace reason = devserver::cloud::reason;

class RealTimeTest : public ServerTest {
 protected:
  // Opens the user's real-time channel; returns the connection id, empty on failure.
  std::string Connect(BcClient& c, WsClient& ws) {
    const Json grant = c.Call("rtt", "REQUEST_CONNECTION");
    EXPECT_EQ(grant["status"], 200) << grant.dump();
    const std::string url = grant["data"]["url"];
    EXPECT_EQ(url, "ws://127.0.0.1:" + std::to_string(port()) + "/bc/rtt");
    if (!ws.Connect(port(), "/bc/rtt")) return {};
    ws.SendJson({{"op", "CONNECT"}, {"token", grant["data"]["token"]}});
    auto answer = ws.ReceiveJson();
    if (!answer || (*answer)["op"] != "CONNECTED") return {};
    EXPECT_GT((*answer)["heartbeatSeconds"].get<double>(), 0);
    return (*answer)["connectionId"];
  }
};

TEST_F(RealTimeTest, ConnectionIdNamesTheProfile) {
  BcClient c = NewUser("device-1");
  WsClient ws;
  const std::string id = Connect(c, ws);
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(id.rfind(c.profile_id + ":", 0), 0u) << id;
  ws.SendJson({{"op", "HEARTBEAT"}});
  EXPECT_EQ((*ws.ReceiveJson())["op"], "HEARTBEAT_ACK");
  EXPECT_EQ(
      server().Call([&] { return server().backend().realtime().ConnectionIds(c.profile_id); }),
      std::vector<std::string>{id});
}

TEST_F(RealTimeTest, TokensServeOnceAndOnlyTheirUser) {
  BcClient c = NewUser("device-1");
  const std::string token = c.Call("rtt", "REQUEST_CONNECTION")["data"]["token"];
  struct Case {
    const char* what;
    Json message;
  };
  WsClient first;
  ASSERT_TRUE(first.Connect(port(), "/bc/rtt"));
  first.SendJson({{"op", "CONNECT"}, {"token", token}});
  ASSERT_EQ((*first.ReceiveJson())["op"], "CONNECTED");
  const Case cases[] = {
      {"the same token again", {{"op", "CONNECT"}, {"token", token}}},
      {"a made-up token", {{"op", "CONNECT"}, {"token", "00ff"}}},
      {"a heartbeat before connecting", {{"op", "HEARTBEAT"}}},
  };
  for (const Case& k : cases) {
    WsClient ws;
    ASSERT_TRUE(ws.Connect(port(), "/bc/rtt"));
    ws.SendJson(k.message);
    auto answer = ws.ReceiveJson();
    ASSERT_TRUE(answer) << k.what;
    EXPECT_EQ((*answer)["op"], "REFUSED") << k.what;
    EXPECT_EQ((*answer)["status"], 403) << k.what;
    EXPECT_EQ((*answer)["reason_code"], reason::kNoSession) << k.what;
    EXPECT_TRUE(ws.WaitClosed()) << k.what;
  }
  // A token that waited too long.
  const std::string late = c.Call("rtt", "REQUEST_CONNECTION")["data"]["token"];
  Advance(61000);
  WsClient ws;
  ASSERT_TRUE(ws.Connect(port(), "/bc/rtt"));
  ws.SendJson({{"op", "CONNECT"}, {"token", late}});
  EXPECT_EQ((*ws.ReceiveJson())["op"], "REFUSED");
}

TEST_F(RealTimeTest, ANewChannelReplacesTheProfilesOldOne) {
  BcClient c = NewUser("device-1");
  WsClient first, second;
  ASSERT_FALSE(Connect(c, first).empty());
  const std::string id = Connect(c, second);
  ASSERT_FALSE(id.empty());
  EXPECT_TRUE(first.WaitClosed());
  EXPECT_EQ(
      server().Call([&] { return server().backend().realtime().ConnectionIds(c.profile_id); }),
      std::vector<std::string>{id});
  second.SendJson({{"op", "HEARTBEAT"}});
  EXPECT_EQ((*second.ReceiveJson())["op"], "HEARTBEAT_ACK");
}

TEST_F(RealTimeTest, EventsReachTheOwnersChannelAndStayUntilDeleted) {
  BcClient alice = NewUser("device-1");
  BcClient bob = NewUser("device-2");
  WsClient aliceChannel, bobChannel;
  ASSERT_FALSE(Connect(alice, aliceChannel).empty());
  ASSERT_FALSE(Connect(bob, bobChannel).empty());

  const std::string evId =
      SendEvent(alice.profile_id, bob.profile_id, "friendRequest", {{"name", "Bob"}});

  auto pushed = aliceChannel.ReceiveJson();
  ASSERT_TRUE(pushed);
  EXPECT_EQ((*pushed)["service"], "event");
  EXPECT_EQ((*pushed)["operation"], "EVENT");
  const Json& ev = (*pushed)["data"];
  EXPECT_EQ(ev["evId"], evId);
  EXPECT_EQ(ev["eventType"], "friendRequest");
  EXPECT_EQ(ev["eventData"]["name"], "Bob");
  EXPECT_EQ(ev["fromPlayerId"], bob.profile_id);
  EXPECT_EQ(ev["createdAt"], kStartMs);

  // Bob's channel got nothing: the next thing on it is the answer to his heartbeat.
  bobChannel.SendJson({{"op", "HEARTBEAT"}});
  EXPECT_EQ((*bobChannel.ReceiveJson())["op"], "HEARTBEAT_ACK");

  auto pending = [&](BcClient& c) {
    return c.Call("event", "GET_EVENTS")["data"]["incoming_events"];
  };
  ASSERT_EQ(pending(alice).size(), 1u);
  EXPECT_EQ(pending(alice)[0]["evId"], evId);
  EXPECT_TRUE(pending(bob).empty());
  // Only the addressee deletes it.
  EXPECT_EQ(ReasonOf(bob.Call("event", "DELETE_INCOMING", {{"evId", evId}})), reason::kNotFound);
  EXPECT_EQ(alice.Call("event", "DELETE_INCOMING", {{"evId", evId}})["status"], 200);
  EXPECT_TRUE(pending(alice).empty());
  EXPECT_EQ(ReasonOf(alice.Call("event", "DELETE_INCOMING", {{"evId", evId}})), reason::kNotFound);
}

TEST_F(RealTimeTest, EventsForAnOfflineUserWaitAndGoInOneRequest) {
  BcClient alice = NewUser("device-1");
  BcClient bob = NewUser("device-2");
  std::vector<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    ids.push_back(
        SendEvent(alice.profile_id, bob.profile_id, "lobbyInvitation", {{"seatIndex", i}}));
    Advance(10);
  }
  // Users cannot send events themselves: only the server's own code does.
  EXPECT_EQ(ReasonOf(bob.Call("event", "SEND",
                              {{"toProfileId", alice.profile_id}, {"eventType", "rankUp"}})),
            reason::kUnknownOperation);
  const Json list = alice.Call("event", "GET_EVENTS")["data"]["incoming_events"];
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2]["eventData"]["seatIndex"], 2);
  EXPECT_EQ(list[2]["createdAt"], kStartMs + 20);
  const Json gone =
      alice.Call("event", "DELETE_INCOMING_EVENTS", {{"evIds", {ids[0], ids[2], "other"}}});
  EXPECT_EQ(gone["data"]["deletedCount"], 2);
  EXPECT_EQ(alice.Call("event", "GET_EVENTS")["data"]["incoming_events"].size(), 1u);
}

TEST_F(RealTimeTest, ServerCodePushesToAProfile) {
  BcClient c = NewUser("device-1");
  WsClient ws;
  ASSERT_FALSE(Connect(c, ws).empty());
  const int reached = server().Call([&] {
    return server().backend().PushToProfile(c.profile_id, "lobby", "MEMBER_JOIN",
                                            {{"lobbyId", "L"}});
  });
  EXPECT_EQ(reached, 1);
  auto pushed = ws.ReceiveJson();
  ASSERT_TRUE(pushed);
  EXPECT_EQ(
      *pushed,
      (Json{{"service", "lobby"}, {"operation", "MEMBER_JOIN"}, {"data", {{"lobbyId", "L"}}}}));
}

TEST_F(RealTimeTest, LogoutClosesTheSessionsChannelAndRevokesItsTokens) {
  BcClient c = NewUser("device-1");
  WsClient ws;
  ASSERT_FALSE(Connect(c, ws).empty());
  const Json grant = c.Call("rtt", "REQUEST_CONNECTION");
  ASSERT_EQ(grant["status"], 200) << grant.dump();
  ASSERT_EQ(c.Call("authentication", "LOGOUT")["status"], 200);
  EXPECT_TRUE(ws.WaitClosed());
  EXPECT_TRUE(server()
                  .Call([&] { return server().backend().realtime().ConnectionIds(c.profile_id); })
                  .empty());
  // The token fetched before the logout opens nothing after it.
  WsClient late;
  ASSERT_TRUE(late.Connect(port(), "/bc/rtt"));
  late.SendJson({{"op", "CONNECT"}, {"token", grant["data"]["token"]}});
  const auto answer = late.ReceiveJson();
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["op"], "REFUSED") << answer->dump();
  EXPECT_EQ((*answer)["reason_code"], reason::kNoSession);
  EXPECT_TRUE(late.WaitClosed());
}

TEST_F(RealTimeTest, ServicesHearOfChannelsComingAndGoing) {
  struct Heard {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<std::pair<std::string, bool>> calls;  // connection id, connected
  };
  auto heard = std::make_shared<Heard>();
  server().Call([&] {
    server().backend().realtime().AddChannelListener(
        [heard](const std::string&, const std::string& id, bool connected) {
          std::lock_guard<std::mutex> lock(heard->mutex);
          heard->calls.emplace_back(id, connected);
          heard->cv.notify_all();
        });
  });
  auto waitFor = [&](size_t n) {
    std::unique_lock<std::mutex> lock(heard->mutex);
    heard->cv.wait_for(lock, kWait, [&] { return heard->calls.size() >= n; });
    return heard->calls;
  };

  BcClient c = NewUser("device-1");
  WsClient first, second;
  const std::string firstId = Connect(c, first);
  const std::string secondId = Connect(c, second);
  ASSERT_FALSE(firstId.empty());
  ASSERT_FALSE(secondId.empty());
  second.Close();
  const auto calls = waitFor(4);
  ASSERT_EQ(calls.size(), 4u);
  const std::vector<std::pair<std::string, bool>> expected = {
      {firstId, true}, {firstId, false}, {secondId, true}, {secondId, false}};
  EXPECT_EQ(calls, expected);  // the replaced channel is gone before its successor arrives
}

class HeartbeatTest : public RealTimeTest {
 protected:
  void Adjust(devserver::cloud::ServerConfig& c) override {
    RealTimeTest::Adjust(c);
    c.heartbeat_seconds = 0.05;
  }
};

TEST_F(HeartbeatTest, ASilentChannelIsDropped) {
  BcClient c = NewUser("device-1");
  WsClient ws;
  ASSERT_FALSE(Connect(c, ws).empty());
  EXPECT_TRUE(ws.WaitClosed());
  // So is a socket that never says who it is.
  WsClient anonymous;
  ASSERT_TRUE(anonymous.Connect(port(), "/bc/rtt"));
  EXPECT_TRUE(anonymous.WaitClosed());
}

class TestingScriptsTest : public RealTimeTest {
 protected:
  bool WithTestingScripts() const override { return true; }
};

TEST_F(TestingScriptsTest, SendEventScriptDeliversAnEvent) {
  BcClient alice = NewUser("device-1");
  BcClient bob = NewUser("device-2");
  WsClient channel;
  ASSERT_FALSE(Connect(alice, channel).empty());
  const Json sent = bob.RunScript("root/testing/sendEvent", {{"toProfileId", alice.profile_id},
                                                             {"eventType", "giftReceieved"},
                                                             {"eventData", {{"n", 1}}}});
  ASSERT_EQ(sent["status"], 200) << sent.dump();
  auto pushed = channel.ReceiveJson();
  ASSERT_TRUE(pushed);
  EXPECT_EQ((*pushed)["data"]["evId"], sent["data"]["response"]["evId"]);
  EXPECT_EQ((*pushed)["data"]["fromPlayerId"], bob.profile_id);
}

TEST_F(RealTimeTest, TestingScriptsNeedTheirSwitch) {
  BcClient c = NewUser("device-1");
  EXPECT_EQ(ReasonOf(c.RunScript("root/testing/sendEvent", {{"eventType", "x"}})),
            reason::kUnknownOperation);
}

}  // namespace
}  // namespace devtest
