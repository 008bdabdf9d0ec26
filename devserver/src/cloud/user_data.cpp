/*
 * Stores each user's data in SQLite, with one JSON row per section, one row per owned good, and
 * separate tables for ad uses and short codes. Changes to a section read it, alter the JSON and
 * write it back whole. GrantRewards fans out to the wallet, the statistics and the goods, and
 * experience gained there can raise the level, which pays into the wallet again. Build gathers
 * everything for the client and works out lapsed goods, ad days and wheel periods against the
 * clock as it reads, without storing the result. The seed configurations arrive through setters,
 * and until one is called its feature pays or counts nothing.
 */
#include "cloud/user_data.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "cloud/catalog.h"
#include "cloud/crypto.h"
#include "cloud/failure.h"
#include "cloud/quest_resets.h"
#include "store/database.h"

namespace devserver::cloud {

using store::AsInt;
using store::AsText;

namespace {

// Each statement is guarded by IF NOT EXISTS, so the constructor can run the whole script on a
// database that already has the tables. Nothing in user_items stops a profile from having two rows
// of the same good; AddItem keeps them merged by looking for an existing row first.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS user_sections (
  profile_id TEXT NOT NULL,
  section TEXT NOT NULL,
  data TEXT NOT NULL,
  PRIMARY KEY (profile_id, section)
);
CREATE TABLE IF NOT EXISTS user_items (
  item_id TEXT PRIMARY KEY,
  profile_id TEXT NOT NULL,
  def_id TEXT NOT NULL,
  quantity INTEGER NOT NULL,
  item_data TEXT NOT NULL DEFAULT '{}',
  gifted_from TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS user_items_by_profile ON user_items(profile_id, def_id);
CREATE TABLE IF NOT EXISTS ad_uses (
  profile_id TEXT NOT NULL,
  ad_id TEXT NOT NULL,
  uses INTEGER NOT NULL,
  day_ms INTEGER NOT NULL,
  PRIMARY KEY (profile_id, ad_id)
);
CREATE TABLE IF NOT EXISTS short_codes (
  code TEXT PRIMARY KEY,
  profile_id TEXT NOT NULL
);
)sql";

// Pairs the name a reward or caller uses with the member name inside the stored "stats" section.
struct StatName {
  const char* category;
  const char* key;
};

// Only "expPoints" is stored under a different name. A statistic missing from this table is
// rejected by AddStat.
constexpr StatName kStats[] = {
    {"expPoints", "experiencePoints"},
    {"rankPoints", "rankPoints"},
    {"currentLeagueIndex", "currentLeagueIndex"},
    {"lastTutCompleted", "lastTutCompleted"},
    {"playNowGames", "playNowGames"},
    {"leaguesGames", "leaguesGames"},
    {"welcomeGames", "welcomeGames"},
    {"stickersReceived", "stickersReceived"},
    {"generosityPoints", "generosityPoints"},
    {"cupGames", "cupGames"},
    {"cupWeeklyPoints", "cupWeeklyPoints"},
    {"cupMonthlyPoints", "cupMonthlyPoints"},
    {"cupKelvorPoints", "cupKelvorPoints"},
    {"mgSoccerPoints", "mgSoccerPoints"},
    {"mgSoccerGames", "mgSoccerGames"},
    {"quickPlayNowGames", "quickPlayNowGames"},
};

// These are category names, compared before translation to the stored key. Statistics not listed
// here may go below 0.
constexpr const char* kFlooredStats[] = {"rankPoints", "cupWeeklyPoints", "cupMonthlyPoints",
                                         "cupKelvorPoints"};

// The names AddBalance accepts, which are also the member names of the "wallet" section. A new
// currency must be added here before it can be paid.
const char* kCurrencies[] = {"dollars", "coins", "gems",   "energy",
                             "ducks",   "dates", "sheeps", "cupCoins"};

// AddBalance throws on a name that fails this test, while RaiseLevel skips it, so an odd entry in
// the level list does not stop the other payments.
bool IsCurrency(const std::string& name) {
  return std::any_of(std::begin(kCurrencies), std::end(kCurrencies),
                     [&](const char* c) { return name == c; });
}

// Reads the row by position, so the query must select exactly the columns of kItemColumns in that
// order.
Json ItemJson(const std::vector<store::Value>& row) {
  // item_id, def_id, quantity, item_data, gifted_from, created_at, updated_at
  Json item = {{"itemId", AsText(row[0])}, {"defId", AsText(row[1])}, {"quantity", AsInt(row[2])}};
  auto data = ParseJson(AsText(row[3]));
  // Item data that does not parse, or is not an object, reads as an empty object, so callers can
  // add members to it without a check.
  item["itemData"] = data && data->is_object() ? *data : Json::object();
  // The member is left out for goods that were not a gift, rather than sent as an empty string.
  if (!AsText(row[4]).empty()) item["giftedFrom"] = AsText(row[4]);
  item["createdAt"] = AsInt(row[5]);
  item["updatedAt"] = AsInt(row[6]);
  return item;
}

// Shared by the three item queries. Changing the order or adding a column in the middle shifts the
// indexes used in ItemJson.
constexpr const char* kItemColumns =
    "item_id, def_id, quantity, item_data, gifted_from, created_at, updated_at";

}  // namespace

