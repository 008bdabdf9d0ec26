#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace devserver::bots {
struct MatchScript;
}

namespace devserver::room {

// The socket of one client as the rooms see it. Send and Close never block; after the
// connection has gone they do nothing.
class RoomLink {
 public:
  virtual ~RoomLink() = default;
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
};

// One seat of a new room: a member of the lobby, or a computer player.
struct RoomSeat {
  std::string profile_id;   // empty: a computer player holds the seat
  std::string player_json;  // the player object the room lists in "playersData"; empty: made up
};

// What a room is opened with. The lobby gives its id, its settings object (as the client
// wrote it: "roomName", "password", "playSpeed", "gameType", "backgroundIndex", "isFreePlay",
// "ownerID", "devOptions") and its seats.
struct RoomSetup {
  std::string id;
  std::string settings_json = "{}";
  std::array<RoomSeat, 4> seats;
  std::optional<uint64_t> seed;  // none: the server's
  // A scripted first deal (its deck and the computer players' choices); none: shuffled.
  std::shared_ptr<const bots::MatchScript> script;
};

// How long things take, in milliseconds unless named otherwise. Turn limits come from the
// room's play speed; these add what the table needs to show what happened before a prompt.
struct RoomTimings {
  int64_t connect_wait_ms = 20000;  // the match starts without members not connected by then
  int64_t start_delay_ms = 3000;    // after the last member connected: the table scene loads
  int64_t bot_think_ms = 1000;
  int64_t fast_bot_think_ms = 100;  // with the room's "fastAIPlay" developer option
  int64_t turn_grace_ms = 1000;     // a turn times out this long after the player's counter
  int64_t deal_pause_ms = 2000;     // dealing five cards, and the rest after the bidding
  int64_t trick_pause_ms = 500;     // the trick flies to its winner
  int64_t round_pause_ms = 3000;    // the round's score board
  int64_t sawa_pause_ms = 5000;     // the Sawa popup
  int cheat_call_seconds = 30;      // "cheatCallInterval": time to name the offence
  int cheat_result_seconds = 5;     // "cheatResultInterval": the result stays shown
  int64_t linger_ms = 60000;        // a finished room still answers GET_STATE this long
  bool kick_idle = true;            // a member idle for a whole round is kicked
};

// The timings with every wait that is there for the table to catch up (the start, the
// computer players' think time, dealing, tricks, the round and Sawa boards) multiplied by
// `factor`, for automated clients that show nothing. What members are given to act, the
// intervals the clients are told and the rooms' lifetimes stay as they are.
inline RoomTimings ScaleTableWaits(RoomTimings t, double factor) {
  for (int64_t* wait : {&t.start_delay_ms, &t.bot_think_ms, &t.fast_bot_think_ms, &t.deal_pause_ms,
                        &t.trick_pause_ms, &t.round_pause_ms, &t.sawa_pause_ms}) {
    *wait = static_cast<int64_t>(std::llround(static_cast<double>(*wait) * factor));
  }
  return t;
}

// How a room's match ended, for the lobby that opened it.
struct RoomOutcome {
  std::string room_id;
  bool finished = false;  // played to the end; false: every member left or was kicked
  int winner_team = -1;   // 0 "team_1", 1 "team_2"; -1 without a winner
  std::array<int, 2> scores{};
};

}  // namespace devserver::room
