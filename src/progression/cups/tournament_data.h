#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/date_time.h"
#include "data/enum_names.h"
#include "services/json.h"
#include "store/cost.h"

class User;

namespace Cups {

// The three cups; a member's name is the cup's tournament code.
enum class CupTournamentType : int32_t { weeklyCup = 0, monthlyCup = 1, kelvorCup = 2 };
inline constexpr EnumEntry<CupTournamentType> kCupTournamentTypeNames[] = {
    ENUM_ENTRY(CupTournamentType, weeklyCup),
    ENUM_ENTRY(CupTournamentType, monthlyCup),
    ENUM_ENTRY(CupTournamentType, kelvorCup),
};
constexpr std::span<const EnumEntry<CupTournamentType>> EnumEntries(CupTournamentType) {
  return kCupTournamentTypeNames;
}

// The cups' leaderboards, by the same numbers as the cup types.
enum class CupLeaderboardID : int32_t {
  lb_highestWeeklyCupPoints = 0,
  lb_highestMonthlyCupPoints = 1,
  lb_highestKelvorCupPoints = 2,
};
inline constexpr EnumEntry<CupLeaderboardID> kCupLeaderboardIDNames[] = {
    ENUM_ENTRY(CupLeaderboardID, lb_highestWeeklyCupPoints),
    ENUM_ENTRY(CupLeaderboardID, lb_highestMonthlyCupPoints),
    ENUM_ENTRY(CupLeaderboardID, lb_highestKelvorCupPoints),
};
constexpr std::span<const EnumEntry<CupLeaderboardID>> EnumEntries(CupLeaderboardID) {
  return kCupLeaderboardIDNames;
}

enum class TournamentStatus : int32_t {
  none = 0,
  announced = 1,
  joinStarted = 2,
  joinEnded = 3,
  playStarted = 4,
  playEnded = 5,
};
inline constexpr EnumEntry<TournamentStatus> kTournamentStatusNames[] = {
    ENUM_ENTRY(TournamentStatus, none),        ENUM_ENTRY(TournamentStatus, announced),
    ENUM_ENTRY(TournamentStatus, joinStarted), ENUM_ENTRY(TournamentStatus, joinEnded),
    ENUM_ENTRY(TournamentStatus, playStarted), ENUM_ENTRY(TournamentStatus, playEnded),
};
constexpr std::span<const EnumEntry<TournamentStatus>> EnumEntries(TournamentStatus) {
  return kTournamentStatusNames;
}

inline constexpr int32_t kCupTypesCount = 3;

// One cup: its configuration, its timetable (in the device's local time) and the local
// user's enrolment; its phase comes from the timetable and the engine's clock.
class TournamentData {
 public:
  TournamentData() = default;
  // A cup named by its leaderboard id; an unknown id gives the weekly cup's numbers.
  explicit TournamentData(const std::string& lbId);

  CupTournamentType TournamentType = CupTournamentType::weeklyCup;
  CupLeaderboardID LeaderboardType = CupLeaderboardID::lb_highestWeeklyCupPoints;
  bool IsActive = false;
  Cost EnrolCost;
  DateTime JoinStart, JoinEnd, PlayStart, PlayEnd;
  bool Joined = false;
  int32_t LeaderboardRank = 0;
  int32_t LeaderboardScore = 0;
  std::shared_ptr<User> LatestCupWinner;
  int32_t LatestCupWinnerLBVersion = -1;

  TournamentStatus Status() const { return _status; }
  std::string TournamentId() const { return std::string(EnumToString(TournamentType)); }
  std::string LeaderboardId() const { return std::string(EnumToString(LeaderboardType)); }
  // The leaderboards' category: the leaderboard id without its "lb_".
  std::string LeaderboardCategory() const { return LeaderboardId().substr(3); }
  // The version of the cup's leaderboard its boards show: the current one (-1) while the
  // cup is played, else the previous one (-2), the last finished cycle.
  int32_t LeaderboardTargetVersion() const {
    return _status == TournamentStatus::playStarted ? -1 : -2;
  }

  // Reads a cup record of the back end; a missing or malformed part keeps the earlier
  // value (a moment must be a whole number of milliseconds in range).
  void Update(const Json& responseData);
  void CalculateStatus();

 private:
  TournamentStatus _status = TournamentStatus::none;
};

// A leaderboard entry of a cup: a player's rank and points.
struct LeaderboardUserEntity {
  std::string PlayerId;
  std::string Name;
  int32_t Rank = 0;
  int32_t ScorePoints = 0;
};

// The top of one cup's leaderboard, in the version the details show.
struct Leaderboard {
  std::string LeaderboardId;
  std::string UserId;
  std::string Category;
  int32_t VersionId = 0;
  std::vector<LeaderboardUserEntity> Entries;
};

// "dddd dd MMM HH:mm" of a local date with Arabic day and month names, shaped for display.
std::string FormatCupDate(const DateTime& localDate);

}  // namespace Cups