std::string StatKey(const std::string& category) {
  for (const auto& s : kStats) {
    if (category == s.category) return s.key;
  }
  return {};
}

// An empty answer means goods of the category cannot be worn; Equips uses that to pass over them.
std::string EquipKey(const std::string& category) {
  static const std::pair<const char*, const char*> kEquips[] = {
      {"avatar", "avatarIndex"},        {"cardBg", "cardBgIndex"},
      {"roomBg", "roomBgIndex"},        {"chatBubbleBg", "chatBubbleBgIndex"},
      {"badge", "badgeIndex"},          {"frame", "frameIndex"},
      {"nameEffect", "nameEffectIndex"}};
  for (const auto& [c, k] : kEquips) {
    if (category == c) return k;
  }
  return {};
}

// A template that is not an object is replaced by an empty one, because value() on other JSON
// types throws. The level list and the low-money configuration stay null here, and their users
// test for that.
UserData::UserData(store::Database& db, const Catalog& catalog, Json newUser, Clock clock)
    : db_(db),
      catalog_(catalog),
      new_user_(std::make_unique<Json>(newUser.is_object() ? std::move(newUser) : Json::object())),
      ads_(std::make_unique<Json>(Json::object())),
      vip_jar_(std::make_unique<Json>(Json::object())),
      clock_(std::move(clock)) {
  db_.Exec(kSchema);
}

// All rows of the new account are written in one transaction, committed at the end after the
// starting goods are in.
void UserData::CreateUser(const std::string& profileId, const std::string& email) {
  (void)email;  // the e-mail lives with the account and is filled in when the data is built
  store::Transaction tx(db_);
  // A short public code of eight capitals and digits, unique among the users.
  std::string code;
  for (int attempt = 0; attempt < 20; ++attempt) {
    // The loop below reads eight pairs of hex digits, so 16 digits are needed here.
    const std::string hex = RandomHex(8);
    code.clear();
    // Holds 32 characters, leaving out I, O, 0 and 1, which are easily confused when read aloud or
    // typed.
    static const char* alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    for (size_t i = 0; i < 8; ++i) {
      const int v = std::stoi(hex.substr(i * 2, 2), nullptr, 16);
      // A byte has 256 values, an exact multiple of 32, so the remainder favours no character. For
      // example "2b" is 43, 43 % 32 is 11, and the character at index 11 is M.
      code.push_back(alphabet[v % 32]);
    }
    // A code already taken makes the insert change no row, so the result is 0 and another code is
    // drawn. The row is reserved by the insert itself, with no separate lookup.
    if (db_.Run("INSERT OR IGNORE INTO short_codes (code, profile_id) VALUES (?, ?)",
                {code, profileId}) == 1) {
      break;
    }
  }

  Json main = new_user_->value("main", Json::object());
  const std::string prefix = new_user_->value("namePrefix", std::string("Player"));
  // A name in the template wins. Otherwise the prefix and the first five characters of the code
  // are joined, so "Player" and "MABCD234" give "PlayerMABCD".
  if (!main.contains("name") || main["name"].get<std::string>().empty()) {
    main["name"] = prefix + code.substr(0, 5);
  }
  main["shortCode"] = code;
  main["isNewUser"] = true;
  main["lastOnlineDate"] = clock_();
  SetSection(profileId, "main", main);
  // Sections the template lacks are stored as empty objects. The inventory is not among them
  // because its goods live in their own table.
  for (const char* section : {"equips", "stats", "wallet", "miscData", "socialData"}) {
    SetSection(profileId, section, new_user_->value(section, Json::object()));
  }
  for (const Json& starter : new_user_->value("inventory", Json::array())) {
    if (!starter.is_object() || !starter.contains("defId")) continue;
    // Going through AddItem means a good listed twice in the template ends up as one item with the
    // summed quantity.
    AddItem(profileId, starter["defId"].get<std::string>(), starter.value("quantity", 1));
  }
  tx.Commit();
}

