// The room server through its real web socket: scripted players on loopback sockets, the
// rooms' clock moved by the test.

#include <gtest/gtest.h>

#include <array>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "http/event_loop.h"
#include "room/room_service.h"
#include "room/ws_client.h"
#include "room_support.h"

namespace devserver::room {
namespace {

using testing::Policy;
using testing::RoomSetupOf;
using testing::ScriptedPlayer;
using testing::Settings;

// A fixed starting time for the rooms' clock, so that dates in messages can be compared exactly.
constexpr int64_t kStart = 1'800'000'000'000;
constexpr auto kWait = std::chrono::seconds(10);  // generous: only a broken server waits it out

// Holds one service on its own event loop and up to four clients driven from the test's thread.
// The tests reach the service's rooms and clock through OnLoop; the scripted players and their
// sockets stay on the test's side.
class SocketTable {
 public:
  explicit SocketTable(RoomServiceOptions o = {}) {
    // Set here whatever the caller passed: room timers fire only when a test moves the clock, so a
    // slow machine cannot make a player time out.
    o.manual_clock = true;
    o.start_ms = kStart;
    service_ = std::make_unique<RoomService>(loop_, o);
    // The service picks the port and returns it here, before the loop runs; the clients connect to
    // this number.
    port_ = service_->Listen();
    loop_.Start();
  }
  ~SocketTable() {
    // The clients go first, then the service closes, and the empty task gives the loop a turn
    // after that. It has to come before Stop, because OnLoop waits for a running loop to carry out
    // its task.
    for (auto& c : clients_) c.reset();
    service_->Close();
    OnLoop([] {});
    loop_.Stop();
  }

  // Runs fn on the server's loop and waits for it.
  template <class F>
  auto OnLoop(F fn) -> std::invoke_result_t<F> {
    // The packaged task hands back fn's result, or rethrows its exception in the test. The wait
    // lets fn capture the test's locals by reference. Calling this from the loop's own thread
    // would block the loop on itself.
    std::packaged_task<std::invoke_result_t<F>()> task(std::move(fn));
    auto result = task.get_future();
    loop_.Post([&task] { task(); });
    return result.get();
  }

  void Open(const RoomSetup& setup, std::array<Policy, 4> policies = {}) {
    codes_ = OnLoop([&] { return service_->rooms().CreateRoom(setup); });
    for (int s = 0; s < 4; ++s) {
      // A seat without a profile is left to a computer player; its entry stays null and ConnectAll
      // skips it.
      if (setup.seats[s].profile_id.empty()) continue;
      // Seed 1 is the default of Policy and is taken as not chosen. Seats 0 to 3 then get 1000 to
      // 1003, so they do not all draw the same random sequence; a policy cannot ask for seed 1
      // itself.
      if (policies[s].seed == 1) policies[s].seed = 1000 + s;
      players_[s] =
          std::make_unique<ScriptedPlayer>(setup.seats[s].profile_id, setup.id, s, policies[s]);
    }
  }

  void Connect(int s) {
    clients_[s] = std::make_unique<WsClient>();
    clients_[s]->Connect("127.0.0.1", port_);
    // CONNECT has to be the first message on a new socket, since anything else is refused as
    // NotConnected. The ScriptedPlayer is not replaced, so its view of the table survives a
    // reconnection.
    clients_[s]->Send(players_[s]->Connect(codes_[s]));
  }
  void ConnectAll() {
    for (int s = 0; s < 4; ++s) {
      if (players_[s]) Connect(s);
    }
  }
  void Drop(int s) {
    clients_[s]->Close();
    // A null client is what makes Pump pass over the seat; the player object remains for a later
    // Connect.
    clients_[s].reset();
  }
  WsClient& Client(int s) { return *clients_[s]; }
  ScriptedPlayer& P(int s) { return *players_[s]; }
  const std::array<std::string, 4>& codes() const { return codes_; }
  uint16_t port() const { return port_; }

