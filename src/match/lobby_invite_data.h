#pragma once

#include <cstdint>
#include <string>

#include "engine/event.h"

// An invitation into a seat of a private-room lobby, as the real-time listener hands it on.
struct LobbyInviteData {
  LobbyInviteData() = default;
  LobbyInviteData(std::string lobbyID, int32_t seatIndex, std::string senderID,
                  std::string senderName)
      : lobbyID(std::move(lobbyID)),
        seatIndex(seatIndex),
        senderID(std::move(senderID)),
        senderName(std::move(senderName)) {}

  std::string lobbyID;
  int32_t seatIndex = -1;
  std::string senderID;
  std::string senderName;
};

class LobbyInviteEvent : public engine::Event<const LobbyInviteData&> {};
