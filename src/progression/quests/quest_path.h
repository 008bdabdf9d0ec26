#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/typed_events.h"

// One quest of a path; built only through QuestPath::AddQuest.
class Quest {
 public:
  std::string QuestID;
  std::string PathName;
  // The quest's position in its path (0 = first).
  int32_t Order = 0;
  int32_t Progress = 0;
  int32_t ProgressNeeded = 1;
  bool Completed = false;
  // -1 locked, 0 not claimed, 1 claimed; the same for the premium reward.
  int32_t Claimed = 0;
  int32_t PremiumClaimed = -1;
  RewardsList Rewards;
  RewardsList PremiumRewards;
  std::string QuestTriggerName;
};

// A named path of quests.
class QuestPath {
 public:
  QuestPath(std::string name, float resetInhours)
      : Name(std::move(name)), ResetInHours(resetInhours) {}

  std::string Name;
  std::vector<std::shared_ptr<Quest>> Quests;
  // -1: the path never resets.
  float ResetInHours = -1;
  // 0 or less: no reset timer runs.
  int32_t SecsTillReset = 0;
  // The quests unlock one after another.
  bool Ordered = false;

  void AddQuest(int32_t progress, int32_t progressNeeded, bool completed, int32_t claimed,
                int32_t specialClaimed, int32_t order, std::string questId, RewardsList rewards,
                RewardsList specialRewards, std::string questTrigger);
};
