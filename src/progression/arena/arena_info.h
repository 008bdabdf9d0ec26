#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "progression/reward.h"

class VGood;

// A reward of an arena run: a good with an amount range. The entity holds the minimum.
class ArenaReward : public Reward {
 public:
  ArenaReward(std::shared_ptr<VGood> vGoodRef, int32_t minAmount, int32_t maxAmount, bool isFixed);

  int32_t MaxAmount = 0;
  // The amount is fixed rather than a range.
  bool IsFixed = false;
};

// The user's arena run.
class ArenaInfo {
 public:
  ArenaInfo(std::vector<std::shared_ptr<ArenaReward>> arenaRewards, int32_t wins, int32_t loses,
            bool hasExtraLose, int32_t maxWins, int32_t maxLoses)
      : ArenaRewards(std::move(arenaRewards)),
        Wins(wins),
        Loses(loses),
        MaxWins(maxWins),
        MaxLoses(maxLoses),
        ExtraLossUnlocked(hasExtraLose) {}

  std::vector<std::shared_ptr<ArenaReward>> ArenaRewards;
  int32_t Wins = 0;
  int32_t Loses = 0;
  int32_t MaxWins = 0;
  int32_t MaxLoses = 0;
  // One loss more than MaxLoses is allowed.
  bool ExtraLossUnlocked = false;
};
