#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/date_time.h"
#include "data/time_span.h"
#include "foundation/typed_events.h"

// A time-limited deal on a set of goods, named by its ticket id.
class Offer {
 public:
  // `startingDateUtc` in milliseconds since 1970-01-01 UTC.
  Offer(std::string ticketId, bool isGlobal, std::vector<std::string> ids, int64_t startingDateUtc,
        double expiryHours, bool displayPosterFlag);

  std::string TicketID;
  // The same offer for every user, rather than a personal one.
  bool IsGlobal = false;
  std::vector<std::string> VGoodIDs;
  DateTime StartingDate;
  // 0: no end.
  double ExpiryHours = 0;
  // -1 (unlimited) for a global offer, 1 for a personal one.
  int32_t BuyLimitLeft = -1;
  RewardsList AdditionalRewards;
  bool DisplayPosterFlag = false;

  // (StartingDate + ExpiryHours) - now (UTC); negative after the end.
  TimeSpan GetTimeLeft() const;
  // Has an end (ExpiryHours not 0) and it has passed.
  bool IsExpired() const;
};
