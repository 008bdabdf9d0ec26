#pragma once

#include <cstdint>
#include <string>

// An invitation to a room of the older back end, or the answer to one.
struct GameInvite {
  std::string challengeID;
  int32_t seatindex = 0;
  std::string senderID;
  std::string senderName;
};
