#include "account/rtt_service_handler.h"

#include <gtest/gtest.h>

#include "account/signin_fixture.h"
#include "ui/widget.h"

namespace signin_testing {
namespace {

using BrainCloud::RTTServiceHandler;

class RTTServiceHandlerTest : public SignInTest {
 protected:
  RTTServiceHandlerTest() {
    BuildManagers();
    handler = RTTServiceHandler::Instance();
    handler->OnRTTConnected.AddListener([this] { ++connected; }, "t");
    handler->OnRTTLobbyCallBack.AddListener(
        [this](const std::string& json) { lobbyEvents.push_back(json); }, "t");
  }
  void SignIn() {
    StartLoadingScene();
    Frames(12);
  }
  size_t ConnectionRequests() const { return fake->CallsTo("rtt", "REQUEST_CONNECTION").size(); }

  RTTServiceHandler* handler = nullptr;
  int connected = 0;
  std::vector<std::string> lobbyEvents;
};

TEST_F(RTTServiceHandlerTest, TheFirstSignInEnablesTheChannelAndLobbyEventsReachTheLobbyLogic) {
  LocalUserLoader::AccountLoggingInFlag = true;
  SignIn();
  EXPECT_TRUE(handler->IsRTTConnected());
  EXPECT_TRUE(handler->RttHasBeenInited);
  EXPECT_TRUE(handler->HasSuccessfullyConnected);
  EXPECT_EQ(connected, 1);
  EXPECT_FALSE(LocalUserLoader::AccountLoggingInFlag);
  EXPECT_DOUBLE_EQ(bc->realTime().HeartbeatSeconds(), 10);
  EXPECT_FALSE(LogContains(kProfile));  // connection ids name the profile

  ASSERT_TRUE(fake->PushLobbyEvent("MEMBER_JOIN", R"({"lobbyId":"L1"})"));
  Frames(2);
  ASSERT_EQ(lobbyEvents.size(), 1u);
  EXPECT_NE(lobbyEvents[0].find(R"("operation":"MEMBER_JOIN")"), std::string::npos);

  // Lost internet: lobby events stop until the next connection.
  ConnectionManager::Instance()->OnInternetDisconnected.Invoke();
  fake->PushLobbyEvent("MEMBER_LEFT", R"({"lobbyId":"L1"})");
  Frames(2);
  EXPECT_EQ(lobbyEvents.size(), 1u);
}

TEST_F(RTTServiceHandlerTest, AnEnabledChannelIsReconnectedAndMustBelongToTheSignedInUser) {
  SignIn();
  ASSERT_EQ(ConnectionRequests(), 1u);

  ConnectionManager::Instance()->OnNetworkReconnected.Invoke();
  Frames(4);
  EXPECT_EQ(ConnectionRequests(), 2u);
  EXPECT_TRUE(LogContains("VANTREL_LOG: RTT==> Re-establishing RTT connection"));
  EXPECT_EQ(connected, 2);

  // A connection of someone else is dropped and replaced a second later.
  fake->SetNextConnectionId("someone-else:rtt-9");
  handler->EnableOrConnectRTT();
  Frames(4);
  EXPECT_EQ(connected, 2);
  EXPECT_FALSE(handler->IsRTTConnected());
  const size_t before = ConnectionRequests();
  Advance(0.8);
  EXPECT_EQ(ConnectionRequests(), before);
  Advance(0.4);
  Frames(4);
  EXPECT_EQ(ConnectionRequests(), before + 1);
  EXPECT_EQ(connected, 3);
  EXPECT_TRUE(handler->IsRTTConnected());
}

TEST_F(RTTServiceHandlerTest, OwnershipNeedsASignedInUserWithAnId) {
  struct Case {
    const char* userId;  // null: nobody signed in
    const char* connectionId;
    bool belongs;
  };
  const Case cases[] = {
      {nullptr, "p-1:rtt-1", false}, {"", ":rtt-1", false},       {"", "p-1:rtt-1", false},
      {"p-1", "p-1:rtt-1", true},    {"p-1", "p-2:rtt-1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.userId ? c.userId : "(none)") + " " + c.connectionId);
    LocalUserLoader::User = c.userId ? std::make_shared<User>(c.userId) : nullptr;
    EXPECT_EQ(RTTServiceHandler::BelongsToSignedInUser(c.connectionId), c.belongs);
  }
}

TEST_F(RTTServiceHandlerTest, MaintenanceRefusalsLeadToTheMaintenanceScene) {
  struct Case {
    BrainCloudAnswer answer;
    bool maintenance;
  };
  const Case cases[] = {
      {BrainCloudAnswer::Fail(403, 40322), true},
      {BrainCloudAnswer::Fail(503, 40330), true},
      {BrainCloudAnswer::Fail(403, 40001, "App is disabled"), true},
      {BrainCloudAnswer::Fail(403, 40304, "no session"), false},
  };
  LocalUserLoader::User = std::make_shared<User>(kProfile);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.reasonCode);
    loadedScenes.clear();
    fake->Respond("rtt", "REQUEST_CONNECTION", c.answer);
    handler->EnableOrConnectRTT();
    Frames(6);
    EXPECT_EQ(LastScene(), c.maintenance ? "MaintenanceScene" : "");
    EXPECT_EQ(connected, 0);
  }
}

TEST_F(RTTServiceHandlerTest, TheConnectingIndicatorShowsWhileTheChannelIsDown) {
  ui::Sprite* indicator = nullptr;
  Build([&] {
    auto* g = engine::GameObject::Create("ConnectingIndicator");
    g->SetTag(std::string(RTTServiceHandler::kConnectingIndicatorTag));
    indicator = g->AddComponent<ui::Sprite>();
    engine::Object::DontDestroyOnLoad(g);  // it stays up while the menu scene loads
  });
  Frames(1);
  EXPECT_FLOAT_EQ(indicator->alpha(), 1);
  LocalUserLoader::AccountLoggingInFlag = true;
  Frames(1);
  EXPECT_FLOAT_EQ(indicator->alpha(), 0);
  LocalUserLoader::AccountLoggingInFlag = false;
  Frames(1);
  EXPECT_FLOAT_EQ(indicator->alpha(), 1);
  SignIn();
  EXPECT_FLOAT_EQ(indicator->alpha(), 0);
  fake->DropRealTime();
  Frames(3);
  EXPECT_FLOAT_EQ(indicator->alpha(), 1);
}

}  // namespace
}  // namespace signin_testing
