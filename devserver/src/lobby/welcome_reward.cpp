/*
 * Pays the welcome game's rewards at most once per account, using a database table as the record
 * of who was paid. Load checks the list when it is read from the file, and the constructor keeps
 * it as JSON text and makes sure the table exists. Pay then looks the account up, writes the
 * record and grants the list inside one transaction, and returns what was granted for the caller
 * to report.
 */
#include "lobby/welcome_reward.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "cloud/backend.h"
#include "cloud/user_data.h"
#include "store/database.h"

namespace devserver::lobby {

using cloud::Json;

namespace {

constexpr int64_t kMaxAmount = 1000000000;

// One reward as the client reads it, with an amount it can hold.
bool IsReward(const Json& r) {
  // The type decides which text key must be present: a "money" reward without "currency" is
  // refused even if it has an "itemId". The amount must be a whole number from 1 to 1000000000, so
  // 0, -5 and 2.5 all fail.
  if (!r.is_object() || !r.contains("type") || !r["type"].is_string()) return false;
  const std::string type = r["type"].get<std::string>();
  const char* key = type == "money"   ? "currency"
                    : type == "stats" ? "statCategory"
                    : type == "vgood" ? "itemId"
                                      : nullptr;
  if (!key || !r.contains(key) || !r[key].is_string()) return false;
  const auto amount = r.find("amount");
  return amount != r.end() && amount->is_number_integer() && amount->get<int64_t>() > 0 &&
         amount->get<int64_t>() <= kMaxAmount;
}

}  // namespace

// Anything but a list is stored as "[]", so Pay can parse the text without checking its shape
// again.
WelcomeReward::WelcomeReward(cloud::Backend& backend, const Json& rewards)
    : backend_(backend), rewards_(rewards.is_array() ? rewards.dump() : "[]") {
  CreateTable();
}

Json WelcomeReward::Load(const std::string& path) {
  if (path.empty() || !std::filesystem::exists(path)) return Json::array();
  const Json file = cloud::ReadJsonFile(path);
  const auto rewards = file.is_object() ? file.find("rewards") : file.end();
  if (!file.is_object() || rewards == file.end()) return Json::array();
  if (!rewards->is_array()) throw std::runtime_error(path + ": \"rewards\" must be a list");
  for (size_t i = 0; i < rewards->size(); ++i)
    if (!IsReward((*rewards)[i]))
      throw std::runtime_error(path + ": reward " + std::to_string(i + 1) +
                               " is not a money, stats or vgood reward with a positive amount");
  return *rewards;
}

void WelcomeReward::CreateTable() {
  backend_.database().Exec(R"sql(CREATE TABLE IF NOT EXISTS welcome_rewards (
  profile_id TEXT PRIMARY KEY,
  rewards TEXT NOT NULL,
  granted_at INTEGER NOT NULL
))sql");
}

bool WelcomeReward::Paid(const std::string& profileId) {
  return backend_.database()
      .QueryValue("SELECT 1 FROM welcome_rewards WHERE profile_id = ?", {profileId})
      .has_value();
}

Json WelcomeReward::Pay(const std::string& profileId) {
  if (profileId.empty() || !backend_.users().HasUser(profileId) || Paid(profileId))
    return Json::array();
  store::Database& db = backend_.database();
  const Json rewards = Json::parse(rewards_);
  try {
    // The record and the grant together, or neither.
    store::Transaction tx(db);
    // The record goes in before the grant: profile_id is the primary key, so a second record for
    // the same account throws here and nothing is granted twice.
    db.Run("INSERT INTO welcome_rewards (profile_id, rewards, granted_at) VALUES (?, ?, ?)",
           {profileId, rewards_, backend_.Now()});
    backend_.users().GrantRewards(profileId, rewards);
    tx.Commit();
  } catch (const std::exception& e) {
    // A reward the user data cannot take (a good the catalogue lacks) pays nothing; the
    // match still ends.
    backend_.Log("welcome game reward not granted to " + profileId + ": " + e.what());
    // Leaving the block before Commit drops the record as well, so the account still counts as
    // unpaid and a later welcome game can try again.
    return Json::array();
  }
  backend_.Log("welcome game reward granted to " + profileId);
  return rewards;
}

}  // namespace devserver::lobby
