#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "progression/cups/tournament_data.h"

namespace Cups {

using TournamentsList = std::vector<std::shared_ptr<TournamentData>>;
using TournamentDataListErrorDel =
    std::function<void(const CustomDelegates::ErrorResult&, TournamentsList&)>;
using TournamentDataErrorDel =
    std::function<void(const CustomDelegates::ErrorResult&, std::shared_ptr<TournamentData>)>;
using TournamentRanksErrorDel =
    std::function<void(const CustomDelegates::ErrorResult&, std::shared_ptr<Leaderboard> top3,
                       std::shared_ptr<LeaderboardUserEntity> myRank)>;

// The newer back end's requests of the cups.
class TournamentsRequests {
 public:
  static constexpr const char* kLoadConfigScript = "/root/events/cups/cups_loadConfig";
  static constexpr const char* kTopScript = "/root/events/cups/cups_getTop";

  // Merges the configuration answer into the list (see MergeConfigs), then del.
  static void BCReq_GetTournamentsConfigs(TournamentsList& tournamentsData,
                                          CustomDelegates::DefaultErrorDelegate del);
  static void BCReq_GetTournamentStatus(std::shared_ptr<TournamentData> tournamentData,
                                        CustomDelegates::DefaultErrorDelegate del);
  // Joins the cup; on success the record of the answer is read and Joined is set.
  static void BCReq_JoinTournament(std::shared_ptr<TournamentData> tournamentData,
                                   CustomDelegates::DefaultErrorDelegate del);
  // The top three of the version the cup's phase calls for (the current one while its play
  // window is open, else the previous one) and the user's own entry.
  static void BCReq_CheckLBVersionsAndLoadLastTop3(std::shared_ptr<TournamentData> cup,
                                                   std::shared_ptr<Leaderboard> leaderboard,
                                                   std::shared_ptr<LeaderboardUserEntity> entity,
                                                   CustomDelegates::DefaultErrorDelegate del);
  // The configuration answer's "activeCupsData" and "cupsWinners" into the list.
  static void MergeConfigs(TournamentsList& tournamentsData, const Json& response);
};

// The cups feature's manager: the list of the three cups, their configuration and status,
// the top of a cup's leaderboard, joining, starting a cup match and coming back to the
// cup's details after it.
class TournamentsManager : public Singleton<TournamentsManager> {
 public:
  engine::Event<> OnCupGameFinished;

  void Req_GetCupsConfigs(bool forceLoad, TournamentDataListErrorDel del);
  void Req_GetTournamentData(CupTournamentType tournamentType, TournamentDataErrorDel del);
  std::shared_ptr<TournamentData> GetTournamentDataByType(CupTournamentType type);
  void Req_GetCupTop3AndMyRank(CupTournamentType type, TournamentRanksErrorDel del);
  void Req_JoinTournament(std::shared_ptr<TournamentData> tournData, TournamentDataErrorDel del);
  void RequestPlayGame(std::shared_ptr<TournamentData> selectedTournData);
  // The cup table tells that the local player's cup match is over; the cup game finished
  // event is raised once, when the menu scene next starts.
  void RegisterGameFinish();
  void InvokeAndClearGameFinished();
  void CallMenuOpen();

  const std::shared_ptr<TournamentData>& SelectedGameTourn() const { return _selectedGameTourn; }
  bool HasList() const { return _tournamentsData.has_value(); }

 private:
  void InitTournamentsData();

  std::optional<TournamentsList> _tournamentsData;
  std::vector<std::shared_ptr<LeaderboardUserEntity>> _cupWinners;
  std::map<CupLeaderboardID, std::shared_ptr<Leaderboard>> _cupLeaderboardCaches;
  std::shared_ptr<TournamentData> _selectedGameTourn;
  bool _gameFinishPending = false;
};

}  // namespace Cups
