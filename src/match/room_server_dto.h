#pragma once

#include <string>
#include <utility>

// Where a match's game room server listens and the pass code that admits the player.
// The pass code is a credential: it goes only into the CONNECT message and the user's own
// lobby record, never into a log.
struct RoomServerDTO {
  std::string IPAddress;
  // The port number as text, as the lobby service reports it.
  std::string Port;
  std::string PassCode;

  RoomServerDTO() = default;
  RoomServerDTO(std::string ipAddress, std::string port, std::string passcode)
      : IPAddress(std::move(ipAddress)), Port(std::move(port)), PassCode(std::move(passcode)) {}
};
