// Private rooms between the client's own lobby code and a second user of the local server
// run as its own program: the client creates, lists, joins, edits, kicks, starts and
// leaves through its private-room lobby and rooms manager; the other user is another
// device speaking the back end's requests. The checks read what each side was told.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/rtt_service_handler.h"
#include "account/user.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/error.h"
#include "foundation/general_events_holder.h"
#include "integration/client_fixture.h"
#include "integration/second_user.h"
#include "match/challenge_manager.h"
#include "match/connection_manager.h"
#include "match/lobby.h"
#include "match/lobby_logic.h"
#include "match/match_shell.h"
#include "match/player.h"
#include "match/room_based_lobby.h"
#include "match/room_info.h"
#include "match/rooms_menus.h"
#include "services/json.h"
#include "services/locator.h"

namespace integration {
namespace {

constexpr const char* kPassword = "s3cret";

class PrivateRoomTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (IsSkipped()) return;
    engine().SetFixedStep(1.0 / 60);
    // The other user signs in first: the client under test is then the last to store its
    // sign-in ids in the shared preferences, as on its own device.
    _peer = std::make_unique<SecondUser>(
        NewClient(), [this](const RequestCall& c) { return Run(c); },
        [this](const std::function<bool()>& done, double s) { return PumpUntil(done, s); });
    ASSERT_TRUE(_peer->SignIn("second-user@example.test", "Second"));
    StartClient();
  }

  void TearDown() override {
    if (HasFailure())
      for (const auto& entry : engine::Logger::Instance().Entries())
        std::cerr << "log: " << entry.message << "\n";
    if (auto* logic = Gameplay::LobbyLogic::Instance()) logic->CloseSocket();
    MatchShell::Reset();
    Gameplay::LobbyLogic::RoomBasedLobbyFactory.Reset();
    LocalUserLoader::User.reset();
    _peer.reset();
    ClientTest::TearDown();
  }

  void StartClient() {
    _bc = NewClient();
    services::Locator::Set<BrainCloud::Client>(_bc);
    const Outcome signIn =
        Run([&](auto ok, auto fail) { _bc->auth().AuthenticateAnonymous(true, ok, fail); });
    ASSERT_TRUE(signIn.success) << signIn.response;
    const Json answer = Json::parse(signIn.response);
    LocalUserLoader::User = std::make_shared<User>(answer["data"]);
    ASSERT_NE(LocalUserLoader::User->ID, _peer->profileId());

    MatchShell::Hooks hooks;
    hooks.showError = [this](const Error& e) { _errors.push_back(e.Content); };
    hooks.showMessage = [this](const std::string& key) { _messages.push_back(key); };
    hooks.showForcedMessage = [this](const std::string& c, const std::string&,
                                     std::function<void()>,
                                     bool) { _errors.push_back("forced: " + c); };
    hooks.showLoading = [](engine::Event<>&, const std::string&) {};
    hooks.updateVsScreen = [](VsTransitions, std::shared_ptr<RoomInfo>, const std::string&) {};
    hooks.setEnablePlayButtons = [](bool) {};
    hooks.resetLeaguesMatchmaking = [] {};
    hooks.endHomeOnboarding = [](bool) {};
    MatchShell::Install(std::move(hooks));

    for (auto [name, index] : {std::pair{"LoadingScene", 1},
                               {"ConnectionScene", 2},
                               {"MenuScene", 3},
                               {"GameScene", 4},
                               {"MaintenanceScene", 11}})
      engine::SceneManager::RegisterScene(name, index, [] {});
    engine::SceneManager::LoadScene("MenuScene");
    // The private rooms' lobbies, as the menu scene installs them.
    app::scenes::InstallRoomBasedLobbies();
    const std::string reachability = _server->url() + "/reachability";
    Build([&] {
      auto* managers = engine::GameObject::Create("Managers");
      managers->AddComponent<GeneralEventsHolder>();
      managers->AddComponent<ConnectionManager>()->ReachabilityUrl = reachability;
      managers->AddComponent<BrainCloud::RTTServiceHandler>();
      managers->AddComponent<ChallengeManager>();
      managers->AddComponent<Gameplay::LobbyLogic>();
      managers->AddComponent<RoomsManager>();
    });
    Frames(1);
    BrainCloud::RTTServiceHandler::Instance()->EnableOrConnectRTT();
    ASSERT_TRUE(PumpUntil([] { return BrainCloud::RTTServiceHandler::IsConnected(); }));
  }

