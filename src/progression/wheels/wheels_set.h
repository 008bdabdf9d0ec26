#pragma once

#include "data/bcgs_data.h"

namespace Wheels {

// The spin-wheel states of a user, from "miscData"."wheels".
// The section is kept as read until its owner's model parses it.
class WheelsSet {
 public:
  WheelsSet() = default;
  explicit WheelsSet(const BCGSData& data) : Source(data) {}

  // The section as the user data holds it.
  BCGSData Source;
};

}  // namespace Wheels
