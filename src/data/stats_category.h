/*
 * Names and numbers the user's counters, and hands out the name table through an EnumEntries
 * overload chosen by type. Since the back ends send names, a member's spelling is part of the
 * message format and its row in the table must agree with it.
 */
#pragma once

#include <cstdint>
#include <span>

#include "data/enum_names.h"

// The user's counters; the names are what the back ends send in "statCategory".
enum class StatsCategory : int32_t {
  none = 0,
  expPoints = 1,
  rankPoints = 2,
  currentLeagueIndex = 3,
  lastTutCompleted = 4,
  playNowGames = 5,
  leaguesGames = 6,
  welcomeGames = 7,
  stickersReceived = 8,
  generosityPoints = 9,
  cupGames = 10,
  cupWeeklyPoints = 11,
  cupMonthlyPoints = 12,
  cupKelvorPoints = 13,
  mgSoccerPoints = 14,
  mgSoccerGames = 15,
  // Related counters are not adjacent: the games counters sit at 5 to 7, 10, 15 and 16, with
  // points and stickers in between. Pick them out by member, not by a range of numbers.
  quickPlayNowGames = 16,
};
inline constexpr EnumEntry<StatsCategory> kStatsCategoryNames[] = {
    ENUM_ENTRY(StatsCategory, none),
    ENUM_ENTRY(StatsCategory, expPoints),
    ENUM_ENTRY(StatsCategory, rankPoints),
    ENUM_ENTRY(StatsCategory, currentLeagueIndex),
    ENUM_ENTRY(StatsCategory, lastTutCompleted),
    ENUM_ENTRY(StatsCategory, playNowGames),
    ENUM_ENTRY(StatsCategory, leaguesGames),
    ENUM_ENTRY(StatsCategory, welcomeGames),
    ENUM_ENTRY(StatsCategory, stickersReceived),
    ENUM_ENTRY(StatsCategory, generosityPoints),
    ENUM_ENTRY(StatsCategory, cupGames),
    ENUM_ENTRY(StatsCategory, cupWeeklyPoints),
    ENUM_ENTRY(StatsCategory, cupMonthlyPoints),
    ENUM_ENTRY(StatsCategory, cupKelvorPoints),
    ENUM_ENTRY(StatsCategory, mgSoccerPoints),
    ENUM_ENTRY(StatsCategory, mgSoccerGames),
    ENUM_ENTRY(StatsCategory, quickPlayNowGames),
};
constexpr std::span<const EnumEntry<StatsCategory>> EnumEntries(StatsCategory) {
  return kStatsCategoryNames;
}
