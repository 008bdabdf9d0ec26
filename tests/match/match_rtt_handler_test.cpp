// The real-time channel's handler as the match flow relies on it.
#include <gtest/gtest.h>

#include "match/match_test_support.h"
#include "services/braincloud/client.h"

namespace testing_support {
namespace {

using MatchRttHandlerTest = MatchFlowTest;

TEST_F(MatchRttHandlerTest, ConnectionsAreAnnouncedOnlyForTheSignedInUser) {
  EXPECT_TRUE(rtt().RttHasBeenInited);
  EXPECT_TRUE(rtt().HasSuccessfullyConnected);
  EXPECT_TRUE(rtt().IsRTTConnected());
  int connected = 0;
  rtt().OnRTTConnected.AddListener([&] { ++connected; });

  // Enabled already: a reconnection, announced since the id is the user's.
  rtt().EnableOrConnectRTT();
  Frames(5);
  EXPECT_EQ(connected, 1);
  EXPECT_TRUE(LogContains("Re-establishing RTT connection"));

  // A connection left over from another user is dropped and tried again a second later.
  fake->SetNextConnectionId("someone-else:rtt-9");
  rtt().ReconnectRTT();
  Frames(5);
  EXPECT_EQ(connected, 1);
  EXPECT_FALSE(bc->realTime().IsEnabled());
  Advance(1.1);
  Frames(5);
  EXPECT_EQ(connected, 2);
  EXPECT_TRUE(rtt().IsRTTConnected());
  EXPECT_FALSE(LogContains(localId + ":rtt"));  // the profile id half is not logged
}

TEST_F(MatchRttHandlerTest, LobbyEventsReachTheLobbyLogicUntilTheInternetIsLost) {
  std::vector<std::string> events;
  rtt().OnRTTLobbyCallBack.AddListener([&](const std::string& json) { events.push_back(json); });
  fake->PushLobbyEvent("MEMBER_JOIN", "{\"lobbyId\":\"l-1\"}");
  Frames(2);
  EXPECT_EQ(events.size(), 1u);
  connection().OnInternetDisconnected.Invoke();
  fake->PushLobbyEvent("MEMBER_JOIN", "{\"lobbyId\":\"l-1\"}");
  Frames(2);
  EXPECT_EQ(events.size(), 1u);
}

}  // namespace
}  // namespace testing_support
