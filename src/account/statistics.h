#pragma once

#include <cstdint>

#include "data/league_rank_type.h"
#include "data/stats_category.h"

class BCGSData;

// The sixteen counters of a user. The server owns them; the client reads them from the
// user data and applies the changes rewards announce.
class Statistics {
 public:
  // Every counter 0, LastTutCompleted -1.
  Statistics() = default;
  // Argument order as the older back end's converter passes them.
  Statistics(int32_t expPoints, int32_t rankPoints, int32_t currentLeagueIndex,
             int32_t lastTutCompleted, int32_t playNowGames, int32_t leaguesGames,
             int32_t welcomeGames, int32_t cupGames, int32_t stickersReceived,
             int32_t generosityPoints, int32_t cupWeeklyPoints, int32_t cupMonthlyPoints,
             int32_t cupKelvorPoints, int32_t mgSoccerPoints, int32_t mgSoccerGames,
             int32_t quickPlayNowGames);
  // The "stats" section: each counter from its key when present, else its default. A
  // present value that is not a 32-bit whole number throws DataError.
  explicit Statistics(const BCGSData& data);

  int32_t ExpPoints = 0;
  int32_t RankPoints = 0;
  int32_t CurrentLeagueIndex = 0;
  // The last tutorial lesson completed; -1 when none.
  int32_t LastTutCompleted = -1;
  int32_t PlayNowGames = 0;
  int32_t LeaguesGames = 0;
  int32_t WelcomeGames = 0;
  int32_t StickersReceived = 0;
  int32_t GenerosityPoints = 0;
  int32_t CupGames = 0;
  int32_t CupWeeklyPoints = 0;
  int32_t CupMonthlyPoints = 0;
  int32_t CupKelvorPoints = 0;
  int32_t MGSoccerPoints = 0;
  int32_t MGSoccerGames = 0;
  int32_t QuickPlayNowGames = 0;

  Leagues::LeagueRankType CurrentLeagueRank() const {
    return static_cast<Leagues::LeagueRankType>(CurrentLeagueIndex);
  }

  // Adds the amount (which may be negative) to the counter of the category. Rank and cup
  // points never go below 0. Experience raises OnExpUpdated; every call then raises
  // OnStatsUpdated, also for `none`, which changes nothing.
  void UpdateStatBy(StatsCategory statCategory, int32_t statQuantity);

  // The counter of a category, or null for `none` and unknown values.
  int32_t* CounterOf(StatsCategory category);
  const int32_t* CounterOf(StatsCategory category) const;

  // The JSON key of a category's counter ("experiencePoints" for expPoints); empty for none.
  static const char* JsonKeyOf(StatsCategory category);
};
