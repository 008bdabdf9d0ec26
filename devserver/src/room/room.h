#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "room/room_json.h"
#include "room/room_types.h"
#include "room/timer_queue.h"
#include "rules/match.h"

namespace devserver::room {

// What a room needs of the server that holds it.
class RoomHost {
 public:
  virtual ~RoomHost() = default;
  virtual TimerQueue& Clock() = 0;
  // The seat's member is gone for good (left or kicked): its pass code no longer admits
  // anyone and its socket no longer speaks for the seat.
  virtual void MemberGone(const std::string& room_id, int seat) = 0;
  // The match is over, or every member has gone.
  virtual void MatchEnded(const RoomOutcome& outcome) = 0;
  // The match has a winner: decides and grants each member's end-of-match rewards, once, and
  // answers the list of the four seats' {"rewards", "consumes"} (seat order). `members` holds
  // each seat's profile, empty for a computer player. The default grants nothing.
  virtual Json MatchRewards(const std::string& room_id, const std::array<std::string, 4>& members,
                            int winner_team);
  // The room has nothing more to do; the host removes it (not from inside this call).
  virtual void RoomDone(const std::string& room_id) = 0;
  virtual void Log(std::string_view line) = 0;
};

enum class RoomPhase {
  Waiting,   // for its members to connect
  Starting,  // all here (or the wait is over); the match starts after the start delay
  Playing,
  Finished,  // the match is over; the room still answers GET_STATE for a while
};

// One room of the room server: four seats, the match between them, the turn timers and the
// computer players, and what each socket is told. Everything runs on the caller's thread, its
// time is the host's TimerQueue.
class Room {
 public:
  Room(RoomHost& host, const RoomSetup& setup, uint64_t seed, const RoomTimings& timings);
  ~Room();
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  const std::string& Id() const;
  RoomPhase Phase() const;
  const rules::Match& Match() const;
  uint64_t Seed() const;
  // The profile of the seat's member; empty for a computer player (also one that took over
  // the seat of a member who left or was kicked).
  const std::string& MemberOf(int seat) const;
  // The last "msgPriority" sent.
  int Priority() const;

  // A socket presented the seat's pass code. A later socket replaces an earlier one.
  void Connect(int seat, std::shared_ptr<RoomLink> link);
  // The seat's socket closed; the seat is held for its member.
  void Disconnect(int seat, const RoomLink* link);
  // One operation from the seat's own socket, already checked to come from its member.
  // Returns why it was refused, empty when it was taken.
  std::string Operation(int seat, std::string_view op, const Json& data);
  // Ends the match at once, without a winner (the owner's FORCE_STOP_ROOM).
  void Stop();

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace devserver::room
