/*
 * Plays a rewarded advertisement and, separately, claims its reward from the back end. Playing
 * runs from load to show to Complete, where a missing client, a failed load, a failed show and a
 * finished show all meet, so listeners hear of the end in one place. Claims go through RunClaim,
 * which sends the script, copies the returned counts into the local user's data and then calls the
 * delegate. Nothing here links the two halves: whoever hears that an ad was watched has to make
 * the claim.
 */
#include "store/ads/ads_rewarder.h"

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/error.h"
#include "services/braincloud/client.h"
#include "services/device/rewarded_ads.h"
#include "services/locator.h"
#include "store/ads/ads_data_set.h"

namespace Ads {

void AdsRewarder::Awake() {
  Singleton<AdsRewarder>::Awake();
  // Loading, showing and the unit checks in the callbacks use this id, so it must be set before
  // the first load.
  _adUnitId = _androidAdUnitId;
}

void AdsRewarder::Start() {
  auto ads = services::Locator::Find<services::RewardedAds>();
  if (!ads || ads->isInitialized()) return;
  ads->Initialize(kGameId, testMode,
                  {[] { engine::Debug::Log("Advertisements initialised"); },
                   [](services::AdInitError e, const std::string& message) {
                     engine::Debug::LogWarning("Advertisements did not initialise: " +
                                               services::AdInitErrorName(e) + " - " + message);
                   }});
}

void AdsRewarder::LoadRewardingAd() {
  auto ads = services::Locator::Find<services::RewardedAds>();
  engine::Debug::Log("Loading Ad: " + _adUnitId);
  if (!ads) {
    // This is raised before the method returns, so a listener must be added to OnAdsShowCompleted
    // before the load is asked for.
    Complete(false);
    return;
  }
  // The callbacks may run after this object has gone, so they hold a reference and test it before
  // each use.
  engine::Ref<AdsRewarder> self(this);
  ads->Load(_adUnitId, {[self](const std::string& unit) {
                          if (self) self->OnUnityAdsAdLoaded(unit);
                        },
                        [self](const std::string&, services::AdLoadError, const std::string&) {
                          if (self) self->Complete(false);
                        }});
}

void AdsRewarder::OnUnityAdsAdLoaded(const std::string& unit) {
  engine::Debug::Log("Ad Loaded: " + unit);
  if (unit == _adUnitId) ShowAd();
}

void AdsRewarder::ShowAd() {
  auto ads = services::Locator::Find<services::RewardedAds>();
  if (!ads) {
    Complete(false);
    return;
  }
  engine::Ref<AdsRewarder> self(this);
  services::AdShowCallbacks callbacks;
  callbacks.failed = [self](const std::string& unit, services::AdShowError e,
                            const std::string& message) {
    if (self) self->OnShowFailed(unit, services::AdShowErrorName(e), message);
  };
  callbacks.started = [self](const std::string&) {
    if (self) self->OnAdsShowStarted.Invoke();
  };
  callbacks.completed = [self](const std::string& unit, services::AdCompletionState state) {
    if (self) self->OnUnityAdsShowComplete(unit, state == services::AdCompletionState::Completed);
  };
  ads->Show(_adUnitId, std::move(callbacks));
}

void AdsRewarder::OnShowFailed(const std::string& unit, const std::string& error,
                               const std::string& message) {
  engine::Debug::LogWarning("Error showing Ad Unit " + unit + ": " + error + " - " + message);
  Complete(false);
}

void AdsRewarder::OnUnityAdsShowComplete(const std::string& unit, bool completed) {
  // An ad that ended in a state other than Completed counts as not watched, and so does the end of
  // another unit.
  Complete(unit == _adUnitId && completed);
}

void AdsRewarder::Complete(bool watched) {
  // The raise must come before the clearing, or nobody would hear the result. A listener added
  // while the event is being raised is cleared with the rest.
  OnAdsShowCompleted.Invoke(watched);
  OnAdsShowCompleted.RemoveAllListeners();
}

// ---- claims

namespace {

void RunClaim(const char* script, const nlohmann::json& args,
              CustomDelegates::DefaultErrorDelegate del) {
  // An empty delegate is replaced once here, so that the paths below can call it without a test.
  if (!del) del = [](const CustomDelegates::ErrorResult&) {};
  auto bc = BrainCloud::BCConfig::AppClient();
  if (!bc) return del(Error(ErrorType::OtherError, "no back-end client"));
  bc->scripts().Run(
      script, args.dump(),
      [del](const std::string& response) {
        const nlohmann::json parsed = nlohmann::json::parse(response, nullptr, false);
        // Each level is tested before it is indexed, because reading a missing key of a const JSON
        // object is undefined. An answer without this object leaves the counts alone and still
        // reports success.
        if (parsed.is_object() && parsed.contains("data") && parsed["data"].is_object() &&
            parsed["data"].contains("response") && parsed["data"]["response"].is_object())
          AdsRequests::UpdateLocalUserAdsDataSet(parsed["data"]["response"].dump());
        del(std::nullopt);
      },
      [del](int status, int reasonCode, const std::string& error) {
        del(Error(status, reasonCode, error));
      });
}

}  // namespace

void AdsRequests::BCReq_ClaimAdReward(const std::string& adId, int amount,
                                      CustomDelegates::DefaultErrorDelegate del) {
  nlohmann::json args = {{"adId", adId}};
  // Only -1 leaves the amount out; 0 is sent as it is.
  if (amount != -1) args["amount"] = amount;
  RunClaim(kClaimScript, args, std::move(del));
}

void AdsRequests::BCReq_ClaimAdReward(const std::string& adId,
                                      CustomDelegates::DefaultErrorDelegate del) {
  RunClaim(kClaimVipJarScript, {{"adId", adId}}, std::move(del));
}

void AdsRequests::UpdateLocalUserAdsDataSet(const std::string& adsJson) {
  // The user, the misc data or the data set may be absent, and then the new counts are dropped.
  const auto& user = LocalUserLoader::User;
  if (user && user->MiscData && user->MiscData->AdsDataSet)
    user->MiscData->AdsDataSet->UpdateAdsData(adsJson);
}

}  // namespace Ads
