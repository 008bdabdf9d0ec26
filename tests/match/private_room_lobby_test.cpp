// A private room's lobby events against the owner's own requests: a join heard before the
// create answer, and settings written before the latest join or leave reached the server.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "account/user.h"
#include "match/match_test_support.h"
#include "match/player.h"
#include "match/room_based_lobby.h"
#include "match/room_info.h"

namespace testing_support {
namespace {

using Seats = std::vector<std::pair<std::string, int>>;  // profile id, seat

class PrivateRoomLobbyTest : public MatchFlowTest {
 protected:
  // The private rooms' lobby, as the menu scene installs it.
  PrivateRoomLobbyTest() {
    Gameplay::LobbyLogic::RoomBasedLobbyFactory.Install([](std::shared_ptr<LobbyData> data) {
      return std::make_shared<RoomBasedLobby>(std::move(data));
    });
  }
  ~PrivateRoomLobbyTest() override { Gameplay::LobbyLogic::RoomBasedLobbyFactory.Reset(); }

  void CreateRoom() {
    auto data = std::make_shared<LobbyData>();
    data->GameType = GameType::roomBased;
    data->VsTitle = "VS_TITLE_roomBased";
    lobbyLogic().Play(data);
    Frames(2);
  }
  void Push(const std::string& operation, const Json& data) {
    ASSERT_TRUE(fake->PushLobbyEvent(operation, data.dump()));
    Frames(2);
  }

  // An event of the room as the server sends it: its settings seat `seated`, its members
  // are `members` (their seats as they joined), `joining` the member the event is about.
  Json Event(const Seats& seated, const Seats& members, const std::string& joining = {}) const {
    Json players = Json::array();
    for (const auto& [id, seat] : seated)
      players.push_back({{"playerId", id},
                         {"playerName", id},
                         {"seatIndex", seat},
                         {"isDummy", 0},
                         {"aiType", "none"},
                         {"teamID", seat % 2 == 0 ? "team_1" : "team_2"}});
    Json list = Json::array();
    for (const auto& [id, seat] : members)
      list.push_back({{"profileId", id},
                      {"name", id},
                      {"pic", ""},
                      {"team", seat % 2 == 0 ? "team_1" : "team_2"},
                      {"cxId", id + ":rtt-1"},
                      {"extra", {{"seatIndex", seat}, {"isDummy", 0}}}});
    const Json settings = {
        {"roomName", "Tester's room"}, {"password", ""},        {"playSpeed", 10},
        {"gameType", "roomBased"},     {"backgroundIndex", 0},  {"isFreePlay", 1},
        {"ownerID", localId},          {"playersData", players}};
    Json data = {
        {"lobbyId", kRoom},
        {"lobby",
         {{"id", kRoom}, {"lobbyType", "roomBased"}, {"settings", settings}, {"members", list}}}};
    for (const Json& m : list)
      if (m["profileId"] == joining) data["member"] = m;
    return data;
  }

  static int SeatOf(const std::string& id) {
    auto lobby = RoomBasedLobby::Current();
    if (!lobby || !lobby->RoomInfo()) return -1;
    for (const auto& p : lobby->RoomInfo()->PlayersData)
      if (p && p->User && p->User->ID == id && !p->IsDummy) return p->SeatIndex;
    return -1;
  }

  static constexpr const char* kRoom = "10001:roomBased:a1b2c3";
  const std::string peer = "profile-0002";
};

TEST_F(PrivateRoomLobbyTest, AJoinHeardBeforeTheCreateAnswerKeepsItsSeat) {
  fake->Respond("lobby", "CREATE_LOBBY", BrainCloudAnswer::Hold());
  CreateRoom();
  ASSERT_EQ(fake->HeldCount(), 1u);
  // The channel is faster than the answer: the owner's and a member's joins come first.
  Push("MEMBER_JOIN", Event({}, {{localId, 0}}, localId));
  Push("MEMBER_JOIN", Event({}, {{localId, 0}, {peer, 1}}, peer));
  fake->ReleaseHeld(BrainCloudAnswer::Ok(Json{{"lobbyId", kRoom}}.dump()));
  Frames(3);

  auto lobby = RoomBasedLobby::Current();
  ASSERT_TRUE(lobby && lobby->RoomInfo());
  EXPECT_EQ(lobby->RoomInfo()->ID, kRoom);
  EXPECT_TRUE(lobby->IsLocalUserOwner());
  EXPECT_EQ(SeatOf(localId), 0);
  EXPECT_EQ(SeatOf(peer), 1);
  // The settings the owner writes after the answer seat the member too.
  const BrainCloudCall* write = fake->LastCall("lobby", "UPDATE_SETTINGS");
  ASSERT_TRUE(write);
  std::vector<std::string> written;
  const Json sent = write->Data();
  for (const auto& p : sent["settings"]["playersData"])
    written.push_back(p.value("playerId", "") + "@" + std::to_string(p.value("seatIndex", -1)));
  EXPECT_EQ(written, (std::vector<std::string>{localId + "@0", peer + "@1"}));
}

TEST_F(PrivateRoomLobbyTest, SettingsWrittenBeforeAJoinOrLeaveKeepTheMembersTheEventLists) {
  struct Case {
    const char* what;
    Seats seated, members;
    int peerSeat;
  };
  const std::vector<Case> cases = {
      // The owner's write right after the create lands after the member's join.
      {"a write from before the join", {{localId, 0}}, {{localId, 0}, {peer, 2}}, 2},
      // The member moved itself: the settings' seat is the newer one.
      {"the member's own move", {{localId, 0}, {peer, 3}}, {{localId, 0}, {peer, 2}}, 3},
      // A write from before the member left does not bring it back.
      {"a write from before the leave", {{localId, 0}, {peer, 2}}, {{localId, 0}}, -1},
  };
  fake->Respond("lobby", "CREATE_LOBBY", BrainCloudAnswer::Ok(Json{{"lobbyId", kRoom}}.dump()));
  CreateRoom();
  ASSERT_EQ(SeatOf(localId), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Push("MEMBER_JOIN", Event({{localId, 0}}, {{localId, 0}, {peer, 2}}, peer));
    ASSERT_EQ(SeatOf(peer), 2);
    Push("SETTINGS_UPDATE", Event(c.seated, c.members));
    EXPECT_EQ(SeatOf(peer), c.peerSeat);
    EXPECT_EQ(SeatOf(localId), 0);
  }
}

}  // namespace
}  // namespace testing_support