  // Reads what the server has sent a client up to the answer of a connection test, answering
  // prompts as they come; true when anything but that answer came.
  bool Drain(int s) {
    WsClient& c = *clients_[s];
    bool moved = false;
    if (!c.IsOpen()) {  // closed by the server: what it sent before still counts
      while (const auto text = c.Poll()) {
        moved = true;
        players_[s]->Receive(*text);
      }
      return moved;
    }
    // The connection test marks a point in the stream: what the server sent before its answer is
    // read first. Without it the loop could not tell a quiet server from a slow one.
    c.Send(players_[s]->Op("TEST_CONNECTION"));
    while (true) {
      const auto text = c.Receive(kWait);
      if (!text) return moved;  // closed by the server
      const Json m = Json::parse(*text);
      const std::string event = m.value("event", "");
      // A refusal of the test ends the reading as well. Neither answer reaches the player or
      // counts as movement, otherwise Pump would never come to rest.
      if (event == "TEST_CONNECTION_RESPONSE" ||
          (event == "OPERATION_REFUSED" && m.value("op", "") == "TEST_CONNECTION")) {
        return moved;
      }
      moved = true;
      for (const std::string& reply : players_[s]->Receive(*text)) c.Send(reply);
    }
  }

  // Until a whole round of connection tests finds nothing new.
  void Pump() {
    // An answer from one seat can cause messages for seats already read in this pass, so passes
    // repeat until one finds nothing.
    bool moved = true;
    while (moved) {
      moved = false;
      for (int s = 0; s < 4; ++s) {
        // Drain stands before the "or" on purpose: with moved first, short-circuiting would skip
        // the remaining clients as soon as one had news.
        if (clients_[s]) moved = Drain(s) || moved;
      }
    }
  }

  template <class Done>
  bool RunUntil(Done done, int max_steps = 100000) {
    // The clock moves only when the sockets are quiet and done is still false, and then just to
    // the next timer, so no state between two timers is jumped over. The result is false when no
    // timer is left or the steps run out.
    for (int i = 0; i < max_steps; ++i) {
      Pump();
      if (done()) return true;
      const auto due = OnLoop([&] { return service_->clock().NextDue(); });
      if (!due) return false;
      OnLoop([&] { service_->clock().AdvanceTo(*due); });
    }
    return false;
  }
  bool PlayToEnd() {
    // A table opens a single room, so any finished match is the one being played.
    return RunUntil([&] { return OnLoop([&] { return service_->rooms().MatchesPlayed(); }) > 0; });
  }
  int64_t Now() {
    return OnLoop([&] { return service_->clock().Now(); });
  }
  void AdvanceTo(int64_t ms) {
    OnLoop([&] { service_->clock().AdvanceTo(ms); });
  }

