/*
 * Reads a user's advertisement counts from JSON into a map by identifier, and answers from that
 * map whether an advertisement may be used and what it pays. The constructor creates the entries;
 * a later update only changes entries that are already there, since it carries no limit to build a
 * new one from. JSON that does not parse or is not an object leaves the map as it was.
 */
#include "store/ads/ads_data_set.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "progression/reward.h"

namespace Ads {

namespace {

using nlohmann::json;

// A whole number within 32 bits, or nothing.
std::optional<int32_t> Count(const json& entry, const char* key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
  const int64_t v = it->get<int64_t>();
  // Checked in 64 bits before the cast: 3000000000 gives nothing rather than a wrapped, negative
  // count.
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

}  // namespace

AdsDataSet::AdsDataSet(const BCGSData& data) : Source(data) {
  const json ads = json::parse(data.JSON(), nullptr, false);
  if (!ads.is_object()) return;
  for (auto it = ads.begin(); it != ads.end(); ++it) {
    const json& entry = it.value();
    auto uses = entry.is_object() ? Count(entry, "uses") : std::nullopt;
    auto limit = entry.is_object() ? Count(entry, "limit") : std::nullopt;
    // Read as 64 bits, because milliseconds since 1970 outgrow 32 bits after about 25 days.
    auto day = entry.is_object() && entry.contains("lastUseDayDate") &&
                       entry["lastUseDayDate"].is_number_integer()
                   ? std::optional<int64_t>(entry["lastUseDayDate"].get<int64_t>())
                   : std::nullopt;
    if (!uses || !limit || !day) {
      engine::Debug::LogWarning("The advertisement " + it.key() +
                                " lacks its uses, limit or last-use day; it is left out");
      continue;
    }
    AdsDTO dto;
    dto.ID = it.key();
    dto.Uses = *uses;
    dto.Limit = *limit;
    dto.LastUseDayDate = *day;
    // A reward that throws is logged and leaves Reward null, but the entry itself is kept, so
    // CanUseAd still answers for it.
    if (entry.contains("reward") && entry["reward"].is_object()) {
      try {
        dto.Reward = std::make_shared<::Reward>(entry["reward"]);
      } catch (const std::exception& e) {
        engine::Debug::LogWarning("The reward of the advertisement " + it.key() +
                                  " does not read: " + e.what());
      }
    }
    AdsByID[dto.ID] = std::move(dto);
  }
}

void AdsDataSet::UpdateAdsData(const std::string& adsJson) {
  const json ads = json::parse(adsJson, nullptr, false);
  if (!ads.is_object()) return;
  for (auto it = ads.begin(); it != ads.end(); ++it) {
    auto found = AdsByID.find(it.key());
    if (found == AdsByID.end()) {
      engine::Debug::LogWarning("An update of the unknown advertisement " + it.key());
      continue;
    }
    if (!it.value().is_object()) continue;
    // A field that is missing or does not read keeps its old value.
    if (auto uses = Count(it.value(), "uses")) found->second.Uses = *uses;
    if (it.value().contains("lastUseDayDate") && it.value()["lastUseDayDate"].is_number_integer())
      found->second.LastUseDayDate = it.value()["lastUseDayDate"].get<int64_t>();
  }
}

bool AdsDataSet::CanUseAd(const std::string& adId) const {
  auto it = AdsByID.find(adId);
  // With a limit of 3, uses of 2 pass and uses of 3 do not. The last-use day plays no part here,
  // so a new day only counts once fresh uses have arrived.
  return it != AdsByID.end() && it->second.Uses < it->second.Limit;
}

std::shared_ptr<::Reward> AdsDataSet::GetAdReward(const std::string& adId) const {
  auto it = AdsByID.find(adId);
  return it == AdsByID.end() ? nullptr : it->second.Reward;
}

bool BonusCoinsAdsDTO::CanClaimBonusCoins() const {
  // The default date of 0 is long past, so a claim is open until a later date is set.
  return DateTillNextClaim <= engine::Engine::Current().UtcNowMs();
}

}  // namespace Ads
