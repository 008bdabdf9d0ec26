#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "data/enum_names.h"
#include "data/time_span.h"
#include "foundation/typed_events.h"
#include "ui/callback_list.h"

// The paths' names; the member name is the path's key everywhere.
enum class QuestsPaths : int32_t {
  path_00 = 0,
  path_01 = 1,
  path_02 = 2,
  path_03 = 3,
  path_04 = 4,
  path_05 = 5,
  path_06 = 6,
  path_07 = 7,
  path_08 = 8,
  path_09 = 9,
};
inline constexpr EnumEntry<QuestsPaths> kQuestsPathsNames[] = {
    ENUM_ENTRY(QuestsPaths, path_00), ENUM_ENTRY(QuestsPaths, path_01),
    ENUM_ENTRY(QuestsPaths, path_02), ENUM_ENTRY(QuestsPaths, path_03),
    ENUM_ENTRY(QuestsPaths, path_04), ENUM_ENTRY(QuestsPaths, path_05),
    ENUM_ENTRY(QuestsPaths, path_06), ENUM_ENTRY(QuestsPaths, path_07),
    ENUM_ENTRY(QuestsPaths, path_08), ENUM_ENTRY(QuestsPaths, path_09),
};
constexpr std::span<const EnumEntry<QuestsPaths>> EnumEntries(QuestsPaths) {
  return kQuestsPathsNames;
}

// One quest of a path; built only through QuestPath::AddQuest.
class Quest {
 public:
  // The trigger name of the quest that completes when every other quest of its path is
  // claimed.
  static constexpr const char* kCompletedAllQuests = "CompletedAllQuests";

  std::string QuestID;
  std::string PathName;
  // The quest's position in its path (0 = first), its index in QuestPath::Quests.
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
  // What the quest's start button does; set by the menus before they show the quest.
  ui::Callbacks GotoQuestActions;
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
  // 0 or less: no reset timer runs. Counted from when it was set (StartResetTimer).
  int32_t SecsTillReset = 0;
  // The quests unlock one after another.
  bool Ordered = false;

  void AddQuest(int32_t progress, int32_t progressNeeded, bool completed, int32_t claimed,
                int32_t specialClaimed, int32_t order, std::string questId, RewardsList rewards,
                RewardsList specialRewards, std::string questTrigger);
  // Starts the path again: no progress, nothing claimed (an ordered path locks all but its
  // first quest), and the next reset timer.
  void ResetPath();
  // Sets SecsTillReset and the moment it runs out on the engine's wall clock.
  void StartResetTimer(int32_t secsTillReset);
  // What is left of SecsTillReset now (never below zero).
  TimeSpan GetTimeLeft() const;
  // The first and the last quest share one trigger: a points track.
  bool AreAllQuestsSameTrigger() const;
  // Every quest moves by the amount (no clamping) and is completed when it reaches its need.
  void UpdateAllPathQuestsProgress(int32_t questProgress);

 private:
  // UTC ms at which the reset timer runs out; 0 when no timer was started.
  int64_t _resetAtMs = 0;
};
