/*
 * Runs cups that repeat in fixed cycles of registration, play and closing. Time moves on only when
 * Refresh runs: the functions that answer requests or record matches call it first, and it closes
 * finished cycles and moves the timetables forward. Entries and winners are stored under the cup's
 * code and version, so raising the version starts a cycle with empty standings while the old ones
 * stay readable. Seed must run first, because it creates the tables and the cups.
 */
#include "cloud/cups.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "cloud/backend.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"
#include "store/database.h"

namespace devserver::cloud::cups {

namespace {

constexpr int64_t kHourMs = 3600000;
// Moments a test may set: from 1970 to the year 9999.
constexpr int64_t kLatestMs = 253402300799000;

// A copy of one row of cups. Changes to it last only once SaveCycle has written them.
struct Cup {
  std::string code, leaderboard_id;
  bool active = false;
  Json fee = Json::object();
  // Moments and the cycle length are in milliseconds. Joining and scoring count a window's start
  // as inside and its end as outside.
  int64_t reg_start = 0, reg_end = 0, play_start = 0, play_end = 0, cycle_ms = 0;
  int64_t version = 1;
  bool closed = false;
  Json reward = Json::array();
  int64_t win_points = 0, loss_points = 0;
};

// The key of cup_entries allows a profile one entry per cycle, and the key of cup_winners allows a
// cycle one winner; Close relies on the latter to avoid rewarding twice.
void CreateTables(store::Database& db) {
  db.Exec(R"sql(CREATE TABLE IF NOT EXISTS cups (
  code TEXT PRIMARY KEY,
  leaderboard_id TEXT NOT NULL UNIQUE,
  type_index INTEGER NOT NULL,
  is_active INTEGER NOT NULL,
  fee TEXT NOT NULL,
  reg_start INTEGER NOT NULL,
  reg_end INTEGER NOT NULL,
  play_start INTEGER NOT NULL,
  play_end INTEGER NOT NULL,
  cycle_ms INTEGER NOT NULL,
  version INTEGER NOT NULL,
  closed INTEGER NOT NULL,
  reward TEXT NOT NULL,
  win_points INTEGER NOT NULL,
  loss_points INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS cup_entries (
  code TEXT NOT NULL,
  version INTEGER NOT NULL,
  profile_id TEXT NOT NULL,
  score INTEGER NOT NULL,
  scored_at INTEGER NOT NULL,
  PRIMARY KEY (code, version, profile_id)
);
CREATE TABLE IF NOT EXISTS cup_winners (
  code TEXT NOT NULL,
  version INTEGER NOT NULL,
  profile_id TEXT NOT NULL,
  score INTEGER NOT NULL,
  reward TEXT NOT NULL,
  closed_at INTEGER NOT NULL,
  PRIMARY KEY (code, version)
))sql");
}

// CupOf reads these columns by position, so a change of order or a new column must be made in both
// places.
constexpr const char* kCupColumns =
    "code, leaderboard_id, is_active, fee, reg_start, reg_end, play_start, play_end, cycle_ms, "
    "version, closed, reward, win_points, loss_points";

// Parses without exceptions, so damaged text gives the fallback. Valid JSON of another type is
// returned as it is, which is why Join still checks that the fee is an object.
Json ParseOr(const std::string& text, Json fallback) {
  Json parsed = Json::parse(text, nullptr, false);
  return parsed.is_discarded() ? fallback : parsed;
}

Cup CupOf(const std::vector<store::Value>& row) {
  Cup c;
  c.code = store::AsText(row[0]);
  c.leaderboard_id = store::AsText(row[1]);
  c.active = store::AsInt(row[2]) == 1;
  c.fee = ParseOr(store::AsText(row[3]), Json::object());
  c.reg_start = store::AsInt(row[4]);
  c.reg_end = store::AsInt(row[5]);
  c.play_start = store::AsInt(row[6]);
  c.play_end = store::AsInt(row[7]);
  c.cycle_ms = store::AsInt(row[8]);
  c.version = store::AsInt(row[9], 1);
  c.closed = store::AsInt(row[10]) == 1;
  c.reward = ParseOr(store::AsText(row[11]), Json::array());
  c.win_points = store::AsInt(row[12]);
  c.loss_points = store::AsInt(row[13]);
  return c;
}

std::vector<Cup> AllCups(store::Database& db) {
  std::vector<Cup> out;
  for (const auto& row :
       db.Query(std::string("SELECT ") + kCupColumns + " FROM cups ORDER BY type_index"))
    out.push_back(CupOf(row));
  return out;
}

// The column name is joined into the SQL text and must be a fixed name from the code, never input;
// the value is bound as a parameter. Callers search by leaderboard_id, code or type_index.
std::optional<Cup> FindCup(store::Database& db, const std::string& column,
                           const store::Value& value) {
  const auto rows = db.Query(
      std::string("SELECT ") + kCupColumns + " FROM cups WHERE " + column + " = ?", {value});
  if (rows.empty()) return std::nullopt;
  return CupOf(rows[0]);
}

Cup RequireCup(Backend& be, const std::string& leaderboardId) {
  auto cup = FindCup(be.database(), "leaderboard_id", leaderboardId);
  if (!cup) throw NotFound("no cup on that leaderboard");
  return *cup;
}

// Writes just the columns that change with time. Fee, reward, points and cycle length stay as they
// were seeded.
void SaveCycle(store::Database& db, const Cup& c) {
  db.Run(
      "UPDATE cups SET reg_start = ?, reg_end = ?, play_start = ?, play_end = ?, version = ?, "
      "closed = ? WHERE code = ?",
      {c.reg_start, c.reg_end, c.play_start, c.play_end, c.version, int64_t(c.closed ? 1 : 0),
       c.code});
}

struct Entry {
  std::string profile_id;
  int64_t score = 0;
};

// Highest score first; on a tie, the one that reached it first.
std::vector<Entry> Standings(store::Database& db, const std::string& code, int64_t version) {
  // The profile id comes last in the order, so players equal in both score and time still come out
  // in the same order on each call.
  std::vector<Entry> out;
  for (const auto& row :
       db.Query("SELECT profile_id, score FROM cup_entries WHERE code = ? AND version = ? "
                "ORDER BY score DESC, scored_at ASC, profile_id ASC",
                {code, version}))
    out.push_back({store::AsText(row[0]), store::AsInt(row[1])});
  return out;
}

// Ends the cup's current cycle: records the winner, grants the reward and marks the cup closed.
// One transaction holds these steps, so the closed flag is committed together with the winner's
// row. The caller's c is updated too, and Refresh goes on to use it.
void Close(Backend& be, Cup& c) {
  store::Database& db = be.database();
  store::Transaction tx(db);
  const std::vector<Entry> standings = Standings(db, c.code, c.version);
  // Entries start at 0 on joining, so a cycle in which nobody scored closes without a winner.
  if (!standings.empty() && standings[0].score > 0) {
    const Entry& winner = standings[0];
    // The insert changes no row when this version already has a winner, as can happen after
    // SetTimetable reopens a closed cycle; the first winner then stays and no second reward is
    // granted. A winner whose user no longer exists is still recorded, but gets nothing.
    if (db.Run("INSERT OR IGNORE INTO cup_winners (code, version, profile_id, score, reward, "
               "closed_at) VALUES (?, ?, ?, ?, ?, ?)",
               {c.code, c.version, winner.profile_id, winner.score, c.reward.dump(), be.Now()}) ==
            1 &&
        be.users().HasUser(winner.profile_id)) {
      be.users().GrantRewards(winner.profile_id, c.reward);
      be.Log("cup " + c.code + " version " + std::to_string(c.version) + " won by " +
             winner.profile_id);
    }
  }
  c.closed = true;
  SaveCycle(db, c);
  tx.Commit();
}

Json Timetable(const Cup& c) {
  return {{"tRegistrationStart", c.reg_start},
          {"tRegistrationEnd", c.reg_end},
          {"tPlayStart", c.play_start},
          {"tPlayEnd", c.play_end}};
}

// Shows the cup as one profile sees it. Enrolment is looked up under the current version, so a
// player of the last cycle reads as not enrolled once a new one starts.
Json RecordOf(Backend& be, const Cup& c, const std::string& profileId) {
  store::Database& db = be.database();
  Json record = {{"tournamentCode", c.code},
                 {"leaderboardId", c.leaderboard_id},
                 {"isActive", c.active ? 1 : 0},
                 {"versionId", c.version},
                 {"tournamentTimetable", Timetable(c)}};
  const auto score = db.QueryValue(
      "SELECT score FROM cup_entries WHERE code = ? AND version = ? AND profile_id = ?",
      {c.code, c.version, profileId});
  record["enrolled"] = score.has_value();
  record["tournamentConfigs"] =
      Json::array({{{"tournamentCode", c.code}, {"entryFee", {{"currency", c.fee}}}}});
  // Tests that an entry exists, not its value: a player who has just joined has score 0 and still
  // gets a rank.
  if (score) {
    const int64_t mine = store::AsInt(*score);
    // The rank is one more than the number of strictly higher scores, so equal scores share it:
    // with 9, 6 and 6, both players on 6 get rank 2. Top instead numbers tied players one after
    // another.
    const int64_t above = store::AsInt(
        *db.QueryValue("SELECT COUNT(*) FROM cup_entries WHERE code = ? AND version = ? AND "
                       "score > ?",
                       {c.code, c.version, mine}));
    record["leaderboardEnrollment"] = {{"score", mine}, {"tRank", above + 1}};
  }
  return record;
}

Json WinnerOf(Backend& be, const std::string& code, int64_t version, const std::string& profileId) {
  const Json main = be.users().Section(profileId, "main");
  Json summary = be.users().Section(profileId, "summaryFriendData");
  if (!summary.is_object()) summary = Json::object();
  // This summary is sent to whoever loads the cups, so the winner's email address is taken out.
  summary.erase("email");
  summary["playerId"] = profileId;
  const Json equips = be.users().Section(profileId, "equips");
  // Fills in indexes the summary lacks from the player's equipment. The test on the first letter
  // singles out avatarIndex, whose default is 0; the other three default to -1.
  for (const char* key : {"avatarIndex", "frameIndex", "nameEffectIndex", "badgeIndex"})
    if (!summary.contains(key)) summary[key] = equips.value(key, key[0] == 'a' ? 0 : -1);
  return {{"tCode", code},
          {"version", version},
          {"name", main.value("name", std::string())},
          {"profilePicUrl", main.value("profilePicUrl", std::string())},
          {"summaryFriendData", summary}};
}

}  // namespace

// Can run on a database that already has cups: existing tables are kept, and a cup whose code or
// leaderboard is already present is skipped. Editing the configuration therefore does not alter a
// cup that was seeded before.
void Seed(Backend& be, const Json& config) {
  store::Database& db = be.database();
  CreateTables(db);
  if (!config.is_object()) throw std::runtime_error("cups.json must be an object");
  const int64_t anchor = config.value("anchorMs", int64_t{0});
  const Json points = config.value("matchPoints", Json::object());
  const int64_t win = points.value("win", int64_t{3});
  const int64_t loss = points.value("loss", int64_t{1});
  const Json list = config.value("cups", Json::array());
  const int64_t now = be.Now();
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& cup = list[i];
    if (!cup.is_object()) throw std::runtime_error("cups.json: a cup must be an object");
    const int64_t cycle = cup.value("cycleHours", int64_t{168}) * kHourMs;
    const int64_t reg = cup.value("registrationHours", int64_t{48}) * kHourMs;
    const int64_t gap = cup.value("breakHours", int64_t{0}) * kHourMs;
    const int64_t play = cup.value("playHours", int64_t{96}) * kHourMs;
    // With the defaults, 48 hours of registration, no break and 96 hours of play take 144 of the
    // cycle's 168 hours. A positive cycle also keeps the division below from dividing by zero.
    if (cycle <= 0 || reg <= 0 || play <= 0 || gap < 0 || reg + gap + play > cycle)
      throw std::runtime_error("cups.json: a cup's windows must fit in its cycle");
    // Finds the start of the cycle that now falls in; the integer division drops the part of a
    // cycle already gone. With anchor 0, a cycle of 168 hours and now at hour 400, 400 / 168 gives
    // 2 and the start is hour 336. Before the anchor, the first cycle starts at the anchor itself.
    const int64_t start = anchor + (now > anchor ? (now - anchor) / cycle * cycle : 0);
    // The version starts at 1 however many cycles lie between the anchor and now. The cup's
    // position in the list is stored as type_index, by which RecordMatch finds it.
    db.Run(
        "INSERT OR IGNORE INTO cups (code, leaderboard_id, type_index, is_active, fee, reg_start, "
        "reg_end, play_start, play_end, cycle_ms, version, closed, reward, win_points, "
        "loss_points) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, ?, ?, ?)",
        {cup.value("tournamentCode", std::string()), cup.value("leaderboardId", std::string()),
         int64_t(i), cup.value("isActive", int64_t{0}),
         cup.value("entryFee", Json::object()).dump(), start, start + reg, start + reg + gap,
         start + reg + gap + play, cycle, cup.value("winnerReward", Json::array()).dump(), win,
         loss});
  }
}