  static std::shared_ptr<RoomInfo> Room() {
    auto lobby = RoomBasedLobby::Current();
    return lobby ? lobby->RoomInfo() : nullptr;
  }
  // The seat the client's room shows the user on, or -1.
  static int SeatOf(const std::string& id) {
    auto room = Room();
    if (!room) return -1;
    for (const auto& p : room->PlayersData)
      if (p && p->User && p->User->ID == id && !p->IsDummy) return p->SeatIndex;
    return -1;
  }

  // The rooms the client's rooms manager lists (none when the listing failed).
  std::optional<std::vector<std::shared_ptr<RoomInfo>>> ListedRooms() {
    std::optional<std::vector<std::shared_ptr<RoomInfo>>> listed;
    bool done = false;
    RoomsManager::Instance()->Req_LoadLobbies(
        [&](const std::vector<std::shared_ptr<RoomInfo>>* rooms) {
          done = true;
          if (rooms) listed = *rooms;
        });
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    return listed;
  }

  // The listing entry of a lobby, as the server gives it to every user.
  Json ListingEntry(const std::string& lobbyId) {
    const Outcome listing = _peer->ListRooms();
    EXPECT_TRUE(listing.success) << listing.response;
    const Json json = Json::parse(listing.response, nullptr, false);
    for (const Json& item : json["data"]["results"]["items"])
      if (item["data"].value("id", "") == lobbyId) return item["data"];
    return Json();
  }

  // The other user joins the lobby on a seat with a typed password.
  Outcome PeerJoins(const std::string& lobbyId, int seat, const std::string& password) {
    Json extra = RoomInfo::CreatePlayerObjectDict(nullptr, seat, true);
    extra["playerId"] = _peer->profileId();
    extra["playerName"] = "Second";
    extra["password"] = password;
    return _peer->Run([&](auto ok, auto fail) {
      _peer->client().lobbies().JoinLobby(lobbyId, true, BrainCloud::JsonText(extra),
                                          seat % 2 == 0 ? "team_1" : "team_2", {}, ok, fail);
    });
  }

  std::shared_ptr<BrainCloud::Client> _bc;
  std::unique_ptr<SecondUser> _peer;
  std::vector<std::string> _errors, _messages;
};