// The row of the "main" section is what marks an account as existing; the other sections are not
// looked at.
bool UserData::HasUser(const std::string& profileId) const {
  return db_
      .QueryValue("SELECT 1 FROM user_sections WHERE profile_id = ? AND section = 'main'",
                  {profileId})
      .has_value();
}

// Covers each table of the schema that holds profile rows. A new table of that kind needs its own
// delete here. Removing the short code also frees it for another account.
void UserData::DeleteUser(const std::string& profileId) {
  store::Transaction tx(db_);
  db_.Run("DELETE FROM user_sections WHERE profile_id = ?", {profileId});
  db_.Run("DELETE FROM user_items WHERE profile_id = ?", {profileId});
  db_.Run("DELETE FROM short_codes WHERE profile_id = ?", {profileId});
  db_.Run("DELETE FROM ad_uses WHERE profile_id = ?", {profileId});
  tx.Commit();
}

// A missing row, unreadable text and JSON that is not an object all give an empty object, so
// callers can use value() and find() on the result directly.
Json UserData::Section(const std::string& profileId, const std::string& section) const {
  auto v = db_.QueryValue("SELECT data FROM user_sections WHERE profile_id = ? AND section = ?",
                          {profileId, section});
  if (!v) return Json::object();
  auto parsed = ParseJson(AsText(*v));
  return parsed && parsed->is_object() ? *parsed : Json::object();
}

// Replaces the whole section. A caller holding a copy read earlier would overwrite changes made in
// between, so read, change and write should stay close together.
void UserData::SetSection(const std::string& profileId, const std::string& section,
                          const Json& value) {
  db_.Run(
      "INSERT INTO user_sections (profile_id, section, data) VALUES (?, ?, ?) "
      "ON CONFLICT (profile_id, section) DO UPDATE SET data = excluded.data",
      {profileId, section, Dump(value)});
}

// The write is an upsert, so for a profile without a "main" row it creates one, and HasUser then
// answers true.
void UserData::SetMain(const std::string& profileId, const std::string& key, const Json& value) {
  Json main = Section(profileId, "main");
  main[key] = value;
  SetSection(profileId, "main", main);
}

Json UserData::Build(const std::string& profileId, const std::string& email) const {
  const Json stored = Section(profileId, "main");
  // The keys in the order the client documents them; stored extras follow.
  Json main = Json::object();
  main["wasGsUser"] = stored.value("wasGsUser", false);
  // The id and e-mail come from the arguments. Stored members of the same names are ignored, since
  // the loop below copies only keys not yet present.
  main["id"] = profileId;
  main["name"] = stored.value("name", std::string());
  main["email"] = email;
  main["shortCode"] = stored.value("shortCode", std::string());
  main["level"] = stored.value("level", 1);
  main["aiType"] = stored.value("aiType", std::string("none"));
  main["status"] = stored.value("status", std::string("online"));
  main["profilePicUrl"] = stored.value("profilePicUrl", std::string());
  main["lastOnlineDate"] = stored.value("lastOnlineDate", int64_t{0});
  main["isNewUser"] = stored.value("isNewUser", false);
  main["isTester"] = stored.value("isTester", false);
  for (auto it = stored.begin(); it != stored.end(); ++it) {
    if (!main.contains(it.key())) main[it.key()] = it.value();
  }
  Json out = Json::object();
  out["main"] = std::move(main);
  // Taken through Equips and not Section, so that the client does not see an index whose good has
  // run out.
  out["equips"] = Equips(profileId);
  out["stats"] = Section(profileId, "stats");
  out["wallet"] = Section(profileId, "wallet");
  out["inventory"] = {{"items", Items(profileId)}};
  out["miscData"] = Section(profileId, "miscData");
  if (!out["miscData"].is_object()) out["miscData"] = Json::object();
  // Computed from the ad configuration and the ad_uses table, replacing any "ads" member stored in
  // the section.
  out["miscData"]["ads"] = AdsOf(profileId);
  // A wheel whose period has passed reads as not spun.
  if (out["miscData"].contains("wheels") && out["miscData"]["wheels"].is_object()) {
    // Only the copy being sent is changed; the stored wheel keeps its mark and its last-use date.
    for (auto& [id, wheel] : out["miscData"]["wheels"].items())
      if (wheel.is_object() && WheelFreeSpinAvailable(wheel, clock_()))
        wheel["consumedDailySpin"] = 0;
  }
  // Quest paths whose reset moment has passed read as reset, with the time to the next.
  if (out["miscData"].contains("questPaths"))
    out["miscData"]["questPaths"] =
        QuestPathsForClient(std::move(out["miscData"]["questPaths"]), clock_());
  out["socialData"] = Section(profileId, "socialData");
  return out;
}

