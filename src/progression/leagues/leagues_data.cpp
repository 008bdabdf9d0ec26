/*
 * Turns server JSON into the league ladder and the energy record, and does the energy arithmetic
 * between two server answers. Unusable input throws DataError, so callers have to catch it.
 * Regeneration is counted from LastCreditDate, which must move together with the balance, or the
 * same time would be credited twice.
 */
#include "progression/leagues/leagues_data.h"

#include <cmath>
#include <string>

#include "account/json_data_fetcher.h"
#include "data/bcgs_data.h"
#include "data/json_fields.h"
#include "progression/reward.h"
#include "store/money_entity.h"

namespace Leagues {

// The range is kept as start and length: 100 to 250 becomes 100 and 150, and an open top rank from
// 1000 to -1 gets length -1001, so end() is -1 again. Subtracting in 64 bits avoids overflow in
// the difference.
LeagueRank::LeagueRank(LeagueRankType rankType, int32_t fromPoints, int32_t toPoints,
                       std::vector<std::shared_ptr<Reward>> rankupRewards,
                       std::vector<std::shared_ptr<Reward>> resetRewards)
    : RankType(rankType),
      RankPointsRange{fromPoints, static_cast<int32_t>(int64_t{toPoints} - fromPoints)},
      ResetRewards(std::move(resetRewards)),
      RankUpRewards(std::move(rankupRewards)) {}

LeaguesData::LeaguesData(const Json& dataJson) {
  const Json& ranks = jsonfields::Require(dataJson, "ranks");
  if (!ranks.is_object()) throw DataError("\"ranks\" must be an object");
  // Only the number of keys counts: the ranks are looked up by name, lowest first.
  const size_t count = ranks.size();
  if (count > kLeagueRankTypeEntries.size())
    throw DataError("the ladder has more ranks than there are league ranks");
  // Appending in table order is what lets RankOf index by value. With three keys, the first three
  // names of the table must all be present, or Require throws.
  for (size_t i = 0; i < count; ++i) {
    const LeagueRankType type = kLeagueRankTypeEntries[i].value;
    const Json& entry = jsonfields::Require(ranks, EnumToString(type));
    const int32_t from = jsonfields::RequireInt32(entry, "pointsFrom");
    const int32_t to = jsonfields::RequireInt32(entry, "pointsTo");
    Ranks.emplace_back(type, from, to, JSONDataFetcher::CreateRewardsList(entry, "rankUpRewards"),
                       JSONDataFetcher::CreateRewardsList(entry, "resetRewards"));
  }
}

const LeagueRank* LeaguesData::RankOf(LeagueRankType type) const {
  const auto index = static_cast<size_t>(type);
  return index < Ranks.size() ? &Ranks[index] : nullptr;
}

std::shared_ptr<EnergyData> EnergyData::FromJson(const Json& record) {
  const Json& settings = jsonfields::Require(record, "settings");
  const int32_t seconds = jsonfields::RequireInt32(settings, "secondsCostPerEnergy");
  const int32_t most = jsonfields::RequireInt32(settings, "maxEnergy");
  // The period is a divisor in UpdateEnergyParallelToServer, so zero can't be let in.
  if (seconds < 1 || most < 0) throw DataError("energy settings out of range");
  const Json& cost = jsonfields::Require(settings, "startingRechargeCost");
  auto data = std::make_shared<EnergyData>(
      EnergySettingsDTO(seconds, most, Cost(BCGSData(jsonfields::ToText(cost))),
                        jsonfields::OptInt32(settings, "rechargeAmount", 0)));
  data->CurrentEnergyBalance = jsonfields::RequireInt64(record, "currentEnergy");
  data->LastCreditDate =
      DateTime(jsonfields::RequireInt64(record, "lastCreditDate"), DateTimeKind::Utc);
  data->RechargeCursor = jsonfields::OptInt32(record, "rechargeCursor", 0);
  // The cursor is the exponent in CalcRechargeCost; this range caps the price at 2^30 times the
  // starting one.
  if (data->RechargeCursor < 0 || data->RechargeCursor > 30)
    throw DataError("\"rechargeCursor\" out of range");
  if (jsonfields::Has(record, "lastRechargeDate"))
    if (auto ms = jsonfields::AsInt64(record["lastRechargeDate"]))
      data->LastRechargeDateTicks = *ms * TimeSpan::TicksPerMillisecond;
  return data;
}

TimeSpan EnergyData::CalcSpanTillNextEnergyCharge() const {
  if (CurrentEnergyBalance >= EnergySettings.MaxEnergy) return TimeSpan::Zero();
  return (LastCreditDate + TimeSpan::FromSeconds(EnergySettings.SecondsCostPerEnergy)) -
         DateTime::UtcNow();
}

void EnergyData::UpdateEnergyParallelToServer() {
  const int64_t most = EnergySettings.MaxEnergy;
  const int32_t period = EnergySettings.SecondsCostPerEnergy;
  if (CurrentEnergyBalance >= most || period <= 0) return;
  const DateTime now = DateTime::UtcNow();
  const double elapsed = (now - LastCreditDate).TotalSeconds();
  const double points = std::trunc(elapsed / period);
  // A LastCreditDate ahead of the local clock gains nothing, and the min keeps the double within
  // int64 range before the cast.
  const int64_t gained = points > 0 ? static_cast<int64_t>(std::min(points, 1e15)) : 0;
  if (CurrentEnergyBalance + gained > most) {
    CurrentEnergyBalance = most;
    LastCreditDate = now;
    return;
  }
  CurrentEnergyBalance += gained;
  // The unfinished part of a period is carried over. With a period of 300 and 750 seconds elapsed,
  // 2 points are credited and the date is set 150 seconds back, so the next point is due in 150.
  LastCreditDate = now - TimeSpan::FromSeconds(std::fmod(elapsed, double(period)));
}

Cost EnergyData::CalcRechargeCost() const {
  // A starting price of 10 with cursor 3 gives 8 * 10 = 80; fractions are cut off.
  const double amount =
      std::trunc(std::pow(2.0, RechargeCursor) * EnergySettings.StartingRechargeCost.Money.Amount);
  return Cost(MoneyEntity(EnergySettings.StartingRechargeCost.Money.Currency, amount),
              CostType::original, std::nullopt);
}

}  // namespace Leagues