TEST_F(PrivateRoomTest, TheOwnerCreatesEditsKicksStartsAndTheServerHoldsTheOwnerChecks) {
  // Create: the room opens with the owner on seat 0 and is listed for everybody.
  RoomsManager::Instance()->RequestCreateNewRoom();
  ASSERT_TRUE(PumpUntil([] { return Room() && !Room()->ID.empty(); }));
  auto lobby = RoomBasedLobby::Current();
  const std::string id = Room()->ID;
  EXPECT_TRUE(lobby->IsLocalUserOwner());
  EXPECT_EQ(SeatOf(LocalUserLoader::User->ID), 0);
  ASSERT_TRUE(PumpUntil([&] { return ListingEntry(id).is_object(); }, 30));

  // The owner sets a password: the listing only marks that there is one.
  lobby->SendUpdatedRoomProperties(std::nullopt, std::string(kPassword), -1, -1, 1,
                                   [](const CustomDelegates::ErrorResult&) {});
  ASSERT_TRUE(
      PumpUntil([&] { return !ListingEntry(id)["settings"].value("password", "").empty(); }, 30));
  EXPECT_EQ(ListingEntry(id)["settings"]["password"], "*");
  EXPECT_EQ(ListingEntry(id).dump().find(kPassword), std::string::npos);

  // Join with a wrong password, then the right one on seat 2.
  const Outcome wrong = PeerJoins(id, 2, "guess");
  EXPECT_FALSE(wrong.success);
  EXPECT_EQ(wrong.reason, RoomBasedLobby::kWrongPasswordReason);
  const size_t beforeJoin = _peer->pushes().size();
  ASSERT_TRUE(PeerJoins(id, 2, kPassword).success);
  ASSERT_TRUE(PumpUntil([&] { return SeatOf(_peer->profileId()) == 2; }));
  // The member is never shown the password: not in its join event, not in the lobby read.
  const int joined = _peer->WaitForPush("MEMBER_JOIN", beforeJoin);
  ASSERT_GE(joined, 0);
  EXPECT_EQ(_peer->pushes()[size_t(joined)].text.find(kPassword), std::string::npos);
  const Outcome read =
      _peer->Run([&](auto ok, auto fail) { _peer->client().lobbies().GetLobbyData(id, ok, fail); });
  ASSERT_TRUE(read.success) << read.response;
  EXPECT_EQ(read.response.find(kPassword), std::string::npos);
  EXPECT_EQ(Room()->Password, kPassword);  // the owner keeps it

  // The owner's checks hold on the server for the member: no settings, no kick, no close.
  const Json hijack = {{"gameType", "roomBased"}, {"password", ""}, {"playersData", Json::array()}};
  const Outcome edit = _peer->Run([&](auto ok, auto fail) {
    _peer->client().lobbies().UpdateSettings(id, BrainCloud::JsonText(hijack), ok, fail);
  });
  EXPECT_FALSE(edit.success);
  EXPECT_EQ(edit.status, 403);
  const std::string ownerCx = _bc->realTime().ConnectionId();
  const Outcome kick = _peer->Run(
      [&](auto ok, auto fail) { _peer->client().lobbies().RemoveMember(id, ownerCx, ok, fail); });
  EXPECT_FALSE(kick.success);
  EXPECT_EQ(kick.status, 403);
  const Outcome close = _peer->Run([&](auto ok, auto fail) {
    _peer->client().scripts().Run("root/events/room/room_close",
                                  BrainCloud::JsonText(Json{{"lobbyId", id}}), ok, fail);
  });
  EXPECT_FALSE(close.success);
  // Ready as a member does not start the room: only the owner's start does.
  const size_t beforeReady = _peer->pushes().size();
  ASSERT_TRUE(_peer
                  ->Run([&](auto ok, auto fail) {
                    _peer->client().lobbies().UpdateReady(id, true, "{}", ok, fail);
                  })
                  .success);
  EXPECT_LT(_peer->WaitForPush("STARTING", beforeReady, 1), 0);
  EXPECT_EQ(ListingEntry(id)["settings"]["password"], "*");  // the edit did not land

  // Seat change: the member writes its own seat; an entry it writes for another user is
  // not taken.
  Json settings = Room()->ConsructSettingsObject();
  for (Json& p : settings["playersData"]) {
    if (p.value("playerId", "") == _peer->profileId()) p["seatIndex"] = 3;
    if (p.value("playerId", "") == LocalUserLoader::User->ID) p["seatIndex"] = 1;
  }
  const Json move = {{"settings", settings}, {"lobbyId", id}, {"ownerId", Room()->OwnerID}};
  ASSERT_TRUE(_peer
                  ->Run([&](auto ok, auto fail) {
                    _peer->client().scripts().Run("root/events/room/room_forceUpdateSettings",
                                                  BrainCloud::JsonText(move), ok, fail);
                  })
                  .success);
  ASSERT_TRUE(PumpUntil([&] { return SeatOf(_peer->profileId()) == 3; }));
  EXPECT_EQ(SeatOf(LocalUserLoader::User->ID), 0);

  // Kick: the member is told it left, the owner's room no longer holds it.
  const size_t beforeKick = _peer->pushes().size();
  lobby->Req_KickPlayer(3);
  const int left = _peer->WaitForPush("MEMBER_LEFT", beforeKick);
  ASSERT_GE(left, 0);
  EXPECT_NE(_peer->pushes()[size_t(left)].text.find(_peer->profileId()), std::string::npos);
  ASSERT_TRUE(PumpUntil([&] { return SeatOf(_peer->profileId()) == -1; }));

  // The member comes back and leaves by itself: the owner's room lets it go.
  ASSERT_TRUE(PeerJoins(id, 1, kPassword).success);
  ASSERT_TRUE(PumpUntil([&] { return SeatOf(_peer->profileId()) == 1; }));
  ASSERT_TRUE(
      _peer->Run([&](auto ok, auto fail) { _peer->client().lobbies().LeaveLobby(id, ok, fail); })
          .success);
  ASSERT_TRUE(PumpUntil([&] { return SeatOf(_peer->profileId()) == -1; }));

  // Start: with the member back, the owner's start takes both to the room server.
  ASSERT_TRUE(PeerJoins(id, 2, kPassword).success);
  ASSERT_TRUE(PumpUntil([&] { return SeatOf(_peer->profileId()) == 2; }));
  const size_t beforeStart = _peer->pushes().size();
  std::optional<CustomDelegates::ErrorResult> started;
  lobby->Req_StartGame([&](const CustomDelegates::ErrorResult& e) { started = e; });
  ASSERT_TRUE(PumpUntil([&] { return started.has_value(); }));
  EXPECT_FALSE(*started);
  EXPECT_GE(_peer->WaitForPush("STARTING", beforeStart), 0);
  EXPECT_GE(_peer->WaitForPush("ROOM_READY", beforeStart), 0);
  ASSERT_TRUE(PumpUntil([&] { return lobby->InstanceData->Stage == LobbyStage::ROOM_READY; }));
  EXPECT_EQ(ListingEntry(id).value("chalStatus", 0), 3);  // listed as playing
  EXPECT_TRUE(_errors.empty()) << ::testing::PrintToString(_errors);
}

