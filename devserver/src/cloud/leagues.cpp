/*
 * Runs the league rules for each profile: energy that refills with time, a monthly reset,
 * promotion through the ranks, and the leaderboards. The constructor reads the settings once,
 * while a profile's progress is kept in its user data sections. Nothing here runs on a timer:
 * EnergyRecord and CheckPromotion first call CheckPeriod, so a new month is noticed at the next
 * use. Spending and recharging both start from EnergyRecord, so they work on a balance that
 * includes the points earned since the last call.
 */
#include "cloud/leagues.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/catalog.h"
#include "cloud/cups.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"
#include "store/database.h"

namespace devserver::cloud {

namespace {

// The position is the rank's value as stored in "currentLeagueIndex". The names are also the keys
// of "ranks" in the settings and the endings of leaderboard ids, so their order and spelling
// matter in all three.
constexpr const char* kRankNames[] = {"none", "bronze", "silver", "gold", "diamond", "champions"};
// Bounds the shift in Recharge, and with it the price.
constexpr int64_t kMaxRechargeCursor = 30;

// Unlike OptInt, a value of the wrong type gives the fallback instead of an exception, so odd
// settings or stored data do not make a request fail.
int64_t IntAt(const Json& j, const char* key, int64_t fallback) {
  if (!j.is_object()) return fallback;
  const auto it = j.find(key);
  return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

// What a board ranks: the section and the JSON path of the score.
struct Ranked {
  // The part of a leaderboard id after "lb_" and before any rank ending.
  const char* category;
  const char* section;
  // Empty for the cups, whose standings come from CupBoard and not from a query on the sections.
  const char* path;
};
constexpr Ranked kBoards[] = {
    {"highestRankPoints", "stats", "$.rankPoints"},
    {"highestExpPoints", "stats", "$.experiencePoints"},
    {"highestArenaWins", "stats", "$.arenaWins"},
    {"richestWithCoins", "wallet", "$.coins.balance"},
    {"mostGenerous", "stats", "$.generosityPoints"},
    // The cups' boards are their cycles' standings.
    {"highestWeeklyCupPoints", "cup", ""},
    {"highestMonthlyCupPoints", "cup", ""},
    {"highestKelvorCupPoints", "cup", ""},
    {"highestMgSoccerPoints", "stats", "$.mgSoccerPoints"},
};

}  // namespace

// Without a seed directory or the settings file the defaults hold: a point each 600 seconds, at
// most 5, a recharge of 5 for 10 gems, leagues open, and no ranks, which turns promotion and the
// monthly reset off.
Leagues::Leagues(Backend& backend) : be_(backend) {
  Json starting_cost = {{"type", "original"}, {"currency", "gems"}, {"amount", 10}};
  const std::string path = be_.seedDir() + "/gameplay_config.json";
  Json leagues = Json::object();
  if (!be_.seedDir().empty() && std::filesystem::exists(path)) {
    const Json doc = ReadJsonFile(path);
    if (doc.is_object() && doc.contains("additional") && doc["additional"].is_object())
      leagues = doc["additional"].value("leagues", Json::object());
  }
  const Json ranks = leagues.value("ranks", Json::object());
  for (const char* name : kRankNames) {
    // Stops at the first missing name instead of skipping it, so that an index into ranks_ always
    // means the same rank as in kRankNames. With "silver" missing, "gold" would otherwise land at
    // silver's index.
    if (!ranks.is_object() || !ranks.contains(name)) break;
    const Json& r = ranks[name];
    ranks_.push_back({IntAt(r, "pointsFrom", 0), IntAt(r, "pointsTo", 0),
                      Dump(r.value("rankUpRewards", Json::array())),
                      Dump(r.value("resetRewards", Json::array()))});
  }
  const Json energy = leagues.value("energySettings", Json::object());
  // The lower bound of 1 keeps EnergyRecord from dividing by zero.
  seconds_per_point_ = std::clamp<int64_t>(IntAt(energy, "secondsCostPerEnergy", 600), 1, 86400);
  max_energy_ = std::clamp<int64_t>(IntAt(energy, "maxEnergy", 5), 0, 1000);
  recharge_amount_ = std::clamp<int64_t>(IntAt(energy, "rechargeAmount", 5), 0, 1000);
  if (energy.contains("startingRechargeCost") && energy["startingRechargeCost"].is_object())
    starting_cost = energy["startingRechargeCost"];
  starting_cost_ = Dump(starting_cost);
  open_ = leagues.value("open", true);
}

// ---- Energy

void Leagues::CheckPeriod(const std::string& profile) {
  // Compares the month stored for the profile with the current one in UTC and, when they differ,
  // pays the old rank's reset rewards and starts the ladder again. However many months have
  // passed, this happens once.
  UserData& users = be_.users();
  const std::time_t seconds = static_cast<std::time_t>(be_.Now() / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // Year and month as one number: tm_mon counts from 0, so March 2025 is 2025 * 100 + 2 + 1 =
  // 202503.
  const int64_t month = int64_t(utc.tm_year + 1900) * 100 + utc.tm_mon + 1;
  Json period = users.Section(profile, "leaguesPeriod");
  const int64_t stored = IntAt(period, "month", 0);
  if (stored == month) return;
  period["month"] = month;
  // A stored 0 means the profile has no month yet. Then the month is only recorded, with no
  // rewards and no reset.
  if (stored != 0 && ranks_.size() > 1) {
    const Json stats = users.Section(profile, "stats");
    // The stored index is clamped because it is used to index ranks_, which may be shorter than it
    // was when the index was stored.
    const int64_t rank =
        std::clamp<int64_t>(IntAt(stats, "currentLeagueIndex", 1), 0, int64_t(ranks_.size()) - 1);
    const Json rewards = Json::parse(ranks_[size_t(rank)].reset_rewards);
    // The rewards, the reset and the new month are committed together, so the month is not marked
    // as done without its rewards.
    store::Transaction tx(be_.database());
    if (rewards.is_array()) users.GrantRewards(profile, rewards);
    // AddStat takes a difference, so the points are lowered by their own value to reach 0, and the
    // rank is moved to 1: from rank 4 the change is 1 - 4 = -3.
    users.AddStat(profile, "rankPoints", -IntAt(stats, "rankPoints", 0));
    users.AddStat(profile, "currentLeagueIndex", 1 - IntAt(stats, "currentLeagueIndex", 1));
    users.SetSection(profile, "leaguesPeriod", period);
    tx.Commit();
    be_.Log("leagues: a new league period for " + profile);
    return;
  }
  users.SetSection(profile, "leaguesPeriod", period);
}

// Works out the energy earned since "lastCreditDate", adds it to the balance and stores the new
// date, so calling it twice in a row credits nothing twice. A profile without a date starts
// counting now.
Json Leagues::EnergyRecord(const std::string& profile) {
  CheckPeriod(profile);
  UserData& users = be_.users();
  const int64_t now = be_.Now();
  Json section = users.Section(profile, "leaguesEnergy");
  int64_t balance = users.Balance(profile, "energy");
  int64_t last = IntAt(section, "lastCreditDate", now);
  if (balance < max_energy_) {
    // One point per whole period since the last credit; the partial period carries over,
    // and reaching the cap drops it.
    const int64_t period = seconds_per_point_ * 1000;
    const int64_t elapsed = now - last;
    // A clock that has gone backwards earns nothing.
    const int64_t gained = elapsed > 0 ? elapsed / period : 0;
    // With a cap of 5, a balance of 3 and 4 points earned, only 2 are added.
    if (balance + gained > max_energy_) {
      users.AddBalance(profile, "energy", max_energy_ - balance);
      balance = max_energy_;
      last = now;
    } else {
      if (gained > 0) users.AddBalance(profile, "energy", gained);
      balance += gained;
      // With 600 seconds a point and 1500 seconds gone, 2 points are added and the date is set 300
      // seconds back, so the next point comes after another 300 seconds.
      last = now - elapsed % period;
    }
  } else {
    // At the cap nothing is counted: the next point's period starts when one is spent.
    last = now;
  }
  // The section is written back whole, which keeps the recharge fields stored beside the date.
  section["lastCreditDate"] = last;
  users.SetSection(profile, "leaguesEnergy", section);
  return Json{{"currentEnergy", balance},
              {"lastCreditDate", last},
              {"rechargeCursor", IntAt(section, "rechargeCursor", 0)},
              {"lastRechargeDate", IntAt(section, "lastRechargeDate", 0)},
              {"settings",
               {{"secondsCostPerEnergy", seconds_per_point_},
                {"maxEnergy", max_energy_},
                {"startingRechargeCost", Json::parse(starting_cost_)},
                {"rechargeAmount", recharge_amount_}}}};
}

// While the leagues are closed, checks_still_open_ is the number of times this still answers true,
// and each such answer uses one up. SpendEnergy looks at open_ alone, so it refuses even after
// such an answer.
bool Leagues::CanPlay() {
  if (open_) return true;
  if (checks_still_open_ <= 0) return false;
  --checks_still_open_;
  return true;
}

void Leagues::SpendEnergy(const std::string& profile) {
  if (!open_) throw Failure(400, kLeaguesClosed, "league matches are closed");
  // Credits the earned points first, so a profile whose stored balance is 0 can play once a period
  // has passed. At a full balance this also sets the credit date to now, so the refill starts from
  // this match.
  const Json record = EnergyRecord(profile);
  if (record["currentEnergy"].get<int64_t>() < 1)
    throw Failure(400, kNoEnergy, "no energy left for a league match");
  be_.users().AddBalance(profile, "energy", -1);
  be_.Log("leagues: one energy point spent by " + profile);
}

Json Leagues::Recharge(const std::string& profile) {
  // Points already earned have to be credited before the recharge. Afterwards the balance may be
  // at the cap, where the waiting time is dropped.
  EnergyRecord(profile);
  UserData& users = be_.users();
  // Read after EnergyRecord, which has just stored a new credit date; a section read earlier would
  // put the old date back when it is saved below.
  Json section = users.Section(profile, "leaguesEnergy");
  const int64_t cursor =
      std::clamp<int64_t>(IntAt(section, "rechargeCursor", 0), 0, kMaxRechargeCursor);
  const Json cost = Json::parse(starting_cost_);
  const std::string currency = cost.value("currency", std::string("gems"));
  const int64_t start = std::clamp<int64_t>(IntAt(cost, "amount", 0), 0, 1'000'000);
  // The price doubles with each recharge: from 10 it goes to 20, then 40. At the limits, 1,000,000
  // shifted by 30 is about 1.07e15, which still fits in 64 bits.
  const int64_t price = start << cursor;
  {
    // The payment, the energy and the raised cursor are committed together, so nobody pays without
    // getting the energy.
    store::Transaction tx(be_.database());
    users.Debit(profile, currency, price);
    users.AddBalance(profile, "energy", recharge_amount_);
    section["rechargeCursor"] = std::min(cursor + 1, kMaxRechargeCursor);
    section["lastRechargeDate"] = be_.Now();
    users.SetSection(profile, "leaguesEnergy", section);
    tx.Commit();
  }
  be_.Log("leagues: energy recharged by " + profile + " for " + std::to_string(price) + " " +
          currency);
  // The record is built again after the commit, so it shows the new balance and cursor.
  return Json{{"energy", EnergyRecord(profile)},
              {"paid", {{"currency", currency}, {"balance", users.Balance(profile, currency)}}}};
}

// ---- Ladder

int64_t Leagues::RankFor(int64_t points) const {
  // Rank 0 is never the result once there are ranks above it. A negative upper bound means no
  // limit. Points in a gap between two ranks give the lower one: with silver at 100 to 199 and
  // gold from 250, 220 points are silver.
  int64_t found = ranks_.size() > 1 ? 1 : 0;
  for (size_t i = 1; i < ranks_.size(); ++i) {
    const Rank& r = ranks_[i];
    if (points >= r.from && (r.to < 0 || points <= r.to)) return int64_t(i);
    if (points >= r.from) found = int64_t(i);
  }
  return found;
}

void Leagues::CheckPromotion(const std::string& profile) {
  if (ranks_.size() < 2) return;
  // Has to run before the stats are read, or points from last month could still bring a promotion
  // in the new one.
  CheckPeriod(profile);
  UserData& users = be_.users();
  const Json stats = users.Section(profile, "stats");
  const int64_t old_rank = IntAt(stats, "currentLeagueIndex", 1);
  const int64_t new_rank = RankFor(IntAt(stats, "rankPoints", 0));
  // Promotion only goes up. Losing points does not lower the rank here; the monthly reset does
  // that.
  if (new_rank <= old_rank) return;
  // Only the rank reached is paid: a jump from rank 1 to rank 3 gives the rewards of rank 3 and
  // not those of rank 2.
  Json rewards = Json::parse(ranks_[size_t(new_rank)].rank_up_rewards);
  if (!rewards.is_array()) rewards = Json::array();
  // The new rank's league frame ("frame_" and the rank's value in two digits), which the
  // phone then wears.
  const std::string frame = std::string("frame_0") + std::to_string(new_rank);
  // The frame is added only when the catalog has it and the profile does not, so reaching the rank
  // again in a later month gives no second one.
  if (be_.catalog().FindItem(frame) && !users.FindItemByDef(profile, frame))
    rewards.push_back({{"type", "vgood"}, {"itemId", frame}, {"amount", 1}});
  // With the index raised, the next check stops at the comparison above, so the same promotion is
  // not granted again.
  users.AddStat(profile, "currentLeagueIndex", new_rank - old_rank);
  users.GrantRewards(profile, rewards);
  be_.SendEvent(profile, "", "rankUp",
                Json{{"oldLeague", old_rank}, {"newLeague", new_rank}, {"rewards", rewards}});
  be_.Log("leagues: " + profile + " promoted from " + kRankNames[old_rank] + " to " +
          kRankNames[new_rank]);
}

// ---- Leaderboards

int64_t Leagues::TimeTillPeriodEnd() const {
  // The period ends at midnight UTC on the first of the next month. In December the year goes up
  // by one and (11 + 1) % 12 gives 0, January. timegm reads the fields as UTC, matching gmtime_r.
  const int64_t now = be_.Now();
  const std::time_t seconds = static_cast<std::time_t>(now / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::tm next{};
  next.tm_year = utc.tm_mon == 11 ? utc.tm_year + 1 : utc.tm_year;
  next.tm_mon = (utc.tm_mon + 1) % 12;
  next.tm_mday = 1;
  return int64_t(timegm(&next)) * 1000 - now;
}

Json Leagues::Summary(const std::string& profile) const {
  UserData& users = be_.users();
  const Json main = users.Section(profile, "main");
  const Json equips = users.Section(profile, "equips");
  return Json{{"playerId", profile},
              {"avatarIndex", IntAt(equips, "avatarIndex", 0)},
              {"frameIndex", IntAt(equips, "frameIndex", -1)},
              {"nameEffectIndex", IntAt(equips, "nameEffectIndex", -1)},
              {"badgeIndex", IntAt(equips, "badgeIndex", -1)},
              {"shortCode", main.value("shortCode", std::string())}};
}

// The query has to select the profile id first and the score second, and its last placeholder has
// to be the LIMIT, since the limit is bound after all params. Ranks are counted by row, so equal
// scores still get different ranks.
Json Leagues::Rows(const std::string& sql, const std::vector<std::string>& params, int64_t limit) {
  std::vector<store::Value> values(params.begin(), params.end());
  values.emplace_back(limit);
  Json players = Json::array();
  int64_t rank = 0;
  for (const auto& row : be_.database().Query(sql, values)) {
    const std::string profile = store::AsText(row[0]);
    const Json main = be_.users().Section(profile, "main");
    players.push_back({{"rank", ++rank},
                       {"score", store::AsInt(row[1])},
                       {"name", main.value("name", std::string())},
                       {"profilePicUrl", main.value("profilePicUrl", std::string())},
                       {"summaryFriendData", Summary(profile)}});
  }
  return players;
}

// Takes the id apart: "lb_highestRankPoints_gold" loses its prefix, then the ending "_gold" sets
// the league to 3 and leaves "highestRankPoints" to look up. The version matters only for the
// cups' boards.
Json Leagues::Board(const std::string& leaderboardId, int64_t version, int64_t limit) {
  if (fail_boards_) throw Failure(500, reason::kScriptFailed, "the leaderboards are unavailable");
  const std::string prefix = "lb_";
  if (leaderboardId.rfind(prefix, 0) != 0) throw Malformed("not a leaderboard id");
  std::string rest = leaderboardId.substr(prefix.size());
  int64_t league = -1;
  // Starts at 1, so "_none" is not taken as a rank ending and such an id is refused as unknown.
  for (size_t i = 1; i < std::size(kRankNames); ++i) {
    const std::string suffix = std::string("_") + kRankNames[i];
    if (rest.size() > suffix.size() &&
        rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0) {
      league = int64_t(i);
      rest.resize(rest.size() - suffix.size());
      break;
    }
  }
  const Ranked* board = nullptr;
  for (const Ranked& b : kBoards)
    if (rest == b.category) board = &b;
  if (!board) throw Malformed("no such leaderboard: " + leaderboardId);
  if (league >= 0 && rest != "highestRankPoints") throw Malformed("only league points are split");
  // Building a string makes this compare the text and not two pointers.
  if (board->section == std::string("cup")) {
    try {
      return CupBoard(leaderboardId, version, limit);
    } catch (const Failure& f) {
      // A cup the server does not run has nobody on its board.
      if (f.status != 404) throw;
      return Json{{"players", Json::array()}, {"timeTillReset", 0}};
    }
  }
  // The path comes from the table above, never from the request.
  std::string sql = std::string("SELECT profile_id, json_extract(data, '") + board->path +
                    "') AS score FROM user_sections WHERE section = '" + board->section +
                    "' AND score > 0";
  std::vector<std::string> params;
  // The league is bound as text because params holds strings. The cast is needed since SQLite does
  // not treat the text '3' as equal to the integer 3 that json_extract gives.
  if (league >= 0) {
    sql +=
        " AND profile_id IN (SELECT profile_id FROM user_sections WHERE section = 'stats' AND "
        "json_extract(data, '$.currentLeagueIndex') = CAST(? AS INTEGER))";
    params.push_back(std::to_string(league));
  }
  // The profile id settles ties, so equal scores keep the same order from one request to the next.
  sql += " ORDER BY score DESC, profile_id LIMIT ?";
  return Json{{"players", Rows(sql, params, limit)}, {"timeTillReset", TimeTillPeriodEnd()}};
}

// Turns the cup's standings into the same entry format as Rows. The empty profile id asks for the
// board on nobody's behalf.
Json Leagues::CupBoard(const std::string& leaderboardId, int64_t version, int64_t limit) {
  const Json top = cups::Top(be_, leaderboardId, version, std::string(), limit);
  Json players = Json::array();
  for (const Json& entry : top["leaderboard"]) {
    const int64_t score = entry.value("score", int64_t{0});
    // Enrolled users without points are left out. The others keep the rank the cup gave them; they
    // are not counted again.
    if (score <= 0) continue;
    const std::string profile = entry.value("playerId", std::string());
    const Json main = be_.users().Section(profile, "main");
    players.push_back({{"rank", entry.value("rank", int64_t{0})},
                       {"score", score},
                       {"name", main.value("name", std::string())},
                       {"profilePicUrl", main.value("profilePicUrl", std::string())},
                       {"summaryFriendData", Summary(profile)}});
  }
  // The board turns over when the cup's current play window closes.
  const Json record = cups::RecordByLeaderboard(be_, leaderboardId, std::string());
  const int64_t playEnd = record["tournamentTimetable"].value("tPlayEnd", int64_t{0});
  // Gives 0 once the play window is over and at most 399 days for one far ahead.
  const int64_t left = std::clamp<int64_t>(playEnd - be_.Now(), 0, int64_t{399} * 24 * 3600 * 1000);
  return Json{{"players", std::move(players)}, {"timeTillReset", left}};
}

// Ranks by league points over all leagues together. With no other parameters, the limit of 3 fills
// the only placeholder.
Json Leagues::Top3() {
  if (fail_boards_) throw Failure(500, reason::kScriptFailed, "the leaderboards are unavailable");
  return Json{
      {"players", Rows("SELECT profile_id, json_extract(data, '$.rankPoints') AS score FROM "
                       "user_sections WHERE section = 'stats' AND score > 0 ORDER BY score DESC, "
                       "profile_id LIMIT ?",
                       {}, 3)}};
}

}  // namespace devserver::cloud
