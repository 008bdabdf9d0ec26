/*
 * Keeps each user's arena run as a JSON object in the "miscData" section of the user data. The
 * constructor loads and checks the configuration, then registers the two events that lead to Join
 * and Claim. Join takes the price and writes a new run, Record counts wins and losses until Over
 * holds, and Claim pays the rewards and removes the run. No run is cached here: each call reads it
 * from the user data again.
 */
#include "lobby/arena.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"

namespace devserver::lobby {

using cloud::Failure;

namespace {

constexpr const char* kRunKey = "arenaInfo";
constexpr const char* kExtraLossTicket = "ticket_02";

Json DefaultConfig() {
  return Json::parse(R"({"price": {"currency": "coins", "amount": 200}, "maxWins": 3,
    "maxLoses": 2, "rewards": [{"code": "lootBox_01", "qtyfrom": 1, "qtyTo": 3, "isFixed": 0}]})");
}

// A missing key and a value that is not an integer both count as 0, which the callers use as
// "none" or "not valid".
int64_t IntOf(const Json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : 0;
}

}  // namespace

Arena::Arena(cloud::Backend& backend)
    : backend_(backend), config_(std::make_unique<Json>(DefaultConfig())) {
  const std::string path = backend_.seedDir() + "/arena.json";
  if (!backend_.seedDir().empty() && std::filesystem::exists(path)) {
    Json config = cloud::ReadJsonFile(path);
    if (!config.is_object() || IntOf(config, "maxWins") < 1 || IntOf(config, "maxLoses") < 1 ||
        !config.contains("rewards") || !config["rewards"].is_array())
      throw std::runtime_error(path + " must give maxWins, maxLoses (1 or more) and rewards");
    *config_ = std::move(config);
  }
  for (const Json& r : (*config_)["rewards"]) {
    const std::string code = r.value("code", std::string());
    // Checked at construction, so an unknown code stops the start-up rather than a user's claim.
    if (!backend_.catalog().FindItem(code))
      throw std::runtime_error("an arena reward of an unknown good \"" + code + "\"");
  }
  Register();
}

Arena::~Arena() = default;

void Arena::Register() {
  // The handlers capture this, so the Arena must live as long as the backend may call them.
  backend_.RegisterGsEvent("action_ArenaJoin", [this](cloud::CallContext& ctx, const Json&) {
    return Join(ctx.profile_id);
  });
  backend_.RegisterGsEvent("action_ArenaClaimReward", [this](cloud::CallContext& ctx, const Json&) {
    return Claim(ctx.profile_id);
  });
}

Json Arena::RunOf(const std::string& profileId) const {
  const Json misc = backend_.users().Section(profileId, "miscData");
  auto it = misc.find(kRunKey);
  return it != misc.end() && it->is_object() ? *it : Json();
}

void Arena::SetRun(const std::string& profileId, const Json& run) {
  // The whole section is read, changed and written back, so that its other keys survive.
  Json misc = backend_.users().Section(profileId, "miscData");
  if (run.is_null())
    misc.erase(kRunKey);
  else
    misc[kRunKey] = run;
  backend_.users().SetSection(profileId, "miscData", misc);
}

bool Arena::Over(const std::string& profileId, const Json& run) const {
  const int64_t maxLoses = IntOf(run, "maxLoses");
  // Looked up at each call, so the ticket counts only while it is owned. With maxLoses 2 the run
  // ends at the second loss, or at the third with the ticket.
  const bool extra = backend_.users().FindItemByDef(profileId, kExtraLossTicket).has_value();
  return IntOf(run, "winsNumber") >= IntOf(run, "maxWins") ||
         IntOf(run, "losesNumber") >= maxLoses + (extra ? 1 : 0);
}

Json Arena::Join(const std::string& profileId) {
  if (!RunOf(profileId).is_null())
    throw Failure(409, kAlreadyInRun, "the user is in an arena run already");
  const Json price = config_->value("price", Json::object());
  const std::string currency = price.value("currency", std::string("coins"));
  const int64_t amount = IntOf(price, "amount");
  // A price of 0, or one without an integer amount, makes the entry free.
  if (amount > 0) {
    if (backend_.users().Balance(profileId, currency) < amount)
      throw Failure(400, kNotEnoughCurrency, "the arena's price is more than the balance");
    backend_.users().AddBalance(profileId, currency, -amount);
  }
  const Json& config = *config_;
  // The rewards and limits are copied into the run, so a later change to arena.json does not alter
  // a run already begun.
  const Json run = {{"rewards", config["rewards"]},
                    {"winsNumber", 0},
                    {"losesNumber", 0},
                    {"maxWins", IntOf(config, "maxWins")},
                    {"maxLoses", IntOf(config, "maxLoses")}};
  SetRun(profileId, run);
  backend_.Log("arena: " + profileId + " joined");
  return Json{{"arenaInfo", run}};
}

Json Arena::Claim(const std::string& profileId) {
  const Json run = RunOf(profileId);
  if (run.is_null()) throw Failure(404, kNoRun, "the user is not in an arena run");
  if (!Over(profileId, run)) throw Failure(409, kRunNotOver, "the arena run is not over");
  const int64_t wins = IntOf(run, "winsNumber");
  // At least 1, as it is the divisor below.
  const int64_t maxWins = std::max<int64_t>(1, IntOf(run, "maxWins"));
  Json rewards = Json::array();
  for (const Json& r : run.value("rewards", Json::array())) {
    const int64_t from = IntOf(r, "qtyfrom");
    const int64_t to = std::max(from, IntOf(r, "qtyTo"));
    // Integer division rounds down, and multiplying first keeps the fraction until then. From 1 to
    // 3 with maxWins 3: no wins give 1, one win 1 + 2*1/3 = 1, two wins 1 + 2*2/3 = 2, three wins
    // 3.
    const int64_t amount =
        IntOf(r, "isFixed") == 1 ? from : from + (to - from) * std::min(wins, maxWins) / maxWins;
    if (amount <= 0) continue;
    rewards.push_back(
        {{"type", "vgood"}, {"itemId", r.value("code", std::string())}, {"amount", amount}});
  }
  // The grant and the end of the run are one change (the request's transaction).
  backend_.users().GrantRewards(profileId, rewards);
  // A null run erases the key, so a second claim is refused with kNoRun.
  SetRun(profileId, Json());
  backend_.Log("arena: " + profileId + " claimed the run's rewards");
  return Json{{"arenaRewards", std::move(rewards)}, {"arenaInfo", nullptr}};
}

void Arena::CheckCanPlay(const std::string& profileId) const {
  const Json run = RunOf(profileId);
  if (run.is_null()) throw Failure(404, kNoRun, "the user is not in an arena run");
  if (Over(profileId, run)) throw Failure(409, kRunOver, "the arena run is over");
}

void Arena::Record(const std::string& profileId, bool won) {
  Json run = RunOf(profileId);
  // A result that comes without a run, or after the run is over, is ignored, so the counts stay as
  // they were when it ended.
  if (run.is_null() || Over(profileId, run)) return;
  const char* key = won ? "winsNumber" : "losesNumber";
  run[key] = IntOf(run, key) + 1;
  SetRun(profileId, run);
  backend_.Log("arena: " + profileId + (won ? " won" : " lost") + " a game");
}

}  // namespace devserver::lobby