// Goods created in the same millisecond are ordered by rowid, so starting goods keep the order of
// the template.
Json UserData::Items(const std::string& profileId) const {
  Json items = Json::array();
  for (const auto& row :
       db_.Query(std::string("SELECT ") + kItemColumns +
                     " FROM user_items WHERE profile_id = ? ORDER BY created_at, rowid",
                 {profileId})) {
    items.push_back(ItemJson(row));
  }
  return items;
}

// The profile is part of the condition, so the id of another user's item finds nothing.
std::optional<Json> UserData::FindItem(const std::string& profileId,
                                       const std::string& itemId) const {
  auto rows = db_.Query(std::string("SELECT ") + kItemColumns +
                            " FROM user_items WHERE profile_id = ? AND item_id = ?",
                        {profileId, itemId});
  if (rows.empty()) return std::nullopt;
  return ItemJson(rows[0]);
}

// If several rows hold the good, the oldest is taken, so repeated additions go to the same item.
std::optional<Json> UserData::FindItemByDef(const std::string& profileId,
                                            const std::string& defId) const {
  auto rows = db_.Query(std::string("SELECT ") + kItemColumns +
                            " FROM user_items WHERE profile_id = ? AND def_id = ? "
                            "ORDER BY created_at, rowid LIMIT 1",
                        {profileId, defId});
  if (rows.empty()) return std::nullopt;
  return ItemJson(rows[0]);
}

Json UserData::AddItem(const std::string& profileId, const std::string& defId, int64_t quantity,
                       const std::string& giftedFrom) {
  const int64_t now = clock_();
  // A good already owned keeps its item id, creation time and original giver; giftedFrom matters
  // only for a new row. A negative quantity takes away: holding 3 and adding -3 gives 0, which
  // removes the item and returns null.
  if (auto existing = FindItemByDef(profileId, defId)) {
    return SetItemQuantity(profileId, (*existing)["itemId"].get<std::string>(),
                           (*existing)["quantity"].get<int64_t>() + quantity);
  }
  // Taking from a good that is not owned does nothing and returns null.
  if (quantity <= 0) return nullptr;
  const std::string itemId = NewGuid();
  db_.Run(
      "INSERT INTO user_items (item_id, profile_id, def_id, quantity, item_data, gifted_from, "
      "created_at, updated_at) VALUES (?, ?, ?, ?, '{}', ?, ?, ?)",
      {itemId, profileId, defId, quantity, giftedFrom, now, now});
  return *FindItem(profileId, itemId);
}

// Null has two meanings here: the item was removed because the quantity is 0 or less, or the
// profile has no such item and the update touched no row.
Json UserData::SetItemQuantity(const std::string& profileId, const std::string& itemId,
                               int64_t quantity) {
  if (quantity <= 0) {
    db_.Run("DELETE FROM user_items WHERE profile_id = ? AND item_id = ?", {profileId, itemId});
    return nullptr;
  }
  db_.Run("UPDATE user_items SET quantity = ?, updated_at = ? WHERE profile_id = ? AND item_id = ?",
          {quantity, clock_(), profileId, itemId});
  auto item = FindItem(profileId, itemId);
  return item ? *item : Json(nullptr);
}

Json UserData::SetItemExpiry(const std::string& profileId, const std::string& itemId,
                             int64_t expiryMs) {
  auto item = FindItem(profileId, itemId);
  if (!item) return nullptr;
  // Starts from the present data so that other members survive the change.
  Json data = (*item)["itemData"];
  data["expiryDate"] = expiryMs;
  data["unlocked"] = 1;
  db_.Run(
      "UPDATE user_items SET item_data = ?, updated_at = ? WHERE profile_id = ? AND item_id = ?",
      {data.dump(), clock_(), profileId, itemId});
  return *FindItem(profileId, itemId);
}

