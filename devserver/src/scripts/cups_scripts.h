#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// The cups (cups.json of the seed folder, kept in cloud/cups):
//   "/root/events/cups/cups_loadConfig" {} → {"activeCupsData": [...], "cupsWinners": {...}}
//   "/root/events/cups/cups_getTop" {"leaderboardId", "versionId" (-1 current, -2 previous)}
//       → {"versionId", "leaderboard": [the first three], "me"}
//   the tournament service: GET_TOURNAMENT_STATUS {"leaderboardId", "versionId"} → the cup's
//       record; JOIN_TOURNAMENT {"leaderboardId", "tournamentCode", "initialScore"} → the
//       record after joining (the entry fee taken)
//   with --testing, "root/testing/cups_setTimetable" {"tournamentCode", the four moments}.
void RegisterCupsScripts(cloud::Backend& backend);

}  // namespace devserver::scripts
