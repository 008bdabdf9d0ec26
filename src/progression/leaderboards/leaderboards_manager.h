#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "progression/leaderboards/leaderboard.h"
#include "services/json.h"

namespace Leaderboards {

using LeaderboardUsersErrorDelegate =
    std::function<void(const CustomDelegates::ErrorResult& errorMsg,
                       const std::vector<std::shared_ptr<LeaderboardUserEntity>>* UserEntites)>;

// Every board the user has looked at, cached per category and league rank. A board is
// fetched when it is stale (new, or marked so when the leaderboards screen closes) and
// served from the cache otherwise. Also the leagues' top three and the check whether
// league matches may be started now.
class LeaderboardsManager : public Singleton<LeaderboardsManager> {
 public:
  static constexpr const char* LEADERBOARD_ID_PRIFIX = "lb_";

  engine::Event<LeaderboardCategory> OnLeaderboardUpdated;
  int32_t minUsersForRefreshing = 14;
  std::vector<std::shared_ptr<LeaderboardUserEntity>> leaguesTop3Users;

  void Awake() override;
  void OnDestroy() override;

  void LoadLeaderboard(const LBLoadData& lBLoadData, CustomDelegates::LeaderboardErrorDelegate del);
  std::shared_ptr<Leaderboard> CheckAndGetCahcedLeaderboard(const std::string& localPlayerID,
                                                            LeaderboardCategory category,
                                                            LeagueRankType leagueRank,
                                                            int32_t targetVersion);
  static std::string CreateLeaderboardID(LeaderboardCategory category, LeagueRankType leagueRank);
  void CreateLeaderboard(const std::string& localPlayerID, const std::string& leaderboardID,
                         LeaderboardCategory category, LeagueRankType leagueRank,
                         int32_t targetVersion);
  void Req_LoadLeadboard(const std::shared_ptr<Leaderboard>& leaderboard,
                         CustomDelegates::DefaultErrorDelegate responseDel);
  void MarkLBsCacheAsOutdated();
  void MarkLeaderboardAsOutdated(LeaderboardCategory category);
  void ResetLeaderboardsCache();
  void LoadLeaguesTop3(LeaderboardUsersErrorDelegate del);
  void CanPlayLeagues(CustomDelegates::BoolErrorDelegate del);

  // The cached board, or null.
  std::shared_ptr<Leaderboard> Cached(LeaderboardCategory category, LeagueRankType rank) const;

 private:
  std::map<LeaderboardCategory, std::map<LeagueRankType, std::shared_ptr<Leaderboard>>>
      _leaderboardsCache;
};

// The newer back end's leaderboard scripts.
class LeaderboardRequests {
 public:
  static constexpr const char* RANK = "rank";
  static constexpr const char* SCORE = "score";
  static constexpr const char* kLoadScript = "root/events/leaderboards/leaderboard_load";
  static constexpr const char* kTop3Script = "root/events/leaderboards/leaderboard_loadLeaguesTop3";
  static constexpr const char* kCanPlayScript =
      "root/events/leaderboards/leaderboard_checkCanPlayLeagues";

  // The board's rows come from the answer's "players"; its reset date from "timeTillReset".
  static void BCReq_LoadLeaderboard(const std::shared_ptr<Leaderboard>& leaderboard,
                                    CustomDelegates::DefaultErrorDelegate del);
  static void BCReq_LoadLeaguesTop3(
      std::shared_ptr<std::vector<std::shared_ptr<LeaderboardUserEntity>>> top3Users,
      CustomDelegates::DefaultErrorDelegate del);
  static void BCReq_CanPlayLeagues(CustomDelegates::BoolErrorDelegate del);

  // Rows by position from entries with a user and at least one point; the tail is trimmed.
  static void UpdateLeaderboardUserEntites(Leaderboard& leaderBoard, const Json& lbEntiites);
  // One row per entry, appended (rank by position and score 0 when absent).
  static void UpdateLeaderboardUserEntites(
      std::vector<std::shared_ptr<LeaderboardUserEntity>>& users, const Json& lbEntiites);
};

}  // namespace Leaderboards