TEST_F(PrivateRoomTest, AMemberListsJoinsWithThePasswordIsRefusedTheOwnersPartAndIsKicked) {
  // The other user owns a room with a password; the client lists the open rooms.
  Json owner = RoomInfo::CreatePlayerObjectDict(nullptr, 0, false);
  owner["playerId"] = _peer->profileId();
  owner["playerName"] = "Second";
  const Json settings = {{"gameType", "roomBased"},
                         {"roomName", "Second's room"},
                         {"password", kPassword},
                         {"playSpeed", 10},
                         {"backgroundIndex", 0},
                         {"isFreePlay", 1},
                         {"playersData", Json::array({owner})}};
  BrainCloud::LobbyEntry entry;
  entry.lobbyType = "roomBased";
  entry.extra = BrainCloud::JsonText(owner);
  entry.teamCode = "team_1";
  entry.settings = BrainCloud::JsonText(settings);
  const Outcome created = _peer->Run(
      [&](auto ok, auto fail) { _peer->client().lobbies().CreateLobby(entry, ok, fail); });
  ASSERT_TRUE(created.success) << created.response;
  const std::string id = Json::parse(created.response)["data"]["lobbyId"];

  auto listed = ListedRooms();
  ASSERT_TRUE(listed);
  auto found = std::find_if(listed->begin(), listed->end(), [&](auto& r) { return r->ID == id; });
  ASSERT_NE(found, listed->end());
  const std::shared_ptr<RoomInfo> room = *found;
  EXPECT_EQ(room->OwnerID, _peer->profileId());
  EXPECT_EQ(room->Status, ChallengeStatus::Pending);
  EXPECT_EQ(room->Password, "*");  // only a mark that there is one

  // A wrong password: the join fails with its own message and the client holds no lobby.
  RoomsManager::Instance()->Req_JoinRoom(*room, 1, "guess");
  ASSERT_TRUE(PumpUntil([&] { return !_errors.empty(); }));
  EXPECT_EQ(_errors, std::vector<std::string>{"ERR_112"});
  EXPECT_FALSE(Gameplay::LobbyLogic::Instance()->LobbyInstance);
  _errors.clear();

  // The right one: the client sits on seat 1 of the owner's room and never sees the password.
  RoomsManager::Instance()->Req_JoinRoom(*room, 1, kPassword);
  ASSERT_TRUE(PumpUntil([&] { return SeatOf(LocalUserLoader::User->ID) == 1; }));
  ASSERT_GE(_peer->WaitForPush("MEMBER_JOIN"), 0);
  auto lobby = RoomBasedLobby::Current();
  EXPECT_FALSE(lobby->IsLocalUserOwner());
  EXPECT_NE(Room()->Password, kPassword);
  EXPECT_EQ(SeatOf(_peer->profileId()), 0);

  // The owner's part is refused: by the client itself, and by the server when asked.
  std::optional<CustomDelegates::ErrorResult> refused;
  lobby->SendUpdatedRoomProperties(std::string("Mine now"), std::string(), -1, -1, 1,
                                   [&](const CustomDelegates::ErrorResult& e) { refused = e; });
  ASSERT_TRUE(refused && *refused);
  EXPECT_EQ((*refused)->Content, "ERR_206");
  const Outcome edit = Run([&](auto ok, auto fail) {
    _bc->lobbies().UpdateSettings(id, BrainCloud::JsonText(Json{{"roomName", "Mine now"}}), ok,
                                  fail);
  });
  EXPECT_EQ(edit.status, 403);
  const Outcome kick = Run([&](auto ok, auto fail) {
    _bc->lobbies().RemoveMember(id, _peer->connectionId(), ok, fail);
  });
  EXPECT_EQ(kick.status, 403);
  const Outcome start =
      Run([&](auto ok, auto fail) { _bc->lobbies().UpdateReady(id, true, "{}", ok, fail); });
  EXPECT_TRUE(start.success);  // a member is ready, and the room still waits for its owner
  EXPECT_EQ(ListingEntry(id).count("chalStatus"), 0u);

  // The list refreshes: the owner renames the room and the next listing shows it.
  Json renamed = settings;
  renamed["roomName"] = "Renamed";
  ASSERT_TRUE(_peer
                  ->Run([&](auto ok, auto fail) {
                    _peer->client().lobbies().UpdateSettings(id, BrainCloud::JsonText(renamed), ok,
                                                             fail);
                  })
                  .success);
  listed = ListedRooms();
  ASSERT_TRUE(listed);
  found = std::find_if(listed->begin(), listed->end(), [&](auto& r) { return r->ID == id; });
  ASSERT_NE(found, listed->end());
  EXPECT_EQ((*found)->Name, "Renamed");

  // The owner kicks the client: it is told and its lobby is gone.
  const std::string clientCx = _bc->realTime().ConnectionId();
  ASSERT_FALSE(clientCx.empty());
  ASSERT_TRUE(_peer
                  ->Run([&](auto ok, auto fail) {
                    _peer->client().lobbies().RemoveMember(id, clientCx, ok, fail);
                  })
                  .success);
  ASSERT_TRUE(PumpUntil([] { return !RoomBasedLobby::Current(); }));
  EXPECT_EQ(_messages, std::vector<std::string>{"MSG_PLAYER_KICKED_FROM_ROOM"});

  // The owner closes the room: the next listing no longer has it.
  ASSERT_TRUE(_peer
                  ->Run([&](auto ok, auto fail) {
                    _peer->client().scripts().Run("root/events/room/room_close",
                                                  BrainCloud::JsonText(Json{{"lobbyId", id}}), ok,
                                                  fail);
                  })
                  .success);
  listed = ListedRooms();
  ASSERT_TRUE(listed);
  EXPECT_TRUE(std::none_of(listed->begin(), listed->end(), [&](auto& r) { return r->ID == id; }));
  EXPECT_TRUE(_errors.empty()) << ::testing::PrintToString(_errors);
}

