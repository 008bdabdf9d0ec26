#pragma once

#include <string>

#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"

namespace Ads {

// Plays rewarded advertisements through the device's advertising client: a load shows the
// ad as soon as it has loaded, and OnAdsShowCompleted tells once whether it was watched to
// the end (its listeners are dropped after every raise, so each ad needs a new one).
class AdsRewarder : public Singleton<AdsRewarder> {
 public:
  static constexpr const char* kGameId = "baloot-local";

  engine::Event<bool> OnAdsShowCompleted;
  engine::Event<> OnAdsShowStarted;
  std::string _androidAdUnitId = "Rewarded_Android";
  std::string _iOSAdUnitId = "Rewarded_iOS";
  std::string _adUnitId;
  bool testMode = true;

  void Awake() override;
  void Start() override;
  void LoadRewardingAd();
  void ShowAd();
  // An ad loaded, shown or ending, as the client reports it.
  void OnUnityAdsAdLoaded(const std::string& unit);
  void OnUnityAdsShowComplete(const std::string& unit, bool completed);
  void OnShowFailed(const std::string& unit, const std::string& error, const std::string& message);

 private:
  void Complete(bool watched);
};

// Raised once an advertisement has paid out.
class AdsListeners : public LazySingleton<AdsListeners> {
 public:
  engine::Event<const std::string&> OnWheelTicketAdWatched;
  engine::Event<> OnDoubleRankPointsAdWatched;
  engine::Event<> OnBonusCoinsAdWatched;
};

// The claims of an advertisement's reward.
class AdsRequests {
 public:
  static constexpr const char* kClaimScript = "root/events/ads/ads_claimAdReward";
  static constexpr const char* kClaimVipJarScript = "/root/events/ads/ads_claimVipJarAd";

  // {"adId"} and, unless amount is -1, "amount". On success the answer's "ads" entries
  // update the local user's usage before del(none).
  static void BCReq_ClaimAdReward(const std::string& adId, int amount,
                                  CustomDelegates::DefaultErrorDelegate del);
  static void BCReq_ClaimAdReward(const std::string& adId,
                                  CustomDelegates::DefaultErrorDelegate del);
  static void UpdateLocalUserAdsDataSet(const std::string& adsJson);
};

}  // namespace Ads
