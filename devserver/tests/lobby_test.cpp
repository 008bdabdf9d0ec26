// Lobbies through the whole local server: dispatcher requests, real-time lobby events, the
// private rooms' scripts, and the room each started lobby opens on the room server.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "backend_client.h"
#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/leagues.h"
#include "room/ws_client.h"
#include "room_support.h"
#include "server/dev_server.h"

namespace devserver::lobby {
namespace {

using devtest::BcClient;
using devtest::Json;
using devtest::ReasonOf;

constexpr int64_t kStartMs = 1767225600000;  // 2026-01-01 00:00 UTC
// Lobby fill timers run on the room server's clock, which the fixture moves by hand, so this wait
// takes no real time.
constexpr int64_t kFillMs = 5000;

// A player as the tests see it: bc makes the requests, rtt receives the pushed events and stays
// null for a user without a channel, and cx is the connection id of the newest channel, which the
// lobby shows as the member's cxId.
struct User {
  BcClient bc;
  std::unique_ptr<devtest::WsClient> rtt;
  std::string cx;
  std::string id() const { return bc.profile_id; }
};

// Starts a whole local server on a fresh temporary folder for each test, so no lobby or profile
// carries over. Two clocks are involved: the backend reads now_, which stays at kStartMs, and the
// room server has a manual clock that AdvanceRooms moves. The helpers reach rooms and lobbies
// through server_->Call, while players use real requests and sockets.
class LobbyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/devserver-lobby-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    server::DevServerOptions o;
    o.backend.data_dir = dir_;
    o.backend.seed_dir = DEVSERVER_SEED_DIR;
    o.backend.settings_dir = DEVSERVER_SEED_DIR "/../../data/settings";
    // The server may run the clock and log callbacks on threads of its own, hence the atomic now_
    // and the mutex around log_. Both capture this, so the server has to be gone before the
    // fixture is.
    o.backend.clock = [this] { return now_.load(); };
    o.backend.adjust_config = [](cloud::ServerConfig& c) { c.password_iterations = 1000; };
    o.backend.log = [this](std::string_view line) {
      std::lock_guard<std::mutex> lock(log_mutex_);
      log_ += std::string(line) + "\n";
    };
    o.rooms.manual_clock = true;
    o.rooms.start_ms = kStartMs;
    o.rooms.rooms.seed = 99;
    o.lobbies.fill_ms = kFillMs;
    server_ = std::make_unique<server::DevServer>(std::move(o));
    port_ = server_->Start();
  }
  void TearDown() override {
    // The order matters: clients close their channels while the server still runs, the server
    // stops before its folder goes, and a failed removal is ignored.
    users_.clear();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A signed-in user with a name and an open real-time channel.
  User& NewUser(const std::string& name, bool realtime = true) {
    const auto* app = server_->backend().config().FindApp("10001");
    auto u = std::make_unique<User>(User{BcClient(port_, "10001", app->secret), nullptr, {}});
    EXPECT_EQ(u->bc.Anonymous("device-" + name).value("status", 0), 200);
    u->bc.Call("playerState", "UPDATE_NAME", {{"playerName", name}});
    if (realtime) OpenChannel(*u);
    users_.push_back(std::move(u));
    // The vector holds pointers, so this reference stays valid when later users make it grow;
    // tests keep several of them at once. The users live until TearDown.
    return *users_.back();
  }

  // Opens a (new) real-time channel; a profile's new channel replaces its old one.
  void OpenChannel(User& u) {
    // The token comes from an ordinary request and is then presented in the first message on the
    // socket; the server answers CONNECTED with the connection id.
    const Json grant = u.bc.Call("rtt", "REQUEST_CONNECTION");
    auto ws = std::make_unique<devtest::WsClient>();
    EXPECT_TRUE(ws->Connect(port_, "/bc/rtt"));
    ws->SendJson({{"op", "CONNECT"}, {"token", grant["data"]["token"]}});
    const auto connected = ws->ReceiveJson();
    EXPECT_TRUE(connected && (*connected)["op"] == "CONNECTED");
    if (connected) u.cx = (*connected)["connectionId"];
    // The old socket is dropped only here, after the new one is connected, so the profile is not
    // without a channel in between and keeps its lobby membership.
    u.rtt = std::move(ws);
  }

  // The next lobby event of that operation, skipping others; null when none came in time.
  Json Next(User& u, const std::string& operation) {
    // Skipped events are gone for good, so calls have to follow the order in which the server
    // sends: asking for ROOM_READY first would lose the STARTING before it. The first ReceiveJson
    // that brings nothing ends the search.
    while (auto m = u.rtt->ReceiveJson()) {
      if ((*m)["service"] == "lobby" && (*m)["operation"] == operation) return (*m)["data"];
    }
    return Json();
  }

  Json Lobby(User& u, const std::string& op, const Json& data) {
    return u.bc.Call("lobby", op, data);
  }

  // The client's matchmaking request (play-now tier 1, not a first game).
  // `changes` replace members of the request.
  Json FindOrCreate(User& u, const std::string& type = "playNow", const std::string& password = "",
                    const Json& changes = Json::object()) {
    // The password argument has two uses in this request: it is a room setting, and it is the
    // filter that decides which lobbies match.
    Json extra = room::testing::PlayerObject(u.id(), "x");
    extra["tierID"] = "tier_1";
    Json request = {
        {"lobbyType", type},
        {"rating", 50},
        {"maxSteps", 1},
        {"algo", {{"strategy", "ranged-absolute"}, {"alignment", "center"}, {"ranges", {1000}}}},
        {"filterJson", {{"password", password}}},
        {"searchSeconds", 4},
        {"otherUserCxIds", {"55555:aaa-bbb-ccc-ddd:asdfjkl"}},
        {"settings", Settings(u, type, password)},
        {"isReady", true},
        {"extraJson", extra},
        {"teamCode", ""}};
    // The update replaces whole top-level members and does not merge inside them, so a settings
    // object passed by a test stands in for the default one entirely.
    request.update(changes);
    return Lobby(u, "FIND_OR_CREATE_LOBBY", request);
  }

  Json Settings(User& u, const std::string& type, const std::string& password) {
    return {{"roomName", u.id() + "'s room"},
            {"password", password},
            {"playSpeed", 10},
            {"gameType", type},
            {"backgroundIndex", 1},
            {"isFreePlay", 0},
            {"ownerID", u.id()},
            {"devOptions", nullptr}};
  }

  // A private room of `owner`, with its password.
  std::string CreateRoom(User& owner, const std::string& password) {
    // The owner takes seat 0 and is not ready, which keeps the room waiting until a later
    // UPDATE_READY starts it.
    Json extra = room::testing::PlayerObject(owner.id(), "owner");
    extra["seatIndex"] = 0;
    const Json answer = Lobby(owner, "CREATE_LOBBY",
                              {{"lobbyType", "roomBased"},
                               {"rating", 50},
                               {"otherUserCxIds", Json::array()},
                               {"isReady", false},
                               {"extraJson", extra},
                               {"teamCode", "team_1"},
                               {"settings", Settings(owner, "roomBased", password)}});
    EXPECT_EQ(answer.value("status", 0), 200) << answer.dump();
    EXPECT_TRUE(answer["data"]["createEntityResult"]["data"]["entityId"].is_string())
        << answer.dump();
    return answer["data"].value("lobbyId", "");
  }

  Json JoinRoom(User& u, const std::string& lobby, int seat, const std::string& password) {
    // Even seats are sent as team_1 and odd ones as team_2. A test passes seat -1 to come in on an
    // invitation; -1 % 2 is -1 in C++, so team_2 is sent, and the invited seat still decides where
    // the guest sits.
    Json extra = room::testing::PlayerObject(u.id(), "member");
    extra["seatIndex"] = seat;
    extra["isDummy"] = 1;
    extra["password"] = password;
    return Lobby(u, "JOIN_LOBBY",
                 {{"lobbyId", lobby},
                  {"isReady", true},
                  {"extraJson", extra},
                  {"teamCode", seat % 2 == 0 ? "team_1" : "team_2"},
                  {"otherUserCxIds", Json::array()}});
  }

  void AdvanceRooms(int64_t ms) {
    // Timers that fall due within the span run, which is what starts a lobby whose fill time is
    // over.
    server_->Call([&] { server_->rooms().Advance(ms); });
  }
  size_t Lobbies() {
    return server_->Call([&] { return server_->lobbies().LobbyCount(); });
  }
  std::string Log() {
    // The caller gets a copy, since the server can append to log_ as soon as the lock is released.
    std::lock_guard<std::mutex> lock(log_mutex_);
    return log_;
  }

  server::DevServer& server() { return *server_; }

 private:
  std::string dir_;
  std::unique_ptr<server::DevServer> server_;
  uint16_t port_ = 0;
  std::atomic<int64_t> now_{kStartMs};
  std::mutex log_mutex_;
  std::string log_;
  std::vector<std::unique_ptr<User>> users_;
};

TEST_F(LobbyTest, FindOrCreateJoinsAMatchingLobbyAndEveryMemberHearsOfIt) {
  User& a = NewUser("Amal");
  User& b = NewUser("Badr");
  User& c = NewUser("Cyra");
  ASSERT_EQ(FindOrCreate(a).value("status", 0), 200);
  // The creator hears of its own join too. Taking that event here means that the next MEMBER_JOIN
  // read for a is the one about b.
  const Json first = Next(a, "MEMBER_JOIN");
  const std::string id = first.value("lobbyId", "");
  ASSERT_FALSE(id.empty());
  EXPECT_EQ(first["lobby"]["lobbyTypeDef"]["lobbyTypeId"], "playNow");
  EXPECT_EQ(first["member"]["profileId"], a.id());
  EXPECT_EQ(first["lobby"]["settings"]["password"], "");

  ASSERT_EQ(FindOrCreate(b).value("status", 0), 200);
  for (User* u : {&a, &b}) {
    const Json join = Next(*u, "MEMBER_JOIN");
    EXPECT_EQ(join["lobbyId"], id);
    EXPECT_EQ(join["member"]["profileId"], b.id());
    ASSERT_EQ(join["lobby"]["members"].size(), 2u);
    // Members are listed in order of joining, so the newcomer is entry 1. Its name is the one set
    // in the profile, not the "x" that FindOrCreate puts in the extra data.
    const Json& member = join["lobby"]["members"][1];
    EXPECT_EQ(member["name"], "Badr");
    EXPECT_EQ(member["cxId"], b.cx);
    EXPECT_EQ(member["extra"]["tierID"], "tier_1");
  }
  // Another filter (a first game) or another type makes a lobby of its own.
  ASSERT_EQ(FindOrCreate(c, "playNow", "isFirstGame").value("status", 0), 200);
  EXPECT_NE(Next(c, "MEMBER_JOIN").value("lobbyId", ""), id);
  EXPECT_EQ(Lobbies(), 2u);
}

// Both ways to make a lobby are refused with the same reason while leagues are closed, and neither
// leaves a lobby behind. Repeating the search after reopening shows that the switch alone was the
// cause.
TEST_F(LobbyTest, ALeagueSearchIsRefusedWhileLeaguesAreClosed) {
  User& u = NewUser("Lina");
  server().Call([&] { server().backend().leagues().set_open(false); });
  EXPECT_EQ(ReasonOf(FindOrCreate(u, "leagues")), cloud::kLeaguesClosed);
  EXPECT_EQ(ReasonOf(Lobby(u, "CREATE_LOBBY", {{"lobbyType", "leagues"}})), cloud::kLeaguesClosed);
  EXPECT_EQ(Lobbies(), 0u);
  server().Call([&] { server().backend().leagues().set_open(true); });
  ASSERT_EQ(FindOrCreate(u, "leagues").value("status", 0), 200);
  EXPECT_EQ(Lobbies(), 1u);
}

TEST_F(LobbyTest, AMemberIsItsRealTimeConnection) {
  User& a = NewUser("Amal");
  User& b = NewUser("Badr");
  FindOrCreate(a);
  const std::string id = Next(a, "MEMBER_JOIN").value("lobbyId", "");
  FindOrCreate(b);
  // Waits until b is in the lobby before its channel is replaced.
  Next(a, "MEMBER_JOIN");
  // A new channel: the membership follows it.
  OpenChannel(b);
  const Json lobby = Lobby(a, "GET_LOBBY_DATA", {{"lobbyId", id}})["data"];
  // Still two members: the new connection took over b's entry, and neither added a second one nor
  // counted as leaving.
  ASSERT_EQ(lobby["members"].size(), 2u);
  EXPECT_EQ(lobby["members"][1]["cxId"], b.cx);
  // The channel closes: the member leaves a lobby that has not started.
  b.rtt->Close();
  EXPECT_EQ(Next(a, "MEMBER_LEFT")["member"]["profileId"], b.id());
  EXPECT_TRUE(server().Call([&] { return server().lobbies().LobbyOf(b.id()); }).empty());
}

TEST_F(LobbyTest, ALobbyNotFullInTimeGetsComputerPlayersAndEachMemberItsOwnPassCode) {
  User& a = NewUser("Amal");
  User& b = NewUser("Badr");
  FindOrCreate(a);
  const std::string id = Next(a, "MEMBER_JOIN").value("lobbyId", "");
  FindOrCreate(b);
  Next(b, "MEMBER_JOIN");
  // The searches did not move the room clock, so it now stands 5000 - 1 = 4999 ms after the lobby
  // was made and the lobby is still in setup. The one remaining millisecond starts it.
  AdvanceRooms(kFillMs - 1);
  EXPECT_EQ(Lobby(a, "GET_LOBBY_DATA", {{"lobbyId", id}})["data"]["state"], "setup");
  AdvanceRooms(1);
  std::vector<std::string> codes;
  // Next drops what it skips, so these three reads also prove the order STARTING, ROOM_ASSIGNED,
  // ROOM_READY for both members.
  for (User* u : {&a, &b}) {
    EXPECT_EQ(Next(*u, "STARTING")["lobbyId"], id);
    EXPECT_EQ(Next(*u, "ROOM_ASSIGNED")["lobbyId"], id);
    const Json ready = Next(*u, "ROOM_READY");
    EXPECT_EQ(ready["lobbyId"], id);
    EXPECT_EQ(ready["connectData"]["address"], "127.0.0.1");
    const uint16_t port = server().rooms().port();
    EXPECT_EQ(ready["connectData"]["ports"]["8667/tcp"], std::to_string(port));
    ASSERT_TRUE(ready["passcode"].is_string());
    codes.push_back(ready["passcode"]);
  }
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_NE(codes[0], codes[1]);
  // A pass code admits its holder to a seat, so it must not show up in the server's log.
  EXPECT_EQ(Log().find(codes[0]), std::string::npos);
  EXPECT_EQ(Log().find(codes[1]), std::string::npos);

  // The room knows them by their pass codes; the other two seats are computer players.
  room::WsClient ws;
  ws.Connect("127.0.0.1", server().rooms().port());
  ws.Send(room::testing::Envelope("CONNECT", b.id(), id, {{"passcode", codes[1]}}));
  const auto inited = ws.Receive(devtest::kWait);
  ASSERT_TRUE(inited);
  const Json m = Json::parse(*inited);
  EXPECT_EQ(m["event"], "GameInited");
  const Json& players = m["roomInfo"]["playersData"];
  EXPECT_EQ(players[0]["playerId"], a.id());
  EXPECT_EQ(players[1]["playerId"], b.id());
  EXPECT_EQ(players[2]["aiType"], "aiBots");
  EXPECT_EQ(players[3]["aiType"], "aiBots");
  // Seat 0's code does not admit seat 1's profile.
  room::WsClient other;
  other.Connect("127.0.0.1", server().rooms().port());
  other.Send(room::testing::Envelope("CONNECT", b.id(), id, {{"passcode", codes[0]}}));
  const auto refused = other.Receive(devtest::kWait);
  ASSERT_TRUE(refused);
  EXPECT_EQ(Json::parse(*refused)["reason"], "ProfileMismatch");
}

TEST_F(LobbyTest, AMatchmakingLobbysCreatorDoesNotSetTheRulesForStrangers) {
  User& a = NewUser("Amal");
  User& b = NewUser("Badr");
  // A rating out of range is refused before it is compared.
  EXPECT_EQ(ReasonOf(FindOrCreate(a, "playNow", "", {{"rating", INT64_MAX}})),
            cloud::reason::kMalformed);
  EXPECT_EQ(ReasonOf(FindOrCreate(a, "playNow", "", {{"algo", {{"ranges", {INT64_MAX}}}}})),
            cloud::reason::kMalformed);

  // The request is accepted as a whole, but the values that would favour its sender, namely
  // ownership, free play, speed and developer options, are replaced by the server.
  Json hostile = Settings(a, "playNow", "");
  hostile["isFreePlay"] = 1;
  hostile["playSpeed"] = 120;
  hostile["devOptions"] = {{"fastAIPlay", true}, {"disableAfkKick", true}};
  ASSERT_EQ(FindOrCreate(a, "playNow", "", {{"settings", hostile}})["status"], 200);
  const std::string id = Next(a, "MEMBER_JOIN").value("lobbyId", "");
  // The update is answered with 200 and still changes none of these values, so the status alone
  // does not tell whether a setting was taken over.
  ASSERT_EQ(Lobby(a, "UPDATE_SETTINGS", {{"lobbyId", id}, {"settings", hostile}})["status"], 200);
  FindOrCreate(b);
  const Json joined = Next(b, "MEMBER_JOIN");
  ASSERT_EQ(joined.value("lobbyId", ""), id);
  for (const Json& settings : {joined["lobby"]["settings"],
                               Lobby(b, "GET_LOBBY_DATA", {{"lobbyId", id}})["data"]["settings"]}) {
    EXPECT_EQ(settings["ownerID"], "") << settings.dump();
    EXPECT_EQ(settings["isFreePlay"], 0);
    EXPECT_EQ(settings["playSpeed"], 10);
    EXPECT_TRUE(settings["devOptions"].is_null());
  }

  // In the room nobody is the owner: the creator cannot stop the strangers' match.
  AdvanceRooms(kFillMs);
  const Json ready = Next(a, "ROOM_READY");
  ASSERT_TRUE(ready["passcode"].is_string());
  room::WsClient ws;
  ws.Connect("127.0.0.1", server().rooms().port());
  ws.Send(room::testing::Envelope("CONNECT", a.id(), id, {{"passcode", ready["passcode"]}}));
  const auto inited = ws.Receive(devtest::kWait);
  ASSERT_TRUE(inited);
  const Json info = Json::parse(*inited)["roomInfo"];
  EXPECT_EQ(info["ownerID"], "");
  EXPECT_EQ(info["isFreePlay"], 0);
  EXPECT_EQ(info["playSpeed"], 10);
  ws.Send(room::testing::Envelope("FORCE_STOP_ROOM", a.id(), id, Json::object()));
  std::string refusal;
  // Other frames may arrive before the refusal, and the loop passes over them until one has a
  // reason. If none comes in time, refusal stays empty and the check below fails.
  while (const auto text = ws.Receive(devtest::kWait)) {
    const Json m = Json::parse(*text);
    if (m.contains("reason")) {
      refusal = m["reason"];
      break;
    }
  }
  EXPECT_EQ(refusal, "NotOwner");
}

TEST_F(LobbyTest, DeveloperOptionsCountOnlyForTesters) {
  User& tester = NewUser("Tala");
  User& player = NewUser("Pia");
  // A tester is marked in the profile on the server and not in the request, so the same options
  // give different results for the two users.
  server().Call([&] { server().backend().users().SetMain(tester.id(), "isTester", true); });
  const Json options = {{"fastAIPlay", true}};
  for (User* u : {&tester, &player}) {
    Json settings = Settings(*u, "playNow", u->id());
    settings["devOptions"] = options;
    // The user's own id serves as the filter, which keeps the two searches from matching each
    // other. With a common filter the second user would join the first one's lobby and see that
    // one's settings.
    ASSERT_EQ(FindOrCreate(*u, "playNow", u->id(), {{"settings", settings}})["status"], 200);
    const Json joined = Next(*u, "MEMBER_JOIN");
    EXPECT_EQ(joined["lobby"]["settings"]["devOptions"], u == &tester ? options : Json())
        << u->id();
  }
}

TEST_F(LobbyTest, AFullLobbyStartsAtOnceAndTheMatchPlaysToItsEnd) {
  std::vector<User*> users;
  // Seats go by joining order, so an index s in this test stands for user, seat, socket and pass
  // code alike.
  for (const char* name : {"Amal", "Badr", "Cyra", "Dana"}) users.push_back(&NewUser(name));
  auto& data = server().backend().users();
  auto coins = [&](int s) {
    return server().Call([&] { return data.Balance(users[s]->id(), "coins"); });
  };
  std::array<int64_t, 4> coins_before{};
  // Balances are taken before the match and compared as differences, so what a new profile starts
  // with does not matter.
  for (int s = 0; s < 4; ++s) coins_before[size_t(s)] = coins(s);
  // The fourth search fills the lobby, and it starts without the room clock having moved.
  for (User* u : users) FindOrCreate(*u);
  std::string id;
  std::vector<std::string> codes;
  for (User* u : users) {
    const Json ready = Next(*u, "ROOM_READY");
    ASSERT_FALSE(ready.is_null());
    id = ready["lobbyId"];
    codes.push_back(ready["passcode"]);
  }
  // The four members play it through, the room's clock moved by hand.
  std::array<std::unique_ptr<room::testing::ScriptedPlayer>, 4> players;
  std::array<std::unique_ptr<room::WsClient>, 4> sockets;
  for (int s = 0; s < 4; ++s) {
    players[s] = std::make_unique<room::testing::ScriptedPlayer>(
        users[s]->id(), id, s, room::testing::Policy{.seed = 70 + uint64_t(s)});
    sockets[s] = std::make_unique<room::WsClient>();
    sockets[s]->Connect("127.0.0.1", server().rooms().port());
    sockets[s]->Send(players[s]->Connect(codes[s]));
  }
  // Empties one socket without waiting for a time-out: the reply to TEST_CONNECTION comes behind
  // what the server sent earlier on this socket, so reading up to it leaves nothing older. Other
  // messages go to the scripted player, whose replies are sent at once. The result says whether
  // anything besides that reply came in.
  auto drain = [&](int s) {
    sockets[s]->Send(players[s]->Op("TEST_CONNECTION"));
    bool moved = false;
    while (const auto text = sockets[s]->Receive(devtest::kWait)) {
      if (Json::parse(*text).value("event", "") == "TEST_CONNECTION_RESPONSE") break;
      moved = true;
      for (const std::string& reply : players[s]->Receive(*text)) sockets[s]->Send(reply);
    }
    return moved;
  };
  // Time moves only when all four sockets are quiet. A reply by one seat can cause messages to the
  // others, so the sweep repeats until a full pass brings nothing, and then the clock jumps to the
  // next timer. The loop ends when the lobby disappears, when no timer is left, or after 100000
  // steps.
  for (int step = 0; step < 100000 && Lobbies() > 0; ++step) {
    bool moved = true;
    while (moved) {
      moved = false;
      // The call to drain stands to the left of || so that it runs for all four seats; the other
      // way round, the first seat with news would stop the rest from being read in this pass.
      for (int s = 0; s < 4; ++s) moved = drain(s) || moved;
    }
    const auto due = server().Call([&] { return server().rooms().clock().NextDue(); });
    if (!due) break;
    server().Call([&] { server().rooms().clock().AdvanceTo(*due); });
  }
  for (auto& p : players) EXPECT_TRUE(p->game_over());

  // Each member was paid its team's play-now tier 1 rewards once, and every seat was told
  // all four seats' rewards in seat order.
  ASSERT_TRUE(players[0]->winner().has_value());
  // Index 0 covers seats 0 and 2, index 1 seats 1 and 3, which is why s % 2 == winner picks the
  // winners.
  const int winner = *players[0]->winner() == "team_1" ? 0 : 1;
  const Json win = {{{"type", "money"}, {"currency", "coins"}, {"amount", 200}},
                    {{"type", "stats"}, {"statCategory", "expPoints"}, {"amount", 30}}};
  const Json loss = {{{"type", "stats"}, {"statCategory", "expPoints"}, {"amount", 10}}};
  auto exp = [&](int s) {
    return server().Call([&] {
      return data.Section(users[s]->id(), "stats").value("experiencePoints", int64_t{-1});
    });
  };
  // A winner's 30 experience also reaches levels 2 and 3, which pay 200 and 300 coins.
  const int64_t won_coins = 200 + 200 + 300;
  std::array<std::string, 4> members;
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE("seat " + std::to_string(s));
    members[size_t(s)] = users[s]->id();
    // With team_1 winning, seats 0 and 2 gain 200 + 200 + 300 = 700 coins and 30 experience, while
    // seats 1 and 3 gain no coins and 10 experience. The rewards object still names just the 200
    // coins of the match itself, as the payments for levels are not listed in it.
    const bool won = s % 2 == winner;
    const Json& objects = players[s]->end_game()["playersEndGameObjects"];
    ASSERT_TRUE(objects.is_array());
    ASSERT_EQ(objects.size(), 4u);
    for (int o = 0; o < 4; ++o) {
      EXPECT_EQ(objects[size_t(o)]["rewards"], o % 2 == winner ? win : loss) << o;
      EXPECT_EQ(objects[size_t(o)]["consumes"], Json::array());
    }
    EXPECT_EQ(coins(s), coins_before[size_t(s)] + (won ? won_coins : 0));
    EXPECT_EQ(exp(s), won ? 30 : 10);
  }
  // Asked again for the same match, the server answers what it paid and pays nothing more.
  const Json again =
      server().Call([&] { return server().rooms().rooms().on_match_rewards(id, members, winner); });
  ASSERT_EQ(again.size(), 4u);
  // The repeated call has to answer with the full rewards while balances and experience stay as
  // they were, so an answer is no sign that anything was paid just now.
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(again[size_t(s)]["rewards"], s % 2 == winner ? win : loss);
    EXPECT_EQ(coins(s), coins_before[size_t(s)] + (s % 2 == winner ? won_coins : 0));
    EXPECT_EQ(exp(s), s % 2 == winner ? 30 : 10);
  }

  // The match put one point in each member's VIP jar, once.
  for (int s = 0; s < 4; ++s) {
    // This is read after the repeated payout, so 1 also shows that the second call added no point.
    const Json jar = server().Call([&] { return data.VipJarOf(users[s]->id(), false); });
    EXPECT_EQ(jar["collectedPoints"], 1) << s;
  }

  // The lobby goes with its match.
  EXPECT_EQ(Lobbies(), 0u);
  EXPECT_TRUE(server().Call([&] { return server().lobbies().LobbyOf(users[0]->id()); }).empty());
}

