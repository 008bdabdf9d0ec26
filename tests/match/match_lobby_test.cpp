// Matchmaking lobbies and the lobby record over the in-process back end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/statistics.h"
#include "account/user.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "extras/dev_options_menu.h"
#include "foundation/general_events_holder.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/match_test_support.h"
#include "match/room_info.h"
#include "match/turn_based_service.h"

namespace testing_support {
namespace {

// Plays the user, the matchmaking back end and the room around the lobby logic. Play sends the
// request, Push answers it with real-time lobby events, and a ScriptedRoomServer takes the
// connection. A full run goes Play, MEMBER_JOIN, which gives the lobby its id, and ROOM_READY,
// which tells the client where to connect; FindRoom does all three, and tests that need an earlier
// stage stop on the way.
class MatchLobbyTest : public MatchFlowTest {
 protected:
  void Play(GameType type, int ticket = 1) {
    auto data = std::make_shared<LobbyData>();
    data->GameType = type;
    data->TicketIndex = ticket;
    // The title carries the type, so the shell's record shows which search a versus screen belongs
    // to.
    data->VsTitle = "VS_TITLE_" + std::string(EnumToString(type));
    lobbyLogic().Play(data);
    Frames(2);
  }
  // A lobby event as the real-time channel pushes it.
  bool Push(const std::string& operation, Json data) {
    // FindRoom asserts this result, since its events must be delivered; tests about refused events
    // judge by the state left behind instead.
    const bool pushed = fake->PushLobbyEvent(operation, data.dump());
    Frames(2);
    return pushed;
  }
  // The game type appears three times, as lobbyType, as lobbyTypeId and in the settings. The
  // background index of 3 is what the first-join test reads back from the room.
  Json Lobby(const std::string& lobbyId, const std::string& type = "playNow") {
    Json member = Json::object();
    member["profileId"] = localId;
    member["name"] = "Tester";
    member["pic"] = "";
    member["team"] = "team_1";
    member["cxId"] = localId + ":rtt-1";
    member["extra"] = RoomInfo::CreatePlayerObjectDict(nullptr, 0, false);
    Json settings = Json::object();
    settings["roomName"] = "Tester's room";
    settings["password"] = "";
    settings["playSpeed"] = 10;
    settings["gameType"] = type;
    settings["backgroundIndex"] = 3;
    settings["isFreePlay"] = 0;
    return Json{{"lobbyId", lobbyId},
                {"lobby",
                 {{"id", lobbyId},
                  {"lobbyType", type},
                  {"lobbyTypeDef", {{"lobbyTypeId", type}}},
                  {"settings", settings},
                  {"members", Json::array({member})}}}};
  }
  Json RoomReady(const std::string& lobbyId, const ScriptedRoomServer& server) {
    Json data = Lobby(lobbyId);
    // The port is read from the running scripted server and travels as text inside the ports map.
    // The passcode must come back unchanged in CONNECT and in the saved record, and must stay out
    // of the log.
    data["connectData"] = {{"address", "127.0.0.1"},
                           {"ports", {{"8667/tcp", std::to_string(server.port())}}}};
    data["passcode"] = "room-pass-9";
    return data;
  }
  // Matchmaking up to a running room on the scripted server.
  void FindRoom(ScriptedRoomServer& server, GameType type = GameType::playNow) {
    Play(type);
    ASSERT_TRUE(Push("MEMBER_JOIN", Lobby("lobby-7", std::string(EnumToString(type)))));
    Json ready = RoomReady("lobby-7", server);
    // RoomReady builds its lobby as playNow and only the type id is replaced here. For a leagues
    // room the saved record still has to say leagues, although the settings of this message say
    // playNow.
    ready["lobby"]["lobbyTypeDef"]["lobbyTypeId"] = std::string(EnumToString(type));
    ASSERT_TRUE(Push("ROOM_READY", ready));
    // The connection goes over a real socket, so the helper waits for the client before the test
    // asks for its id.
    ASSERT_TRUE(server.WaitForClients(1));
  }
  const BrainCloudCall* LobbyRequest() {
    // A find-or-create wins when both kinds have been recorded, so this fits a test with a single
    // request or one that clears the calls in between.
    if (auto* c = fake->LastCall("lobby", "FIND_OR_CREATE_LOBBY")) return c;
    return fake->LastCall("lobby", "CREATE_LOBBY");
  }
};

// A first game of playNow or leagues gets a lobby of its own, created with the password
// isFirstGame; from the next game on the player joins others through find-or-create. Each of the
// two types goes by its own counter, while quickPlayNow and cup search at once even with both
// counters at 0.
TEST_F(MatchLobbyTest, EachGameTypeAsksForItsOwnLobby) {
  struct Case {
    GameType type;
    int playNowGames, leaguesGames;
    std::string operation;
    int maxSteps;  // -1: not a find-or-create
    bool otherCxId;
    std::string password;
    int isFreePlay;
    std::string tier;
  } cases[] = {
      {GameType::playNow, 0, 0, "CREATE_LOBBY", -1, true, "isFirstGame", 0, "tier_1"},
      {GameType::playNow, 1, 0, "FIND_OR_CREATE_LOBBY", 1, true, "", 0, "tier_1"},
      {GameType::quickPlayNow, 0, 0, "FIND_OR_CREATE_LOBBY", 1, false, "", 0, "tier_1"},
      {GameType::leagues, 0, 0, "CREATE_LOBBY", -1, true, "isFirstGame", 1, "tier_4"},
      {GameType::leagues, 0, 2, "FIND_OR_CREATE_LOBBY", 0, true, "", 1, "tier_4"},
      {GameType::cup, 0, 0, "FIND_OR_CREATE_LOBBY", 0, false, "", 1, "tier_1"},
  };
  // Leagues take the tier from the league index and the others from the ticket: with index 4 and
  // ticket 1, leagues send tier_4 and the rest tier_1.
  user->Stats->CurrentLeagueIndex = 4;
  for (const auto& c : cases) {
    const std::string type(EnumToString(c.type));
    SCOPED_TRACE(type + " " + c.operation);
    // Without this, LastCall could return a request of an earlier case and hide one that was not
    // sent.
    fake->ClearCalls();
    shell.clear();
    // Both counters are written on each pass, so that a value from the case before cannot decide
    // whether this is a first game.
    user->Stats->PlayNowGames = c.playNowGames;
    user->Stats->LeaguesGames = c.leaguesGames;
    int searches = 0;
    auto token =
        manager().OnMatchSearchStarted.AddListener([&](GameType t) { searches += t == c.type; });
    Play(c.type);
    manager().OnMatchSearchStarted.RemoveListener(token);

    const BrainCloudCall* call = fake->LastCall("lobby", c.operation);
    ASSERT_TRUE(call);
    const Json data = call->Data();
    EXPECT_EQ(data["lobbyType"], type);
    EXPECT_EQ(data["rating"], 50);
    EXPECT_EQ(data["isReady"], true);
    EXPECT_EQ(data["teamCode"], "");
    EXPECT_EQ(data["otherUserCxIds"].size(), c.otherCxId ? 1u : 0u);
    // These fields are part of a find-or-create request; a case with -1 creates its lobby directly
    // and skips them.
    if (c.maxSteps >= 0) {
      EXPECT_EQ(data["maxSteps"], c.maxSteps);
      EXPECT_EQ(data["filterJson"], (Json{{"password", c.password}}));
      EXPECT_EQ(data["algo"].dump(),
                "{\"strategy\":\"ranged-absolute\",\"alignment\":\"center\",\"ranges\":[1000]}");
    }
    const Json& settings = data["settings"];
    std::vector<std::string> keys;
    // The names are collected in the order sent and compared as a list, so an added, missing or
    // moved setting fails the test.
    for (auto& [k, v] : settings.items()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"roomName", "password", "playSpeed", "gameType",
                                        "backgroundIndex", "isFreePlay", "ownerID", "devOptions"}));
    EXPECT_EQ(settings["roomName"], "Tester's room");
    EXPECT_EQ(settings["password"], c.password);
    EXPECT_EQ(settings["gameType"], type);
    EXPECT_EQ(settings["isFreePlay"], c.isFreePlay);
    EXPECT_EQ(settings["ownerID"], localId);
    // The key is sent for ordinary users too, with null in place of the options.
    EXPECT_TRUE(settings["devOptions"].is_null());
    EXPECT_EQ(data["extraJson"]["tierID"], c.tier);
    EXPECT_EQ(data["extraJson"]["seatIndex"], 0);
    EXPECT_EQ(searches, 1);
    EXPECT_TRUE(ShellCalled("vs MatchSearchStarted VS_TITLE_" + type));
    EXPECT_TRUE(lobbyLogic().RoomCreationPending);
    ASSERT_TRUE(manager().IsPlayerInsideChallenge());
    // Ends this search before the next case, because a lobby still in place would stand in the way
    // of a new one. The frame lets delayed destruction finish.
    lobbyLogic().CleanLobby();
    Frames(1);
  }
}

