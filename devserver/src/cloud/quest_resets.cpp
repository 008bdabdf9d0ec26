#include "cloud/quest_resets.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace devserver::cloud {

namespace {

constexpr int64_t kMsPerHour = 3'600'000;
// Periods outside a minute .. a year are no reset.
constexpr int64_t kShortestPeriodMs = 60'000;
constexpr int64_t kLongestPeriodMs = 24 * 366 * kMsPerHour;

// The path's reset period in ms; 0 when it has none.
int64_t PeriodOf(const Json& info) {
  if (!info.is_object()) return 0;
  auto hours = info.find("resetInHours");
  if (hours == info.end() || !hours->is_number()) return 0;
  const double ms = std::round(hours->get<double>() * double(kMsPerHour));
  if (!(ms >= double(kShortestPeriodMs) && ms <= double(kLongestPeriodMs))) return 0;
  return int64_t(ms);
}

// The latest reset moment at or before now.
int64_t LatestReset(int64_t period, int64_t nowMs) {
  const int64_t n = nowMs / period - (nowMs % period < 0 ? 1 : 0);
  return n * period;
}

void ResetQuests(Json& quests, bool ordered) {
  if (!quests.is_array()) return;
  for (size_t i = 0; i < quests.size(); ++i) {
    Json& quest = quests[i];
    if (!quest.is_object()) continue;
    const int claim = ordered && i > 0 ? -1 : 0;
    quest["progress"] = 0;
    quest["completed"] = 0;
    quest["claimed"] = claim;
    if (quest.contains("premiumClaimed")) quest["premiumClaimed"] = claim;
  }
}

}  // namespace

bool ApplyQuestResets(Json& questPaths, int64_t nowMs) {
  if (!questPaths.is_object()) return false;
  auto infos = questPaths.find("pathsInfo");
  if (infos == questPaths.end() || !infos->is_object()) return false;
  bool changed = false;
  for (auto& [name, info] : infos->items()) {
    const int64_t period = PeriodOf(info);
    if (period == 0) continue;
    const int64_t latest = LatestReset(period, nowMs);
    auto last = info.find("lastReset");
    if (last == info.end() || !last->is_number_integer()) {
      info["lastReset"] = latest;
      changed = true;
      continue;
    }
    // A stored moment ahead of the clock (the clock was set back) waits for it.
    if (last->get<int64_t>() >= latest) continue;
    if (questPaths.contains(name))
      ResetQuests(questPaths[name], info.value("isOrdered", Json(0)) == Json(1));
    info["lastReset"] = latest;
    changed = true;
  }
  return changed;
}

Json QuestPathsForClient(Json questPaths, int64_t nowMs) {
  ApplyQuestResets(questPaths, nowMs);
  if (!questPaths.is_object() || !questPaths.contains("pathsInfo") ||
      !questPaths["pathsInfo"].is_object())
    return questPaths;
  for (auto& [name, info] : questPaths["pathsInfo"].items()) {
    if (!info.is_object()) continue;
    info.erase("lastReset");
    const int64_t period = PeriodOf(info);
    if (period == 0) continue;
    const int64_t next = LatestReset(period, nowMs) + period;
    info["secsTillReset"] = (next - nowMs + 999) / 1000;
  }
  return questPaths;
}

}  // namespace devserver::cloud
