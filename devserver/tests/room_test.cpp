// The room server's rooms, driven through in-memory links and a hand-moved clock.

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "room/room_server.h"
#include "room_support.h"

namespace devserver::room {
namespace {

using testing::Envelope;
using testing::Policy;
using testing::RoomSetupOf;
using testing::ScriptedPlayer;
using testing::Settings;

// Each table starts at this fixed time, so a test can state due times exactly, as kStart plus a
// wait, and two runs with one seed carry the same dates.
constexpr int64_t kStart = 1'800'000'000'000;  // UTC milliseconds

// The server's sends only queue here. A player sees them when Pump hands them over, so no player's
// answer enters the server while it is still inside a send.
class FakeLink : public RoomLink {
 public:
  void Send(std::string text) override {
    // Sends after Close are dropped, but what was queued before it stays readable. That lets a
    // test read a refusal's reason from a link the server has already closed.
    if (!closed) inbox.push_back(std::move(text));
  }
  void Close() override { closed = true; }
  std::deque<std::string> inbox;
  bool closed = false;
};

// One room, its four seats' scripted players (members) and the clock.
class Table {
 public:
  explicit Table(RoomTimings timings = {}) : server(clock, Options(timings)) {}

  // Static because the constructor's initializer list calls it before the table is built.
  static RoomServerOptions Options(RoomTimings timings) {
    RoomServerOptions o;
    o.timings = timings;
    return o;
  }

  // Seats left out of `policies` get a default Policy. A seat with an empty profile id belongs to
  // no member: its player stays null, ConnectAll passes over it, and P must not be called for it.
  void Open(const RoomSetup& setup, std::array<Policy, 4> policies = {}) {
    id = setup.id;
    codes = server.CreateRoom(setup);
    for (int s = 0; s < 4; ++s) {
      if (setup.seats[s].profile_id.empty()) continue;
      // A seed of 1 counts as not chosen, even when a test sets it itself, and is replaced by one
      // for the seat: seat 2 gets 1002. Without this the default seats would share one random
      // sequence.
      if (policies[s].seed == 1) policies[s].seed = 1000 + s;
      players[s] = std::make_unique<ScriptedPlayer>(setup.seats[s].profile_id, id, s, policies[s]);
    }
  }

  // Needs Open first, for the pass code and the player. Each call makes a fresh link in place of
  // the seat's old one, and the server's answer waits in its inbox until the next Pump.
  void Connect(int s) {
    links[s] = std::make_shared<FakeLink>();
    server.OnMessage(links[s], players[s]->Connect(codes[s]));
  }
  void ConnectAll() {
    for (int s = 0; s < 4; ++s) {
      if (players[s]) Connect(s);
    }
  }
  // The server is told first, while the pointer still names a live link. With the link reset, Pump
  // passes over the seat, and nothing may be sent for it until it has a new link.
  void Drop(int s) {
    server.OnClose(links[s].get());
    links[s].reset();
  }
  // The text goes in unchanged on seat s's link, whatever profile, room or seat it names, so a
  // test can let one seat speak as another.
  void Send(int s, const std::string& text) { server.OnMessage(links[s], text); }

  // Hands every queued message to its player and the players' answers to the server, until
  // nothing moves.
  void Pump() {
    bool moved = true;
    while (moved) {
      moved = false;
      // The fixed seat order makes the order in which answers reach the server repeatable, which
      // the replay test's equal transcripts depend on.
      for (int s = 0; s < 4; ++s) {
        // The inbox is tested again after each message, because the answers just given to the
        // server may have queued more for this same seat.
        while (links[s] && !links[s]->inbox.empty()) {
          const std::string text = links[s]->inbox.front();
          links[s]->inbox.pop_front();
          for (const std::string& reply : players[s]->Receive(text))
            server.OnMessage(links[s], reply);
          // Set for each message taken, answered or not: a message to one seat can lead to others
          // for a seat already passed in this sweep. The loop ends only after a full sweep finds
          // the inboxes empty.
          moved = true;
        }
      }
    }
  }

  // Runs timers one due time at a time, pumping in between, until `done` or nothing is left.
  template <class Done>
  bool RunUntil(Done done, int max_steps = 200000) {
    // `done` is asked after a Pump and before the clock moves, so on true the clock still stands
    // at the moment the condition came to hold, and tests read Now() on that basis. A false means
    // that no timer was left or the steps ran out.
    for (int i = 0; i < max_steps; ++i) {
      Pump();
      if (done()) return true;
      const auto due = clock.NextDue();
      if (!due) return false;
      // Jumps straight to the next due time, so a match takes no real waiting and no timer is run
      // later than its time.
      clock.AdvanceTo(*due);
    }
    return false;
  }
  // The count is the server's own, which serves here because a table opens one room. The Pump
  // ahead of the check has already delivered the messages of the match's end.
  bool PlayToEnd() {
    return RunUntil([&] { return server.MatchesPlayed() > 0; });
  }

  ScriptedPlayer& P(int s) { return *players[s]; }

