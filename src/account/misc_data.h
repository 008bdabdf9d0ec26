#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>
#include "services/json.h"

class ArenaInfo;
namespace Ads {
class AdsDataSet;
class BonusCoinsAdsDTO;
}  // namespace Ads
namespace DailyBonus {
class DailyBonusSet;
}
namespace Leagues {
class EnergyData;
}
namespace LiveEvents {
class ActiveEventsSet;
}
namespace Quests {
class QuestPathsSet;
}
namespace VIP {
class VipDataSet;
}
namespace Wheels {
class WheelsSet;
}

// A user's state of the live-operations features, each section built by its owner's type.
// Sections marked "set later" are filled by their owners, never by the user data.
class MiscData {
 public:
  // An empty active-events set; everything else empty or 0.
  MiscData();
  // The "miscData" value: "dailyBonus", "activeEventSets" and "questPaths" are required
  // (DataError without them); "wheels" and "ads" give empty sets when absent.
  explicit MiscData(const Json& miscJson);
  ~MiscData();

  std::shared_ptr<DailyBonus::DailyBonusSet> DailyBonusSet;
  std::shared_ptr<Leagues::EnergyData> EnergyData;  // set later
  std::shared_ptr<::ArenaInfo> ArenaInfo;           // set later
  // Today's count of rank-doubling advertisements; set later.
  int32_t DailyDoubleRankAds = 0;
  std::vector<std::string> BadgesActive;                     // set later
  std::shared_ptr<Ads::BonusCoinsAdsDTO> BonusCoinsAdsData;  // set later
  std::shared_ptr<LiveEvents::ActiveEventsSet> ActiveEventsSet;
  std::shared_ptr<Quests::QuestPathsSet> QuestPathsSet;
  std::shared_ptr<Wheels::WheelsSet> WheelsSet;
  std::shared_ptr<Ads::AdsDataSet> AdsDataSet;
  std::shared_ptr<VIP::VipDataSet> VipDataSet;  // set later

  // Two rank-doubling advertisements a day at most.
  bool HasReachedDailyDoubleRankPointsAdsLimit() const { return DailyDoubleRankAds > 1; }
};
