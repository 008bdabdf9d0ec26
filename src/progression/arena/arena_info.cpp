/*
 * Builds an arena reward whose base-class entity carries the minimum amount, while the maximum
 * stays on the reward.
 */
#include "progression/arena/arena_info.h"

#include "progression/vgood_entity.h"

ArenaReward::ArenaReward(std::shared_ptr<VGood> vGoodRef, int32_t minAmount, int32_t maxAmount,
                         bool isFixed)
    : Reward(std::make_shared<VGoodEntity>(std::move(vGoodRef), minAmount, Rarity::none, 0, 0)),
      MaxAmount(maxAmount),
      IsFixed(isFixed) {}
