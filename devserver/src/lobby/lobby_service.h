#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cloud/backend.h"
#include "room/room_service.h"

namespace devserver::lobby {

struct LobbyOptions {
  // A matchmaking lobby that has not filled by then starts with computer players in the
  // empty seats.
  int64_t fill_ms = 5000;
};

// The newer back end's lobby service: the five lobby types ("playNow", "quickPlayNow",
// "leagues", "cup" matchmaking lobbies and "roomBased" private rooms), the lobby operations
// of the dispatcher, the lobby events of the real-time channel, the private rooms' listing
// ("currentLobbies") and their cloud scripts (invite, decline, accept, close, force-update
// settings). A lobby that starts opens a room on the room server and tells each member the
// room's address, port and the member's own pass code. Everything runs on the event loop;
// the lobbies' timers run on the room server's clock.
class LobbyService {
 public:
  LobbyService(cloud::Backend& backend, room::RoomService& rooms, LobbyOptions options = {});
  ~LobbyService();
  LobbyService(const LobbyService&) = delete;
  LobbyService& operator=(const LobbyService&) = delete;

  size_t LobbyCount() const;
  // The lobby a profile is in; empty when none.
  std::string LobbyOf(const std::string& profile_id) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace devserver::lobby
