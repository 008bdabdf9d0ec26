/*
 * Builds client messages, checks server messages and plays a seat from them, with no socket of its
 * own. Receive takes each incoming text and routes it by event; Update applies the sub-events to
 * the hands, trick and scores before it looks at a prompt, so ChooseBid and ChoosePlay work from a
 * current table. State replaces much of that model after a reconnection and lets the message
 * numbering jump once. The checks report through gtest, so a bad field fails the running test.
 * RoomSetupOf makes rooms whose profile ids, p0 to p3, match the seats.
 */
#pragma once

// Scripted players for the room server's tests: each reads the server's messages the way the
// client does (checking every field the client reads, with its type), keeps its own model of
// the table (hands by position, scores, message numbering) and answers its prompts by a
// seeded policy. The same player drives the rooms through fake links and through the real
// socket.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "room/room_json.h"
#include "room/room_server.h"
#include "room/room_types.h"
#include "rules/names.h"
#include "rules/rng.h"

namespace devserver::room::testing {

using Json = room::Json;

// The op, profile and lobby go in unescaped, so they must contain no quotes or backslashes; only
// data passes through the JSON writer. Left out, data is an empty object rather than null.
inline std::string Envelope(const std::string& op, const std::string& profile,
                            const std::string& lobby, const Json& data = Json::object()) {
  // As the client writes it: fixed key order, compact.
  return "{\"service\":\"TurnBased\",\"op\":\"" + op + "\",\"profileId\":\"" + profile +
         "\",\"lobbyId\":\"" + lobby + "\",\"data\":" + data.dump() + "}";
}

// ---- Field checks: what the client's readers require of each message ----

inline const Json& At(const Json& m, const char* key) {
  // A missing key, or a parent that is not an object, yields this shared null. Nested calls such
  // as At(At(r, "teams"), "team_1") therefore do not throw, and the type check on the result fails
  // instead. A found value is a reference into m and lives only as long as m.
  static const Json kNull;
  if (!m.is_object()) return kNull;
  const auto it = m.find(key);
  return it == m.end() ? kNull : *it;
}

// Accepts signed and unsigned integers but not floating-point numbers, so a 3.0 in the message
// fails.
inline bool IsInt(const Json& m, const char* key) {
  return m.is_object() && m.contains(key) && At(m, key).is_number_integer();
}
inline bool IsText(const Json& m, const char* key) {
  return m.is_object() && m.contains(key) && At(m, key).is_string();
}
inline bool IsBool(const Json& m, const char* key) {
  return m.is_object() && m.contains(key) && At(m, key).is_boolean();
}
// The type test comes first, so the range 0 to 3 is read only from a real integer.
inline bool IsSeat(const Json& m, const char* key) {
  return IsInt(m, key) && At(m, key).get<int>() >= 0 && At(m, key).get<int>() <= 3;
}

// These are macros rather than functions so that a failure is reported at the line of the check,
// with the key and the whole object printed.
#define ROOM_EXPECT_INT(m, key) EXPECT_TRUE(IsInt(m, key)) << key << " in " << (m).dump()
#define ROOM_EXPECT_TEXT(m, key) EXPECT_TRUE(IsText(m, key)) << key << " in " << (m).dump()
#define ROOM_EXPECT_BOOL(m, key) EXPECT_TRUE(IsBool(m, key)) << key << " in " << (m).dump()
#define ROOM_EXPECT_SEAT(m, key) EXPECT_TRUE(IsSeat(m, key)) << key << " in " << (m).dump()

// SIZE_MAX as the expected size means any length. Card indexes run from 0 to 31. A failed ASSERT
// returns from this function only, so the caller carries on with its other checks.
inline void CheckCardList(const Json& list, size_t expected_size) {
  ASSERT_TRUE(list.is_array()) << list.dump();
  if (expected_size != SIZE_MAX) {
    EXPECT_EQ(list.size(), expected_size) << list.dump();
  }
  for (const Json& c : list) {
    ASSERT_TRUE(c.is_number_integer()) << list.dump();
    EXPECT_GE(c.get<int>(), 0);
    EXPECT_LT(c.get<int>(), 32);
  }
}

// One hand for each seat, in seat order. The callers pass 5 after the deal, 8 when a round starts
// and SIZE_MAX when the size depends on how far play has gone.
inline void CheckHands(const Json& hands, size_t each) {
  ASSERT_TRUE(hands.is_array()) << hands.dump();
  ASSERT_EQ(hands.size(), 4u) << hands.dump();
  for (const Json& h : hands) CheckCardList(h, each);
}

inline void CheckProjects(const Json& list) {
  ASSERT_TRUE(list.is_array()) << list.dump();
  for (const Json& p : list) {
    ROOM_EXPECT_INT(p, "projectType");
    EXPECT_TRUE(At(p, "projectType").get<int>() >= 0 && At(p, "projectType").get<int>() <= 3);
    CheckCardList(At(p, "projectCards"), SIZE_MAX);
  }
}

// The card stacks are required only by the caller that checks a finished round; elsewhere just the
// scores are.
inline void CheckTeams(const Json& teams, bool stacks) {
  for (const char* team : {"team_1", "team_2"}) {
    ASSERT_TRUE(teams.contains(team)) << teams.dump();
    ROOM_EXPECT_INT(At(teams, team), "score");
    if (stacks) CheckCardList(At(At(teams, team), "cardStack"), SIZE_MAX);
  }
}

// "roomInfo" as JSONToRoomProp and JSONToPlayer read it.
inline void CheckRoomInfo(const Json& info) {
  ASSERT_TRUE(info.is_object());
  ROOM_EXPECT_TEXT(info, "gameType");
  for (const char* key : {"roomName", "password", "ownerID"}) ROOM_EXPECT_TEXT(info, key);
  for (const char* key : {"playSpeed", "backgroundIndex", "isFreePlay"}) ROOM_EXPECT_INT(info, key);
  ASSERT_TRUE(At(info, "playersData").is_array());
  ASSERT_EQ(At(info, "playersData").size(), 4u);
  // Entries may come in any order, but four distinct seats have to be found among the four.
  std::set<int> seats;
  for (const Json& entry : At(info, "playersData")) {
    // A seat that was taken over carries its current player in a nested object, and that record
    // has to satisfy the same checks.
    const Json& p = entry.contains("replacedPlayer") ? At(entry, "replacedPlayer") : entry;
    ROOM_EXPECT_TEXT(p, "playerId");
    ROOM_EXPECT_TEXT(p, "aiType");
    ROOM_EXPECT_SEAT(p, "seatIndex");
    ROOM_EXPECT_TEXT(p, "teamID");
    const int seat = At(p, "seatIndex").get<int>();
    seats.insert(seat);
    // Partners sit opposite: seats 0 and 2 are team_1, seats 1 and 3 team_2.
    EXPECT_EQ(At(p, "teamID"), seat % 2 == 0 ? "team_1" : "team_2");
  }
  EXPECT_EQ(seats.size(), 4u);
}

inline void CheckBidOptions(const Json& options) {
  ASSERT_TRUE(options.is_array());
  EXPECT_FALSE(options.empty());
  for (const Json& o : options) {
    ASSERT_TRUE(o.is_string());
    // Suit names such as Heart can be among the options, so they too must be known as bidding
    // types.
    EXPECT_TRUE(rules::BiddingTypeFromName(o.get<std::string>())) << o;
  }
}

inline void CheckCheatObject(const Json& c) {
  // Only the type is checked, not the range, so an index may be negative.
  for (const char* key : {"cheatCallerIndex", "cheaterIndex", "cheatTrickIndex", "cheatCardIndex",
                          "proofCardIndex", "cheatingType", "cheatingResult"}) {
    ROOM_EXPECT_INT(c, key);
  }
}

// ---- The scripted player ----

struct Policy {
  // Equal seeds and equal prompts give equal answers, which keeps a seeded match repeatable.
  uint64_t seed = 1;
  bool idle = false;             // never answers a prompt
  int bid_percent = 25;          // how often a bid other than a pass is chosen
  bool claim_last_sawa = false;  // claims Sawa when leading the last trick
  bool always_double = false;    // doubles whenever a double is offered
};

// Takes text in and gives envelopes back; the caller does the sending. Messages must be passed in
// once each and in order of arrival, because both the numbering and the hand positions build on
// the previous message.
class ScriptedPlayer {
 public:
  ScriptedPlayer(std::string profile, std::string lobby, int seat, Policy policy = {})
      : profile_(std::move(profile)),
        lobby_(std::move(lobby)),
        seat_(seat),
        policy_(policy),
        rng_(policy.seed) {}

