#include "progression/quests/quest_path.h"

#include <algorithm>
#include <climits>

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

void QuestPath::ResetPath() {
  SecsTillReset = ResetInHours == -1 ? -1 : static_cast<int32_t>(ResetInHours) * 3600;
  for (size_t i = 0; i < Quests.size(); ++i) {
    Quest& quest = *Quests[i];
    const int32_t claim = Ordered && i > 0 ? -1 : 0;
    quest.Claimed = claim;
    quest.PremiumClaimed = claim;
    quest.Completed = false;
    quest.Progress = 0;
  }
}

TimeSpan QuestPath::GetTimeLeft() const {
  return TimeSpan(0, 0, SecsTillReset);
}

bool QuestPath::AreAllQuestsSameTrigger() const {
  return !Quests.empty() && Quests.front()->QuestTriggerName == Quests.back()->QuestTriggerName;
}

void QuestPath::UpdateAllPathQuestsProgress(int32_t questProgress) {
  for (auto& quest : Quests) {
    // Amounts are bounded by the caller; the sum is held inside 32 bits all the same.
    const int64_t sum = int64_t(quest->Progress) + questProgress;
    quest->Progress = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    quest->Completed = quest->Progress >= quest->ProgressNeeded;
  }
}
