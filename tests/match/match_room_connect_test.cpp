// Connecting to the room server: the chain of attempts on the main thread, over scripted
// sockets and the manual clock.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "match/lobby.h"
#include "match/match_test_support.h"
#include "match/turn_based_service.h"
#include "services/locator.h"
#include "support/fake_websocket.h"

namespace testing_support {
namespace {

class RoomConnectTest : public MatchFlowTest {
 protected:
  RoomConnectTest() {
    services::Locator::Set<services::IWebSocketFactory>(sockets);
    connection().legacyOnRequestTimeOut.AddListener([this] { ++timeOuts; });
  }

  std::shared_ptr<TurnBasedService> Make() {
    return std::make_shared<TurnBasedService>("", "lobby-1",
                                              RoomServerDTO("127.0.0.1", "8667", "pass-1"));
  }
  FakeWebSocket& socket() { return *sockets->last(); }
  std::vector<std::string> SentOps() {
    std::vector<std::string> ops;
    for (const auto& text : socket().sent()) ops.push_back(Json::parse(text)["op"]);
    return ops;
  }
  void LoseRealTime() {
    fake->realTimeOpens = false;
    fake->DropRealTime();
    Frames(2);
    ASSERT_FALSE(rtt().IsRTTConnected());
  }

  std::shared_ptr<FakeWebSocketFactory> sockets = std::make_shared<FakeWebSocketFactory>();
  int timeOuts = 0;
};

TEST_F(RoomConnectTest, AtMostFiveAttemptsAndTheRealTimeCheckFollowsEach) {
  struct Case {
    const char* name;
    std::vector<bool> outcomes;  // then every attempt fails
    bool realTime;
    int attempts;
    bool open;
    int timeOuts;
  } cases[] = {
      {"refused five times", {}, true, 5, false, 0},
      {"opens at the third", {false, false, true}, true, 3, true, 0},
      {"opens at the fifth", {false, false, false, false, true}, true, 5, true, 0},
      {"refused, real time down", {}, false, 1, false, 1},
      {"opens, real time down", {true}, false, 1, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.realTime) LoseRealTime();
    ClearLog();
    timeOuts = 0;
    sockets->prepare = [&](FakeWebSocket& s) {
      s.openByDefault = false;
      s.ScriptConnects(c.outcomes);
    };
    auto service = Make();
    // The constructor only started the first attempt; each settles in a job of the frame,
    // which starts the next.
    EXPECT_EQ(socket().connectAttempts(), 1);
    EXPECT_TRUE(service->IsConnecting());
    EXPECT_TRUE(socket().sent().empty());
    Frames(10);
    EXPECT_EQ(socket().connectAttempts(), c.attempts);
    EXPECT_FALSE(service->IsConnecting());
    EXPECT_EQ(service->IsSocketAvailableAndOpen(), c.open);
    EXPECT_EQ(SentOps(), c.open ? std::vector<std::string>{"CONNECT"} : std::vector<std::string>{});
    EXPECT_EQ(timeOuts, c.timeOuts);
    EXPECT_EQ(LogCount("attempting connect vantrel S2S socket : ws://127.0.0.1:8667"), 1);
    EXPECT_TRUE(LogContains(c.open ? "Vantrel S2S ready state : Open"
                                   : "Vantrel S2S ready state : Closed"));
    service.reset();
    if (!c.realTime) {
      fake->realTimeOpens = true;
      rtt().EnableOrConnectRTT();
      Frames(5);
      ASSERT_TRUE(rtt().IsRTTConnected());
    }
  }
}

// A second connect (a failed send, a text that is not JSON) makes no attempt while one is
// in flight or the socket is open: the chain stays one chain.
TEST_F(RoomConnectTest, NoAttemptWhileOneIsInFlightOrTheSocketIsOpen) {
  sockets->prepare = [](FakeWebSocket& s) { s.holdConnects = true; };
  auto service = Make();
  socket().SimulateMessage("not json at all");
  Frames(3);
  EXPECT_EQ(socket().connectAttempts(), 1);
  EXPECT_TRUE(service->IsConnecting());

  socket().FinishConnect(false);
  Frames(1);
  EXPECT_EQ(socket().connectAttempts(), 2);
  socket().FinishConnect(true);
  Frames(1);
  ASSERT_TRUE(service->IsSocketAvailableAndOpen());
  socket().SimulateMessage("still not json");
  socket().sendSucceeds = false;
  EXPECT_FALSE(service->SendData("SUBMIT_SAWA", Json{{"sawaTaker", 0}}));
  Frames(3);
  EXPECT_EQ(socket().connectAttempts(), 2);
  EXPECT_EQ(SentOps(), std::vector<std::string>{"CONNECT"});
}

// What is sent while the socket connects goes out after CONNECT, in order; when the chain
// never opens it is dropped, and nothing asks for more attempts meanwhile.
TEST_F(RoomConnectTest, SendsWhileConnectingWaitForCONNECTOrAreDroppedWithTheChain) {
  for (bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "opens" : "never opens");
    sockets->prepare = [](FakeWebSocket& s) { s.holdConnects = true; };
    auto service = Make();
    EXPECT_TRUE(service->SendData("GET_STATE", Json::object()));
    EXPECT_TRUE(service->SendData("SUBMIT_SAWA", Json{{"sawaTaker", 2}}));
    for (int attempt = 1; attempt <= TurnBasedService::kMaxConnectAttempts; ++attempt) {
      EXPECT_EQ(socket().connectAttempts(), attempt);
      const bool last = attempt == TurnBasedService::kMaxConnectAttempts;
      socket().FinishConnect(opens && last);
      Frames(1);
    }
    EXPECT_FALSE(service->IsConnecting());
    if (opens) {
      EXPECT_EQ(SentOps(), (std::vector<std::string>{"CONNECT", "GET_STATE", "SUBMIT_SAWA"}));
      EXPECT_EQ(Json::parse(socket().sent()[2])["data"].dump(), "{\"sawaTaker\":2}");
    } else {
      EXPECT_TRUE(socket().sent().empty());
      EXPECT_TRUE(LogContains("the socket did not open, 2 operations dropped"));
    }
  }
}

TEST_F(RoomConnectTest, OperationsWaitingForTheSocketAreBounded) {
  sockets->prepare = [](FakeWebSocket& s) { s.holdConnects = true; };
  auto service = Make();
  for (size_t i = 0; i < TurnBasedService::kMaxPendingSends; ++i)
    ASSERT_TRUE(service->SendData("TEST_CONNECTION", Json::object()));
  EXPECT_FALSE(service->SendData("GET_STATE", Json::object()));
  socket().FinishConnect(true);
  Frames(1);
  EXPECT_EQ(socket().sent().size(), TurnBasedService::kMaxPendingSends + 1);
}

// A closed or destroyed service ends its chain: no further attempt, no CONNECT.
TEST_F(RoomConnectTest, AClosedOrDestroyedServiceStopsTheChain) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "closed");
    sockets->prepare = [](FakeWebSocket& s) { s.openByDefault = false; };
    auto service = Make();
    auto first = sockets->last();
    if (destroy)
      service.reset();
    else
      service->CloseSocket();
    Frames(10);
    EXPECT_EQ(first->connectAttempts(), 1);

    sockets->prepare = [](FakeWebSocket& s) { s.holdConnects = true; };
    service = Make();
    auto held = sockets->last();
    if (destroy)
      service.reset();
    else
      service->CloseSocket();
    held->FinishConnect(true);
    Frames(10);
    EXPECT_EQ(held->connectAttempts(), 1);
    EXPECT_TRUE(held->sent().empty());
    TurnBasedService::ReleaseClosedSockets(true);
  }
}