  int seat() const { return seat_; }
  const std::string& profile() const { return profile_; }
  // Does not answer a prompt already held; call Answer for that one.
  void set_idle(bool idle) { policy_.idle = idle; }

  std::string Connect(const std::string& pass_code) const {
    return Envelope("CONNECT", profile_, lobby_, {{"passcode", pass_code}});
  }
  std::string Op(const std::string& op, const Json& data = Json::object()) const {
    return Envelope(op, profile_, lobby_, data);
  }

  // The answer its policy gives to the prompt it holds (for a test that answers by hand).
  std::string Answer() {
    // Works for idle and active players alike. A bid is looked at before a turn, and both prompts
    // are cleared afterwards, so a second call returns an empty string.
    std::string out;
    if (!pending_bid_.is_null()) {
      out = ChooseBid(pending_bid_);
    } else if (!pending_turn_.is_null()) {
      out = ChoosePlay(pending_turn_);
    }
    pending_bid_ = Json();
    pending_turn_ = Json();
    return out;
  }

  // After a resync the numbering starts again from what the state says.
  void ExpectResync() { resync_ = true; }

  // Reads one message; returns the envelopes to send back.
  std::vector<std::string> Receive(const std::string& text) {
    // Exceptions are switched off, so broken text becomes a discarded value that fails the object
    // check. The check is an EXPECT followed by a return because gtest's fatal asserts need a
    // function returning void.
    const Json m = Json::parse(text, nullptr, false);
    EXPECT_TRUE(m.is_object()) << text;
    if (!m.is_object()) return {};
    transcript_.push_back(text);
    ROOM_EXPECT_TEXT(m, "event");
    const std::string event = m.value("event", "");
    ++events_[event];
    // A refusal is excused from naming this lobby.
    if (event != "OPERATION_REFUSED") {
      EXPECT_EQ(m.value("challengeID", ""), lobby_) << text;
    }
    EXPECT_TRUE(IsInt(m, "date")) << text;
    if (IsInt(m, "date")) {
      // Dates may step back by up to a minute. The comparison is with the latest date seen, not
      // the previous one, so small steps back cannot add up.
      EXPECT_GE(At(m, "date").get<int64_t>(), last_date_ - 60000) << text;
      last_date_ = std::max(last_date_, At(m, "date").get<int64_t>());
    }
    // Only general updates can bring a prompt, so the other events lead to no reply.
    if (event == "GameGeneralUpdate") return Update(m);
    if (event == "GameInited" || event == "RoomInfoUpdated") {
      CheckRoomInfo(At(m, "roomInfo"));
      room_info_ = At(m, "roomInfo");
    } else if (event == "GAME_STATE_RECEIVED") {
      State(m);
    } else if (event == "receivedTEmoji") {
      for (const char* key : {"emojiIndex", "senderIndex", "targetIndex"}) ROOM_EXPECT_INT(m, key);
    } else if (event == "receivedExpression") {
      ROOM_EXPECT_TEXT(m, "expressionID");
      ROOM_EXPECT_INT(m, "senderIndex");
    } else if (event == "OPERATION_REFUSED") {
      refused_.emplace_back(m.value("op", ""), m.value("reason", ""));
    }
    return {};
  }