TEST_F(PrivateRoomTest, TheOwnerLeavingClosesTheRoomForItsMembersAndTheListing) {
  RoomsManager::Instance()->RequestCreateNewRoom();
  ASSERT_TRUE(PumpUntil([] { return Room() && !Room()->ID.empty(); }));
  auto lobby = RoomBasedLobby::Current();
  const std::string id = Room()->ID;
  ASSERT_TRUE(PeerJoins(id, 1, "").success);
  ASSERT_TRUE(PumpUntil([&] { return SeatOf(_peer->profileId()) == 1; }));

  const size_t before = _peer->pushes().size();
  std::optional<CustomDelegates::ErrorResult> left;
  lobby->Req_LeaveGame([&](const CustomDelegates::ErrorResult& e) { left = e; });
  ASSERT_TRUE(PumpUntil([&] { return left.has_value(); }));
  EXPECT_FALSE(*left);
  EXPECT_FALSE(RoomBasedLobby::Current());
  EXPECT_GE(_peer->WaitForPush("DISBANDED", before), 0);
  EXPECT_FALSE(ListingEntry(id).is_object());
  EXPECT_TRUE(_messages.empty()) << ::testing::PrintToString(_messages);  // not for the owner
  EXPECT_TRUE(_errors.empty()) << ::testing::PrintToString(_errors);
}

}  // namespace
}  // namespace integration
