#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "room/room.h"
#include "room/room_types.h"
#include "room/timer_queue.h"

namespace devserver::room {

struct RoomServerOptions {
  // Fixes the deals and the computer players of every room opened without a seed of its own:
  // the n-th room opened gets a seed made from this and n, so a run replays exactly.
  std::optional<uint64_t> seed;
  RoomTimings timings;
  // A socket that has not connected to a seat this long after it opened is closed.
  int64_t connect_grace_ms = 10000;
  // Where log lines go; nothing is logged when empty. Lines carry room ids and seats, never
  // pass codes or profile ids.
  std::function<void(std::string_view)> log;
};

// The room server: many rooms behind one web-socket endpoint. A socket sends CONNECT with a
// pass code, which names one seat of one room; from then on the socket speaks for that seat
// only, and every envelope must carry the seat's profile id and the room's id. The transport
// feeds sockets in (OnMessage, OnClose); time comes from the TimerQueue. Single-threaded.
class RoomServer : private RoomHost {
 public:
  RoomServer(TimerQueue& clock, RoomServerOptions options = {});
  ~RoomServer() override;
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Opens a room and gives each member seat its pass code (empty for computer seats).
  // Throws std::invalid_argument for an empty or taken id.
  std::array<std::string, 4> CreateRoom(const RoomSetup& setup);
  // Closes a room at once; its sockets stay open but speak for nothing.
  bool CloseRoom(const std::string& id);
  const Room* FindRoom(const std::string& id) const;
  size_t RoomCount() const { return rooms_.size(); }
  uint64_t MatchesPlayed() const { return matches_played_; }

  // A socket has opened: it has connect_grace_ms to CONNECT.
  void OnOpen(const std::shared_ptr<RoomLink>& link);
  // One text frame from a socket.
  void OnMessage(const std::shared_ptr<RoomLink>& link, std::string_view text);
  // The socket has closed.
  void OnClose(const RoomLink* link);

  // Told when a room's match ends (played out or given up), for the lobby that opened it.
  std::function<void(const RoomOutcome&)> on_match_ended;
  // Asked once when a room's match has its winner: grants and answers the seats'
  // end-of-match objects (RoomHost::MatchRewards). Unset: nobody is paid.
  std::function<Json(const std::string& room_id, const std::array<std::string, 4>& members,
                     int winner_team)>
      on_match_rewards;

  TimerQueue& Clock() override { return clock_; }

 private:
  struct Binding {
    std::string room_id;
    int seat = -1;
  };

  void MemberGone(const std::string& room_id, int seat) override;
  void MatchEnded(const RoomOutcome& outcome) override;
  Json MatchRewards(const std::string& room_id, const std::array<std::string, 4>& members,
                    int winner_team) override;
  void RoomDone(const std::string& room_id) override;
  void Log(std::string_view line) override;

  void Refuse(RoomLink& link, std::string_view op, std::string_view reason);
  void Connect(const std::shared_ptr<RoomLink>& link, const std::string& profile_id,
               const std::string& lobby_id, const std::string& pass_code);
  void Unbind(const std::string& room_id, int seat);
  std::string NewPassCode();

  TimerQueue& clock_;
  RoomServerOptions options_;
  uint64_t rooms_opened_ = 0;
  uint64_t matches_played_ = 0;
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  std::map<std::string, Binding> pass_codes_;
  std::map<const RoomLink*, std::pair<std::weak_ptr<RoomLink>, Binding>> links_;
  // Sockets still to CONNECT, with their grace timers.
  std::map<const RoomLink*, TimerQueue::Id> unconnected_;
  uint64_t close_tokens_ = 0;
  std::map<uint64_t, TimerQueue::Id> pending_closes_;
};

}  // namespace devserver::room
