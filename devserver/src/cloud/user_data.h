#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "cloud/accounts.h"
#include "cloud/json.h"

namespace devserver::store {
class Database;
}

namespace devserver::cloud {

class Catalog;

// The sections of a user's data that the client reads under "userData": "main", "equips",
// "stats", "wallet", "inventory", "miscData" and "socialData". Each is stored as its JSON;
// the inventory is kept as one row per owned good (its "items").
class UserData {
 public:
  // newUser is the template of a new account's sections (new_user.json of the seed).
  UserData(store::Database& db, const Catalog& catalog, Json newUser, Clock clock);

  // Creates the sections of a new account from the template.
  void CreateUser(const std::string& profileId, const std::string& email);
  bool HasUser(const std::string& profileId) const;
  void DeleteUser(const std::string& profileId);

  // The whole "userData" object, main fields completed with the id and e-mail.
  Json Build(const std::string& profileId, const std::string& email) const;

  // A stored section (not "inventory"); an empty object when absent.
  Json Section(const std::string& profileId, const std::string& section) const;
  void SetSection(const std::string& profileId, const std::string& section, const Json& value);
  // Sets one member of the "main" section (name, level, profilePicUrl, ...).
  void SetMain(const std::string& profileId, const std::string& key, const Json& value);

  // Owned goods, each {"itemId", "defId", "quantity", "itemData", "giftedFrom", "createdAt",
  // "updatedAt"}, oldest first.
  Json Items(const std::string& profileId) const;
  std::optional<Json> FindItem(const std::string& profileId, const std::string& itemId) const;
  std::optional<Json> FindItemByDef(const std::string& profileId, const std::string& defId) const;
  // Adds to the quantity of the owned good, or makes a new item; an item whose quantity ends
  // at 0 or below is removed (then the answer is null).
  Json AddItem(const std::string& profileId, const std::string& defId, int64_t quantity,
               const std::string& giftedFrom = {});
  Json SetItemQuantity(const std::string& profileId, const std::string& itemId, int64_t quantity);
  // Gives the item an end (UTC ms, in its "itemData"."expiryDate", with "unlocked": 1).
  Json SetItemExpiry(const std::string& profileId, const std::string& itemId, int64_t expiryMs);
  // Whether the item has an end that has come.
  bool IsExpired(const Json& item) const;

  // The stored "equips" with every good whose time has run out taken off: an equipped index
  // whose good the user holds only as expired items reads as the category's new-account
  // default from its expiry on.
  Json Equips(const std::string& profileId) const;

  // Balances by currency member name ("coins", "gems", ...).
  int64_t Balance(const std::string& profileId, const std::string& currency) const;
  // Adds (or, negative, takes) an amount; the balance never goes below 0. Returns it.
  int64_t AddBalance(const std::string& profileId, const std::string& currency, int64_t amount);
  // Takes the amount or throws the insufficient-funds failure, changing nothing.
  void Debit(const std::string& profileId, const std::string& currency, int64_t amount);

  // Adds to a statistic by its category name ("expPoints", "rankPoints", ...), with the floor
  // at 0 of the rank and cup points.
  int64_t AddStat(const std::string& profileId, const std::string& category, int64_t amount);

  // The rewarded advertisements (ads.json of the seed): per ad id {"limit", "maxAmount",
  // "reward"}. Each user's uses are counted per UTC day.
  void SetAdsConfig(Json ads);
  const Json& adsConfig() const { return *ads_; }
  // The user's "ads" object: per configured ad {"uses", "limit", "lastUseDayDate"
  // (the day of the last use, ms), "reward" when configured}; uses of an earlier day read 0.
  Json AdsOf(const std::string& profileId) const;
  // Counts one use of today; false (nothing counted) when today's uses reached the limit.
  bool UseAd(const std::string& profileId, const std::string& adId);

  // The experience levels ("xp_levels" of xp_levels.json): entry i is what reaching level
  // i + 1 pays ({"reward": {"currency": {"coins": N, ...}}}). Experience that crosses level
  // thresholds raises "main"."level" and pays each level reached once.
  void SetXpLevels(Json levels);
  // Total experience at which a level is reached, as the client computes it.
  static int64_t ExpNeededForLevel(int64_t level);

  // Grants a list of rewards in the client's JSON form ({"type": "money", "currency": ...,
  // "amount": ...}, "stats" with "statCategory", "vgood" with "itemId"). Throws Malformed
  // on an entry that is none of these.
  void GrantRewards(const std::string& profileId, const Json& rewards);

  // The VIP jar (vip.json of the seed): {"jarLimit", "rewards"}. Each user's jar is kept in
  // "miscData"."vipJar" as {"collectedPoints", "collectedNewPoint"}.
  void SetVipJarConfig(Json config);
  // {"jarLimit", "collectedPoints", "rewards"} and, when a point came since the last look,
  // "collectedNewPoint": true. With markSeen the new-point mark is cleared.
  Json VipJarOf(const std::string& profileId, bool markSeen);
  // One more point, up to the limit; false when the jar was already full.
  bool AddVipJarPoint(const std::string& profileId);
  // Pays the jar's rewards and empties it; false (nothing paid) while it is not full.
  bool ClaimVipJar(const std::string& profileId);

  // The gift to a user who ran short of coins (low_money.json of the seed: {"threshold",
  // "rewards"}): the first spend that takes the user's coins from at least the threshold to
  // below it marks the account and hands the rewards to `notice`, once per account; the
  // notice pays them (after the spend's own answer, so that answer shows the spend alone).
  using LowMoneyNotice = std::function<void(const std::string& profileId, const Json& rewards)>;
  void SetLowMoneyGift(Json config, LowMoneyNotice notice);

  // The new-account template's equipped index of a category ("avatar" → "avatarIndex").
  std::optional<int64_t> DefaultEquip(const std::string& equipKey) const;

 private:
  void RaiseLevel(const std::string& profileId, int64_t exp);
  void CheckLowMoney(const std::string& profileId, int64_t before, int64_t after);

  store::Database& db_;
  const Catalog& catalog_;
  std::unique_ptr<Json> new_user_;
  std::unique_ptr<Json> xp_levels_;
  std::unique_ptr<Json> ads_;
  std::unique_ptr<Json> vip_jar_;
  std::unique_ptr<Json> low_money_;
  LowMoneyNotice low_money_notice_;
  Clock clock_;
};

// Whether the free spin of a "wheels" entry ({"consumedDailySpin", "lastDailySpinUseDate",
// "resetsEveryHours"}) is unused at `now`: not consumed, or its period has passed (-1 hours:
// the UTC day has changed).
bool WheelFreeSpinAvailable(const Json& entry, int64_t now);

// The JSON key of a statistic named by its category ("expPoints" → "experiencePoints"), or
// empty when the name is not a statistic.
std::string StatKey(const std::string& category);
// The "equips" key of an equippable category ("avatar" → "avatarIndex"), or empty.
std::string EquipKey(const std::string& category);

}  // namespace devserver::cloud
