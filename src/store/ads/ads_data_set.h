#pragma once

#include "data/bcgs_data.h"

namespace Ads {

// The rewarded-advertisement usage of a user, from "miscData"."ads".
// The section is kept as read until its owner's model parses it.
class AdsDataSet {
 public:
  AdsDataSet() = default;
  explicit AdsDataSet(const BCGSData& data) : Source(data) {}

  // The section as the user data holds it.
  BCGSData Source;
};

}  // namespace Ads