// Leaving while the socket connects: LEAVE_GAME goes out after CONNECT if the attempt opens,
// and the socket closes once the attempt has settled either way.
TEST_F(RoomConnectTest, ALeaveWhileConnectingGoesOutOnceTheAttemptOpens) {
  for (bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "opens" : "fails");
    sockets->prepare = [](FakeWebSocket& s) { s.holdConnects = true; };
    auto service = Make();
    ASSERT_TRUE(service->SendData("LEAVE_GAME", Json::object()));
    service->CloseSocket();
    service.reset();
    Frames(3);
    EXPECT_TRUE(socket().sent().empty());
    EXPECT_TRUE(socket().closeCalls().empty());
    socket().FinishConnect(opens);
    Frames(2);
    EXPECT_EQ(SentOps(), opens ? (std::vector<std::string>{"CONNECT", "LEAVE_GAME"})
                               : std::vector<std::string>{});
    EXPECT_EQ(socket().connectAttempts(), 1);
    if (opens) {
      EXPECT_EQ(socket().closeCalls().size(), 1u);
    }
    TurnBasedService::ReleaseClosedSockets(true);
  }
}

// The resync asks for the state a second after it made its service: an attempt still in
// flight then keeps the ask for CONNECT instead of giving the match up; a chain that never
// opens gives it up then, as an ask that cannot be sent does.
TEST_F(RoomConnectTest, TheResyncsAskWaitsForASlowConnect) {
  for (bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "opens" : "never opens");
    ClearLog();
    sockets->prepare = [](FakeWebSocket& s) { s.holdConnects = true; };
    auto data = std::make_shared<LobbyData>();
    data->GameType = GameType::playNow;
    lobbyLogic().CreateLobbyByGameType(data);
    lobbyLogic().LobbyInstance->ID = "lobby-1";
    lobbyLogic().LobbyInstance->RoomServerData = RoomServerDTO("127.0.0.1", "8667", "pass-1");
    lobbyLogic().Resync(false);
    Advance(1.5);
    EXPECT_EQ(socket().connectAttempts(), 1);
    ASSERT_TRUE(lobbyLogic().LobbyInstance);
    EXPECT_FALSE(LogContains("giving the match up"));
    EXPECT_TRUE(socket().sent().empty());
    for (int attempt = 1; attempt <= (opens ? 1 : TurnBasedService::kMaxConnectAttempts);
         ++attempt) {
      socket().FinishConnect(opens);
      Frames(1);
    }
    if (opens) {
      EXPECT_EQ(SentOps(), (std::vector<std::string>{"CONNECT", "GET_STATE"}));
      EXPECT_TRUE(lobbyLogic().LobbyInstance);
      lobbyLogic().CleanLobby();
    } else {
      EXPECT_TRUE(socket().sent().empty());
      EXPECT_TRUE(LogContains("giving the match up"));
      EXPECT_FALSE(lobbyLogic().LobbyInstance);
      EXPECT_FALSE(lobbyLogic().TurnBasedService);
    }
  }
}

}  // namespace
}  // namespace testing_support
