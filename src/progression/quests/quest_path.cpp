#include "progression/quests/quest_path.h"

void QuestPath::AddQuest(int32_t progress, int32_t progressNeeded, bool completed, int32_t claimed,
                         int32_t specialClaimed, int32_t order, std::string questId,
                         RewardsList rewards, RewardsList specialRewards,
                         std::string questTrigger) {
  auto quest = std::make_shared<Quest>();
  quest->Progress = progress;
  quest->ProgressNeeded = progressNeeded;
  quest->Completed = completed;
  quest->Claimed = claimed;
  quest->PremiumClaimed = specialClaimed;
  quest->Order = order;
  quest->QuestID = std::move(questId);
  quest->PathName = Name;
  quest->Rewards = std::move(rewards);
  quest->PremiumRewards = std::move(specialRewards);
  quest->QuestTriggerName = std::move(questTrigger);
  Quests.push_back(std::move(quest));
}
