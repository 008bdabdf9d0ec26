/*
 * Exercises the real-time channel against an in-memory BrainCloud and a fake socket, with time
 * moved by the test itself. Enabling runs in stages over several frames: a request for address and
 * token, the socket opening, then a CONNECT exchange. Frames lets these stages finish, while
 * Advance moves the clock for heartbeats and timeouts. The fixture collects drop reports from the
 * start, which lets a test show that a drop was reported once or that none was.
 */
#include "services/braincloud/real_time.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/braincloud/client.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"
#include "support/fake_websocket.h"

namespace {

using BrainCloud::RealTimeState;
using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;
using json = nlohmann::json;

class BrainCloudRealTimeTest : public testing_support::EngineTest {
 protected:
  BrainCloudRealTimeTest()
      : fake(FakeBrainCloud::Create(engine())), client(fake->Install(engine())) {
    // Attached before any test body runs, so even an early drop is recorded.
    client->realTime().OnDropped().AddListener(
        [this](const std::string& why) { drops.push_back(why); }, "drops");
  }
  BrainCloud::RealTime& rtt() { return client->realTime(); }

  // Counts calls where a flag would do for a single one, so a callback that fires twice is
  // noticed.
  struct Result {
    int successes = 0, failures = 0, status = 0, reason = 0;
    std::string text;
  };
  // The callbacks keep a reference to r, so r has to live as long as they can still fire.
  void Enable(Result& r) {
    rtt().Enable([&r](const std::string& t) { ++r.successes, r.text = t; },
                 [&r](int s, int rc, const std::string& e) {
                   ++r.failures, r.status = s, r.reason = rc, r.text = e;
                 });
  }
  // Filters what the current socket has sent, leaving out messages such as the opening CONNECT.
  std::vector<std::string> Heartbeats() const {
    std::vector<std::string> out;
    for (const auto& m : fake->realTimeSocket()->sent())
      if (m.find("HEARTBEAT") != std::string::npos) out.push_back(m);
    return out;
  }

