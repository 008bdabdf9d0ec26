/*
 * Pays out rewarded advertisements. Both scripts go through Claim, which finds the ad in the
 * configuration, settles the amount, counts a use and then grants the reward. The checks that can
 * refuse a claim come before the grant, so a refused one pays nothing. Registration stores the
 * configuration in the user data, where Claim reads it back.
 */
#include "scripts/ads_scripts.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

namespace {

Json Claim(CallContext& ctx, const Json& args, bool withAmount) {
  cloud::UserData& users = ctx.backend.users();
  const std::string adId = cloud::RequireString(args, "adId");
  const Json& config = users.adsConfig();
  auto it = config.find(adId);
  if (it == config.end()) throw cloud::Failure(400, kUnknownAd, "no such advertisement");
  // A copy, so replacing the amount below leaves the shared configuration unchanged.
  Json reward = it->value("reward", Json());
  if (withAmount && args.contains("amount")) {
    // The amount comes from the phone: it is held to what the advertisement may pay.
    if (!args["amount"].is_number_integer()) throw cloud::Malformed("\"amount\" must be a number");
    const int64_t amount = args["amount"].get<int64_t>();
    // Without "maxAmount" the ceiling is 0 and a sent amount of 1 is refused; with 50, the values
    // 0 to 50 pass and 51 does not.
    const int64_t most = it->value("maxAmount", int64_t{0});
    if (amount < 0 || amount > most) throw cloud::Malformed("\"amount\" is out of range");
    if (reward.is_object()) reward["amount"] = amount;
  }
  // Counted after the amount check, so a malformed request does not use up one of the day's
  // claims.
  if (!users.UseAd(ctx.profile_id, adId))
    throw cloud::Failure(400, kAdLimitReached, "no uses of this advertisement are left today");
  if (reward.is_object() && reward.value("amount", int64_t{0}) > 0)
    users.GrantRewards(ctx.profile_id, Json::array({reward}));
  // The extra point of the VIP jar.
  if (adId == "vipJarPoint") users.AddVipJarPoint(ctx.profile_id);
  Json entry = users.AdsOf(ctx.profile_id)[adId];
  entry.erase("reward");
  return Json{{adId, std::move(entry)}};
}

}  // namespace

void RegisterAdsScripts(cloud::Backend& b) {
  const std::string path = b.seedDir() + "/ads.json";
  // Without the file no ad is configured, and a claim ends in kUnknownAd.
  Json ads = std::filesystem::exists(path) ? cloud::ReadJsonFile(path) : Json::object();
  if (!ads.is_object()) throw std::runtime_error("ads.json must be an object");
  b.users().SetAdsConfig(ads);
  b.RegisterScript("root/events/ads/ads_claimAdReward",
                   [](CallContext& ctx, const Json& args) { return Claim(ctx, args, true); });
  b.RegisterScript("/root/events/ads/ads_claimVipJarAd",
                   [](CallContext& ctx, const Json& args) { return Claim(ctx, args, false); });
}

}  // namespace devserver::scripts