  int Count(const std::string& event) const {
    const auto it = events_.find(event);
    return it == events_.end() ? 0 : it->second;
  }
  int SubCount(const std::string& sub) const {
    const auto it = subs_.find(sub);
    return it == subs_.end() ? 0 : it->second;
  }
  const std::vector<std::string>& transcript() const { return transcript_; }
  // {op, reason} of every refusal.
  const std::vector<std::pair<std::string, std::string>>& refused() const { return refused_; }
  const std::vector<Json>& updates() const { return updates_; }
  const std::array<std::vector<int>, 4>& hands() const { return hands_; }
  const std::array<int, 2>& scores() const { return scores_; }
  bool game_over() const { return game_over_; }
  std::optional<std::string> winner() const { return winner_; }
  // The match's "EndGameData" (null before the match is over).
  const Json& end_game() const { return end_game_; }
  const Json& room_info() const { return room_info_; }
  const Json& last_state() const { return last_state_; }
  const Json& pending_turn() const { return pending_turn_; }
  const Json& pending_bid() const { return pending_bid_; }
  int last_priority() const { return last_priority_; }
  // The cards of the trick in progress, {seat, card index} in play order.
  const std::vector<std::pair<int, int>>& trick() const { return trick_; }
  int tricks_done() const { return tricks_done_; }

