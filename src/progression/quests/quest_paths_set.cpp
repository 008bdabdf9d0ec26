#include "progression/quests/quest_paths_set.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "engine/log.h"
#include "progression/quests/quest_path.h"
#include "progression/reward.h"

namespace Quests {

namespace {

using Json = nlohmann::json;

int32_t IntOf(const Json& quest, const char* key, std::optional<int32_t> fallback) {
  auto it = quest.find(key);
  if (it == quest.end() || it->is_null()) {
    if (!fallback) throw DataError(std::string("a quest has no \"") + key + "\"");
    return *fallback;
  }
  if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX)
    throw DataError(std::string("a quest's \"") + key + "\" is not a whole number");
  return it->get<int32_t>();
}

std::string TextOf(const Json& quest, const char* key) {
  auto it = quest.find(key);
  return it != quest.end() && it->is_string() ? it->get<std::string>() : std::string();
}

RewardsList RewardsOf(const Json& quest, const char* key) {
  RewardsList rewards;
  auto it = quest.find(key);
  if (it == quest.end() || !it->is_array()) return rewards;
  for (const Json& entry : *it) {
    try {
      auto reward = std::make_shared<Reward>(entry);
      if (reward->Entity) rewards.push_back(std::move(reward));
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("A quest reward was left out: ") + e.what());
    }
  }
  return rewards;
}

// One path from its list of quests; the quests are put in their order, which must run
// 0, 1, 2, ... since the path and its triggers are addressed by it.
std::shared_ptr<QuestPath> ReadPath(const std::string& name, const Json& list) {
  if (!list.is_array()) throw DataError("the path is not a list");
  std::vector<const Json*> quests;
  for (const Json& quest : list) {
    if (!quest.is_object()) throw DataError("a quest is not an object");
    quests.push_back(&quest);
  }
  std::stable_sort(quests.begin(), quests.end(), [](const Json* a, const Json* b) {
    return IntOf(*a, "order", std::nullopt) < IntOf(*b, "order", std::nullopt);
  });
  auto path = std::make_shared<QuestPath>(name, -1.0f);
  for (size_t i = 0; i < quests.size(); ++i) {
    const Json& q = *quests[i];
    const int32_t order = IntOf(q, "order", std::nullopt);
    if (order != int32_t(i)) throw DataError("the quests' orders are not 0, 1, 2, ...");
    path->AddQuest(IntOf(q, "progress", 0), IntOf(q, "progressNeeded", 1),
                   IntOf(q, "completed", std::nullopt) != 0, IntOf(q, "claimed", std::nullopt),
                   IntOf(q, "premiumClaimed", -1), order, TextOf(q, "questId"),
                   RewardsOf(q, "rewards"), RewardsOf(q, "premiumRewards"),
                   TextOf(q, "questTrigger"));
  }
  return path;
}

// The longest reset period taken (a year); anything longer reads as no reset.
constexpr double kMostResetHours = 24.0 * 366;

// The path's reset period, its time left and whether it is ordered, from its "pathsInfo"
// entry. A period outside (0, a year] or a time left outside 1 .. the period leaves the
// path without a reset timer.
void ReadPathInfo(QuestPath& path, const Json& info) {
  if (!info.is_object()) return;
  auto ordered = info.find("isOrdered");
  path.Ordered = ordered != info.end() && ordered->is_number_integer() && *ordered == 1;
  auto hours = info.find("resetInHours");
  if (hours == info.end() || !hours->is_number()) return;
  const double h = hours->get<double>();
  if (!(h > 0 && h <= kMostResetHours)) return;
  path.ResetInHours = float(h);
  auto secs = info.find("secsTillReset");
  if (secs == info.end() || !secs->is_number_integer()) return;
  const int64_t left = secs->get<int64_t>();
  if (left < 1 || double(left) > h * 3600) {
    engine::Debug::LogWarning("The quest path \"" + path.Name + "\" has no usable reset time");
    return;
  }
  path.StartResetTimer(int32_t(left));
}

}  // namespace

QuestPathsSet::QuestPathsSet(const BCGSData& data) {
  const Json section = Json::parse(data.ToString(), nullptr, false);
  if (!section.is_object()) return;
  auto keys = section.find("keys");
  if (keys == section.end() || !keys->is_array()) return;
  auto infos = section.find("pathsInfo");
  const bool hasInfos = infos != section.end() && infos->is_object();
  for (const Json& key : *keys) {
    if (!key.is_string()) continue;
    const std::string name = key.get<std::string>();
    auto list = section.find(name);
    if (list == section.end()) continue;
    try {
      auto path = ReadPath(name, *list);
      if (hasInfos && infos->contains(name)) ReadPathInfo(*path, (*infos)[name]);
      QuestPaths.insert_or_assign(name, std::move(path));
    } catch (const std::exception& e) {
      // One unreadable path is left out; the others still load.
      engine::Debug::LogError("The quest path \"" + name + "\" was left out: " + e.what());
    }
  }
}

}  // namespace Quests