// A missing, non-integer, zero or negative end means the item does not run out. The end itself
// already counts as expired, so an item ending at 1000 is expired when the clock reads 1000.
bool UserData::IsExpired(const Json& item) const {
  const Json data = item.value("itemData", Json::object());
  if (!data.is_object()) return false;
  const auto it = data.find("expiryDate");
  if (it == data.end() || !it->is_number_integer()) return false;
  const int64_t expiry = it->get<int64_t>();
  return expiry > 0 && expiry <= clock_();
}

// Works on a copy and stores nothing, so renewing the good makes the chosen index show again.
Json UserData::Equips(const std::string& profileId) const {
  Json equips = Section(profileId, "equips");
  if (!equips.is_object()) return equips;
  // Per worn index: whether an item of it is still in time, or only expired ones are held.
  std::map<std::string, bool> live;
  for (const Json& item : Items(profileId)) {
    const std::string defId = item["defId"].get<std::string>();
    const std::string key = EquipKey(catalog_.CategoryOf(defId));
    if (key.empty()) continue;
    // Joins the equip key and the good's index, for example "avatarIndex#7", which is the form the
    // second loop builds from each worn index.
    const std::string slot = key + "#" + std::to_string(IndexOfGoodId(defId));
    const bool inTime = item["quantity"].get<int64_t>() > 0 && !IsExpired(item);
    // A slot not seen before starts as false, and one item still in time is enough to keep it true
    // whatever the other items are.
    live[slot] = live[slot] || inTime;
  }
  for (auto it = equips.begin(); it != equips.end(); ++it) {
    if (!it->is_number_integer()) continue;
    const auto slot = live.find(it.key() + "#" + std::to_string(it->get<int64_t>()));
    // An index with no matching owned good is left alone, so goods worn without an inventory row
    // are not taken off. Only a slot found with nothing but lapsed items goes further.
    if (slot == live.end() || slot->second) continue;
    // Falls back to the template's index for the same key, or to -1 when the template has none.
    const auto fallback = DefaultEquip(it.key());
    if (fallback && *fallback == it->get<int64_t>()) continue;
    *it = fallback.value_or(-1);
  }
  return equips;
}

void UserData::SetVipJarConfig(Json config) {
  *vip_jar_ = config.is_object() ? std::move(config) : Json::object();
}

// The answer is built before the mark is cleared, so the call that clears it still reports the new
// point. Without a new point nothing is written, even with markSeen.
Json UserData::VipJarOf(const std::string& profileId, bool markSeen) {
  Json misc = Section(profileId, "miscData");
  if (!misc.is_object()) misc = Json::object();
  Json jar = misc.value("vipJar", Json::object());
  if (!jar.is_object()) jar = Json::object();
  Json out = {{"jarLimit", vip_jar_->value("jarLimit", int64_t{0})},
              {"collectedPoints", jar.value("collectedPoints", int64_t{0})},
              {"rewards", vip_jar_->value("rewards", Json::array())}};
  if (jar.value("collectedNewPoint", false)) {
    out["collectedNewPoint"] = true;
    if (markSeen) {
      jar["collectedNewPoint"] = false;
      misc["vipJar"] = jar;
      SetSection(profileId, "miscData", misc);
    }
  }
  return out;
}

bool UserData::AddVipJarPoint(const std::string& profileId) {
  const int64_t limit = vip_jar_->value("jarLimit", int64_t{0});
  Json misc = Section(profileId, "miscData");
  if (!misc.is_object()) misc = Json::object();
  Json jar = misc.value("vipJar", Json::object());
  if (!jar.is_object()) jar = Json::object();
  const int64_t points = jar.value("collectedPoints", int64_t{0});
  // With no limit configured the limit is 0, so no point is ever added. With a limit of 3, the
  // third point is accepted and the fourth refused.
  if (points >= limit) return false;
  jar["collectedPoints"] = points + 1;
  jar["collectedNewPoint"] = true;
  misc["vipJar"] = jar;
  SetSection(profileId, "miscData", misc);
  return true;
}

bool UserData::ClaimVipJar(const std::string& profileId) {
  const int64_t limit = vip_jar_->value("jarLimit", int64_t{0});
  Json misc = Section(profileId, "miscData");
  if (!misc.is_object()) misc = Json::object();
  Json jar = misc.value("vipJar", Json::object());
  if (!jar.is_object()) jar = Json::object();
  // The check for a positive limit matters because an unconfigured jar has 0 points against a
  // limit of 0 and would otherwise count as full.
  if (limit <= 0 || jar.value("collectedPoints", int64_t{0}) < limit) return false;
  // Only the count is reset; the new-point mark stays until VipJarOf clears it.
  jar["collectedPoints"] = 0;
  misc["vipJar"] = jar;
  SetSection(profileId, "miscData", misc);
  GrantRewards(profileId, vip_jar_->value("rewards", Json::array()));
  return true;
}