 private:
  std::vector<std::string> Update(const Json& m) {
    updates_.push_back(m);
    ROOM_EXPECT_INT(m, "msgPriority");
    // Updates are numbered without gaps or repeats: starting from 0 the first must be 1, and after
    // 12 only 13 will do. Following a resync one update may jump ahead, say from 12 to 30, but may
    // not go below 12.
    const int p = m.value("msgPriority", -1);
    if (resync_) {
      EXPECT_GE(p, last_priority_) << m.dump();
      resync_ = false;
    } else {
      EXPECT_EQ(p, last_priority_ + 1) << m.dump();
    }
    // Stored even when the check failed, so one gap gives one failure instead of one for each
    // later update.
    last_priority_ = p;
    for (const auto& [key, value] : m.items()) {
      // Counts the sub-events, which are objects; plain values such as msgPriority and date are
      // left out.
      if (value.is_object()) ++subs_[key];
    }
    std::vector<std::string> out;
    // The sub-events in the client's fixed order.
    if (m.contains("SawaTaken")) Sawa(At(m, "SawaTaken"));
    // The cheat events are only checked for shape; they change nothing in the player's model.
    if (m.contains("CheatCalled")) {
      const Json& c = At(m, "CheatCalled");
      ROOM_EXPECT_SEAT(c, "cheatCallerIndex");
      ROOM_EXPECT_INT(c, "cheatCallInterval");
      EXPECT_TRUE(At(c, "trickRecords").is_array());
      for (const Json& t : At(c, "trickRecords")) {
        ROOM_EXPECT_INT(t, "winnerIndex");
        ROOM_EXPECT_TEXT(t, "baseColor");
        EXPECT_TRUE(rules::CardColorFromName(t.value("baseColor", "")));
        for (const Json& r : At(t, "playersCardsRecords")) {
          ROOM_EXPECT_SEAT(r, "playerIndex");
          ROOM_EXPECT_INT(r, "cardIndex");
        }
      }
    }
    if (m.contains("CheatUpdated")) CheckCheatObject(At(m, "CheatUpdated"));
    if (m.contains("CheatResult")) {
      CheckCheatObject(At(m, "CheatResult"));
      ROOM_EXPECT_INT(At(m, "CheatResult"), "cheatResultInterval");
    }
    if (m.contains("GameStarted")) {
      CheckRoomInfo(At(At(m, "GameStarted"), "roomInfo"));
      CheckTeams(At(At(m, "GameStarted"), "teams"), false);
    }
    if (m.contains("BidStateUpdated")) {
      const Json& b = At(m, "BidStateUpdated");
      // The server has taken this seat's own bid, so the next question is a new one even if it
      // reads the same.
      if (b.value("lastBidderIndex", -1) == seat_) bid_in_flight_ = false;
      ROOM_EXPECT_TEXT(b, "bidType");
      EXPECT_TRUE(rules::BiddingTypeFromName(b.value("bidType", "")));
      ROOM_EXPECT_INT(b, "biddingStageNum");
      ROOM_EXPECT_SEAT(b, "lastBidderIndex");
      ROOM_EXPECT_TEXT(b, "hukumColor");
      EXPECT_TRUE(rules::CardColorFromName(b.value("hukumColor", "")));
    }
    if (m.contains("GameRoundStarted")) {
      RoundStarted(At(m, "GameRoundStarted"));
      // The start of play settles the bidding, also for a bid that was sent but never reported
      // back.
      bid_in_flight_ = false;
    }
    // A trick's fourth card and its end arrive in the same update, so CardPlayed is told whether
    // TrickEnded is there too.
    if (m.contains("TurnCardPlayed")) CardPlayed(At(m, "TurnCardPlayed"), m.contains("TrickEnded"));
    if (m.contains("TrickEnded")) {
      const Json& t = At(m, "TrickEnded");
      ROOM_EXPECT_SEAT(t, "trickWinnerIndex");
      ROOM_EXPECT_INT(t, "sawaTaken");
      EXPECT_TRUE(At(t, "stackScores").is_array() && At(t, "stackScores").size() == 2) << t.dump();
      // After a claim the remaining cards are not played one by one, so the hands are emptied
      // here.
      if (t.value("sawaTaken", 0) == 1) {
        for (auto& h : hands_) h.clear();
      }
    }
    if (m.contains("RoundFinished")) RoundFinished(At(m, "RoundFinished"));
    if (m.contains("NewDeckCreated")) {
      const Json& d = At(m, "NewDeckCreated");
      // The first deal gives five cards each; GameRoundStarted later replaces these hands with the
      // full eight.
      CheckHands(At(d, "currentHands"), 5);
      ROOM_EXPECT_INT(d, "biddingCardIndex");
      ROOM_EXPECT_SEAT(d, "dealerIndex");
      ROOM_EXPECT_SEAT(d, "nextBidTakerIndex");
      SetHands(At(d, "currentHands"));
      trick_.clear();
      tricks_done_ = 0;
      // Projects are declared once in a round, so the next deal has to allow it again.
      projects_declared_ = false;
      avail_projects_ = Json::array();
    }
    if (m.contains("CounterOnPlayer")) {
      const Json& c = At(m, "CounterOnPlayer");
      EXPECT_TRUE(At(c, "targetPlayerIndexes").is_array());
      ROOM_EXPECT_INT(c, "biddingStageNum");
      ROOM_EXPECT_INT(c, "openedClosedQuestion");
    }
    // Every update withdraws the prompt before it. This must happen before the two blocks below,
    // which store a new one.
    pending_bid_ = Json();
    pending_turn_ = Json();
    if (m.contains("UpForBidding")) {
      const Json& u = At(m, "UpForBidding");
      CheckBidOptions(At(u, "availBidOptions"));
      ROOM_EXPECT_INT(u, "biddingStageNum");
      pending_bid_ = u;
      // Both opponents are asked about a double at once, and the question goes out again to
      // the one still asked when the other answers: a bid already sent is not sent twice.
      if (!policy_.idle && !(bid_in_flight_ && u == answered_bid_)) {
        out.push_back(ChooseBid(u));
        // Both values are needed. The flag alone would silence a different question asked
        // meanwhile, and the saved question alone would silence the same one when it comes up
        // again later.
        bid_in_flight_ = true;
        answered_bid_ = u;
      }
    }
    if (m.contains("UpForTurn")) {
      const Json& u = At(m, "UpForTurn");
      EXPECT_TRUE(At(u, "availCards").is_array());
      EXPECT_FALSE(At(u, "availCards").empty());
      // The positions refer to the hand after any card in this update has been removed, which is
      // why the prompt is read last.
      for (const Json& pos : At(u, "availCards")) {
        EXPECT_TRUE(pos.is_number_integer() && pos.get<int>() >= 0 &&
                    pos.get<size_t>() < hands_[seat_].size())
            << u.dump();
      }
      ROOM_EXPECT_INT(u, "sawa");
      pending_turn_ = u;
      if (!policy_.idle) out.push_back(ChoosePlay(u));
    }
    return out;
  }

