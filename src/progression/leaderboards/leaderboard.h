#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/date_time.h"
#include "data/enum_names.h"
#include "data/league_rank_type.h"
#include "data/user_rank_type.h"
#include "engine/event.h"

class User;

namespace Leaderboards {

using Leagues::LeagueRankType;

// What a board ranks; the member names are part of the boards' identifiers.
enum class LeaderboardCategory : int32_t {
  highestRankPoints = 0,
  highestExpPoints = 1,
  highestArenaWins = 2,
  richestWithCoins = 3,
  mostGenerous = 4,
  highestWeeklyCupPoints = 5,
  highestMonthlyCupPoints = 6,
  highestKelvorCupPoints = 7,
  highestMgSoccerPoints = 8,
};

inline constexpr std::array<EnumEntry<LeaderboardCategory>, 9> kLeaderboardCategoryEntries{{
    ENUM_ENTRY(LeaderboardCategory, highestRankPoints),
    ENUM_ENTRY(LeaderboardCategory, highestExpPoints),
    ENUM_ENTRY(LeaderboardCategory, highestArenaWins),
    ENUM_ENTRY(LeaderboardCategory, richestWithCoins),
    ENUM_ENTRY(LeaderboardCategory, mostGenerous),
    ENUM_ENTRY(LeaderboardCategory, highestWeeklyCupPoints),
    ENUM_ENTRY(LeaderboardCategory, highestMonthlyCupPoints),
    ENUM_ENTRY(LeaderboardCategory, highestKelvorCupPoints),
    ENUM_ENTRY(LeaderboardCategory, highestMgSoccerPoints),
}};

constexpr std::span<const EnumEntry<LeaderboardCategory>> EnumEntries(LeaderboardCategory) {
  return kLeaderboardCategoryEntries;
}

class Leaderboard;

// One row of a board.
class LeaderboardUserEntity {
 public:
  LeaderboardUserEntity(Leaderboards::Leaderboard* leaderboard, int32_t rank, int32_t scorePoints)
      : Leaderboard(leaderboard), Rank(rank), ScorePoints(scorePoints) {}
  LeaderboardUserEntity(Leaderboards::Leaderboard* leaderboard, int32_t rank, int32_t scorePoints,
                        std::shared_ptr<::User> user)
      : Leaderboard(leaderboard), Rank(rank), ScorePoints(scorePoints), User(std::move(user)) {}

  // The board the row belongs to; null for rows of a plain list.
  Leaderboards::Leaderboard* Leaderboard = nullptr;
  int32_t Rank = 0;
  int32_t ScorePoints = 0;
  std::shared_ptr<::User> User;

  // A medal row only with points: gold, silver, bronze for ranks 1 to 3.
  UserRankType RankType() const;
  bool IsLocalPlayer() const;
  void SetUser(std::shared_ptr<::User> user) { User = std::move(user); }
  void SetGsUser(const std::string& playerId, const std::string& displayName, int32_t avatarIndex,
                 int32_t frameIndex, int32_t level, const std::string& profilePicture);
};

// A ranked list of users for one statistic, optionally one league rank's. Rows are kept
// across refreshes and overwritten by position.
class Leaderboard {
 public:
  Leaderboard(std::string leaderboardID, std::string localPlayerID, LeaderboardCategory category,
              Leagues::LeagueRankType leaguesRankType);
  Leaderboard(LeaderboardCategory category, Leagues::LeagueRankType leaguesRankType,
              std::string leaderboardID,
              std::vector<std::shared_ptr<LeaderboardUserEntity>> userEnitites, DateTime resetDate,
              std::string localPlayerID, int32_t version);

  Leaderboard(const Leaderboard&) = delete;
  Leaderboard& operator=(const Leaderboard&) = delete;

  LeaderboardCategory Category;
  Leagues::LeagueRankType LeagueRankType;
  std::vector<std::shared_ptr<LeaderboardUserEntity>> UserEntites;
  bool NeedsRefreshing = false;
  std::string LeaderboardID;
  std::string LocalPlayerID;
  int32_t MiddleUserIndex = 0;
  DateTime ResetDate{0, DateTimeKind::Utc};
  int32_t Version = -1;

  TimeSpan ResetTimeLeft() const { return ResetDate - DateTime::UtcNow(); }
  // True when the local user has no row or stands among the first three rows.
  bool LocalPlayerIsFromTop3() const;
  // The local user's row, or null.
  std::shared_ptr<LeaderboardUserEntity> LocalPlayerEntity() const;

  bool IsEmpty() const { return UserEntites.empty(); }
  bool UnderMaintenance() const { return false; }
  void AddOrUpdateUserEntityAtIndex(size_t index, int32_t rank, int32_t scorePoints);
  void UpdateUserAtIndex(size_t index, std::shared_ptr<::User> user);
  void ClearExtraEntities(size_t fromIndex);
};

// A screen's request for a board.
struct LBLoadData {
  LBLoadData(LeaderboardCategory category, LeagueRankType leagueType, bool isTopPlayersOnly,
             int32_t topPlayersCount, int32_t targetVersion)
      : category(category),
        leagueType(leagueType),
        isTopPlayersOnly(isTopPlayersOnly),
        topPlayersCount(topPlayersCount),
        targetVersion(targetVersion) {}
  LeaderboardCategory category;
  LeagueRankType leagueType;
  bool isTopPlayersOnly;
  int32_t topPlayersCount;
  int32_t targetVersion;
};

class LeaderboardUE : public engine::Event<const std::shared_ptr<Leaderboard>&> {};

}  // namespace Leaderboards
