#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "data/date_time.h"
#include "data/league_rank_type.h"
#include "engine/event.h"
#include "services/json.h"
#include "store/cost.h"
#include "store/price.h"

class Reward;

namespace Leagues {

// One rank of the ladder: its points range (start, length; a negative end marks the open
// top rank), what reaching it grants and what holding it pays when the period resets.
struct LeagueRank {
  struct Range {
    int32_t start = 0;
    int32_t length = 0;
    int32_t end() const { return start + length; }
  };

  LeagueRank() = default;
  LeagueRank(LeagueRankType rankType, int32_t fromPoints, int32_t toPoints,
             std::vector<std::shared_ptr<Reward>> rankupRewards,
             std::vector<std::shared_ptr<Reward>> resetRewards);

  LeagueRankType RankType = LeagueRankType::none;
  Range RankPointsRange;
  std::vector<std::shared_ptr<Reward>> ResetRewards;
  std::vector<std::shared_ptr<Reward>> RankUpRewards;
};

// The ladder: entry i is the rank whose value is i.
class LeaguesData {
 public:
  LeaguesData() = default;
  // From the "leagues" object of the gameplay configuration ({"ranks": {"none": {...}, ...}}).
  // Throws DataError when a rank is missing or lacks "pointsFrom" or "pointsTo".
  explicit LeaguesData(const Json& dataJson);

  std::vector<LeagueRank> Ranks;
  Price EnergyCostToPlay;

  // The rank of the value, or null when the ladder has none.
  const LeagueRank* RankOf(LeagueRankType type) const;
};

struct EnergySettingsDTO {
  EnergySettingsDTO() = default;
  EnergySettingsDTO(int32_t secondsCostPerEnergy, int32_t maxEnergy, Cost startingRechargeCost,
                    int32_t rechargeAmount)
      : SecondsCostPerEnergy(secondsCostPerEnergy),
        MaxEnergy(maxEnergy),
        StartingRechargeCost(std::move(startingRechargeCost)),
        RechargeAmount(rechargeAmount) {}

  int32_t SecondsCostPerEnergy = 0;
  int32_t MaxEnergy = 0;
  Cost StartingRechargeCost;
  int32_t RechargeAmount = 0;
};

// The capped energy balance that regenerates one point per period, counted from the
// server's last credit time, and whose recharge price doubles with each recharge.
class EnergyData {
 public:
  explicit EnergyData(EnergySettingsDTO settings) : EnergySettings(std::move(settings)) {}
  // From the server's energy record: {"currentEnergy", "lastCreditDate" (UTC ms),
  // "rechargeCursor", "lastRechargeDate" (ms), "settings": {"secondsCostPerEnergy",
  // "maxEnergy", "startingRechargeCost" (a cost object), "rechargeAmount"}}. Throws
  // DataError on a missing or out-of-range field.
  static std::shared_ptr<EnergyData> FromJson(const Json& record);

  DateTime LastCreditDate{0, DateTimeKind::Utc};
  int32_t RechargeCursor = 0;
  int64_t LastRechargeDateTicks = 0;
  EnergySettingsDTO EnergySettings;
  int64_t CurrentEnergyBalance = 0;

  // Until the next point: zero at the cap, negative when a point is already due.
  TimeSpan CalcSpanTillNextEnergyCharge() const;
  // Credits what regenerated since LastCreditDate, as the server does.
  void UpdateEnergyParallelToServer();
  // The price of the next recharge: the starting price times 2^RechargeCursor.
  Cost CalcRechargeCost() const;
};

class EnergyDataUpdatedUE : public engine::Event<const std::shared_ptr<EnergyData>&> {};

}  // namespace Leagues
