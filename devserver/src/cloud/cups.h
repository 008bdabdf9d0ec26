#pragma once

#include <cstdint>
#include <string>

#include "cloud/json.h"

namespace devserver::cloud {

class Backend;

// The cups: recurring tournaments, each on its own leaderboard. A cup's cycle has four
// moments in UTC milliseconds (registration opens and closes, play opens and closes); users
// join while registration is open, paying the entry fee, and every finished cup match of an
// enrolled user during the play window adds points to the user's score (cups.json's
// "matchPoints"). Once the play window is over the cycle is closed: the highest score
// (the earlier to reach it on a tie) wins, the winner is paid the cup's "winnerReward" in
// the same transaction that records the win, so a winner is paid once. The next cycle (the
// leaderboard's next version) starts at the next registration start. Everything is kept in
// SQLite, so a restart keeps cups, entries and winners.
namespace cups {

inline constexpr int kRegistrationClosed = 40483;  // a join outside the registration window
inline constexpr int kAlreadyJoined = 40484;

// Creates the tables and the cups of cups.json that are not stored yet (a stored cup keeps
// its cycle). Throws std::runtime_error for a broken file.
void Seed(Backend& backend, const Json& config);

// Closes the cycles whose play window is over and moves cups on to their next cycle.
void Refresh(Backend& backend);

// The cup's record for the profile: "tournamentCode", "leaderboardId", "isActive",
// "tournamentTimetable", "enrolled", "tournamentConfigs" and, when enrolled,
// "leaderboardEnrollment" {"score", "tRank"}. NotFound for an unknown leaderboard.
Json RecordByLeaderboard(Backend& backend, const std::string& leaderboardId,
                         const std::string& profileId);
// {"activeCupsData": [records of the active cups], "cupsWinners": {"players": [...]}}.
Json LoadConfig(Backend& backend, const std::string& profileId);
// Enrols the profile, taking the entry fee; the record after it.
Json Join(Backend& backend, const std::string& leaderboardId, const std::string& tournamentCode,
          const std::string& profileId);
// {"versionId", "leaderboard": [the top entries], "me": {"score", "rank"} or null} of the
// current version (-1) or the previous one (-2).
Json Top(Backend& backend, const std::string& leaderboardId, int64_t versionId,
         const std::string& profileId, int64_t count);
// Sets the current cycle's moments (local server tests). Malformed unless they are in order.
Json SetTimetable(Backend& backend, const Json& args);
// A finished cup match of the cup of that type number (0 weekly, 1 monthly, 2 the third):
// the member's points when enrolled and the cup's play window is open. Never throws.
void RecordMatch(Backend& backend, const std::string& profileId, int64_t cupType, bool won);

}  // namespace cups
}  // namespace devserver::cloud