// Brings the cups up to the present moment. Calling it again at the same moment changes nothing
// more.
void Refresh(Backend& be) {
  const int64_t now = be.Now();
  for (Cup& c : AllCups(be.database())) {
    // Closing must come before the move to a new cycle, because the winner is looked up under the
    // version that is ending. A cup left alone for long goes through both steps in one pass.
    if (!c.closed && now > c.play_end) Close(be, c);
    if (c.closed && c.cycle_ms > 0 && now >= c.reg_start + c.cycle_ms) {
      // Cycles nobody could take part in are passed over in one step.
      const int64_t steps = (now - c.reg_start) / c.cycle_ms;
      // The condition above makes steps at least 1. With registration from hour 0, a cycle of 168
      // hours and now at hour 400, steps is 2: the four moments move by 336 hours and version 1
      // becomes 3. Moving them by the same amount keeps the lengths of the windows, including
      // those set through SetTimetable.
      const int64_t shift = steps * c.cycle_ms;
      c.reg_start += shift;
      c.reg_end += shift;
      c.play_start += shift;
      c.play_end += shift;
      c.version += steps;
      c.closed = false;
      SaveCycle(be.database(), c);
    }
  }
}

// Refresh comes before the lookup, since RequireCup returns a copy that would otherwise show the
// old cycle.
Json RecordByLeaderboard(Backend& be, const std::string& leaderboardId,
                         const std::string& profileId) {
  Refresh(be);
  return RecordOf(be, RequireCup(be, leaderboardId), profileId);
}

