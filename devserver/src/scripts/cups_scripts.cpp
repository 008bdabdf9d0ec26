/*
 * Connects the cup calls of the client to cloud::cups, which holds the logic. The handlers only
 * check and unpack arguments, add the caller's profile id where it is needed and pass the result
 * back. Registration seeds the cups first, then adds two scripts, two operations of the tournament
 * service and, in testing mode, a script that changes a timetable.
 */
#include "scripts/cups_scripts.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "cloud/backend.h"
#include "cloud/cups.h"
#include "cloud/failure.h"

namespace devserver::scripts {

using cloud::CallContext;
using cloud::Json;

void RegisterCupsScripts(cloud::Backend& b) {
  const std::string path = b.seedDir() + "/cups.json";
  // The empty check matters because the path would otherwise be "/cups.json" at the root of the
  // file system. With no file the server starts with an empty cup list.
  const Json config = !b.seedDir().empty() && std::filesystem::exists(path)
                          ? cloud::ReadJsonFile(path)
                          : Json{{"cups", Json::array()}};
  cloud::cups::Seed(b, config);
  b.RegisterScript("/root/events/cups/cups_loadConfig", [](CallContext& ctx, const Json&) {
    return cloud::cups::LoadConfig(ctx.backend, ctx.profile_id);
  });
  b.RegisterScript("/root/events/cups/cups_getTop", [](CallContext& ctx, const Json& args) {
    // An absent "versionId" counts as -1, the current run; values below -2 are outside the
    // accepted range.
    return cloud::cups::Top(ctx.backend, cloud::RequireString(args, "leaderboardId"),
                            cloud::OptIntIn(args, "versionId", -1, -2, 1 << 30), ctx.profile_id, 3);
  });
  b.RegisterOperation(
      "tournament", "GET_TOURNAMENT_STATUS", [](CallContext& ctx, const Json& data) {
        return cloud::cups::RecordByLeaderboard(
            ctx.backend, cloud::RequireString(data, "leaderboardId"), ctx.profile_id);
      });
  b.RegisterOperation("tournament", "JOIN_TOURNAMENT", [](CallContext& ctx, const Json& data) {
    // The starting score is the server's (0), whatever the phone sends.
    return cloud::cups::Join(ctx.backend, cloud::RequireString(data, "leaderboardId"),
                             cloud::RequireString(data, "tournamentCode"), ctx.profile_id);
  });
  if (b.testing())
    b.RegisterScript("root/testing/cups_setTimetable", [](CallContext& ctx, const Json& args) {
      return cloud::cups::SetTimetable(ctx.backend, args);
    });
}

}  // namespace devserver::scripts
