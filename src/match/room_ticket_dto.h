#pragma once

#include <cstdint>
#include <optional>

#include "data/match_enums.h"
#include "store/cost.h"

class BCGSData;

// One room-tier ticket of the server's gameplay configuration.
class RoomTicketDTO {
 public:
  // "cost" (a cost object; none when absent) and "unlockLevel" (0 when absent). A cost
  // that cannot be read throws DataError.
  RoomTicketDTO(::GameType gameType, int32_t index, const BCGSData& data);

  ::GameType GameType;
  // The tier within its game type (for room tiers the RoomTier value).
  int32_t Index = 0;
  std::optional<::Cost> Cost;
  int32_t UnlockLevel = 0;
};