Json LoadConfig(Backend& be, const std::string& profileId) {
  Refresh(be);
  store::Database& db = be.database();
  Json active = Json::array();
  Json winners = Json::array();
  for (const Cup& c : AllCups(db)) {
    // An inactive cup is left out of this list, but its latest winner is still reported below.
    if (c.active) active.push_back(RecordOf(be, c, profileId));
    // Takes the newest version that has a winner, so after a cycle without one the earlier winner
    // remains on show.
    const auto rows = db.Query(
        "SELECT version, profile_id FROM cup_winners WHERE code = ? ORDER BY version DESC "
        "LIMIT 1",
        {c.code});
    if (!rows.empty())
      winners.push_back(WinnerOf(be, c.code, store::AsInt(rows[0][0]), store::AsText(rows[0][1])));
  }
  return {{"activeCupsData", std::move(active)}, {"cupsWinners", {{"players", winners}}}};
}

Json Join(Backend& be, const std::string& leaderboardId, const std::string& tournamentCode,
          const std::string& profileId) {
  Refresh(be);
  const Cup c = RequireCup(be, leaderboardId);
  // The cup is found by its leaderboard; the code must name the same cup, or the request is
  // refused before anything is charged.
  if (tournamentCode != c.code) throw Malformed("the tournament code is not this cup's");
  if (!c.active) throw Failure(400, kRegistrationClosed, "the cup does not run");
  const int64_t now = be.Now();
  // Joining at exactly reg_start is allowed, at exactly reg_end it is not.
  if (now < c.reg_start || now >= c.reg_end)
    throw Failure(400, kRegistrationClosed, "the cup's registration is not open");
  store::Database& db = be.database();
  store::Transaction tx(db);
  // Looked up inside the transaction and before the fee is taken, so a repeated request fails
  // without a second charge.
  if (db.QueryValue("SELECT 1 FROM cup_entries WHERE code = ? AND version = ? AND profile_id = ?",
                    {c.code, c.version, profileId}))
    throw Failure(400, kAlreadyJoined, "already enrolled in this cup");
  // The first cost of the fee pays, as the phone shows it.
  if (c.fee.is_object() && !c.fee.empty()) {
    const auto first = c.fee.begin();
    // An amount that is not a whole number counts as 0, and with 0 or less Debit is not called, so
    // joining is free.
    const int64_t amount = first.value().is_number_integer() ? first.value().get<int64_t>() : 0;
    if (amount > 0) be.users().Debit(profileId, first.key(), amount);
  }
  // The time of joining serves as the first scored_at, so among players still on 0 the one who
  // joined earlier stands higher.
  db.Run(
      "INSERT INTO cup_entries (code, version, profile_id, score, scored_at) VALUES (?, ?, ?, 0, "
      "?)",
      {c.code, c.version, profileId, now});
  tx.Commit();
  be.Log("cup " + c.code + ": " + profileId + " joined");
  return RecordOf(be, c, profileId);
}

