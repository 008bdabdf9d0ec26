#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "data/bcgs_data.h"
#include "data/enum_names.h"
#include "foundation/typed_events.h"
#include "services/json.h"
#include "store/virtual_entity.h"

class VGoodsSet;

enum class RewardType : int32_t {
  vgood = 0,
  money = 1,
  stats = 2,
};

inline constexpr std::array<EnumEntry<RewardType>, 3> kRewardTypeEntries{{
    ENUM_ENTRY(RewardType, vgood),
    ENUM_ENTRY(RewardType, money),
    ENUM_ENTRY(RewardType, stats),
}};

constexpr std::span<const EnumEntry<RewardType>> EnumEntries(RewardType) {
  return kRewardTypeEntries;
}

// One payout (or, through RewardManager::Consume, one debit): a good, an amount of money or
// a statistic. Rewards and their entities are shared, never copied: a display that changes
// an entity's Amount (doubling, merged level rewards) changes what is granted afterwards.
//
// Reward objects read from data ({"type":"money","currency":"coins","amount":100},
// {"type":"stats","statCategory":"expPoints","amount":50}, {"type":"vgood","itemId":
// "avatar_05","amount":1,"rarity":2,"expiryMins":1440}) look goods up in `catalogue`, the
// goods manager's catalogue when null.
class Reward {
 public:
  // The kind follows the entity's class; a null entity leaves a vgood reward with no entity.
  explicit Reward(std::shared_ptr<VirtualEntity> vEntity);
  // From a data object. A missing "type" or one outside the three names gives a reward
  // with no entity; a missing amount, statistic or currency, an unknown name or a good the
  // catalogue lacks throws DataError.
  explicit Reward(const BCGSData& gSData, const VGoodsSet* catalogue = nullptr);
  // From parsed JSON: as above, except that a missing "type" throws DataError too.
  explicit Reward(const Json& jsonData, const VGoodsSet* catalogue = nullptr);

  RewardType Type = RewardType::vgood;
  std::shared_ptr<VirtualEntity> Entity;

  // The good's category, the currency or the statistic name; "none" otherwise.
  std::string CategoryID() const;
  // The good's catalogue id for goods, else CategoryID.
  std::string FullCategoryID() const;
  // "reward_r0_coins": the display template id of the reward's kind.
  std::string GetRewardID() const;
  // "reward_r2_avatar_05": the display template id of the reward's own good.
  std::string GetRewardFullID() const;

  // The reward object the back ends send, as the constructors read it; null for a reward
  // without an entity.
  Json ToJSON() const;
};
