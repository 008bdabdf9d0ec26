/*
 * Turns a cup record from the back end into typed fields, works out the cup's phase from its
 * timetable, and formats dates in Arabic for display. Update copies the parts it can read and then
 * has the phase worked out, so the phase is measured against the new moments. The phase is stored
 * rather than computed on reading: it moves on only when CalculateStatus runs again.
 */
#include "progression/cups/tournament_data.h"

#include <nlohmann/json.hpp>

#include "data/data_error.h"
#include "data/dates_helper.h"
#include "engine/log.h"
#include "foundation/arabic_fixer.h"
#include "store/price.h"

namespace Cups {

namespace {

// Moments a record may carry: from 1970 to the year 9999.
constexpr int64_t kLatestMs = 253402300799000;

// Only a JSON integer passes: 1700000000000 is taken, while 1.7e12 or the same digits as text
// gives nullopt.
std::optional<int64_t> MomentOf(const Json& timetable, const char* key) {
  const auto it = timetable.find(key);
  if (it == timetable.end() || !it->is_number_integer()) return std::nullopt;
  const int64_t ms = it->get<int64_t>();
  if (ms < 0 || ms > kLatestMs) return std::nullopt;
  return ms;
}

std::optional<int32_t> SmallInt(const Json& data, const char* key) {
  const auto it = data.find(key);
  if (it == data.end() || !it->is_number_integer()) return std::nullopt;
  const int64_t v = it->get<int64_t>();
  // The range is tested at 64 bits before the cast, so 2147483648 gives nullopt instead of
  // wrapping to a negative number.
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return int32_t(v);
}

}  // namespace

TournamentData::TournamentData(const std::string& lbId) {
  if (auto id = EnumParse<CupLeaderboardID>(lbId)) {
    LeaderboardType = *id;
    // The cast holds only while both enums keep the same numbers: lb_highestKelvorCupPoints and
    // kelvorCup are both 2.
    TournamentType = static_cast<CupTournamentType>(EnumValueOf(*id));
  } else {
    engine::Debug::LogWarning("unknown cup leaderboard " + lbId);
  }
}

void TournamentData::Update(const Json& responseData) {
  if (!responseData.is_object()) return;
  if (const auto t = responseData.find("tournamentTimetable");
      t != responseData.end() && t->is_object()) {
    const auto local = [](int64_t ms) {
      return Utilities::Dates::DatesHelper::CalcLocalDateOutOfTicks(ms, DateTimeKind::Local);
    };
    if (auto ms = MomentOf(*t, "tRegistrationStart")) JoinStart = local(*ms);
    if (auto ms = MomentOf(*t, "tRegistrationEnd")) JoinEnd = local(*ms);
    if (auto ms = MomentOf(*t, "tPlayStart")) PlayStart = local(*ms);
    if (auto ms = MomentOf(*t, "tPlayEnd")) PlayEnd = local(*ms);
  }
  if (const auto e = responseData.find("enrolled"); e != responseData.end() && e->is_boolean())
    Joined = e->get<bool>();
  if (const auto configs = responseData.find("tournamentConfigs");
      configs != responseData.end() && configs->is_array() && !configs->empty() &&
      (*configs)[0].is_object()) {
    const Json fee = (*configs)[0].value("entryFee", Json::object());
    if (fee.is_object() && fee.contains("currency")) {
      // An unreadable fee is caught here, so EnrolCost keeps its earlier value and the score, rank
      // and phase below are still updated.
      try {
        const Price price(fee["currency"]);
        if (!price.Costs.empty())
          if (auto cost = price.GetFirstAvailableCost()) EnrolCost = *cost;
      } catch (const DataError& e) {
        engine::Debug::LogWarning(std::string("a cup's entry fee is unreadable: ") + e.what());
      }
    }
  }
  // Score and rank do not keep earlier values: a record without "leaderboardEnrollment" sets both
  // to 0.
  LeaderboardScore = 0;
  LeaderboardRank = 0;
  if (const auto lb = responseData.find("leaderboardEnrollment");
      lb != responseData.end() && lb->is_object()) {
    LeaderboardScore = SmallInt(*lb, "score").value_or(0);
    LeaderboardRank = SmallInt(*lb, "tRank").value_or(0);
  }
  CalculateStatus();
}

void TournamentData::CalculateStatus() {
  const DateTime now = DateTime::Now();
  // The first match wins, so the moments must be in ascending order. With joining from 10:00 to
  // 12:00 and play from 13:00 to 15:00, 12:30 gives joinEnded, and exactly 13:00 already gives
  // playStarted.
  if (now < JoinStart)
    _status = TournamentStatus::announced;
  else if (now < JoinEnd)
    _status = TournamentStatus::joinStarted;
  else if (now < PlayStart)
    _status = TournamentStatus::joinEnded;
  else if (now < PlayEnd)
    _status = TournamentStatus::playStarted;
  else if (now > PlayEnd)
    _status = TournamentStatus::playEnded;
  else
    _status = TournamentStatus::none;
}

std::string FormatCupDate(const DateTime& d) {
  static constexpr const char* kDays[] = {"الأحد",  "الإثنين", "الثلاثاء", "الأربعاء",
                                          "الخميس", "الجمعة",  "السبت"};
  static constexpr const char* kMonths[] = {"يناير",  "فبراير", "مارس",   "أبريل",
                                            "مايو",   "يونيو",  "يوليو",  "أغسطس",
                                            "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};
  const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  // The day table starts at Sunday with index 0, while months count from 1, hence the - 1.
  const std::string text = std::string(kDays[d.DayOfWeek()]) + " " + two(d.Day()) + " " +
                           kMonths[d.Month() - 1] + " " + two(d.Hour()) + ":" + two(d.Minute());
  return ArabicFixer::Fix(text);
}

}  // namespace Cups
