/*
 * Fills one path with quests, moves their progress and starts the path over with a reset timer.
 * The timer is stored as a wall-clock deadline beside the plain seconds, so the time left is
 * worked out on request and nothing has to tick. Quests are told apart by their index, which ties
 * the vector's order to the order of unlocking.
 */
#include "progression/quests/quest_path.h"

#include <algorithm>
#include <climits>

#include "engine/engine.h"
#include "engine/time.h"

// Appends without sorting or checking `order`, so the caller adds the quests in sequence.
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
  // A period of -1 is passed on as -1 and starts no timer; 24 hours become 86400 seconds.
  StartResetTimer(ResetInHours == -1 ? -1 : static_cast<int32_t>(ResetInHours) * 3600);
  for (size_t i = 0; i < Quests.size(); ++i) {
    Quest& quest = *Quests[i];
    // In an ordered path index 0 gets 0 (open) and later ones -1 (locked).
    const int32_t claim = Ordered && i > 0 ? -1 : 0;
    quest.Claimed = claim;
    quest.PremiumClaimed = claim;
    quest.Completed = false;
    quest.Progress = 0;
  }
}

void QuestPath::StartResetTimer(int32_t secsTillReset) {
  SecsTillReset = secsTillReset;
  // Without an engine (data read outside the app) only the seconds are kept.
  _resetAtMs = secsTillReset > 0 && engine::Engine::HasCurrent()
                   ? engine::Clock::UtcNowMs() + int64_t(secsTillReset) * 1000
                   : 0;
}

TimeSpan QuestPath::GetTimeLeft() const {
  if (_resetAtMs == 0 || !engine::Engine::HasCurrent())
    return TimeSpan(0, 0, std::max(SecsTillReset, 0));
  // Whole seconds, rounded up: the display reaches zero at the reset, not a second before.
  const int64_t leftMs = std::max<int64_t>(_resetAtMs - engine::Clock::UtcNowMs(), 0);
  // With 1500 ms left this gives 2499 / 1000 = 2, with 1 ms it gives 1, and with 0 it gives 0.
  return TimeSpan(0, 0, (leftMs + 999) / 1000);
}

bool QuestPath::AreAllQuestsSameTrigger() const {
  return !Quests.empty() && Quests.front()->QuestTriggerName == Quests.back()->QuestTriggerName;
}

void QuestPath::UpdateAllPathQuestsProgress(int32_t questProgress) {
  for (auto& quest : Quests) {
    // Amounts are bounded by the caller; the sum is held inside 32 bits all the same.
    const int64_t sum = int64_t(quest->Progress) + questProgress;
    quest->Progress = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    // Worked out anew each time, so a negative amount can take completion back; the claims are not
    // touched.
    quest->Completed = quest->Progress >= quest->ProgressNeeded;
  }
}