Json Top(Backend& be, const std::string& leaderboardId, int64_t versionId,
         const std::string& profileId, int64_t count) {
  Refresh(be);
  const Cup c = RequireCup(be, leaderboardId);
  // The previous version is the last finished cycle: this one once its play window closed.
  const int64_t previous = c.closed ? c.version : c.version - 1;
  // -1 asks for the current version and -2 for the last finished one; other values are used as
  // given. With version 5 still open, -2 means 4; once 5 is closed, it means 5. During an open
  // first cycle -2 gives version 0, which has no entries, so the list is empty.
  const int64_t version = versionId == -1 ? c.version : versionId == -2 ? previous : versionId;
  Json list = Json::array();
  Json me = nullptr;
  int64_t rank = 0;
  // Goes through the whole standings, not just the first count places, because the asking player's
  // own rank may lie further down. For a player who is not enrolled, me stays null.
  for (const Entry& e : Standings(be.database(), c.code, version)) {
    ++rank;
    const Json main = be.users().Section(e.profile_id, "main");
    Json entry = {{"playerId", e.profile_id},
                  {"name", main.value("name", std::string())},
                  {"score", e.score},
                  {"rank", rank}};
    if (e.profile_id == profileId) me = {{"score", e.score}, {"rank", rank}};
    if (rank <= count) list.push_back(std::move(entry));
  }
  return {{"versionId", version}, {"leaderboard", std::move(list)}, {"me", std::move(me)}};
}

