#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// The rewarded advertisements (ads.json of the seed: per ad id {"limit", "maxAmount",
// "reward"}):
//   "root/events/ads/ads_claimAdReward" {"adId", "amount" (optional)} counts one use of
//       today, pays the ad's reward (its amount replaced by "amount", which must lie within
//       0..maxAmount) and answers the updated "ads" entry {adId: {"uses", "limit",
//       "lastUseDayDate"}}; refused with kAdLimitReached past the day's limit, kUnknownAd
//       for an id that is not configured, and Malformed for an amount out of range.
//   "/root/events/ads/ads_claimVipJarAd" {"adId"}: the same without an amount.
//   A "vipJarPoint" claim also puts a point in the user's VIP jar (see vip_scripts.h).
inline constexpr int kUnknownAd = 40460;
inline constexpr int kAdLimitReached = 40461;
void RegisterAdsScripts(cloud::Backend& backend);

}  // namespace devserver::scripts