// An unknown currency reads as 0 here, whereas AddBalance throws for it.
int64_t UserData::Balance(const std::string& profileId, const std::string& currency) const {
  const Json wallet = Section(profileId, "wallet");
  auto it = wallet.find(currency);
  if (it == wallet.end() || !it->is_object()) return 0;
  return it->value("balance", int64_t{0});
}

int64_t UserData::AddBalance(const std::string& profileId, const std::string& currency,
                             int64_t amount) {
  if (!IsCurrency(currency)) throw Malformed("unknown currency " + currency);
  Json wallet = Section(profileId, "wallet");
  int64_t balance = 0;
  if (wallet.contains(currency) && wallet[currency].is_object()) {
    balance = wallet[currency].value("balance", int64_t{0});
  }
  const int64_t before = balance;
  // Taking 50 from a balance of 30 leaves 0 and does not fail. Callers that must refuse a short
  // balance use Debit.
  balance = std::max<int64_t>(0, balance + amount);
  wallet[currency]["balance"] = balance;
  SetSection(profileId, "wallet", wallet);
  // Runs after the wallet is stored, so a notice that reads or changes the balance works on the
  // new value. Only coins being taken can trigger it.
  if (currency == "coins" && amount < 0) CheckLowMoney(profileId, before, balance);
  return balance;
}

// A configuration without a "threshold" turns the gift off.
void UserData::SetLowMoneyGift(Json config, LowMoneyNotice notice) {
  low_money_ = std::make_unique<Json>(config.is_object() ? std::move(config) : Json::object());
  low_money_notice_ = std::move(notice);
}

void UserData::CheckLowMoney(const std::string& profileId, int64_t before, int64_t after) {
  if (!low_money_ || !low_money_->contains("threshold")) return;
  const Json& threshold = (*low_money_)["threshold"];
  if (!threshold.is_number_integer()) return;
  const int64_t limit = threshold.get<int64_t>();
  // Only a spend that crosses the threshold counts. With a threshold of 100, going from 120 to 80
  // qualifies, while 120 to 100 and 80 to 50 do not.
  if (before < limit || after >= limit) return;
  // Kept apart from the sections the client reads.
  Json gift = Section(profileId, "lowMoneyGift");
  if (gift.value("given", false)) return;
  // The mark is stored before the notice is called, so coins spent from within the notice cannot
  // hand out the gift a second time.
  gift["given"] = true;
  SetSection(profileId, "lowMoneyGift", gift);
  if (low_money_notice_) low_money_notice_(profileId, low_money_->value("rewards", Json::array()));
}

void UserData::Debit(const std::string& profileId, const std::string& currency, int64_t amount) {
  // A negative amount would turn into a credit when its sign is flipped below.
  if (amount < 0) throw Malformed("a negative price");
  // Checked first because AddBalance would quietly stop at 0 instead of failing.
  if (Balance(profileId, currency) < amount) {
    throw Failure(400, reason::kInsufficientFunds, "not enough " + currency);
  }
  AddBalance(profileId, currency, -amount);
}

int64_t UserData::AddStat(const std::string& profileId, const std::string& category,
                          int64_t amount) {
  const std::string key = StatKey(category);
  if (key.empty()) throw Malformed("unknown statistic " + category);
  Json stats = Section(profileId, "stats");
  // A user without a stored tutorial value starts from -1, so adding 1 gives 0, the first index.
  // Other statistics start from 0.
  int64_t value = stats.value(key, category == "lastTutCompleted" ? int64_t{-1} : int64_t{0});
  value += amount;
  if (std::any_of(std::begin(kFlooredStats), std::end(kFlooredStats),
                  [&](const char* f) { return category == f; })) {
    value = std::max<int64_t>(0, value);
  }
  stats[key] = value;
  SetSection(profileId, "stats", stats);
  // Passes the new total, not the amount added, since levels are defined by total experience.
  if (category == "expPoints") RaiseLevel(profileId, value);
  return value;
}

namespace {
constexpr int64_t kDayMs = 24 * 60 * 60 * 1000;
}

