// The welcome game's scripted deal: the shipped script fits the rules and holds a Kahwa bid,
// a script that does not fit is refused with what is wrong, and a scripted room deals the
// script's deck and its computer players follow the script.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cloud/json.h"
#include "lobby/welcome_script.h"
#include "room/room.h"

#ifndef DEVSERVER_SEED_DIR
#error "DEVSERVER_SEED_DIR names the seed data folder"
#endif

namespace devserver::lobby {
namespace {

using cloud::Json;
using rules::BiddingType;

const std::string kScriptPath = std::string(DEVSERVER_SEED_DIR) + "/welcome_game.json";

Json ShippedScript() {
  return cloud::ReadJsonFile(kScriptPath);
}

TEST(WelcomeScript, TheShippedScriptFitsTheRulesAndItsComputerPlayersBidKahwa) {
  const std::shared_ptr<const bots::MatchScript> script = LoadWelcomeScript(kScriptPath);
  ASSERT_NE(script, nullptr);
  bool kahwa = false;
  for (const auto& b : script->bids) kahwa |= b.bid == BiddingType::Kahwa && b.seat != 0;
  EXPECT_TRUE(kahwa) << "the welcome game's Kahwa reaction needs a computer player's Kahwa";
  for (int s = 0; s < 4; ++s) EXPECT_EQ(script->plays[s].size(), 8u) << "seat " << s;
  EXPECT_EQ(LoadWelcomeScript(std::string(DEVSERVER_SEED_DIR) + "/no_such_script.json"), nullptr);
}

TEST(WelcomeScript, AScriptThatDoesNotFitTheRulesIsRefusedSayingWhy) {
  struct Case {
    const char* what;
    void (*edit)(Json&);
    const char* says;
  };
  const Case cases[] = {
      {"a card its seat does not hold", [](Json& j) { j["plays"][1][0] = j["plays"][0][0]; },
       "trick 1: seat 1 does not hold QS"},
      {"a card the rules forbid (not following the led suit)",
       [](Json& j) {
         // Seat 1 holds spades when seat 0 leads QS; its diamond is refused.
         std::swap(j["plays"][1][0], j["plays"][1][2]);
       },
       "trick 1: seat 1 may not play 8D"},
      {"a bid out of turn", [](Json& j) { std::swap(j["bids"][0], j["bids"][1]); },
       "bid 1: seat 1 may not bid Pass"},
      {"a bid not offered", [](Json& j) { j["bids"][5]["bid"] = "Four"; },
       "bid 6: seat 3 may not bid Four"},
      {"bids without a contract", [](Json& j) { j["bids"] = Json::array(); },
       "the bids do not end in a contract"},
      {"a card twice in the deck", [](Json& j) { j["deck"][1] = j["deck"][0]; }, "7S twice"},
      {"a name that is not a card", [](Json& j) { j["deck"][3] = "1X"; }, "\"1X\" is not a card"},
      {"a name that is not a bid", [](Json& j) { j["bids"][0]["bid"] = "Maybe"; },
       "bid 1: \"bid\" is not a bid"},
      {"a seat outside the table", [](Json& j) { j["bids"][0]["seat"] = 4; }, "must be 0 to 3"},
      {"a short deck", [](Json& j) { j["deck"].erase(0); }, "the 32 cards"},
      {"a trick without its card", [](Json& j) { j["plays"][3].erase(7); },
       "trick 8: seat 3 has no card"},
  };
  for (const Case& c : cases) {
    Json j = ShippedScript();
    c.edit(j);
    try {
      ParseWelcomeScript(j);
      ADD_FAILURE() << c.what << " was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

// A host with a hand-moved clock, for one room of computer players.
class Host : public room::RoomHost {
 public:
  room::TimerQueue& Clock() override { return clock; }
  void MemberGone(const std::string&, int) override {}
  void MatchEnded(const room::RoomOutcome& o) override { outcome = o; }
  void RoomDone(const std::string&) override {}
  void Log(std::string_view) override {}
  room::TimerQueue clock{1'800'000'000'000};
  std::optional<room::RoomOutcome> outcome;
};

TEST(WelcomeScript, AScriptedRoomDealsTheScriptsDeckAndItsComputerPlayersFollowIt) {
  const auto script = LoadWelcomeScript(kScriptPath);
  ASSERT_NE(script, nullptr);
  Host host;
  room::RoomSetup setup;
  setup.id = "gs-prologue-test";
  setup.settings_json = R"({"gameType":"prologue","matchTarget":1})";
  setup.script = script;
  room::Room room(host, setup, /*seed=*/99, room::RoomTimings{});
  for (int i = 0; i < 100000 && !host.outcome; ++i) {
    const auto due = host.clock.NextDue();
    if (!due) break;
    host.clock.AdvanceTo(*due);
  }
  ASSERT_TRUE(host.outcome) << "the scripted match did not end";
  const rules::Round& round = room.Match().CurrentRound();
  EXPECT_EQ(room.Match().Deals(), 1) << "the Kahwa ends the match on its first deal";
  ASSERT_EQ(round.Bids().size(), script->bids.size());
  for (size_t i = 0; i < script->bids.size(); ++i) {
    EXPECT_EQ(round.Bids()[i].seat, script->bids[i].seat) << "bid " << i;
    EXPECT_EQ(round.Bids()[i].bid, script->bids[i].bid) << "bid " << i;
  }
  ASSERT_EQ(round.CompletedTricks(), 8);
  for (int t = 0; t < 8; ++t)
    for (const rules::TrickCard& tc : round.Tricks()[t].cards)
      EXPECT_EQ(tc.card, *script->PlayOf(tc.seat, t)) << "trick " << t << " seat " << tc.seat;
}

// The member's socket: what the room tells seat 0.
class Inbox : public room::RoomLink {
 public:
  void Send(std::string text) override { messages.push_back(Json::parse(text)); }
  void Close() override {}
  std::vector<Json> messages;
};

// The options of the last bid prompt seat 0 was sent.
Json LastBidOptions(const Inbox& inbox) {
  Json options;
  for (const Json& m : inbox.messages)
    if (m.contains("UpForBidding")) options = m["UpForBidding"]["availBidOptions"];
  return options;
}

// The new user on seat 0 is offered only the script's bid (its pass), so the computer
// players' Kahwa is bid whatever the user would have taken; the deal is then played out.
TEST(WelcomeScript, TheMemberOfAScriptedRoomIsOfferedOnlyTheScriptsBid) {
  Host host;
  room::RoomSetup setup;
  setup.id = "gs-prologue-member";
  setup.settings_json = R"({"gameType":"prologue","matchTarget":1})";
  setup.seats[0].profile_id = "user-0";
  setup.script = LoadWelcomeScript(kScriptPath);
  ASSERT_NE(setup.script, nullptr);
  room::RoomTimings timings;
  timings.kick_idle = false;
  room::Room room(host, setup, /*seed=*/5, timings);
  auto inbox = std::make_shared<Inbox>();
  room.Connect(0, inbox);
  auto runUntil = [&](auto done) {
    for (int i = 0; i < 100000 && !done(); ++i) {
      const auto due = host.clock.NextDue();
      if (!due) return false;
      host.clock.AdvanceTo(*due);
    }
    return done();
  };
  ASSERT_TRUE(runUntil([&] { return !LastBidOptions(*inbox).is_null(); }));
  EXPECT_EQ(LastBidOptions(*inbox), Json::array({"Pass"}));
  EXPECT_EQ(room.Operation(0, "SUBMIT_BIDDING", {{"biddingType", "Sun"}}), "NotOffered");
  EXPECT_EQ(room.Operation(0, "SUBMIT_BIDDING", {{"biddingType", "Pass"}}), "");
  // The member's cards are its own (here the room plays each when the turn's time is up).
  ASSERT_TRUE(runUntil([&] { return host.outcome.has_value(); }));
  const rules::Round& round = room.Match().CurrentRound();
  ASSERT_FALSE(round.Bids().empty());
  EXPECT_EQ(round.Bids().back().bid, BiddingType::Kahwa);
  EXPECT_EQ(round.Bids().back().seat, 2);
  EXPECT_EQ(round.CompletedTricks(), 8);
}

}  // namespace
}  // namespace devserver::lobby
