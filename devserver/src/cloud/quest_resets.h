#pragma once

#include <cstdint>

#include "cloud/json.h"

namespace devserver::cloud {

// Quest paths that start again at fixed moments. A user's "miscData"."questPaths" may hold
// "pathsInfo": per path name {"resetInHours", "isOrdered" (0/1), "lastReset"}; a path
// with a period resets at every multiple of it counted from 1970-01-01 00:00 UTC (24 hours:
// every UTC midnight). "lastReset" (UTC ms, kept by the server) is the last such moment the
// path's quests were reset at; a path that never had one takes the latest moment without
// a reset.

// Resets every path whose reset moment has passed since its "lastReset": no progress,
// nothing completed or claimed (an ordered path locks all but its first quest). Returns
// whether anything changed, to be stored.
bool ApplyQuestResets(Json& questPaths, int64_t nowMs);

// The client's copy: the resets applied, and each timed path's "pathsInfo" entry with its
// "secsTillReset" (whole seconds to the next reset, rounded up) instead of "lastReset".
Json QuestPathsForClient(Json questPaths, int64_t nowMs);

}  // namespace devserver::cloud
