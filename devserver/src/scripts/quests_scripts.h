#pragma once

namespace devserver::cloud {
class Backend;
}

namespace devserver::scripts {

// The quests. A user's quest paths live in its "miscData"."questPaths" in the client's form
// ({"keys": [path names], name: [quests {"questId", "questTrigger", "order", "progress",
// "progressNeeded", "completed", "claimed", "rewards", "premiumRewards"}]}); a new account
// gets them from new_user.json. The server decides every change:
//   "root/events/quests/quest_updateProgress" {"playerId", "questPath", "questOrder",
//       "questProgress"} adds the amount to the quest (to every quest of the path when its
//       first and last quests share a trigger), the addressed quest held to
//       0..progressNeeded; a "CompletedAllQuests" quest is completed only when every other
//       quest of its path is claimed, whatever the amount. Answers {"quest": the quest}.
//   "root/events/quests/quest_claim" {"playerId", "questPath", "questOrder", "premium"
//       (optional bool)} pays the quest's "rewards" (with "premium", its "premiumRewards",
//       for an owner of "pass_02") once and marks it claimed. Answers {"quest", "rewards"}.
// Both are refused with kNotYourQuests when "playerId" is not the caller, kUnknownQuest for
// a path or order the user lacks; a claim with kQuestNotCompleted, kQuestAlreadyClaimed,
// kQuestLocked (a locked quest, or a premium claim without the pass or premium rewards).
inline constexpr int kUnknownQuest = 40470;
inline constexpr int kQuestNotCompleted = 40471;
inline constexpr int kQuestAlreadyClaimed = 40472;
inline constexpr int kQuestLocked = 40473;
inline constexpr int kNotYourQuests = 40474;
void RegisterQuestsScripts(cloud::Backend& backend);

}  // namespace devserver::scripts
