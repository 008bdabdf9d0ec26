/*
 * Ties each StatsCategory to its JSON key, its field and its default in one table, kRows, which
 * loading, lookup and key naming all share. UpdateStatBy finds the counter through that table,
 * changes it within its limits and then raises LocalUserLoader's events. Those events carry no
 * arguments, so handlers have to read the new values themselves, and they fire for whichever
 * Statistics object is updated.
 */
#include "account/statistics.h"

#include <algorithm>
#include <limits>
#include <string>

#include "account/local_user_loader.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"

namespace {

// The field is a pointer to member, so one constant row serves any instance through
// `this->*row.field`.
struct CounterRow {
  StatsCategory category;
  const char* key;
  int32_t Statistics::*field;
  int32_t whenMissing;
};

// A new counter needs a row here, or it is neither loaded nor found by category. Keep whenMissing
// equal to the field's initializer in the header, so that a default-built object and one read from
// an empty section agree.
constexpr CounterRow kRows[] = {
    {StatsCategory::expPoints, "experiencePoints", &Statistics::ExpPoints, 0},
    {StatsCategory::rankPoints, "rankPoints", &Statistics::RankPoints, 0},
    {StatsCategory::currentLeagueIndex, "currentLeagueIndex", &Statistics::CurrentLeagueIndex, 0},
    {StatsCategory::lastTutCompleted, "lastTutCompleted", &Statistics::LastTutCompleted, -1},
    {StatsCategory::playNowGames, "playNowGames", &Statistics::PlayNowGames, 0},
    {StatsCategory::leaguesGames, "leaguesGames", &Statistics::LeaguesGames, 0},
    {StatsCategory::welcomeGames, "welcomeGames", &Statistics::WelcomeGames, 0},
    {StatsCategory::stickersReceived, "stickersReceived", &Statistics::StickersReceived, 0},
    {StatsCategory::generosityPoints, "generosityPoints", &Statistics::GenerosityPoints, 0},
    {StatsCategory::cupGames, "cupGames", &Statistics::CupGames, 0},
    {StatsCategory::cupWeeklyPoints, "cupWeeklyPoints", &Statistics::CupWeeklyPoints, 0},
    {StatsCategory::cupMonthlyPoints, "cupMonthlyPoints", &Statistics::CupMonthlyPoints, 0},
    {StatsCategory::cupKelvorPoints, "cupKelvorPoints", &Statistics::CupKelvorPoints, 0},
    {StatsCategory::mgSoccerPoints, "mgSoccerPoints", &Statistics::MGSoccerPoints, 0},
    {StatsCategory::mgSoccerGames, "mgSoccerGames", &Statistics::MGSoccerGames, 0},
    {StatsCategory::quickPlayNowGames, "quickPlayNowGames", &Statistics::QuickPlayNowGames, 0},
};

// Returns null for a category without a row, such as `none`; callers check for it.
const CounterRow* RowOf(StatsCategory category) {
  for (const auto& row : kRows)
    if (row.category == category) return &row;
  return nullptr;
}

// The other counters may go negative: 2 changed by -5 gives 0 for rankPoints but -3 for
// playNowGames.
bool FlooredAtZero(StatsCategory category) {
  return category == StatsCategory::rankPoints || category == StatsCategory::cupWeeklyPoints ||
         category == StatsCategory::cupMonthlyPoints || category == StatsCategory::cupKelvorPoints;
}

}  // namespace

// cupGames comes before stickersReceived here, unlike the field order. All parameters have the
// same type, so the compiler accepts swapped arguments.
Statistics::Statistics(int32_t expPoints, int32_t rankPoints, int32_t currentLeagueIndex,
                       int32_t lastTutCompleted, int32_t playNowGames, int32_t leaguesGames,
                       int32_t welcomeGames, int32_t cupGames, int32_t stickersReceived,
                       int32_t generosityPoints, int32_t cupWeeklyPoints, int32_t cupMonthlyPoints,
                       int32_t cupKelvorPoints, int32_t mgSoccerPoints, int32_t mgSoccerGames,
                       int32_t quickPlayNowGames)
    : ExpPoints(expPoints),
      RankPoints(rankPoints),
      CurrentLeagueIndex(currentLeagueIndex),
      LastTutCompleted(lastTutCompleted),
      PlayNowGames(playNowGames),
      LeaguesGames(leaguesGames),
      WelcomeGames(welcomeGames),
      StickersReceived(stickersReceived),
      GenerosityPoints(generosityPoints),
      CupGames(cupGames),
      CupWeeklyPoints(cupWeeklyPoints),
      CupMonthlyPoints(cupMonthlyPoints),
      CupKelvorPoints(cupKelvorPoints),
      MGSoccerPoints(mgSoccerPoints),
      MGSoccerGames(mgSoccerGames),
      QuickPlayNowGames(quickPlayNowGames) {}

Statistics::Statistics(const BCGSData& data) {
  for (const auto& row : kRows) {
    // Presence is tested first to tell an absent key, which takes the default, from a present but
    // unreadable one, which throws.
    if (!data.ContainsKey(row.key)) {
      this->*row.field = row.whenMissing;
      continue;
    }
    auto value = data.GetInt(row.key);
    if (!value) throw DataError(std::string("statistic \"") + row.key + "\" is not a whole number");
    this->*row.field = *value;
  }
}

// The pointer leads into this object and is valid only as long as the object lives.
int32_t* Statistics::CounterOf(StatsCategory category) {
  const auto* row = RowOf(category);
  return row ? &(this->*row->field) : nullptr;
}

const int32_t* Statistics::CounterOf(StatsCategory category) const {
  const auto* row = RowOf(category);
  return row ? &(this->*row->field) : nullptr;
}

const char* Statistics::JsonKeyOf(StatsCategory category) {
  const auto* row = RowOf(category);
  return row ? row->key : "";
}

void Statistics::UpdateStatBy(StatsCategory statCategory, int32_t statQuantity) {
  if (int32_t* counter = CounterOf(statCategory)) {
    // Summed wide and held within 32 bits, so that no grant wraps a counter around.
    int64_t sum = int64_t(*counter) + statQuantity;
    // The floor works on the 64-bit sum before it is narrowed: rank points 30 with -50 sum to -20
    // and become 0. At the other end, 2147483000 plus 1000 is held at 2147483647.
    if (FlooredAtZero(statCategory)) sum = std::max<int64_t>(0, sum);
    *counter = int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                           std::numeric_limits<int32_t>::max()));
  }
  // Raised after the counter is written, so handlers that read it see the new value.
  if (statCategory == StatsCategory::expPoints) LocalUserLoader::OnExpUpdated.Invoke();
  LocalUserLoader::OnStatsUpdated.Invoke();
}
