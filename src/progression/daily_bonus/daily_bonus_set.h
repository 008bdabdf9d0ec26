#pragma once

#include "data/bcgs_data.h"

namespace DailyBonus {

// The daily bonus state of a user, from the user data's "miscData"."dailyBonus".
// The section is kept as read until its owner's model parses it.
class DailyBonusSet {
 public:
  explicit DailyBonusSet(const BCGSData& data) : Source(data) {}

  // The section as the user data holds it.
  BCGSData Source;
};

}  // namespace DailyBonus
