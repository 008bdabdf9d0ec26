/*
 * Builds the sections of a user's misc data from one JSON value, or a nearly empty object when
 * there is none. The JSON constructor rewraps the value as a BCGSData bag and hands each section's
 * bag to the type that parses it.
 */
#include "account/misc_data.h"

#include <nlohmann/json.hpp>

#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/json_fields.h"
#include "progression/daily_bonus/daily_bonus_set.h"
#include "progression/live_events/active_events_set.h"
#include "progression/quests/quest_paths_set.h"
#include "progression/wheels/wheels_set.h"
#include "services/json.h"
#include "store/ads/ads_data_set.h"

namespace {
std::shared_ptr<BCGSData> RequiredSection(const BCGSData& misc, const char* key) {
  // Turns a null section into a DataError naming its key, so callers may dereference the result
  // unchecked.
  auto section = misc.GetBCGSData(key);
  if (!section) throw DataError(std::string("the misc data has no \"") + key + "\"");
  return section;
}
}  // namespace

MiscData::MiscData() : ActiveEventsSet(std::make_shared<LiveEvents::ActiveEventsSet>()) {}

MiscData::MiscData(const Json& miscJson) {
  // A value that is not an object is read as "{}" and so fails at the first required section,
  // "dailyBonus".
  const BCGSData misc(miscJson.is_object() ? jsonfields::ToText(miscJson) : std::string("{}"));
  DailyBonusSet = std::make_shared<DailyBonus::DailyBonusSet>(*RequiredSection(misc, "dailyBonus"));
  ActiveEventsSet =
      std::make_shared<LiveEvents::ActiveEventsSet>(*RequiredSection(misc, "activeEventSets"));
  QuestPathsSet = std::make_shared<Quests::QuestPathsSet>(*RequiredSection(misc, "questPaths"));
  auto wheels = misc.GetBCGSData("wheels");
  WheelsSet =
      wheels ? std::make_shared<Wheels::WheelsSet>(*wheels) : std::make_shared<Wheels::WheelsSet>();
  auto ads = misc.GetBCGSData("ads");
  AdsDataSet = ads ? std::make_shared<Ads::AdsDataSet>(*ads) : std::make_shared<Ads::AdsDataSet>();
}

MiscData::~MiscData() = default;
