#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "data/bcgs_data.h"

class Reward;

namespace Ads {

// One kind of rewarded advertisement: its uses in the present day, the limit, the day of
// the last use and what one view pays (may be absent).
struct AdsDTO {
  std::string ID;
  int64_t LastUseDayDate = 0;  // milliseconds since 1970 UTC
  int32_t Uses = 0;
  int32_t Limit = 0;
  std::shared_ptr<::Reward> Reward;
};

// The rewarded-advertisement usage of a user, from "miscData"."ads". The back end owns the
// counts; this copy is refreshed by every claim's answer.
class AdsDataSet {
 public:
  AdsDataSet() = default;
  // Entries without "uses", "limit" or "lastUseDayDate" (or with a reward that does not
  // read) are logged and left out; the rest of the user data still loads.
  explicit AdsDataSet(const BCGSData& data);

  // The section as the user data holds it.
  BCGSData Source;
  std::map<std::string, AdsDTO> AdsByID;

  // Replaces the uses and last-use day of each known entry named in `data` (an "ads"
  // object); limits and rewards stay. Unknown identifiers are logged and skipped.
  void UpdateAdsData(const std::string& adsJson);
  // The identifier is known and its uses are below its limit.
  bool CanUseAd(const std::string& adId) const;
  // The entry's reward, or null.
  std::shared_ptr<::Reward> GetAdReward(const std::string& adId) const;
};

// The timed bonus-coins advertisement of the older back end.
class BonusCoinsAdsDTO {
 public:
  std::shared_ptr<::Reward> Reward;
  float ResetEveryHours = 0;
  int64_t DateTillNextClaim = 0;  // milliseconds since 1970 UTC
  bool CanClaimBonusCoins() const;
};

}  // namespace Ads