  void SetHands(const Json& hands) {
    for (int s = 0; s < 4; ++s) hands_[s] = hands[s].get<std::vector<int>>();
  }

  void RoundStarted(const Json& r) {
    // The four hands must already be full here, because play starts from them.
    CheckHands(At(r, "currentHands"), 8);
    ROOM_EXPECT_SEAT(r, "gameMainBidderIndex");
    ROOM_EXPECT_SEAT(r, "bidCardTakerIndex");
    ROOM_EXPECT_TEXT(r, "trump");
    EXPECT_TRUE(rules::CardColorFromName(r.value("trump", "")));
    ROOM_EXPECT_INT(r, "doubleFactor");
    CheckProjects(At(r, "availProjects"));
    // Only the seat's own projects, made of its own cards.
    for (const Json& p : At(r, "availProjects")) {
      for (const Json& c : At(p, "projectCards")) {
        // The project cards are looked up in the message's own hand, since hands_ still holds the
        // five-card deal at this point.
        const auto& hand = At(r, "currentHands")[seat_];
        EXPECT_NE(std::find(hand.begin(), hand.end(), c), hand.end()) << r.dump();
      }
    }
    SetHands(At(r, "currentHands"));
    avail_projects_ = At(r, "availProjects");
  }

  void CardPlayed(const Json& c, bool ends_trick) {
    ROOM_EXPECT_SEAT(c, "turnPlayerIndex");
    ROOM_EXPECT_INT(c, "cardHandIndex");
    ROOM_EXPECT_BOOL(c, "hasBalot");
    ROOM_EXPECT_BOOL(c, "hasEkka");
    ROOM_EXPECT_INT(c, "tricksCounter");
    CheckProjects(At(c, "projects"));
    const int seat = c.value("turnPlayerIndex", 0);
    const int pos = c.value("cardHandIndex", -1);
    auto& hand = hands_[seat];
    // A bad position stops here, before the hand and the trick count are changed.
    ASSERT_TRUE(pos >= 0 && pos < static_cast<int>(hand.size())) << c.dump();
    // The client puts the card at that hand position on the table: it must be the card played.
    EXPECT_EQ(hand[pos], c.value("cardIndex", -2)) << c.dump();
    // The card is noted before the erase, which moves later cards down: after position 0 of {3, 9,
    // 20} is played, position 0 means 9.
    trick_.push_back({seat, hand[pos]});
    hand.erase(hand.begin() + pos);
    ++cards_in_trick_;
    // The trick must end with its fourth card and no other. The count comes from cards_in_trick_,
    // which State can set from the cards on the table, so the check also holds for a client that
    // rejoins in mid-trick.
    EXPECT_EQ(ends_trick, cards_in_trick_ == 4) << c.dump();
    if (ends_trick) {
      cards_in_trick_ = 0;
      trick_.clear();
      ++tricks_done_;
    }
  }