// Replaces the object that adsConfig() refers to, so a reference obtained before this call must
// not be used after it.
void UserData::SetAdsConfig(Json ads) {
  ads_ = std::make_unique<Json>(ads.is_object() ? std::move(ads) : Json::object());
}

Json UserData::AdsOf(const std::string& profileId) const {
  // Integer division drops the time of day, giving midnight UTC. A clock of 200000000 is in day 2
  // and gives 172800000.
  const int64_t today = clock_() / kDayMs * kDayMs;
  Json out = Json::object();
  for (auto it = ads_->begin(); it != ads_->end(); ++it) {
    int64_t uses = 0, day = 0;
    const auto rows =
        db_.Query("SELECT uses, day_ms FROM ad_uses WHERE profile_id = ? AND ad_id = ?",
                  {profileId, it.key()});
    if (!rows.empty()) {
      day = AsInt(rows[0][1]);
      // A count from an earlier day reads as 0, but its date is still reported. The row stays as
      // it is until the next use overwrites it.
      uses = day >= today ? AsInt(rows[0][0]) : 0;
    }
    Json entry = {
        {"uses", uses}, {"limit", it.value().value("limit", int64_t{0})}, {"lastUseDayDate", day}};
    if (it.value().contains("reward")) entry["reward"] = it.value()["reward"];
    out[it.key()] = std::move(entry);
  }
  return out;
}

bool UserData::UseAd(const std::string& profileId, const std::string& adId) {
  if (!ads_->contains(adId)) return false;
  // Uses the count as read for today, so the first use of a new day stores 1 and not yesterday's
  // count plus one. AdsOf has an entry for each configured ad, which the constant lookup below
  // relies on. An ad without a "limit" has a limit of 0 and is refused.
  const Json ads = AdsOf(profileId);
  const Json& entry = ads[adId];
  const int64_t uses = entry["uses"].get<int64_t>();
  if (uses >= entry["limit"].get<int64_t>()) return false;
  const int64_t today = clock_() / kDayMs * kDayMs;
  db_.Run(
      "INSERT INTO ad_uses (profile_id, ad_id, uses, day_ms) VALUES (?, ?, ?, ?) "
      "ON CONFLICT (profile_id, ad_id) DO UPDATE SET uses = excluded.uses, day_ms = "
      "excluded.day_ms",
      {profileId, adId, uses + 1, today});
  return true;
}

// Anything but a list becomes an empty list; levels still rise but pay nothing.
void UserData::SetXpLevels(Json levels) {
  xp_levels_ = std::make_unique<Json>(levels.is_array() ? std::move(levels) : Json::array());
}

int64_t UserData::ExpNeededForLevel(int64_t level) {
  if (level <= 0) return 0;
  level = std::min<int64_t>(level, 1500);
  // Single precision, step by step, rounded half to even: the client's level bars.
  const float x = static_cast<float>(level);
  // Half of 0.4 times the cube, plus 0.8 times the square, plus 10 times the level. Level 2 gives
  // 3.2 + 3.2 + 20 = 26.4, halved to 13.2 and rounded to 13; level 10 gives 290.
  const float s = (std::pow(x, 3.0f) * 0.4f + (x * x) * 0.8f) + static_cast<float>(10 * level);
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(s * 0.5f)));
}

void UserData::RaiseLevel(const std::string& profileId, int64_t exp) {
  const Json main = Section(profileId, "main");
  const int64_t old = main.value("level", int64_t{1});
  // Climbs one level at a time from the stored one, so a single gain can cross several. From level
  // 1, a total of 13 reaches level 2 and stops, as level 3 needs 24.
  int64_t level = old;
  while (level < 1500 && exp >= ExpNeededForLevel(level + 1)) ++level;
  // Experience that drops never lowers the level, so a level already paid is not reached again.
  if (level <= old) return;
  // The level is stored before the payments, so a later gain starts from it and pays only higher
  // levels.
  SetMain(profileId, "level", level);
  if (!xp_levels_) return;
  // Entry i pays reaching level i + 1; levels the list does not hold pay nothing.
  for (int64_t reached = old + 1; reached <= level; ++reached) {
    const auto index = static_cast<size_t>(reached - 1);
    if (index >= xp_levels_->size()) break;
    const Json& entry = (*xp_levels_)[index];
    if (!entry.is_object() || !entry.contains("reward") || !entry["reward"].is_object()) continue;
    const Json currencies = entry["reward"].value("currency", Json::object());
    if (!currencies.is_object()) continue;
    // Entries with an unknown currency or without a positive whole amount are skipped, which keeps
    // AddBalance from throwing partway through.
    for (auto it = currencies.begin(); it != currencies.end(); ++it)
      if (IsCurrency(it.key()) && it.value().is_number_integer() && it.value().get<int64_t>() > 0)
        AddBalance(profileId, it.key(), it.value().get<int64_t>());
  }
}