  // Declared before the client because the initialiser list obtains the client from it.
  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> client;
  std::vector<std::string> drops;
};

TEST_F(BrainCloudRealTimeTest, ConnectsAndHandsEachServiceItsMessagesOnTheMainThread) {
  // Signs in first, so that the connection request further down carries a session id.
  client->auth().AuthenticateAnonymous(true);
  Frames(2);
  std::vector<std::string> lobby, events;
  rtt().SetCallback(BrainCloud::RealTime::kLobby,
                    [&](const std::string& m) { lobby.push_back(m); });
  rtt().SetCallback(BrainCloud::RealTime::kEvent,
                    [&](const std::string& m) { events.push_back(m); });
  EXPECT_EQ(rtt().ConnectionState(), 1);
  Result r;
  Enable(r);
  EXPECT_EQ(rtt().State(), RealTimeState::Connecting);
  EXPECT_EQ(rtt().ConnectionState(), 1) << "not connected yet";
  Frames(6);
  ASSERT_EQ(r.successes, 1) << r.text;
  EXPECT_EQ(json::parse(r.text)["op"], "CONNECTED");
  EXPECT_EQ(rtt().ConnectionState(), 0);
  EXPECT_TRUE(rtt().IsEnabled());
  // rfind with position 0 tests for a prefix: the connection id must begin with the profile id and
  // a colon.
  EXPECT_EQ(rtt().ConnectionId().rfind(fake->profileId() + ":", 0), 0u) << rtt().ConnectionId();
  // CONNECT has to be the first message on the socket, with the token from the HTTP side.
  EXPECT_EQ(fake->realTimeSocket()->sent().at(0), R"({"op":"CONNECT","token":"rtt-token"})");
  EXPECT_EQ(fake->LastCall("rtt", "REQUEST_CONNECTION")->sessionId, "session-0001");

  ASSERT_TRUE(
      fake->PushLobbyEvent("MEMBER_JOIN", R"({"lobbyId":"L-1","member":{"profileId":"p"}})"));
  ASSERT_TRUE(fake->PushEvent(R"({"evId":"ev-1","eventType":"friendRequest","eventData":{}})"));
  ASSERT_TRUE(fake->PushRealTime("chat", "INCOMING", "{}"));  // nobody listens: dropped
  EXPECT_TRUE(lobby.empty()) << "handed over through the main thread's queue";
  // One frame empties the queue. Until then a pushed message is accepted but not yet visible to
  // its listener.
  Frames(1);
  ASSERT_EQ(lobby.size(), 1u);
  EXPECT_EQ(
      lobby[0],
      R"({"service":"lobby","operation":"MEMBER_JOIN","data":{"lobbyId":"L-1","member":{"profileId":"p"}}})");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(json::parse(events[0])["data"]["evId"], "ev-1");

  rtt().ClearCallback(BrainCloud::RealTime::kLobby);
  fake->PushLobbyEvent("MEMBER_LEFT", "{}");
  Frames(2);
  EXPECT_EQ(lobby.size(), 1u);

  // Asking again while connected answers at once without a new connection.
  Result again;
  Enable(again);
  Frames(2);
  EXPECT_EQ(again.successes, 1);
  // Still one request after the second Enable, which shows the open channel was reused.
  EXPECT_EQ(fake->CallsTo("rtt", "REQUEST_CONNECTION").size(), 1u);
  EXPECT_TRUE(drops.empty());
}

TEST_F(BrainCloudRealTimeTest, HeartbeatsKeepTheChannelAndSilenceDropsIt) {
  Result r;
  Enable(r);
  Frames(6);
  ASSERT_EQ(r.successes, 1);
  // The interval is changed while connected and applies to the running channel: nothing at 9.5
  // seconds, one heartbeat by 10.5.
  rtt().SetHeartbeatSeconds(10);
  Advance(9.5);
  EXPECT_TRUE(Heartbeats().empty());
  Advance(1);
  EXPECT_EQ(Heartbeats(), std::vector<std::string>{R"({"op":"HEARTBEAT"})"});
  Advance(60);
  EXPECT_EQ(rtt().State(), RealTimeState::Connected) << "answered heartbeats keep it";
  // At one per 10 seconds, 70.5 seconds allow about seven; the lower bound leaves room for frame
  // timing.
  EXPECT_GE(Heartbeats().size(), 6u);

  // From here heartbeats go unanswered. The channel must survive 25 seconds of this and be gone
  // after 35, so a single missed answer is not enough to drop it.
  fake->ackHeartbeats = false;
  Advance(25);
  EXPECT_EQ(rtt().State(), RealTimeState::Connected);
  EXPECT_TRUE(drops.empty());
  Advance(10);
  EXPECT_EQ(rtt().State(), RealTimeState::Disconnected);
  EXPECT_EQ(drops, std::vector<std::string>{"the server stopped answering"});
  EXPECT_TRUE(LogContains("channel dropped"));
  EXPECT_FALSE(fake->realTimeSocket()->closeCalls().empty()) << "the dead socket is closed";
}

TEST_F(BrainCloudRealTimeTest, ALostConnectionIsReportedAndTheChannelCanBeOpenedAgain) {
  Result r;
  Enable(r);
  Frames(6);
  ASSERT_EQ(rtt().State(), RealTimeState::Connected);
  // A copy, since the drop empties the channel's own id.
  const std::string firstId = rtt().ConnectionId();
  fake->DropRealTime();
  Frames(2);
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(rtt().ConnectionState(), 1);
  EXPECT_TRUE(rtt().ConnectionId().empty());
  // A drop ends the connection but not the wish to have one; Disable and a failed Enable do clear
  // this flag.
  EXPECT_TRUE(rtt().IsEnabled()) << "enabled until disabled";
  // With no open connection the fake can't deliver, and says so by returning false.
  EXPECT_FALSE(fake->PushLobbyEvent("MEMBER_JOIN", "{}"));

  Result again;
  Enable(again);
  Frames(6);
  EXPECT_EQ(again.successes, 1);
  EXPECT_NE(rtt().ConnectionId(), firstId);
  EXPECT_EQ(fake->CallsTo("rtt", "REQUEST_CONNECTION").size(), 2u);
  EXPECT_EQ(drops.size(), 1u);
}

TEST_F(BrainCloudRealTimeTest, ReconnectAndDisableAreNotReportedAsDrops) {
  Result r;
  Enable(r);
  Frames(6);
  // Kept so that the old socket can still be inspected once the fake has moved on to a new one.
  auto first = fake->realTimeSocket();
  fake->SetNextConnectionId("other-user:rtt-9");
  Result re;
  rtt().Reconnect([&](const std::string& t) { ++re.successes, re.text = t; }, {});
  Frames(6);
  EXPECT_EQ(re.successes, 1);
  EXPECT_EQ(rtt().ConnectionId(), "other-user:rtt-9");
  EXPECT_FALSE(first->closeCalls().empty());
  // Takes effect at once: the state is read below without running a frame.
  rtt().Disable();
  EXPECT_EQ(rtt().ConnectionState(), 1);
  EXPECT_FALSE(rtt().IsEnabled());
  EXPECT_FALSE(fake->realTimeSocket()->closeCalls().empty());
  // Gives a drop report that was queued for a later frame the chance to appear.
  Frames(3);
  EXPECT_TRUE(drops.empty());
}

TEST_F(BrainCloudRealTimeTest, AChannelThatCannotOpenFailsItsCaller) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int status, reason;
    double wait;
  };
  // The arrange functions reach the fake through the fixture at the time they run, so they act on
  // the one made fresh in each pass. The unanswered sign-in waits 16 seconds because it ends by
  // timeout; the others fail within 0.2.
  const Case cases[] = {
      {"address refused",
       [&] {
         fake->Respond("rtt", "REQUEST_CONNECTION",
                       BrainCloudAnswer::Fail(403, 40322, "App is disabled"));
       },
       403, 40322, 0.2},
      {"socket does not open", [&] { fake->realTimeOpens = false; }, 900, 90001, 0.2},
      {"sign-in refused", [&] { fake->acceptRealTime = false; }, 403, 40304, 0.2},
      {"no answer to the sign-in", [&] { fake->silentRealTime = true; }, 900, 90001, 16},
      {"no address",
       [&] { fake->Respond("rtt", "REQUEST_CONNECTION", BrainCloudAnswer::Ok("{}")); }, 900, 90000,
       0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fake = FakeBrainCloud::Create(engine());
    client = fake->Install(engine());
    // The constructor's listener belongs to the earlier client, so the new one needs its own.
    client->realTime().OnDropped().AddListener(
        [this](const std::string& why) { drops.push_back(why); }, "drops");
    c.arrange();
    Result r;
    Enable(r);
    Advance(c.wait);
    EXPECT_EQ(r.successes, 0);
    // Exactly one failure, and no drop below: a channel that had not opened can't be lost.
    ASSERT_EQ(r.failures, 1);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.reason, c.reason);
    EXPECT_EQ(rtt().ConnectionState(), 1);
    EXPECT_FALSE(rtt().IsEnabled());
    EXPECT_TRUE(drops.empty());
  }
}

}  // namespace