TEST_F(LobbyTest, PrivateRoomsAreListedJoinedWithTheirPasswordAndRefuseWhenFullOrStarted) {
  User& owner = NewUser("Owner");
  const std::string id = CreateRoom(owner, "sesame");
  Next(owner, "MEMBER_JOIN");

  // Listed for everyone, without its password.
  User& b = NewUser("Badr");
  const Json page = b.bc.Call("entity", "GET_PAGE",
                              {{"entityType", "currentLobbies"},
                               {"context",
                                {{"pagination", {{"rowsPerPage", 500}, {"pageNumber", 1}}},
                                 {"searchCriteria", Json::object()},
                                 {"sortCriteria", {{"createdAt", -1}, {"updatedAt", -1}}}}}});
  ASSERT_EQ(page["data"]["results"]["items"].size(), 1u) << page.dump();
  const Json& listed = page["data"]["results"]["items"][0]["data"];
  EXPECT_EQ(listed["lobbyType"], "roomBased");
  EXPECT_EQ(listed["id"], id);
  EXPECT_EQ(listed["settings"]["ownerID"], owner.id());
  EXPECT_EQ(listed["settings"]["password"], "*");

  const Json wrong = JoinRoom(b, id, 1, "open");
  // A wrong password fails the request itself. A seat or room that cannot be had is different: the
  // taken seat below is answered with 200 and reported by a JOIN_FAIL event.
  EXPECT_EQ(wrong.value("status", 0), 403);
  EXPECT_EQ(ReasonOf(wrong), cloud::reason::kWrongPassword);
  ASSERT_EQ(JoinRoom(b, id, 1, "sesame").value("status", 0), 200);
  const Json ownerSees = Next(owner, "MEMBER_JOIN");
  const Json memberSees = Next(b, "MEMBER_JOIN");
  for (const Json* seen : {&ownerSees, &memberSees})
    EXPECT_EQ((*seen)["member"]["profileId"], b.id());
  // Only the owner sees the password, in events and in the lobby's data alike.
  EXPECT_EQ(ownerSees["lobby"]["settings"]["password"], "sesame");
  EXPECT_EQ(memberSees["lobby"]["settings"]["password"], "*");
  EXPECT_EQ(Lobby(b, "GET_LOBBY_DATA", {{"lobbyId", id}})["data"]["settings"]["password"], "*");
  EXPECT_EQ(Lobby(owner, "GET_LOBBY_DATA", {{"lobbyId", id}})["data"]["settings"]["password"],
            "sesame");

  // A taken seat, a full room, a started room: the join fails by the lobby's event.
  User& c = NewUser("Cyra");
  EXPECT_EQ(JoinRoom(c, id, 1, "sesame").value("status", 0), 200);
  EXPECT_EQ(Next(c, "JOIN_FAIL")["lobbyId"], id);
  // The comparison adds 0 or 1, so the first name gets seat 2 and the second, which starts with E,
  // seat 2 + 1 = 3. That fills the table.
  for (const char* name : {"Dana", "Eman"})
    JoinRoom(NewUser(name), id, 2 + (name[0] == 'E'), "sesame");
  User& f = NewUser("Fahd");
  // Seat 3 is taken and the room is full by now, so either cause would do; the test asks only that
  // a reason is present.
  JoinRoom(f, id, 3, "sesame");
  EXPECT_TRUE(Next(f, "JOIN_FAIL").contains("reason"));

  // The owner starts it: ready, then the room.
  ASSERT_EQ(Lobby(owner, "UPDATE_READY",
                  {{"lobbyId", id}, {"isReady", true}, {"extraJson", Json::object()}})
                .value("status", 0),
            200);
  // Waiting for ROOM_READY makes sure that the room has started before c tries again, so the next
  // refusal is about a started room.
  EXPECT_FALSE(Next(b, "ROOM_READY").is_null());
  JoinRoom(c, id, 2, "sesame");
  EXPECT_EQ(Next(c, "JOIN_FAIL")["reason"]["code"], 413);
}