  void Sawa(const Json& s) {
    ROOM_EXPECT_SEAT(s, "sawaTaker");
    CheckHands(At(s, "currentHands"), SIZE_MAX);
    // The hands revealed with a claim must equal the ones followed card by card so far.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(At(s, "currentHands")[i], Json(hands_[i])) << s.dump();
  }

  void RoundFinished(const Json& r) {
    const Json& s = At(r, "RoundScores");
    for (const char* key : {"team1_Points", "team2_Points", "team1_Ground", "team2_Ground",
                            "team1_Sum", "team2_Sum", "team1_RoundedSum", "team2_RoundedSum"}) {
      ROOM_EXPECT_INT(s, key);
    }
    ROOM_EXPECT_BOOL(s, "team1_Belote");
    ROOM_EXPECT_BOOL(s, "team2_Belote");
    ROOM_EXPECT_BOOL(s, "contractResultIsWon");
    CheckProjects(At(s, "team1_Projects"));
    CheckProjects(At(s, "team2_Projects"));
    CheckTeams(At(r, "teams"), true);
    // Kept to check the sum: a team at 40 with a rounded sum of 12 has to be reported at 52.
    const std::array<int, 2> before = scores_;
    scores_ = {At(At(r, "teams"), "team_1").value("score", 0),
               At(At(r, "teams"), "team_2").value("score", 0)};
    EXPECT_EQ(scores_[0], before[0] + s.value("team1_RoundedSum", 0)) << r.dump();
    EXPECT_EQ(scores_[1], before[1] + s.value("team2_RoundedSum", 0)) << r.dump();
    // Starts the next round's count at zero, whatever point of a trick the round ended at.
    cards_in_trick_ = 0;
    if (r.contains("EndGameData")) {
      ROOM_EXPECT_TEXT(At(r, "EndGameData"), "gameWinnerTeamKey");
      EXPECT_TRUE(At(At(r, "EndGameData"), "playersEndGameObjects").is_array());
      // A match may end only once, so a second EndGameData fails here.
      EXPECT_FALSE(game_over_);
      game_over_ = true;
      winner_ = At(r, "EndGameData").value("gameWinnerTeamKey", "");
      end_game_ = At(r, "EndGameData");
    }
  }

