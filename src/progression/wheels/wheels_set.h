#pragma once

#include <memory>
#include <string>

#include "data/bcgs_data.h"
#include "data/date_time.h"
#include "data/ordered_map.h"
#include "data/time_span.h"

namespace Wheels {

// The state of one spin wheel in the user data: whether the free spin of the current period
// is used, how long a period lasts and when the last free spin was.
class WheelDTO {
 public:
  // Last spin now (UTC).
  WheelDTO(bool consumedDailySpin, float resetsEveryHours);

  bool ConsumedDailySpin = false;
  // -1: the free spin comes back at the next UTC midnight.
  float ResetsEveryHours = -1;
  DateTime LastSpinDate;

  // Time until the free spin comes back; negative once it has.
  TimeSpan GetSpanTilReset() const;
};

// The spin-wheel states of a user by wheel ticket id, from "miscData"."wheels":
// {ticketId: {"resetsEveryHours" (optional), "consumedDailySpin" (1 = consumed),
// "lastDailySpinUseDate" (ms, optional)}}.
class WheelsSet {
 public:
  WheelsSet() = default;
  explicit WheelsSet(const BCGSData& data);

  // The section as the user data holds it.
  BCGSData Source;
  OrderedMap<std::string, std::shared_ptr<WheelDTO>> WheelsByID;

  // The wheel's state; a wheel the set lacks gets a fresh one (free spin available, period
  // ending at the next UTC midnight) first.
  std::shared_ptr<WheelDTO> GetWheelRef(const std::string& wheelTicketId);
  // Takes the state the server answered a spin with (the same form as one member above).
  void UpdateWheel(const std::string& wheelTicketId, const BCGSData& entry);
};

}  // namespace Wheels