TEST_F(LobbyTest, TheOwnerDisbandsItsRoomAndInvitationsAdmitWithoutThePassword) {
  User& owner = NewUser("Owner");
  User& guest = NewUser("Guest");
  User& other = NewUser("Other");
  const std::string id = CreateRoom(owner, "sesame");
  Next(owner, "MEMBER_JOIN");

  const Json invite = {
      {"lobbyID", id}, {"senderID", owner.id()}, {"recieverID", guest.id()}, {"seatIndex", 2}};
  ASSERT_EQ(owner.bc.RunScript("root/events/room/room_invite", invite).value("status", 0), 200);
  const auto event = guest.rtt->ReceiveJson();
  ASSERT_TRUE(event);
  EXPECT_EQ((*event)["data"]["eventType"], "lobbyInvitation");
  const Json& invitation = (*event)["data"]["eventData"];
  EXPECT_EQ(invitation["lobbyID"], id);
  EXPECT_EQ(invitation["seatIndex"], 2);
  EXPECT_EQ(invitation["senderID"], owner.id());
  EXPECT_EQ(invitation["name"], "Owner");

  // The reply names the same room, sender, receiver and seat as the invitation. The test of
  // refused callers shows that accepting without an invitation is turned down.
  const Json reply = {
      {"lobbyID", id}, {"senderID", owner.id()}, {"recieverID", guest.id()}, {"seatIndex", 2}};
  const Json accepted = guest.bc.RunScript("root/events/room/room_accept", reply);
  ASSERT_EQ(accepted.value("status", 0), 200) << accepted.dump();
  EXPECT_FALSE(accepted["data"]["response"].contains("error"));
  // In on the invitation with no password typed, on the invited seat.
  ASSERT_EQ(JoinRoom(guest, id, -1, "").value("status", 0), 200);
  const Json joined = Next(owner, "MEMBER_JOIN");
  EXPECT_EQ(joined["lobby"]["members"][1]["extra"]["seatIndex"], 2);

  // A decline tells the inviter.
  owner.bc.RunScript(
      "root/events/room/room_invite",
      {{"lobbyID", id}, {"senderID", owner.id()}, {"recieverID", other.id()}, {"seatIndex", 1}});
  other.rtt->ReceiveJson();
  ASSERT_EQ(other.bc
                .RunScript("root/events/room/room_decline", {{"lobbyID", id},
                                                             {"senderID", owner.id()},
                                                             {"recieverID", other.id()},
                                                             {"seatIndex", 1}})
                .value("status", 0),
            200);
  std::optional<Json> declined;
  // The owner's channel can also carry lobby events, so whatever is not from the event service is
  // passed over. A time-out ends the loop with declined empty, which the assertion below catches.
  while ((declined = owner.rtt->ReceiveJson()) && (*declined)["service"] != "event") {
  }
  ASSERT_TRUE(declined);
  EXPECT_EQ((*declined)["data"]["eventType"], "lobbyInvitationDeclined");
  EXPECT_EQ((*declined)["data"]["eventData"]["seatIndex"], 1);

  // This script takes lobbyId, while the invitation scripts take lobbyID. Closing removes the
  // lobby and tells the guest by an event.
  ASSERT_EQ(owner.bc.RunScript("root/events/room/room_close", {{"lobbyId", id}}).value("status", 0),
            200);
  EXPECT_EQ(Next(guest, "DISBANDED")["lobbyId"], id);
  EXPECT_EQ(Lobbies(), 0u);
}