  void State(const Json& m) {
    last_state_ = m;
    CheckRoomInfo(At(m, "roomInfo"));
    ROOM_EXPECT_INT(m, "chalStatus");
    const int status = m.value("chalStatus", -1);
    // Status 2 is the bidding and 3 the card play, as the fields required below show; only these
    // two carry hands and team scores.
    if (status == 2 || status == 3) {
      ROOM_EXPECT_INT(m, "nextTurnTakerIndex");
      CheckHands(At(m, "currentHands"), SIZE_MAX);
      CheckTeams(At(m, "teams"), false);
      SetHands(At(m, "currentHands"));
    }
    if (status == 2) {
      ROOM_EXPECT_INT(m, "biddingCardIndex");
      ROOM_EXPECT_SEAT(m, "dealerIndex");
      // Checked as an integer without a range, unlike the dealer, who must be a real seat.
      ROOM_EXPECT_INT(m, "nextBidTakerIndex");
      ROOM_EXPECT_INT(m, "biddingStageNum");
      EXPECT_TRUE(At(m, "bidData").is_object());
    }
    if (status == 3) {
      ROOM_EXPECT_SEAT(m, "gameMainBidderIndex");
      ROOM_EXPECT_SEAT(m, "bidCardTakerIndex");
      ROOM_EXPECT_TEXT(m, "gameTrump");
      ROOM_EXPECT_INT(m, "doubleFactor");
      ASSERT_TRUE(At(m, "ground").is_array());
      for (const Json& g : At(m, "ground")) {
        ROOM_EXPECT_SEAT(g, "playerIndex");
        ROOM_EXPECT_INT(g, "cardIndex");
      }
      // With two cards on the table the count resumes at 2, so the trick has to end two cards
      // later.
      cards_in_trick_ = static_cast<int>(At(m, "ground").size());
      // The next RoundFinished adds its rounded sums to these scores, so a client that missed a
      // round still checks correctly.
      scores_ = {At(At(m, "teams"), "team_1").value("score", 0),
                 At(At(m, "teams"), "team_2").value("score", 0)};
    }
    // Updates missed while away leave a gap in the numbering, which the next update is allowed to
    // jump.
    ExpectResync();
  }

  // Sorts the options into one pass, the suit names and the real bids. Suits are not bids by
  // themselves: they are the colours to choose from after ConfirmHukum.
  std::string ChooseBid(const Json& u) {
    std::vector<std::string> options = At(u, "availBidOptions").get<std::vector<std::string>>();
    std::vector<std::string> bids, colours;
    std::string pass;
    for (const std::string& o : options) {
      if (o == "Pass" || o == "Wala") {
        pass = o;
      } else if (o == "Heart" || o == "Spade" || o == "Diamond" || o == "Club") {
        colours.push_back(o);
      } else {
        bids.push_back(o);
      }
    }
    Json data;
    // Takes the first Double or Four without a random draw, so the seeded sequence does not move
    // on for that answer.
    if (policy_.always_double) {
      for (const std::string& o : bids) {
        if (o == "Double" || o == "Four")
          return Op("SUBMIT_BIDDING", {{"biddingType", o}, {"hukumColor", "None"}});
      }
    }
    // Without a pass the player has to bid. Otherwise, at 25 percent, draws of 0 to 24 out of 100
    // lead to a bid. The draw is skipped when there are no bids, so reordering these conditions
    // would change the seeded matches.
    const bool bid =
        pass.empty() || (!bids.empty() && static_cast<int>(rng_.Below(100)) < policy_.bid_percent);
    if (!bid) {
      data = {{"biddingType", pass}, {"hukumColor", "None"}};
    } else {
      // Bids can be empty here only if there was no pass either, and then the first option is
      // taken.
      std::string choice = bids.empty() ? options.front() : bids[rng_.Below(bids.size())];
      if (choice == "ConfirmHukum" && !colours.empty()) {
        // The popup asks for the colour next.
        data = {{"biddingType", "ConfirmHukum"},
                {"hukumColor", colours[rng_.Below(colours.size())]}};
      } else {
        data = {{"biddingType", choice}, {"hukumColor", "None"}};
      }
    }
    return Op("SUBMIT_BIDDING", data);
  }

