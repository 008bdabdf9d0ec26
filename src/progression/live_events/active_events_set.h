#pragma once

#include "data/bcgs_data.h"

namespace LiveEvents {

// The live events a user takes part in, from "miscData"."activeEventSets".
// The section is kept as read until its owner's model parses it.
class ActiveEventsSet {
 public:
  ActiveEventsSet() = default;
  explicit ActiveEventsSet(const BCGSData& data) : Source(data) {}

  // The section as the user data holds it.
  BCGSData Source;
};

}  // namespace LiveEvents