TEST_F(LobbyTest, RequestsAndRoomScriptsRefuseCallersWhoMayNotAct) {
  User& owner = NewUser("Owner");
  User& member = NewUser("Member");
  User& stranger = NewUser("Stranger");
  User& offline = NewUser("Offline", false);
  const std::string id = CreateRoom(owner, "");
  JoinRoom(member, id, 1, "");

  // One row is one request that has to be refused, because of who sends it or what it names. The
  // users give the roles: owner, member on seat 1, stranger outside the room, and offline without
  // a real-time channel.
  struct Case {
    const char* what;
    User* caller;
    std::string script;  // empty: a lobby operation
    std::string op;
    Json data;
  };
  const std::vector<Case> cases = {
      {"invite in another's name",
       &member,
       "root/events/room/room_invite",
       "",
       {{"lobbyID", id},
        {"senderID", owner.id()},
        {"recieverID", stranger.id()},
        {"seatIndex", 2}}},
      {"invite into a room one is not in",
       &stranger,
       "root/events/room/room_invite",
       "",
       {{"lobbyID", id},
        {"senderID", stranger.id()},
        {"recieverID", offline.id()},
        {"seatIndex", 2}}},
      {"accept for someone else",
       &stranger,
       "root/events/room/room_accept",
       "",
       {{"lobbyID", id}, {"senderID", owner.id()}, {"recieverID", member.id()}, {"seatIndex", 1}}},
      {"accept without an invitation",
       &stranger,
       "root/events/room/room_accept",
       "",
       {{"lobbyID", id},
        {"senderID", owner.id()},
        {"recieverID", stranger.id()},
        {"seatIndex", 2}}},
      {"decline without an invitation",
       &stranger,
       "root/events/room/room_decline",
       "",
       {{"lobbyID", id},
        {"senderID", owner.id()},
        {"recieverID", stranger.id()},
        {"seatIndex", 2}}},
      {"invite to a seat past the table (wraps to seat 2 as a 32-bit number)",
       &owner,
       "root/events/room/room_invite",
       "",
       {{"lobbyID", id},
        {"senderID", owner.id()},
        {"recieverID", stranger.id()},
        {"seatIndex", (int64_t{1} << 32) + 2}}},
      {"close another's room", &member, "root/events/room/room_close", "", {{"lobbyId", id}}},
      {"force settings from outside",
       &stranger,
       "root/events/room/room_forceUpdateSettings",
       "",
       {{"lobbyId", id}, {"ownerId", owner.id()}, {"settings", Json::object()}}},
      {"force settings naming another owner",
       &member,
       "root/events/room/room_forceUpdateSettings",
       "",
       {{"lobbyId", id}, {"ownerId", member.id()}, {"settings", Json::object()}}},
      {"settings by a member",
       &member,
       "",
       "UPDATE_SETTINGS",
       {{"lobbyId", id}, {"settings", Json::object()}}},
      {"kick by a member", &member, "", "REMOVE_MEMBER", {{"lobbyId", id}, {"cxId", owner.cx}}},
      {"read a lobby one is not in", &stranger, "", "GET_LOBBY_DATA", {{"lobbyId", id}}},
      {"a lobby without a real-time channel",
       &offline,
       "",
       "FIND_OR_CREATE_LOBBY",
       {{"lobbyType", "playNow"}}},
  };
  // A row with an empty script name goes to the lobby service, otherwise the script is run. The
  // loop checks only that the status is not 200, so a row does not show which rule refused it.
  for (const Case& c : cases) {
    const Json answer = c.script.empty() ? Lobby(*c.caller, c.op, c.data)
                                         : c.caller->bc.RunScript(c.script, c.data);
    EXPECT_NE(answer.value("status", 0), 200) << c.what << ": " << answer.dump();
  }
  EXPECT_EQ(ReasonOf(Lobby(offline, "CREATE_LOBBY", {{"lobbyType", "playNow"}})), 40601);

  // A member may write its own seat only; the owner's entry stays as the owner wrote it.
  const Json own_seat = {{"playerId", owner.id()}, {"seatIndex", 0}};
  Json forced = Json::object();
  // The member sends two entries, its own on seat 3 and a changed one for the owner on seat 2. The
  // first is taken over and the second is dropped, so the list ends with the owner still on seat 0
  // and the member on 3.
  forced["playersData"] = Json::array({Json{{"playerId", member.id()}, {"seatIndex", 3}},
                                       Json{{"playerId", owner.id()}, {"seatIndex", 2}}});
  Json settings = {{"roomName", "r"}};
  settings["playersData"] = Json::array({own_seat});
  // The owner's entry has to be stored first, so that the forced update has something it could
  // overwrite.
  Lobby(owner, "UPDATE_SETTINGS", {{"lobbyId", id}, {"settings", settings}});
  ASSERT_EQ(member.bc
                .RunScript("root/events/room/room_forceUpdateSettings",
                           {{"settings", forced}, {"lobbyId", id}, {"ownerId", owner.id()}})
                .value("status", 0),
            200);
  const Json lobby = Lobby(owner, "GET_LOBBY_DATA", {{"lobbyId", id}})["data"];
  const Json& seats = lobby["settings"]["playersData"];
  ASSERT_EQ(seats.size(), 2u) << lobby.dump();
  EXPECT_EQ(seats[0], (Json{{"playerId", owner.id()}, {"seatIndex", 0}}));
  EXPECT_EQ(seats[1], (Json{{"playerId", member.id()}, {"seatIndex", 3}}));
  // The forced object has no roomName, and the one the owner set survives: the script writes into
  // the settings and does not replace them.
  EXPECT_EQ(lobby["settings"]["roomName"], "r");

  // The owner removes the member: everyone hears it, the member too.
  ASSERT_EQ(
      Lobby(owner, "REMOVE_MEMBER", {{"lobbyId", id}, {"cxId", member.cx}}).value("status", 0),
      200);
  EXPECT_EQ(Next(member, "MEMBER_LEFT")["member"]["profileId"], member.id());
  EXPECT_EQ(Next(owner, "MEMBER_LEFT")["member"]["profileId"], member.id());
}