// Null counts as an empty list. Entries are paid in order as they are read, so a malformed one
// throws after those before it have been paid.
void UserData::GrantRewards(const std::string& profileId, const Json& rewards) {
  if (rewards.is_null()) return;
  if (!rewards.is_array()) throw Malformed("rewards must be a list");
  for (const Json& r : rewards) {
    const std::string type = RequireString(r, "type");
    const int64_t amount = RequireInt(r, "amount");
    if (type == "money") {
      AddBalance(profileId, RequireString(r, "currency"), amount);
    } else if (type == "stats") {
      // A reward of "expPoints" can raise the level here and so pay currencies beyond those in the
      // list.
      AddStat(profileId, RequireString(r, "statCategory"), amount);
    } else if (type == "vgood") {
      const std::string defId = RequireString(r, "itemId");
      // Tested before AddItem, so a good the catalog does not know never gets a row.
      if (!catalog_.FindItem(defId)) throw Malformed("reward of an unknown good " + defId);
      const Json item = AddItem(profileId, defId, amount);
      // A good for a time: a fixed span from now, or a span added to a running one.
      const int64_t mins = r.value("expiryMins", int64_t{0});
      const int64_t stackMins = r.value("stackableExpiryMins", int64_t{0});
      // Ten years of 365 days, or 5256000 minutes. When neither span lies between 1 and this, the
      // item keeps whatever end it has.
      constexpr int64_t kMostMins = int64_t{10} * 365 * 24 * 60;
      // AddItem returns null when the amount leaves nothing owned, and then there is no item to
      // give an end to.
      if (item.is_object() &&
          ((mins > 0 && mins <= kMostMins) || (stackMins > 0 && stackMins <= kMostMins))) {
        const int64_t now = clock_();
        int64_t expiry = 0;
        if (mins > 0) {
          expiry = now + mins * 60000;
        } else {
          const Json data = item.value("itemData", Json::object());
          const int64_t running = data.is_object() ? data.value("expiryDate", int64_t{0}) : 0;
          // A good with 30 minutes left and a span of 60 ends 90 minutes from now. One that has
          // already run out, or has no end, gets 60 minutes from now, because the later of the two
          // times is the base.
          expiry = std::max(running, now) + stackMins * 60000;
        }
        SetItemExpiry(profileId, item["itemId"].get<std::string>(), expiry);
      }
    } else {
      throw Malformed("unknown reward type " + type);
    }
  }
}

// A spin counts as used only when the mark equals 1 and a whole-number date is stored; any other
// state leaves the spin free.
bool WheelFreeSpinAvailable(const Json& entry, int64_t now) {
  constexpr int64_t kMsPerHour = 3'600'000;
  if (!entry.is_object() || entry.value("consumedDailySpin", Json(0)) != Json(1)) return true;
  const Json last = entry.value("lastDailySpinUseDate", Json());
  if (!last.is_number_integer()) return true;
  const int64_t lastMs = last.get<int64_t>();
  const Json hours = entry.value("resetsEveryHours", Json(-1));
  const double period = hours.is_number() ? hours.get<double>() : -1;
  // Compares UTC day numbers, so a spin just before midnight is free again just after it. A
  // missing or non-numeric period is treated this way too.
  if (period < 0) return now / (24 * kMsPerHour) > lastMs / (24 * kMsPerHour);
  // Held to a year so that no stored value overflows the sum.
  const double bounded = period > 24 * 366 ? 24 * 366 : period;
  // Counts from the last spin itself, and fractions of an hour work: 0.5 frees the spin 1800000 ms
  // later. A period of 24 therefore waits a full day, unlike -1.
  return now >= lastMs + static_cast<int64_t>(bounded * kMsPerHour);
}

// Reads the template, not the user's data. Without a whole number for the key there is no default,
// and Equips then uses -1.
std::optional<int64_t> UserData::DefaultEquip(const std::string& equipKey) const {
  const Json equips = new_user_->value("equips", Json::object());
  auto it = equips.find(equipKey);
  if (it == equips.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int64_t>();
}

}  // namespace devserver::cloud