// Replaces the four moments of the current cycle and keeps its version, so entries and scores stay
// with it.
Json SetTimetable(Backend& be, const Json& args) {
  Refresh(be);
  const std::string code = RequireString(args, "tournamentCode");
  auto found = FindCup(be.database(), "code", code);
  if (!found) throw NotFound("no such cup");
  Cup c = *found;
  c.reg_start = RequireIntIn(args, "tRegistrationStart", 0, kLatestMs);
  c.reg_end = RequireIntIn(args, "tRegistrationEnd", 0, kLatestMs);
  c.play_start = RequireIntIn(args, "tPlayStart", 0, kLatestMs);
  c.play_end = RequireIntIn(args, "tPlayEnd", 0, kLatestMs);
  // Neighbouring moments may be equal, which gives an empty window or no break. The new values are
  // so far only in the copy c, so a refusal leaves the stored timetable as it was.
  if (!(c.reg_start <= c.reg_end && c.reg_end <= c.play_start && c.play_start <= c.play_end))
    throw Malformed("the timetable's moments are not in order");
  // A closed cycle opens again when its new play end has not passed yet; otherwise Refresh would
  // not close it a second time. An open cup whose play end is moved into the past is closed by the
  // next Refresh instead.
  if (c.closed && be.Now() <= c.play_end) c.closed = false;
  SaveCycle(be.database(), c);
  return {{"tournamentTimetable", Timetable(c)}, {"versionId", c.version}};
}

// Adds a match's points to a player's entry. Standard exceptions are logged and go no further, so
// trouble with a cup does not fail the caller's handling of the match. A type without a cup, or a
// match outside the play window, is passed over silently.
void RecordMatch(Backend& be, const std::string& profileId, int64_t cupType, bool won) {
  try {
    Refresh(be);
    store::Database& db = be.database();
    auto found = FindCup(db, "type_index", cupType);
    if (!found) return;
    const Cup& c = *found;
    const int64_t now = be.Now();
    if (now < c.play_start || now >= c.play_end) return;
    const int64_t points = won ? c.win_points : c.loss_points;
    // The update finds a row only if the player joined this very cycle; for others it changes
    // nothing and nothing is logged. With 3 points for a win and 1 for a loss, one of each brings
    // an entry to 4. Setting scored_at along with the score is what lets Standings put the player
    // who reached a tied score first ahead.
    if (db.Run("UPDATE cup_entries SET score = score + ?, scored_at = ? WHERE code = ? AND "
               "version = ? AND profile_id = ?",
               {points, now, c.code, c.version, profileId}) == 1)
      be.Log("cup " + c.code + ": " + profileId + " scored " + std::to_string(points));
  } catch (const std::exception& e) {
    be.Log(std::string("cup match not recorded: ") + e.what());
  }
}

}  // namespace devserver::cloud::cups