TEST_F(LobbyTest, TheUsersLobbyRecordIsItsOwnAndItsPassCodeIsNotLogged) {
  User& a = NewUser("Amal");
  User& b = NewUser("Badr");
  // The pass code here is a distinctive value, so finding it in the log at the end would mean that
  // the contents of the record were written there.
  const Json record = {
      {"lobbyId", "10001:playNow:x"}, {"ticketIndex", 1}, {"gameType", "playNow"},
      {"ipAddress", "127.0.0.1"},     {"port", "40000"},  {"passcode", "Zq7secretCode"}};
  const Json created = a.bc.Call("entity", "CREATE",
                                 {{"entityType", "lobbiesUserData"},
                                  {"data", record},
                                  {"acl", {{"other", 0}}},
                                  {"timeToLive", 1800000},
                                  {"isOwned", true}});
  ASSERT_EQ(created.value("status", 0), 200) << created.dump();
  // Both users search for records owned by a: a finds its one record and b finds none, so naming
  // another owner in the search does not open that owner's data.
  auto page = [&](User& u) {
    return u.bc.Call("entity", "GET_PAGE",
                     {{"entityType", "lobbiesUserData"},
                      {"context",
                       {{"pagination", {{"rowsPerPage", 50}, {"pageNumber", 1}}},
                        {"searchCriteria", {{"ownerId", a.id()}}},
                        {"sortCriteria", {{"createdAt", 1}, {"updatedAt", -1}}}}}});
  };
  const Json mine = page(a);
  ASSERT_EQ(mine["data"]["results"]["count"], 1) << mine.dump();
  EXPECT_EQ(mine["data"]["results"]["items"][0]["data"], record);
  EXPECT_EQ(page(b)["data"]["results"]["count"], 0);
  EXPECT_EQ(Log().find("Zq7secretCode"), std::string::npos);
}

}  // namespace
}  // namespace devserver::lobby