 private:
  // Declared before the service, which is built on it, so that it is also destroyed after the
  // service.
  http::EventLoop loop_;
  std::unique_ptr<RoomService> service_;
  uint16_t port_ = 0;
  std::array<std::string, 4> codes_;
  std::array<std::unique_ptr<ScriptedPlayer>, 4> players_;
  std::array<std::unique_ptr<WsClient>, 4> clients_;
};

TEST(RoomSocket, FourClientsPlayASeededMatchFromConnectToTheEnd) {
  SocketTable table;
  table.Open(RoomSetupOf("sock-a", 4, Settings(), 42));
  table.ConnectAll();
  ASSERT_TRUE(table.PlayToEnd());
  table.Pump();
  for (int s = 0; s < 4; ++s) {
    ScriptedPlayer& p = table.P(s);
    EXPECT_EQ(p.Count("GameInited"), 1);
    EXPECT_EQ(p.SubCount("GameStarted"), 1);
    EXPECT_TRUE(p.game_over());
    EXPECT_EQ(p.winner(), table.P(0).winner());
    EXPECT_EQ(p.scores(), table.P(0).scores());
    EXPECT_EQ(p.last_priority(), table.P(0).last_priority());
    for (const auto& [op, reason] : p.refused()) {
      EXPECT_EQ(op, "SUBMIT_BIDDING") << reason;  // the race of the double question only
    }
  }
  EXPECT_GE(std::max(table.P(0).scores()[0], table.P(0).scores()[1]), 152);
}

TEST(RoomSocket, AReconnectingClientGetsTheStateAndThePromptAndPlaysOn) {
  SocketTable table;
  table.Open(RoomSetupOf("sock-c", 4, Settings(), 31),
             {Policy{}, Policy{}, Policy{}, Policy{.seed = 6, .idle = true}});
  table.ConnectAll();
  ASSERT_TRUE(table.RunUntil([&] {
    ScriptedPlayer& p3 = table.P(3);
    // Player 3 is idle, so its bids are answered by hand here; the run then stops at its first
    // turn to play, with the prompt unanswered.
    if (!p3.pending_bid().is_null()) table.Client(3).Send(p3.Answer());
    return !p3.pending_turn().is_null();
  }));
  const Json prompt = table.P(3).pending_turn();
  table.Drop(3);
  // The clock does not move between the drop and the answer below, so seat 3's turn cannot time
  // out while it is away.
  table.Pump();

  table.Connect(3);
  table.Client(3).Send(table.P(3).Op("GET_STATE"));
  table.Pump();
  ASSERT_EQ(table.P(3).Count("GAME_STATE_RECEIVED"), 1);
  EXPECT_EQ(table.P(3).last_state().at("chalStatus"), 3);
  EXPECT_EQ(table.P(3).last_state().at("nextTurnTakerIndex"), 3);
  // Compared with seat 0's hands, which were followed through the play without a break; seat 3's
  // own copy has just been overwritten by this same state.
  EXPECT_EQ(table.P(3).last_state().at("currentHands"), Json(table.P(0).hands()));
  EXPECT_EQ(table.P(3).pending_turn(), prompt);
  table.P(3).set_idle(false);
  // Ending idleness affects only later prompts, so the one already held has to be answered
  // explicitly.
  table.Client(3).Send(table.P(3).Answer());
  ASSERT_TRUE(table.PlayToEnd());
  table.Pump();
  EXPECT_TRUE(table.P(3).game_over());
  EXPECT_EQ(table.P(3).scores(), table.P(0).scores());
}

TEST(RoomSocket, ASeatActsOnlyFromItsOwnSocket) {
  SocketTable table;
  // The idle seat 0 keeps the table waiting on its bid while the other sockets try to act. The
  // three policies not listed take their defaults.
  table.Open(RoomSetupOf("sock-r", 4, Settings(), 5), {Policy{.seed = 9, .idle = true}});
  table.ConnectAll();
  ASSERT_TRUE(table.RunUntil([&] { return !table.P(0).pending_bid().is_null(); }));
  // Seat 1's socket bids as seat 0, then for itself out of turn.
  table.Client(1).Send(testing::Envelope("SUBMIT_BIDDING", "p0", "sock-r",
                                         {{"biddingType", "Sun"}, {"hukumColor", "None"}}));
  table.Client(1).Send(
      table.P(1).Op("SUBMIT_BIDDING", {{"biddingType", "Sun"}, {"hukumColor", "None"}}));
  // A socket of its own, speaking as seat 0 without its pass code.
  WsClient stranger;
  stranger.Connect("127.0.0.1", table.port());
  stranger.Send(table.P(0).Op("SUBMIT_BIDDING", {{"biddingType", "Sun"}, {"hukumColor", "None"}}));
  // Seat 1's pass code with seat 0's profile. This failed CONNECT closes the socket, whereas the
  // refused bid before it left the socket open.
  stranger.Send(table.P(0).Connect(table.codes()[1]));
  auto reason = [&] {
    const auto text = stranger.Receive(kWait);
    return text ? Json::parse(*text).value("reason", "") : std::string("(nothing)");
  };
  EXPECT_EQ(reason(), "NotConnected");
  EXPECT_EQ(reason(), "ProfileMismatch");
  EXPECT_FALSE(stranger.Receive(kWait));  // and closed
  EXPECT_FALSE(stranger.IsOpen());
  table.Pump();
  ASSERT_GE(table.P(1).refused().size(), 2u);
  EXPECT_EQ(table.P(1).refused()[0].second, "ProfileMismatch");
  EXPECT_EQ(table.P(1).refused()[1].second, "NotYourTurn");
  // Seat 0's latest update is still the question to bid, so none of the three foreign bids moved
  // the game.
  EXPECT_TRUE(table.P(0).updates().back().contains("UpForBidding"));
}

TEST(RoomSocket, SocketsThatNeverConnectAreClosedAndOneAddressHoldsFew) {
  RoomServiceOptions o;
  // Four places: one for the table's own client and three for the idle sockets.
  o.max_sockets_per_address = 4;
  SocketTable table(o);
  const int64_t grace = o.rooms.connect_grace_ms;
  table.Open(RoomSetupOf("sock-g", 1, Settings(), 5));
  table.Connect(0);
  table.Pump();
  // The clock stands still while the sockets are opened, so all three share this opening time.
  const int64_t opened = table.Now();
  // Three sockets that only ever send something other than CONNECT.
  std::array<WsClient, 3> idle;
  auto refused_as_not_connected = [&](WsClient& ws) {
    ws.Send(testing::Envelope("TEST_CONNECTION", "p9", "sock-g", Json::object()));
    const auto text = ws.Receive(kWait);
    return text && Json::parse(*text).value("reason", "") == "NotConnected";
  };
  for (WsClient& ws : idle) {
    ws.Connect("127.0.0.1", table.port());
    ASSERT_TRUE(refused_as_not_connected(ws));  // open on the server's side too
  }
  // The address holds four sockets: a fifth is refused at the handshake.
  WsClient fifth;
  EXPECT_THROW(fifth.Connect("127.0.0.1", table.port()), std::runtime_error);

  // One millisecond before the limit the sockets still answer. Their messages do not extend the
  // limit: they have just sent again and are closed at exactly opened + grace.
  table.AdvanceTo(opened + grace - 1);
  for (WsClient& ws : idle) EXPECT_TRUE(refused_as_not_connected(ws));
  table.AdvanceTo(opened + grace);
  for (WsClient& ws : idle) {
    EXPECT_FALSE(ws.Receive(kWait));  // closed by the server
    EXPECT_FALSE(ws.IsOpen());
  }
  // The connected seat's socket stays.
  table.Pump();
  EXPECT_TRUE(table.Client(0).IsOpen());
  // Their places are free again once the server has finished closing them.
  bool admitted = false;
  // Closing finishes in real time, not on the rooms' clock, so the test retries and gives the loop
  // a turn before each attempt.
  for (int attempt = 0; attempt < 200 && !admitted; ++attempt) {
    table.OnLoop([] {});
    WsClient again;
    try {
      again.Connect("127.0.0.1", table.port());
      admitted = true;
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_TRUE(admitted);
}

TEST(RoomSocket, ATimedOutSeatIsPlayedForAndAnIdleClientIsKicked) {
  SocketTable table;
  table.Open(RoomSetupOf("sock-k", 4, Settings(5), 21),
             {Policy{}, Policy{.seed = 2, .idle = true}});
  table.ConnectAll();
  ASSERT_TRUE(table.RunUntil([&] { return !table.P(1).pending_bid().is_null(); }));
  const int64_t asked = table.Now();
  const RoomTimings t;
  // The bid falls due after the deal pause, the 5 seconds from Settings(5) and the grace time,
  // counted from the moment of asking. The update's date below must match this sum to the
  // millisecond.
  table.AdvanceTo(asked + t.deal_pause_ms + 5000 + t.turn_grace_ms);
  table.Pump();
  bool passed_for = false;
  for (const Json& u : table.P(0).updates()) {
    if (u.contains("BidStateUpdated") && u["BidStateUpdated"]["lastBidderIndex"] == 1) {
      passed_for = u["BidStateUpdated"]["bidType"] == "Pass";
      EXPECT_EQ(u.at("date"), asked + t.deal_pause_ms + 5000 + t.turn_grace_ms);
      break;
    }
  }
  EXPECT_TRUE(passed_for);
  // Seat 1 stays idle, so later prompts run out too until the server gives the seat up.
  ASSERT_TRUE(table.RunUntil([&] { return table.P(1).Count("YouWereKicked") == 1; }));
  // The server closes the kicked client's socket.
  while (table.Client(1).Receive(kWait)) {
  }
  EXPECT_FALSE(table.Client(1).IsOpen());
  // Seat 1's entry now wraps the computer player that took its place, as seen by another seat; the
  // match then has to reach its end with it.
  EXPECT_EQ(table.P(0).room_info().at("playersData").at(1).at("replacedPlayer").at("aiType"),
            "aiBots");
  EXPECT_TRUE(table.PlayToEnd());
}

}  // namespace
}  // namespace devserver::room