  // Must stay declared before `server`: members are built in this order, and the server's
  // constructor is handed the clock.
  TimerQueue clock{kStart};
  RoomServer server;
  std::string id;
  std::array<std::string, 4> codes;
  std::array<std::unique_ptr<ScriptedPlayer>, 4> players;
  std::array<std::shared_ptr<FakeLink>, 4> links;
};

TEST(RoomMatch, FourMembersPlayASeededMatchToTheEndAndItReplaysExactly) {
  // Builds a fresh table for each seed and runs it to the end, so runs share nothing but the seed
  // and the fixed start time.
  auto play = [](uint64_t seed) {
    auto table = std::make_unique<Table>();
    table->Open(RoomSetupOf("room-a", 4, Settings(), seed));
    table->ConnectAll();
    EXPECT_TRUE(table->PlayToEnd());
    table->Pump();
    return table;
  };
  auto a = play(42);
  for (int s = 0; s < 4; ++s) {
    ScriptedPlayer& p = a->P(s);
    EXPECT_EQ(p.Count("GameInited"), 1);
    EXPECT_EQ(p.SubCount("GameStarted"), 1);
    EXPECT_TRUE(p.game_over());
    // Seat 0 serves as the reference: agreeing with it on winner, scores and number of updates
    // means that the four seats agree with each other.
    EXPECT_EQ(p.winner(), a->P(0).winner());
    EXPECT_EQ(p.scores(), a->P(0).scores());
    EXPECT_EQ(p.Count("GameGeneralUpdate"), a->P(0).Count("GameGeneralUpdate"));
    // Only the race of two opponents answering the double question at once: the later
    // answer comes after the question has moved on.
    for (const auto& [op, reason] : p.refused()) {
      EXPECT_EQ(op, "SUBMIT_BIDDING");
      EXPECT_TRUE(reason == "NotYourTurn" || reason == "WrongPhase") << reason;
    }
  }
  const auto scores = a->P(0).scores();
  EXPECT_GE(std::max(scores[0], scores[1]), 152);
  // scores[0] is team_1's total and scores[1] team_2's; the winner has to be the side with the
  // higher one.
  EXPECT_EQ(*a->P(0).winner(), scores[0] > scores[1] ? "team_1" : "team_2");
  EXPECT_GT(a->P(0).SubCount("RoundFinished"), 1);
  EXPECT_GT(a->P(0).SubCount("BidStateUpdated"), 4);

  auto b = play(42);
  // Transcripts hold the received messages with their dates, so this compares timing as well as
  // cards and choices.
  for (int s = 0; s < 4; ++s) EXPECT_EQ(a->P(s).transcript(), b->P(s).transcript()) << "seat " << s;
  auto c = play(43);
  // Guards the check above: if the seed were ignored, equal transcripts would prove nothing.
  EXPECT_NE(a->P(0).transcript(), c->P(0).transcript());
}

TEST(RoomMatch, StartsWhenAllMembersAreInOrWhenTheWaitIsOver) {
  RoomTimings t;
  Table table(t);
  table.Open(RoomSetupOf("room-s", 4, Settings(), 7));
  // With one member of four missing, the short start delay does not apply and the match waits for
  // connect_wait_ms. The clock has not moved, so that wait counts from kStart.
  for (int s = 0; s < 3; ++s) table.Connect(s);
  table.Pump();
  EXPECT_EQ(table.P(0).Count("GameInited"), 1);
  // One millisecond short of the wait nothing may have begun; at the exact time the match must
  // start. Testing both sides pins the limit itself.
  table.clock.AdvanceTo(kStart + t.connect_wait_ms - 1);
  table.Pump();
  EXPECT_EQ(table.P(0).Count("GameGeneralUpdate"), 0);
  table.clock.AdvanceTo(kStart + t.connect_wait_ms);
  table.Pump();
  EXPECT_EQ(table.P(0).SubCount("GameStarted"), 1);

  // Late for the start: it is given the state of the running match and its prompt.
  table.Connect(3);
  table.Pump();
  EXPECT_EQ(table.P(3).Count("GameInited"), 0);
  EXPECT_EQ(table.P(3).Count("GAME_STATE_RECEIVED"), 1);
  // A chalStatus of 2 is the bidding phase. The other tests meet 3 while cards are played and 4
  // once the match is over.
  EXPECT_EQ(table.P(3).last_state().value("chalStatus", -1), 2);

  Table all(t);
  all.Open(RoomSetupOf("room-t", 4, Settings(), 7));
  all.ConnectAll();
  // With everyone in, the start is due start_delay_ms after the last connection, here also at
  // kStart, and not after the long wait for members.
  all.clock.AdvanceTo(kStart + t.start_delay_ms - 1);
  all.Pump();
  EXPECT_EQ(all.P(0).Count("GameGeneralUpdate"), 0);
  all.clock.AdvanceTo(kStart + t.start_delay_ms);
  all.Pump();
  EXPECT_EQ(all.P(0).SubCount("GameStarted"), 1);
}

TEST(RoomMatch, RefusesWhatASocketMayNotDo) {
  Table table;
  // Seat 0 is idle, so once it is asked to bid the match stands still at that question while the
  // refusals are tried. The settings name p0 as owner, which makes seat 1's stop request a refused
  // one.
  table.Open(RoomSetupOf("room-r", 4, Settings(10, 0, "p0"), 5), {Policy{.seed = 9, .idle = true}});
  auto stranger = std::make_shared<FakeLink>();
  // For links that belong to no seat: Pump does not read them, so the answer is still in the
  // inbox. The inbox is cleared after each look, so the next call sees only newer answers.
  auto refusal = [&](const std::shared_ptr<FakeLink>& link) {
    table.Pump();
    if (link->inbox.empty()) return std::string("(nothing)");
    const Json m = Json::parse(link->inbox.back());
    link->inbox.clear();
    EXPECT_EQ(m.value("event", ""), "OPERATION_REFUSED");
    return m.value("reason", "");
  };
  // Pump feeds a seated link's messages to its player, so here the refusal is read from the
  // player's list. Exactly one new entry is accepted; none or two give "(nothing)" and fail the
  // comparison.
  auto seat_refusal = [&](int seat) {
    const size_t before = table.P(seat).refused().size();
    table.Pump();
    if (table.P(seat).refused().size() != before + 1) return std::string("(nothing)");
    return table.P(seat).refused().back().second;
  };

  // The same link goes through the first three refusals. A malformed or early message leaves it
  // open, and only the bad pass code closes it, so the next attempt needs a new link.
  table.server.OnMessage(stranger, "not json");
  EXPECT_EQ(refusal(stranger), "NotAnEnvelope");
  table.server.OnMessage(stranger,
                         Envelope("SUBMIT_CARD_PLAY", "p1", "room-r", {{"cardHandIndex", 0}}));
  EXPECT_EQ(refusal(stranger), "NotConnected");
  table.server.OnMessage(stranger, Envelope("CONNECT", "p1", "room-r", {{"passcode", "guess"}}));
  EXPECT_EQ(refusal(stranger), "BadPassCode");
  EXPECT_TRUE(stranger->closed);
  // The code is a real one, seat 1's, but the sender calls itself p2. A pass code admits only the
  // profile it was made for.
  auto wrong = std::make_shared<FakeLink>();
  table.server.OnMessage(wrong,
                         Envelope("CONNECT", "p2", "room-r", {{"passcode", table.codes[1]}}));
  EXPECT_EQ(refusal(wrong), "ProfileMismatch");
  EXPECT_TRUE(wrong->closed);

  table.ConnectAll();
  // The cases below need a known state: the bidding open and seat 0 the one asked.
  table.RunUntil([&] { return !table.P(0).pending_bid().is_null(); });
  table.Pump();

  struct Case {
    int seat;
    std::string text;
    std::string reason;
  };
  // The NotYourSeat cases are sent by seat 1 under its own name, but the seat number inside the
  // data is 0, so the data must be checked as well as the sender. "Kahwa" is a known bid not on
  // offer at this point, whereas "Nonsense" is no bid at all, hence the two different reasons.
  const std::vector<Case> cases = {
      // Seat 1 speaking as seat 0, or for another room.
      {1, Envelope("SUBMIT_BIDDING", "p0", "room-r", {{"biddingType", "Sun"}}), "ProfileMismatch"},
      {1, Envelope("SUBMIT_BIDDING", "p1", "room-x", {{"biddingType", "Pass"}}), "RoomMismatch"},
      // Seat 0 is to bid; seat 1 may not.
      {1, table.P(1).Op("SUBMIT_BIDDING", {{"biddingType", "Pass"}, {"hukumColor", "None"}}),
       "NotYourTurn"},
      {0, table.P(0).Op("SUBMIT_BIDDING", {{"biddingType", "Kahwa"}}), "NotOffered"},
      {0, table.P(0).Op("SUBMIT_BIDDING", {{"biddingType", "Nonsense"}}), "BadData"},
      {0, table.P(0).Op("SUBMIT_CARD_PLAY", {{"cardHandIndex", 0}}), "WrongPhase"},
      {1, table.P(1).Op("SUBMIT_SAWA", {{"sawaTaker", 0}}), "NotYourSeat"},
      {1, table.P(1).Op("SUBMIT_CHEAT_CALL", {{"cheatCallerIndex", 0}}), "NotYourSeat"},
      {1,
       table.P(1).Op("SUBMIT_INTERACTION",
                     {{"type", "fEmojie"}, {"expressionID", "x"}, {"senderIndex", 0}}),
       "NotYourSeat"},
      {1, table.P(1).Op("FORCE_STOP_ROOM"), "NotOwner"},
      {1, table.P(1).Op("MAKE_ME_WIN"), "UnknownOperation"},
  };
  // The clock does not move in this loop, so seat 0's time cannot run out and each case meets the
  // same question. A case that wrongly went through would upset the ones after it.
  for (const Case& c : cases) {
    table.Send(c.seat, c.text);
    EXPECT_EQ(seat_refusal(c.seat), c.reason) << c.text;
  }
  // Nothing refused changed the match: seat 0 is still the one asked.
  EXPECT_TRUE(table.P(0).updates().back().contains("UpForBidding"));
}

// Returns void because the ASSERT macros leave the function with a bare return. It runs once for
// each set of timings.
void PlayedForAfterTheTurnLimit(const RoomTimings& t) {
  Table table(t);
  table.Open(RoomSetupOf("room-o", 4, Settings(5), 11), {Policy{.seed = 3, .idle = true}});
  table.ConnectAll();
  // Seat 0 bids first: its time runs out and it passes.
  ASSERT_TRUE(table.RunUntil([&] { return !table.P(0).pending_bid().is_null(); }));
  const int64_t asked = table.clock.Now();
  // The deal is shown before the turn's time starts. Settings(5) gives 5000 ms, and with the
  // default grace of 1000 ms the seat is played for 6000 ms after the deal pause.
  const int64_t limit = t.deal_pause_ms + 5000 + t.turn_grace_ms;
  // Finds the first update, as seat 1 received it, in which `sub` names the given seat. It gives a
  // null Json when there is none, which is how the test shows that nothing has happened yet.
  auto first_of = [&](const char* sub, int seat, const char* seat_key) -> Json {
    for (const Json& u : table.P(1).updates()) {
      if (u.contains(sub) && u[sub][seat_key] == seat) return u;
    }
    return Json();
  };
  table.clock.AdvanceTo(asked + limit - 1);
  table.Pump();
  EXPECT_TRUE(first_of("BidStateUpdated", 0, "lastBidderIndex").is_null());
  table.clock.AdvanceTo(asked + limit);
  table.Pump();
  const Json bid = first_of("BidStateUpdated", 0, "lastBidderIndex");
  ASSERT_FALSE(bid.is_null());
  // The bid carries the exact time limit as its date, so it was made by the timer and not by some
  // later event.
  EXPECT_EQ(bid.at("date"), asked + limit);
  EXPECT_EQ(bid.at("BidStateUpdated").at("bidType"), "Pass");

  // On its turn, the first legal card, with no projects.
  ASSERT_TRUE(table.RunUntil([&] { return !table.P(0).pending_turn().is_null(); }));
  // availCards holds positions in the hand, not cards. The card is looked up now, while it is
  // still in the hand, to compare with the play that follows.
  const int position = table.P(0).pending_turn().at("availCards").at(0).get<int>();
  const int card = table.P(0).hands()[0][position];
  ASSERT_TRUE(
      table.RunUntil([&] { return !first_of("TurnCardPlayed", 0, "turnPlayerIndex").is_null(); }));
  const Json played = first_of("TurnCardPlayed", 0, "turnPlayerIndex").at("TurnCardPlayed");
  EXPECT_EQ(played.at("cardHandIndex"), position);
  EXPECT_EQ(played.at("cardIndex"), card);
  EXPECT_TRUE(played.at("projects").empty());
}

TEST(RoomMatch, ASeatWhoseTimeRunsOutIsPlayedFor) {
  // Scaling the table's waits for automated clients leaves a member's time to act alone.
  for (const RoomTimings& t : {RoomTimings{}, ScaleTableWaits(RoomTimings{}, 0.1)}) {
    SCOPED_TRACE(t.deal_pause_ms);
    PlayedForAfterTheTurnLimit(t);
  }
}

TEST(RoomMatch, AMemberIdleForAWholeRoundIsKickedAndAComputerPlayerTakesTheSeat) {
  struct Case {
    const char* name;
    Json dev_options;
    bool kicked;
  };
  // A null devOptions leaves the idle kick on; the second case differs only in switching it off.
  const std::vector<Case> cases = {
      {"idle kick on", nullptr, true},
      {"disableAfkKick", {{"disableAfkKick", true}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table table;
    Json settings = Settings();
    settings["devOptions"] = c.dev_options;
    table.Open(RoomSetupOf("room-k", 4, settings, 21), {Policy{}, Policy{.seed = 2, .idle = true}});
    table.ConnectAll();
    const std::string code = table.codes[1];
    ASSERT_TRUE(table.RunUntil([&] { return table.P(0).SubCount("RoundFinished") == 1; }));
    table.Pump();
    EXPECT_EQ(table.P(1).Count("YouWereKicked"), c.kicked ? 1 : 0);
    EXPECT_EQ(table.links[1]->closed, c.kicked);
    EXPECT_EQ(table.P(0).Count("YouWereKicked"), 0);
    // With the kick off, the member keeps its link and seat, so the checks on its replacement do
    // not apply.
    if (!c.kicked) continue;
    // The server closed this link itself, but as with a socket the close is still reported back to
    // it. From here on Pump passes over the seat.
    table.Drop(1);
    EXPECT_EQ(table.P(0).Count("RoomInfoUpdated"), 1);
    const Json seat1 = table.P(0).room_info().at("playersData").at(1);
    // The seat keeps the kicked member's playerId; the computer player shows only in
    // replacedPlayer.
    EXPECT_EQ(seat1.at("playerId"), "p1");
    EXPECT_EQ(seat1.at("replacedPlayer").at("aiType"), "aiBots");
    EXPECT_EQ(seat1.at("replacedPlayer").at("seatIndex"), 1);
    // The old pass code admits nobody now.
    auto back = std::make_shared<FakeLink>();
    table.server.OnMessage(back, Envelope("CONNECT", "p1", "room-k", {{"passcode", code}}));
    EXPECT_TRUE(back->closed);
    // The computer player plays the seat to the end.
    EXPECT_TRUE(table.PlayToEnd());
    EXPECT_EQ(table.P(2).Count("YouWereKicked"), 0);
  }
}

// A deal that every seat passes is dealt again without a round's end; an idle member is kicked
// after it all the same. Without that a table where nobody bids deals for ever: no kick comes
// and the match never ends.
TEST(RoomMatch, AMemberIdleThroughARedealtDealIsKickedAfterIt) {
  Table table;
  // With all four idle nobody bids, so the deal can only end by being passed and dealt again.
  const Policy idle{.seed = 2, .idle = true};
  table.Open(RoomSetupOf("room-n", 4, Settings(), 21), {idle, idle, idle, idle});
  table.ConnectAll();
  int64_t kicked_at = 0;
  ASSERT_TRUE(table.RunUntil([&] {
    // The time is noted inside the condition because the run goes on until the room is gone, which
    // may be later than the kick. The test for 0 keeps the first time seen.
    if (kicked_at == 0 && table.P(0).Count("YouWereKicked") > 0) kicked_at = table.clock.Now();
    return table.server.RoomCount() == 0;
  }));
  for (int s = 0; s < 4; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(table.P(s).Count("YouWereKicked"), 1);
    EXPECT_TRUE(table.links[s]->closed);
    // Kicked once the first deal was redealt: no trick was played and no round finished.
    EXPECT_EQ(table.P(s).SubCount("NewDeckCreated"), 2);
    EXPECT_EQ(table.P(s).SubCount("GameRoundStarted"), 0);
    EXPECT_EQ(table.P(s).SubCount("RoundFinished"), 0);
  }
  // Eight bidding turns of 10 s and 1 s of grace each, after the deal is shown.
  EXPECT_EQ(kicked_at - kStart,
            RoomTimings{}.start_delay_ms + RoomTimings{}.deal_pause_ms + 8 * 11000);
  // A room that closes because its members were kicked does not count as a match played.
  EXPECT_EQ(table.server.MatchesPlayed(), 0u);
}

// A lone member who never acts, at the table's own pace and at the automated clients' quicker
// one, with the room's time moved the way the socket server moves it (small steps): it is
// kicked after the first deal ends, whether that deal was played or redealt, and the room
// closes.
TEST(RoomMatch, ALoneMemberWhoNeverActsIsKickedAfterItsFirstDeal) {
  for (const RoomTimings& t : {RoomTimings{}, ScaleTableWaits(RoomTimings{}, 0.05)}) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      SCOPED_TRACE(::testing::Message() << "seed " << seed << " deal pause " << t.deal_pause_ms);
      Table table(t);
      table.Open(RoomSetupOf("room-i", 1, Settings(), seed), {Policy{.seed = 2, .idle = true}});
      table.ConnectAll();
      // A bound against a room that never closes: 100000 steps of 20 ms are 2000 s of the room's
      // time.
      for (int step = 0; step < 100000 && table.server.RoomCount() > 0; ++step) {
        table.Pump();
        // Fixed steps can pass a due time by up to 20 ms and may cover several timers at once,
        // whereas RunUntil lands on each due time exactly.
        table.clock.AdvanceBy(20);
      }
      // The loop ends straight after the clock moved, so the kick's messages may still lie in the
      // inbox.
      table.Pump();
      EXPECT_EQ(table.server.RoomCount(), 0u);
      EXPECT_EQ(table.P(0).Count("YouWereKicked"), 1);
      EXPECT_TRUE(table.links[0]->closed);
      // One finished round if the first deal was played, none if it was passed and dealt again.
      EXPECT_LE(table.P(0).SubCount("RoundFinished"), 1);
      // At most the first deck and the one dealt after it; a third would mean the member outlasted
      // another deal.
      EXPECT_LE(table.P(0).SubCount("NewDeckCreated"), 2);
    }
  }
}

// A member who hands its seat to the computer (a skipped welcome game) is played for at a
// computer player's pace, is never kicked for it, and hears the match to its end.
TEST(RoomMatch, ASeatHandedToTheComputerIsPlayedForToTheEnd) {
  Table table;
  table.Open(RoomSetupOf("room-a", 4, Settings(), 21), {Policy{}, Policy{.seed = 2, .idle = true}});
  table.ConnectAll();
  // Sent before the match starts. The idle player answers no prompt itself, so each move of seat 1
  // comes from the server.
  table.Send(1, Envelope("AUTOPLAY_SEAT", "p1", "room-a"));
  EXPECT_TRUE(table.PlayToEnd());
  table.Pump();
  // An idle seat 1 with the same seed is kicked after the first round in the idle kick test, so
  // handing over the seat is what makes the difference here.
  EXPECT_EQ(table.P(1).Count("YouWereKicked"), 0);
  EXPECT_FALSE(table.links[1]->closed);
  EXPECT_GT(table.P(1).SubCount("RoundFinished"), 0);
}

TEST(RoomMatch, AReconnectingMemberGetsTheStateAndItsPromptAndTheMatchGoesOn) {
  // Dropped while asked to bid, and while asked to play; on a slow table, away for longer
  // than the 20 s after which clients drop a message.
  struct Case {
    const char* phase;
    int play_speed;
    int64_t away_ms;
  };
  for (const Case c :
       {Case{"bidding", 10, 4000}, Case{"playing", 10, 4000}, Case{"playing", 60, 25000}}) {
    SCOPED_TRACE(std::string(c.phase) + " away " + std::to_string(c.away_ms));
    RoomTimings t;
    Table table(t);
    // Seat 2 is idle so that the prompt it gets stays unanswered until the test drops the link.
    table.Open(RoomSetupOf("room-c", 4, Settings(c.play_speed), 31),
               {Policy{}, Policy{}, Policy{.seed = 6, .idle = true}});
    table.ConnectAll();
    const bool bidding = std::string(c.phase) == "bidding";
    ASSERT_TRUE(table.RunUntil([&] {
      ScriptedPlayer& p2 = table.P(2);
      if (bidding) return !p2.pending_bid().is_null();
      // To reach the playing phase the idle seat still has to get through the bidding, so its bids
      // are sent by hand here. Its first turn to play is then left open.
      if (!p2.pending_bid().is_null()) table.Send(2, p2.Answer());
      return !p2.pending_turn().is_null();
    }));
    const Json prompt = bidding ? table.P(2).pending_bid() : table.P(2).pending_turn();
    table.Drop(2);
    // The seat is held: nothing is played for it before its time.
    const int updates = table.P(0).Count("GameGeneralUpdate");
    // Each absence is shorter than the turn's time, 4 s of 10 s or 25 s of 60 s, so the seat must
    // not be played for meanwhile.
    table.clock.AdvanceBy(c.away_ms);
    table.Pump();
    EXPECT_EQ(table.P(0).Count("GameGeneralUpdate"), updates);

    table.links[2] = std::make_shared<FakeLink>();
    table.Send(2, table.P(2).Connect(table.codes[2]));
    table.Pump();
    EXPECT_EQ(table.P(2).Count("GAME_STATE_RECEIVED"), 0);  // it asks
    table.Send(2, table.P(2).Op("GET_STATE"));
    // The answer to GET_STATE is still queued, so this size is the index of the first update to
    // come after the request.
    const auto before = table.P(2).updates().size();
    table.Pump();
    ASSERT_EQ(table.P(2).Count("GAME_STATE_RECEIVED"), 1);
    const Json& state = table.P(2).last_state();
    EXPECT_EQ(state.at("chalStatus"), bidding ? 2 : 3);
    EXPECT_EQ(state.at("nextTurnTakerIndex"), 2);
    // Seat 0 stayed connected throughout, so the hands it has tracked are the measure for the
    // state sent to seat 2.
    EXPECT_EQ(state.at("currentHands"), Json(table.P(0).hands()));
    if (!bidding) {
      EXPECT_EQ(state.at("ground").size(), table.P(0).trick().size());
    }
    // Then the prompt it was given before, with the time it was first sent.
    ASSERT_GT(table.P(2).updates().size(), before);
    const Json& again = table.P(2).updates()[before];
    EXPECT_EQ(again.at(bidding ? "UpForBidding" : "UpForTurn"), prompt);
    // The repeated prompt runs the counter for seat 2 alone.
    EXPECT_EQ(again.at("CounterOnPlayer").at("targetPlayerIndexes"), Json::array({2}));
    EXPECT_LT(again.at("date").get<int64_t>(), table.clock.Now());
    // After 4 s away the prompt's first date is still recent enough. After 25 s it would be 5 s
    // past this bound, so there the repeated prompt has to carry a later date, though still one
    // before now.
    EXPECT_GE(again.at("date").get<int64_t>(), table.clock.Now() - 20000);
    // Turning idleness off affects only later prompts. The one already received while idle has to
    // be answered by hand, or the seat would wait for its time to run out.
    table.P(2).set_idle(false);
    table.Send(2, table.P(2).Answer());
    EXPECT_TRUE(table.PlayToEnd());
    for (int s = 0; s < 4; ++s) EXPECT_TRUE(table.P(s).game_over());
    EXPECT_EQ(table.P(2).scores(), table.P(0).scores());
  }
}

TEST(RoomMatch, TheStateListsEveryFinishedRoundAsTheMatchMessagesCarriedIt) {
  Table table;
  table.Open(RoomSetupOf("room-h", 1, Settings(), 52));
  table.Connect(0);
  // Away across the end of the first round: the state lists it, numbered 1.
  ASSERT_TRUE(table.RunUntil([&] { return table.P(0).SubCount("GameRoundStarted") >= 1; }));
  table.Send(0, table.P(0).Op("GET_STATE"));
  table.Pump();
  // A round in progress is not listed; the history holds finished rounds only and is an empty
  // array before that, not null.
  EXPECT_EQ(table.P(0).last_state().at("roundsHistory"), Json::array());
  ASSERT_TRUE(table.PlayToEnd());
  table.Send(0, table.P(0).Op("GET_STATE"));
  table.Pump();
  const Json& state = table.P(0).last_state();
  // The room still answers GET_STATE after the match has ended, now with chalStatus 4.
  EXPECT_EQ(state.at("chalStatus"), 4);
  std::vector<Json> finished, started;
  // Rebuilds the rounds from the updates received during play, to hold the history against what
  // was really sent.
  for (const Json& u : table.P(0).updates()) {
    if (u.contains("RoundFinished")) finished.push_back(u["RoundFinished"]);
    if (u.contains("GameRoundStarted")) started.push_back(u["GameRoundStarted"]);
  }
  const Json& history = state.at("roundsHistory");
  ASSERT_GT(finished.size(), 1u);
  ASSERT_EQ(history.size(), finished.size());
  for (size_t i = 0; i < history.size(); ++i) {
    SCOPED_TRACE("round " + std::to_string(i + 1));
    EXPECT_EQ(history[i].at("roundNumber"), int(i) + 1);
    EXPECT_EQ(finished[i].at("roundNumber"), int(i) + 1);
    // Compares the whole object, so the history has to repeat the round's message field by field.
    EXPECT_EQ(history[i].at("RoundFinished"), finished[i]);
    // The contract the round was played under (a deal that everyone passes is dealt again
    // and neither starts play nor finishes, so the rounds and the play starts pair up).
    ASSERT_LT(i, started.size());
    EXPECT_EQ(history[i].at("bidCardTakerIndex"), started[i].at("bidCardTakerIndex"));
    // The same value goes by two names: gameTrump in the history and trump in the message that
    // started the round.
    EXPECT_EQ(history[i].at("gameTrump"), started[i].at("trump"));
    EXPECT_EQ(history[i].at("doubleFactor"), started[i].at("doubleFactor"));
  }
}

TEST(RoomMatch, ComputerPlayersThinkBeforeTheyActAndAnswerDoubles) {
  RoomTimings t;
  Table table(t);
  // The member never bids, so a contract can only be taken by a computer player, and it doubles
  // whenever it can. This makes a computer player answer a double.
  table.Open(RoomSetupOf("room-b", 1, Settings(), 77),
             {Policy{.seed = 5, .bid_percent = 0, .always_double = true}});
  table.Connect(0);
  ASSERT_TRUE(table.PlayToEnd());
  const auto& updates = table.P(0).updates();
  int answered_doubles = 0;
  std::array<int64_t, 4> asked_at{-1, -1, -1, -1};  // since when each seat's counter runs
  for (const Json& u : updates) {
    const int64_t date = u.at("date").get<int64_t>();
    int actor = -1;
    if (u.contains("BidStateUpdated")) actor = u["BidStateUpdated"]["lastBidderIndex"].get<int>();
    if (u.contains("TurnCardPlayed")) actor = u["TurnCardPlayed"]["turnPlayerIndex"].get<int>();
    // Seat 0 is the member and answers at its own pace; only seats 1 to 3 are computer players and
    // bound by the thinking time.
    if (actor > 0) {
      // A computer player that acts without its counter running has acted without being asked.
      ASSERT_GE(asked_at[actor], 0) << u.dump();
      EXPECT_GE(date - asked_at[actor], t.bot_think_ms) << u.dump();
    }
    if (u.contains("BidStateUpdated") && u["BidStateUpdated"]["biddingStageNum"] == 403 &&
        actor > 0) {
      ++answered_doubles;  // the taker's answer to the member's Double
    }
    // Seats that the update does not name fall back to -1, so an old asking time cannot excuse a
    // later move.
    std::array<int64_t, 4> next{-1, -1, -1, -1};
    if (u.contains("CounterOnPlayer")) {
      for (const Json& seat : u["CounterOnPlayer"]["targetPlayerIndexes"]) {
        const int s = seat.get<int>();
        // A seat that is still being asked keeps its first time, while one that has just acted
        // starts anew. If seat 2 was asked at 5000 and an update at 6000 names it again, it stays
        // at 5000, unless seat 2 made that move, which sets 6000.
        next[s] = asked_at[s] >= 0 && s != actor ? asked_at[s] : date;
      }
    }
    asked_at = next;
  }
  EXPECT_GT(answered_doubles, 0);
}

TEST(RoomMatch, CheatCallsCarryTheirIntervalsAndResults) {
  // Right submits a complete proof, Wrong submits one without its proof card, and Expired has the
  // complete proof but never submits it.
  enum class Kind { Right, Wrong, Expired };
  for (Kind kind : {Kind::Right, Kind::Wrong, Kind::Expired}) {
    SCOPED_TRACE(static_cast<int>(kind));
    RoomTimings t;
    Table table(t);
    table.Open(RoomSetupOf("room-q", 4, Settings(10, 1), 55),
               {Policy{}, Policy{.seed = 8, .idle = true}});
    table.ConnectAll();
    // Seat 1 breaks the rules on purpose: off-suit while holding the led suit.
    struct Offence {
      int trick = -1, card = -1, proof = -1;
    } offence;
    // The condition also plays seat 1's turns, since that player is idle. It ends the run as soon
    // as the offence is on the table, before the clock moves again.
    ASSERT_TRUE(table.RunUntil([&] {
      ScriptedPlayer& p1 = table.P(1);
      if (p1.pending_turn().is_null()) return false;
      const auto& hand = p1.hands()[1];
      const auto& trick = p1.trick();
      // Position 0 is played until an offence is possible. It cannot break the rule on following
      // suit: seat 1 is leading, or its cards are all of the led suit, or it holds none of that
      // suit.
      int play = 0;
      if (!trick.empty() && offence.trick < 0) {
        // A card's number divided by 8 gives its suit, so cards 16 to 23 are suit 2.
        const int led = trick.front().second / 8;
        int off = -1, follow = -1;
        // Finds one card of the led suit and one of another. With suit 2 led and a hand of 3, 17,
        // 20, `off` is position 0 and `follow` is position 2.
        for (size_t i = 0; i < hand.size(); ++i) {
          if (hand[i] / 8 == led)
            follow = static_cast<int>(i);
          else
            off = static_cast<int>(i);
        }
        // Both are needed: playing off-suit is an offence only while a card of the led suit is
        // held, and that card is the proof.
        if (off >= 0 && follow >= 0) {
          offence = {p1.tricks_done(), hand[off], hand[follow]};
          play = off;
        }
      }
      table.Send(1, p1.Op("SUBMIT_CARD_PLAY",
                          {{"cardHandIndex", play}, {"selectedProjects", Json::array()}}));
      table.Pump();
      return offence.trick >= 0;
    }));
    // Keeps seat 0 from answering prompts by itself, so that its call and the messages after it
    // are sent by the test.
    table.P(0).set_idle(true);
    table.Pump();
    table.Send(0, table.P(0).Op("SUBMIT_CHEAT_CALL", {{"cheatCallerIndex", 0}}));
    table.Pump();
    for (int s = 0; s < 4; ++s) {
      const Json& called = table.P(s).updates().back().at("CheatCalled");
      EXPECT_EQ(called.at("cheatCallerIndex"), 0);
      EXPECT_EQ(called.at("cheatCallInterval"), t.cheat_call_seconds);
      // The records have to reach as far as the offending trick, or the caller could not point at
      // it by index.
      EXPECT_GT(called.at("trickRecords").size(), static_cast<size_t>(offence.trick));
    }
    Json data = {{"cheatCallerIndex", 0},
                 {"cheaterIndex", 1},
                 {"cheatingType", 1},
                 {"cheatTrickIndex", offence.trick},
                 {"cheatCardIndex", offence.card},
                 {"proofCardIndex", offence.proof}};
    // No card has the number -1, so the call lacks its proof although the trick and the offending
    // card are right.
    if (kind == Kind::Wrong) data["proofCardIndex"] = -1;
    Json other = data;
    other["cheatCallerIndex"] = 2;
    // Seat 2 names itself correctly but did not make the call. Only the caller may change what is
    // being pointed at.
    table.Send(2, table.P(2).Op("SUBMIT_CHEAT_UPDATE", other));
    table.Pump();
    EXPECT_EQ(table.P(2).refused().back().second, "NotCaller");
    table.Send(0, table.P(0).Op("SUBMIT_CHEAT_UPDATE", data));
    table.Pump();
    EXPECT_EQ(table.P(3).updates().back().at("CheatUpdated").at("cheatCardIndex"), offence.card);
    if (kind == Kind::Expired) {
      // Only Pump has run since the call, so this is still the time at which it was made.
      const int64_t called_at = table.clock.Now();
      ASSERT_TRUE(
          table.RunUntil([&] { return table.P(3).updates().back().contains("CheatResult"); }));
      // The caller has the call's whole interval plus the grace before the call is judged against
      // it.
      EXPECT_GE(table.P(3).updates().back().at("date").get<int64_t>(),
                called_at + t.cheat_call_seconds * 1000 + t.turn_grace_ms);
    } else {
      table.Send(0, table.P(0).Op("SUBMIT_KAYDHA", data));
      table.Pump();
    }
    const Json& last = table.P(3).updates().back();
    const Json& result = last.at("CheatResult");
    // Expired gives 0 although its data is the same as in Right: pointing at the cards is not
    // enough, the proof has to be submitted in time.
    EXPECT_EQ(result.at("cheatingResult"), kind == Kind::Right ? 1 : 0);
    EXPECT_EQ(result.at("cheatResultInterval"), t.cheat_result_seconds);
    // The round ends at once: the calling side wins it on a right call, loses it otherwise.
    const Json& scores = last.at("RoundFinished").at("RoundScores");
    // The caller sits at seat 0, which belongs to team1.
    const bool caller_won = scores.at("team1_RoundedSum") > scores.at("team2_RoundedSum");
    EXPECT_EQ(caller_won, kind == Kind::Right);
    // The result, the round's end and the next deck arrive in a single update, which is why all
    // three are read from `last`.
    EXPECT_TRUE(last.contains("NewDeckCreated"));
  }
}

TEST(RoomMatch, SawaClaimsOnTheLastTrickAreJudged) {
  std::array<Policy, 4> policies;
  // Each seat has its own seed from 40 up, so Open leaves them as they are.
  for (int s = 0; s < 4; ++s)
    policies[s] = Policy{.seed = 40 + uint64_t(s), .claim_last_sawa = true};
  Table table;
  table.Open(RoomSetupOf("room-w", 4, Settings(), 88), policies);
  table.ConnectAll();
  ASSERT_TRUE(table.PlayToEnd());
  int true_claims = 0;
  for (const Json& u : table.P(0).updates()) {
    if (!u.contains("SawaTaken")) continue;
    ++true_claims;
    EXPECT_EQ(u.at("TrickEnded").at("sawaTaken"), 1);
    EXPECT_TRUE(u.contains("RoundFinished"));
  }
  // Without at least one claim the checks in the loop would never have run.
  EXPECT_GT(true_claims, 0);
}

TEST(RoomMatch, InteractionsGoToEveryoneWithTheSendersSeat) {
  Table table;
  table.Open(RoomSetupOf("room-i", 4, Settings(), 3));
  table.ConnectAll();
  table.Pump();
  table.Send(2,
             table.P(2).Op(
                 "SUBMIT_INTERACTION",
                 {{"type", "tEmojie"}, {"emojiIndex", 4}, {"senderIndex", 2}, {"targetIndex", 1}}));
  table.Send(3,
             table.P(3).Op("SUBMIT_INTERACTION",
                           {{"type", "fEmojie"}, {"expressionID", "smile"}, {"senderIndex", 3}}));
  table.Pump();
  // The sender is among those who receive it, so all four seats count one of each.
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(table.P(s).Count("receivedTEmoji"), 1);
    EXPECT_EQ(table.P(s).Count("receivedExpression"), 1);
  }
  // The emoji was sent before the expression and the clock has not moved since, so it is the last
  // message but one.
  const Json emoji = Json::parse(table.P(0).transcript()[table.P(0).transcript().size() - 2]);
  EXPECT_EQ(emoji.at("emojiIndex"), 4);
  EXPECT_EQ(emoji.at("senderIndex"), 2);
  EXPECT_EQ(emoji.at("targetIndex"), 1);
}

// What a room relays is checked first: an emoji outside the effects, a target outside the
// table, another seat named as sender, an unknown kind or an expression that is not a short
// name is refused and reaches nobody.
TEST(RoomMatch, InteractionsOutsideTheTableOrNamedOddlyAreRefused) {
  Table table;
  table.Open(RoomSetupOf("room-j", 4, Settings(), 3));
  table.ConnectAll();
  table.Pump();
  // Effects run from 0 to 32, targets from 0 to 3 and names up to 64 characters, so 33, 4 and 65
  // each lie one past the end. The value 2^40 catches narrowing: cut to 32 bits it would become 0,
  // a valid effect.
  const std::vector<Json> refused = {
      {{"type", "tEmojie"}, {"emojiIndex", 33}, {"senderIndex", 1}, {"targetIndex", 2}},
      {{"type", "tEmojie"}, {"emojiIndex", -1}, {"senderIndex", 1}, {"targetIndex", 2}},
      {{"type", "tEmojie"}, {"emojiIndex", 3}, {"senderIndex", 1}, {"targetIndex", 4}},
      {{"type", "tEmojie"}, {"emojiIndex", 3}, {"senderIndex", 1}, {"targetIndex", -1}},
      {{"type", "tEmojie"}, {"emojiIndex", 3}, {"senderIndex", 0}, {"targetIndex", 2}},
      {{"type", "tEmojie"},
       {"emojiIndex", int64_t{1} << 40},
       {"senderIndex", 1},
       {"targetIndex", 2}},
      {{"type", "fEmojie"}, {"expressionID", "fChat_01"}, {"senderIndex", 2}},
      {{"type", "fEmojie"}, {"expressionID", "<b>hi</b>"}, {"senderIndex", 1}},
      {{"type", "fEmojie"}, {"expressionID", ""}, {"senderIndex", 1}},
      {{"type", "fEmojie"}, {"expressionID", std::string(65, 'a')}, {"senderIndex", 1}},
      {{"type", "sticker"}, {"expressionID", "fChat_01"}, {"senderIndex", 1}},
  };
  for (const Json& data : refused) table.Send(1, table.P(1).Op("SUBMIT_INTERACTION", data));
  table.Pump();
  // Each message gets a refusal of its own; a smaller count would mean that one was dropped
  // silently or relayed.
  EXPECT_EQ(table.P(1).refused().size(), refused.size());
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(table.P(s).Count("receivedTEmoji"), 0);
    EXPECT_EQ(table.P(s).Count("receivedExpression"), 0);
  }
  // The last effect and the longest name pass.
  table.Send(
      1, table.P(1).Op(
             "SUBMIT_INTERACTION",
             {{"type", "tEmojie"}, {"emojiIndex", 32}, {"senderIndex", 1}, {"targetIndex", 3}}));
  // The kind fChat reaches the table as receivedExpression, the same as fEmojie.
  table.Send(1, table.P(1).Op("SUBMIT_INTERACTION", {{"type", "fChat"},
                                                     {"expressionID", std::string(64, 'a')},
                                                     {"senderIndex", 1}}));
  table.Pump();
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(table.P(s).Count("receivedTEmoji"), 1);
    EXPECT_EQ(table.P(s).Count("receivedExpression"), 1);
  }
}