TEST_F(MatchLobbyTest, TestersSendTheirDeveloperOptions) {
  user->IsTester = true;
  // Two of the options are stored and the others left unset, so the expected object also shows the
  // default, false. The stored 1 is sent as true.
  engine::PlayerPrefs::SetString(Testing::DevOptionsMenu::kDeckKey, "Classic");
  engine::PlayerPrefs::SetInt(Testing::DevOptionsMenu::kFastAIPlayKey, 1);
  Play(GameType::quickPlayNow);
  const Json devOptions = LobbyRequest()->Data()["settings"]["devOptions"];
  EXPECT_EQ(devOptions, (Json{{"forceAhwa", false},
                              {"deck", "Classic"},
                              {"fastAIPlay", true},
                              {"fastForcePlay", false},
                              {"disableAfkKick", false},
                              {"testGameRewards", false}}));
}

TEST_F(MatchLobbyTest, AFailedRequestEndsTheSearchAndMaintenanceLeadsToItsScene) {
  // Both answers carry status 403, so the reason code alone has to decide between staying in the
  // menu and going to the maintenance scene.
  struct Case {
    int reason;
    std::string scene;
  } cases[] = {{40601, "MenuScene"}, {40330, "MaintenanceScene"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    engine::SceneManager::LoadScene("MenuScene");
    fake->Respond("lobby", "FIND_OR_CREATE_LOBBY",
                  BrainCloudAnswer::Fail(403, c.reason, "refused"));
    // The refusal arrives after the search has begun, so the challenge, the pending flag and the
    // lobby that Play set up must all be taken down again.
    Play(GameType::quickPlayNow);
    Frames(2);
    EXPECT_FALSE(manager().IsPlayerInsideChallenge());
    EXPECT_FALSE(lobbyLogic().RoomCreationPending);
    EXPECT_FALSE(lobbyLogic().LobbyInstance) << "no lobby is left behind";
    EXPECT_TRUE(ShellCalled("vs ReadyToClose"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, c.scene);
  }
}

TEST_F(MatchLobbyTest, TheFirstMemberJoinNamesTheLobbyAndStartsTheMatch) {
  user->Stats->PlayNowGames = 3;
  std::vector<GameType> starts;
  manager().OnGameStart.AddListener([&](GameType t) { starts.push_back(t); });
  // The lobby has no id yet at this point: the id comes with the first MEMBER_JOIN, which also
  // fills in the room and fires OnGameStart.
  Play(GameType::cup);
  ASSERT_TRUE(Push("MEMBER_JOIN", Lobby("lobby-7", "cup")));
  auto lobby = lobbyLogic().LobbyInstance;
  ASSERT_TRUE(lobby && lobby->ID);
  EXPECT_EQ(*lobby->ID, "lobby-7");
  ASSERT_TRUE(lobby->RoomInfo());
  EXPECT_EQ(lobby->RoomInfo()->BackgroundIndex, 3);
  ASSERT_EQ(lobby->RoomInfo()->PlayersData.size(), 1u);
  EXPECT_EQ(starts, (std::vector<GameType>{GameType::cup}));
  auto challenge = manager().CurrentChallenge();
  ASSERT_TRUE(challenge);
  EXPECT_EQ(challenge->Status, ChallengeStatus::Matching);
  EXPECT_EQ(challenge->Type, GameType::cup);

  auto room = lobby->RoomInfo();
  Json second = Lobby("lobby-7", "cup");
  // A changed index makes a wrong overwrite visible. After the second join the room must be the
  // same object and still hold 3, with no second game start.
  second["lobby"]["settings"]["backgroundIndex"] = 9;
  Push("MEMBER_JOIN", second);
  EXPECT_EQ(lobby->RoomInfo(), room);
  EXPECT_EQ(room->BackgroundIndex, 3);
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(MatchLobbyTest, LobbyEventsWithoutALobbyOrOfAnotherLobbyChangeNothing) {
  // With no search under way, an event must not create a lobby or a challenge.
  Push("MEMBER_JOIN", Lobby("lobby-1"));
  EXPECT_FALSE(lobbyLogic().LobbyInstance);
  EXPECT_FALSE(manager().IsPlayerInsideChallenge());

  Play(GameType::quickPlayNow);
  // The join makes lobby-2 the current one, so the DISBANDED of lobby-1 can be told apart by its
  // id and is logged and dropped.
  Push("MEMBER_JOIN", Lobby("lobby-2", "quickPlayNow"));
  Push("DISBANDED", Lobby("lobby-1", "quickPlayNow"));  // an earlier lobby's
  ASSERT_TRUE(lobbyLogic().LobbyInstance);
  // Joining does not end the search; the flag stays set until the room is ready or the search
  // fails.
  EXPECT_TRUE(lobbyLogic().RoomCreationPending);
  EXPECT_TRUE(LogContains("DISBANDED of another lobby ignored"));
}

TEST_F(MatchLobbyTest, RoomReadyConnectsToTheRoomServerAndWritesTheRecordOnce) {
  ScriptedRoomServer server;
  std::vector<std::string> ready;
  // Registered before FindRoom, which pushes the event that fires it.
  manager().OnRoomReady.AddListener([&](const std::string& id) { ready.push_back(id); });
  FindRoom(server, GameType::leagues);
  const int client = server.LastClient();
  // CONNECT arrives some frames after the socket opens, so frames are run until the server has
  // counted exactly one.
  ASSERT_TRUE(Pump([&] { return server.CountOf(client, "CONNECT") == 1; }));
  EXPECT_EQ(server.LastData(client, "CONNECT")->dump(), "{\"passcode\":\"room-pass-9\"}");
  EXPECT_EQ(server.Envelopes(client).front()["lobbyId"], "lobby-7");
  EXPECT_EQ(ready, (std::vector<std::string>{"lobby-7"}));
  EXPECT_FALSE(lobbyLogic().RoomCreationPending);
  EXPECT_TRUE(ShellCalled("vs MatchLocked VS_TITLE_leagues"));
  EXPECT_TRUE(ShellCalled("onboarding end"));

  auto creates = fake->CallsTo("entity", "CREATE");
  ASSERT_EQ(creates.size(), 1u);
  const Json record = creates[0].Data();
  EXPECT_EQ(record["entityType"], "lobbiesUserData");
  // Compared as text, which fixes the order of the fields and the port being a string. This is the
  // record that a restarted program reads to find its game again.
  EXPECT_EQ(record["data"].dump(),
            "{\"lobbyId\":\"lobby-7\",\"ticketIndex\":1,\"gameType\":\"leagues\",\"ipAddress\":"
            "\"127.0.0.1\",\"port\":\"" +
                std::to_string(server.port()) + "\",\"passcode\":\"room-pass-9\"}");
  EXPECT_EQ(record["acl"].dump(), "{\"other\":0}");
  EXPECT_EQ(record["timeToLive"], 1800000);
  EXPECT_EQ(record["isOwned"], true);
  // By now the passcode has passed through the event, the connection and the record, so a log line
  // written at one of these steps would show it.
  EXPECT_FALSE(LogContains("room-pass-9"));

  // Nothing is pending any more: a repeated room-ready is ignored, and the record stays one.
  Push("ROOM_READY", RoomReady("lobby-7", server));
  // Saving is asked for directly as well, because the ignored event alone would not show that the
  // lobby itself refuses to write a second record.
  lobbyLogic().LobbyInstance->SaveLobbyDataInBC();
  Frames(2);
  EXPECT_EQ(fake->CallsTo("entity", "CREATE").size(), 1u);
  // Still one client: the repeated event opened no second connection to the room.
  EXPECT_EQ(server.Clients().size(), 1u);
}

TEST_F(MatchLobbyTest, LeavingDeletesTheRecordAndReleasesThePlayButtons) {
  ScriptedRoomServer server;
  FindRoom(server);
  const int client = server.LastClient();
  // Leaving has three ends to tell: the room server gets LEAVE_GAME, the back end gets
  // LEAVE_LOBBY, and the saved record is deleted so that the next start does not find this game.
  lobbyLogic().SendLeaveGame(false, true);
  Frames(2);
  ASSERT_TRUE(server.WaitForOp(client, "LEAVE_GAME"));
  EXPECT_EQ(fake->LastCall("lobby", "LEAVE_LOBBY")->Data()["lobbyId"], "lobby-7");
  auto deletes = fake->CallsTo("entity", "DELETE_BY_CRITERIA");
  ASSERT_EQ(deletes.size(), 1u);
  EXPECT_EQ(deletes[0].Data()["entityType"], "lobbiesUserData");
  // The deletion goes by owner and not by the record's own id, so it also works when that id is
  // not known.
  EXPECT_EQ(deletes[0].Data()["deleteCriteria"], (Json{{"ownerId", localId}}));
  EXPECT_TRUE(ShellCalled("play on"));
  EXPECT_FALSE(lobbyLogic().LobbyInstance);
  // The close handshake takes real time, so frames are run until the server has seen it; 1000 is
  // WebSocket's code for a normal closure.
  EXPECT_TRUE(Pump([&] { return server.ws().ClosedWith(client).has_value(); }));
  EXPECT_EQ(server.ws().ClosedWith(client)->code, 1000);
}

TEST_F(MatchLobbyTest, ARunningGameIsFoundAgainAfterARestart) {
  ScriptedRoomServer server;
  // The record a previous run would have left, with the same fields that the room-ready test sees
  // written, the port again as text.
  Json record = {{"lobbyId", "lobby-3"},
                 {"ticketIndex", 1},
                 {"gameType", "playNow"},
                 {"ipAddress", "127.0.0.1"},
                 {"port", std::to_string(server.port())},
                 {"passcode", "kept-pass"}};
  fake->Respond(
      "entity", "GET_PAGE",
      BrainCloudAnswer::Ok(
          Json{{"results", {{"count", 1}, {"items", Json::array({{{"data", record}}})}}}}.dump()));
  // The check comes 2 s after the menu starts: at 1.9 s nothing may have been asked, and 0.2 s
  // later the query must be out.
  GeneralEventsHolder::Instance()->OnMainMenuSceneStarted.Invoke();
  Advance(1.9);
  EXPECT_FALSE(fake->LastCall("entity", "GET_PAGE"));
  Advance(0.2);
  Frames(2);
  const BrainCloudCall* page = fake->LastCall("entity", "GET_PAGE");
  ASSERT_TRUE(page);
  EXPECT_EQ(
      page->Data()["context"].dump(),
      "{\"pagination\":{\"rowsPerPage\":50,\"pageNumber\":1},\"searchCriteria\":{\"ownerId\":\"" +
          localId + "\"},\"sortCriteria\":{\"createdAt\":1,\"updatedAt\":-1}}");
  // The lobby is rebuilt from the record alone, with no search and no lobby event, and connects
  // with the kept passcode.
  auto lobby = lobbyLogic().LobbyInstance;
  ASSERT_TRUE(lobby);
  EXPECT_EQ(lobby->InstanceData->GameType, GameType::playNow);
  EXPECT_EQ(lobby->InstanceData->TicketIndex, 1);
  ASSERT_TRUE(server.WaitForClients(1));
  const int client = server.LastClient();
  ASSERT_TRUE(Pump([&] { return server.CountOf(client, "CONNECT") == 1; }));
  EXPECT_EQ(server.LastData(client, "CONNECT")->dump(), "{\"passcode\":\"kept-pass\"}");
  Advance(1.1);
  // About a second after connecting, a client that comes back asks the room for its state, as it
  // has missed the messages sent so far.
  EXPECT_TRUE(server.WaitForOp(client, "GET_STATE"));
  // The play buttons are not released while a running game has been found; the next test shows the
  // release when there is none.
  EXPECT_FALSE(ShellCalled("play on"));
  EXPECT_FALSE(LogContains("kept-pass"));
}

TEST_F(MatchLobbyTest, TheRunningGameCheckWaitsForTheFirstRealTimeConnection) {
  rtt().HasSuccessfullyConnected = false;
  fake->Respond(
      "entity", "GET_PAGE",
      BrainCloudAnswer::Ok(Json{{"results", {{"count", 0}, {"items", Json::array()}}}}.dump()));
  lobbyLogic().DelayedCheckIfImInsideLobby();
  // 2.5 s is past the 2 s delay, so it is the missing connection, and not the delay, that holds
  // the query back.
  Advance(2.5);
  EXPECT_FALSE(fake->LastCall("entity", "GET_PAGE"));
  // The first connection lets the waiting check go ahead within two frames, with no new delay.
  rtt().OnRTTConnected.Invoke();
  Frames(2);
  EXPECT_TRUE(fake->LastCall("entity", "GET_PAGE"));
  EXPECT_TRUE(ShellCalled("play on"));  // nothing found: the buttons are released
  EXPECT_FALSE(lobbyLogic().LobbyInstance);
}

TEST_F(MatchLobbyTest, ADisbandedOrFailedLobbyEndsTheSearchOnlyBeforeItsRoomIsReady) {
  struct Case {
    std::string operation;
    bool error;
  } cases[] = {{"DISBANDED", false}, {"JOIN_FAIL", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    shell.clear();
    Play(GameType::quickPlayNow);
    Json data = Lobby("lobby-5", "quickPlayNow");
    // Only a failed join brings a reason, and its code becomes part of the error shown: 40603
    // gives ERR_40603. A disbanded lobby ends the search without an error.
    if (c.error) data["reason"] = {{"code", 40603}, {"desc", "full"}};
    // No MEMBER_JOIN came before, so the lobby has no id to compare and an event naming lobby-5 is
    // taken as its own.
    Push(c.operation, data);
    EXPECT_FALSE(lobbyLogic().LobbyInstance);
    EXPECT_FALSE(lobbyLogic().RoomCreationPending);
    EXPECT_FALSE(manager().IsPlayerInsideChallenge());
    EXPECT_TRUE(ShellCalled("vs ReadyToClose"));
    EXPECT_TRUE(ShellCalled("play on"));
    EXPECT_EQ(ShellCalled("error ERR_40603"), c.error);
  }
  ScriptedRoomServer server;
  FindRoom(server);
  // The event names the current lobby, so it is not the id that makes it ignored: once the room is
  // ready, the match lives on the room server and goes on without the lobby.
  Push("DISBANDED", Lobby("lobby-7"));
  EXPECT_TRUE(lobbyLogic().LobbyInstance);
  EXPECT_TRUE(lobbyLogic().TurnBasedService);
}

TEST_F(MatchLobbyTest, ASecondJoinWhileInALobbyIsRefused) {
  Play(GameType::quickPlayNow);
  auto lobby = lobbyLogic().LobbyInstance;
  lobbyLogic().Req_Join("room-x", 1, "");
  // The same object as before, so the refused join neither replaced nor cleared the lobby.
  EXPECT_EQ(lobbyLogic().LobbyInstance, lobby);
  EXPECT_TRUE(ShellCalled("error ERR_205"));
}

TEST_F(MatchLobbyTest, ASearchLeftInTheBackgroundIsGivenUpAfterTenSeconds) {
  // The two cases lie on either side of the ten seconds: after 9 s away the search goes on, after
  // 12 s it is given up.
  struct Case {
    double away;
    bool givenUp;
  } cases[] = {{9, false}, {12, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.away);
    fake->ClearCalls();
    Play(GameType::quickPlayNow);
    engine().SetApplicationFocus(false);
    Frames(1);
    Advance(c.away);
    engine().SetApplicationFocus(true);
    Frames(2);
    EXPECT_EQ(!lobbyLogic().LobbyInstance, c.givenUp);
    // Giving up also sends the deletion of the record, although no room was ready yet. The calls
    // are cleared at the top of the pass, so a deletion sent by the clean-up below is not counted
    // in the next one.
    EXPECT_EQ(fake->CallsTo("entity", "DELETE_BY_CRITERIA").size(), c.givenUp ? 1u : 0u);
    lobbyLogic().CleanLobby();
    Frames(1);
  }
}

}  // namespace
}  // namespace testing_support