  std::string ChoosePlay(const Json& u) {
    const std::vector<int> avail = At(u, "availCards").get<std::vector<int>>();
    // A claim needs the server's permission in the prompt, a single card left and an empty table,
    // so the claiming seat is leading the last trick.
    if (policy_.claim_last_sawa && u.value("sawa", 0) == 1 && hands_[seat_].size() == 1 &&
        cards_in_trick_ == 0) {
      return Op("SUBMIT_SAWA", {{"sawaTaker", seat_}});
    }
    // What is sent is a position in the hand, not a card index; avail already holds such
    // positions.
    const int pos = avail[rng_.Below(avail.size())];
    std::vector<int> selected;
    if (!projects_declared_) {
      // The kind is listed once for each project held, so two projects of kind 0 send {0, 0}.
      for (const Json& p : avail_projects_) selected.push_back(p.value("projectType", 0));
      // At most two projects are declared, and the flag below is set even when there are none, so
      // only the seat's first card of a round carries them.
      if (selected.size() > 2) selected.resize(2);
      projects_declared_ = true;
    }
    return Op("SUBMIT_CARD_PLAY", {{"cardHandIndex", pos}, {"selectedProjects", selected}});
  }

  std::string profile_, lobby_;
  int seat_;
  Policy policy_;
  rules::Rng rng_;
  bool resync_ = false;
  bool bid_in_flight_ = false;
  // The last question answered automatically, compared whole with a new one to recognise a repeat.
  Json answered_bid_;
  int last_priority_ = 0;
  int64_t last_date_ = 0;
  // Kept apart from trick_ because State sets this count from the table's cards without filling
  // the list.
  int cards_in_trick_ = 0;
  int tricks_done_ = 0;
  std::vector<std::pair<int, int>> trick_;
  bool projects_declared_ = false;
  bool game_over_ = false;
  std::optional<std::string> winner_;
  Json end_game_;
  // Starts as an empty array, so a play before any round start loops over no projects.
  Json avail_projects_ = Json::array();
  Json room_info_;
  Json last_state_;
  Json pending_bid_, pending_turn_;
  // The hands of all four seats, in the server's order, because cards are named by their position
  // in the hand.
  std::array<std::vector<int>, 4> hands_;
  std::array<int, 2> scores_{};
  std::map<std::string, int> events_;
  std::map<std::string, int> subs_;
  std::vector<std::string> transcript_;
  std::vector<std::pair<std::string, std::string>> refused_;
  std::vector<Json> updates_;
};

// A player object as the client's lobby sends it.
inline Json PlayerObject(const std::string& id, const std::string& name) {
  return {{"playerId", id},
          {"playerName", name},
          {"shortCode", "SC" + id},
          {"avatarIndex", 3},
          {"frameIndex", 1},
          {"chatBubbleBgIndex", 0},
          {"badgeIndex", -1},
          {"nameEffectIndex", -1},
          {"level", 7},
          {"profilePictureID", nullptr},
          {"rankPoints", 120},
          {"cupWeeklyPoints", 0},
          {"cupMonthlyPoints", 0},
          {"cupKelvorPoints", 0},
          {"currentLeagueIndex", 1},
          {"aiType", "none"}};
}

// In the timeout test a play_speed of 5 gives a turn of 5000 ms. The default owner p0 is the
// member in seat 0 of RoomSetupOf.
inline Json Settings(int play_speed = 10, int free_play = 0, const std::string& owner = "p0") {
  return {{"roomName", "Test room"}, {"password", ""},       {"playSpeed", play_speed},
          {"gameType", "playNow"},   {"backgroundIndex", 2}, {"isFreePlay", free_play},
          {"ownerID", owner},        {"devOptions", nullptr}};
}

// A room of `members` scripted members (seats 0 .. members-1) and computer players in the
// rest.
inline RoomSetup RoomSetupOf(const std::string& id, int members, const Json& settings,
                             uint64_t seed) {
  RoomSetup setup;
  setup.id = id;
  setup.settings_json = settings.dump();
  // A fixed seed makes the room repeat the same match for the same answers.
  setup.seed = seed;
  // The members count must be 0 to 4. Seats beyond it keep an empty profile id, which is how a
  // seat for a computer player is recognised.
  for (int s = 0; s < members; ++s) {
    setup.seats[s].profile_id = "p" + std::to_string(s);
    setup.seats[s].player_json =
        PlayerObject("p" + std::to_string(s), "Player " + std::to_string(s)).dump();
  }
  return setup;
}

}  // namespace devserver::room::testing