TEST(RoomMatch, LeavingHandsTheSeatToAComputerPlayerAndAnEmptyRoomCloses) {
  Table table;
  table.Open(RoomSetupOf("room-l", 2, Settings(), 13));
  table.Connect(0);
  table.Connect(1);
  ASSERT_TRUE(table.RunUntil([&] { return table.P(0).SubCount("GameStarted") == 1; }));
  table.Send(1, table.P(1).Op("LEAVE_GAME"));
  table.Pump();
  EXPECT_EQ(table.P(0).room_info().at("playersData").at(1).at("replacedPlayer").at("aiType"),
            "aiBots");
  // The link is still open after leaving, but no longer tied to the room, so even a plain
  // connection test is refused.
  table.Send(1, table.P(1).Op("TEST_CONNECTION"));
  table.Pump();
  EXPECT_EQ(table.P(1).refused().back().second, "NotConnected");
  // The same request from the remaining member is answered, so the refusal above was due to having
  // left.
  table.Send(0, table.P(0).Op("TEST_CONNECTION"));
  table.Pump();
  EXPECT_EQ(table.P(0).Count("TEST_CONNECTION_RESPONSE"), 1);
  table.Send(0, table.P(0).Op("LEAVE_GAME"));
  // Runs what is due without moving the clock: the room may be removed by a timer due at once
  // instead of inside the handling of the last member's message.
  table.clock.RunDue();
  EXPECT_EQ(table.server.RoomCount(), 0u);
}

TEST(RoomMatch, TheOwnerStopsTheRoomAndEveryoneIsToldItIsFinished) {
  Table table;
  // The settings name p2 as owner, so seat 2 is the one allowed to stop the room.
  table.Open(RoomSetupOf("room-f", 4, Settings(10, 0, "p2"), 17),
             {Policy{}, Policy{}, Policy{}, Policy{.seed = 4, .idle = true}});
  table.ConnectAll();
  ASSERT_TRUE(table.RunUntil([&] { return table.P(0).SubCount("GameRoundStarted") >= 1; }));
  table.Send(2, table.P(2).Op("FORCE_STOP_ROOM"));
  table.Pump();
  // Nobody sends GET_STATE here: the final state, with 4 for finished, has to reach all four seats
  // because of the stop.
  for (int s = 0; s < 4; ++s) EXPECT_EQ(table.P(s).last_state().at("chalStatus"), 4);
  // A stopped match is not counted as played, so PlayToEnd would not take it for a finished one.
  EXPECT_EQ(table.server.MatchesPlayed(), 0u);
}

}  // namespace
}  // namespace devserver::room
