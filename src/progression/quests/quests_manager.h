#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/event.h"
#include "engine/routine.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"
#include "foundation/typed_events.h"

class Quest;
class QuestPath;
namespace Quests {
class QuestPathsSet;
}

// The client's side of the quests: the cache of the quest paths that come with the user's
// miscellaneous data, one progress listener on every unfinished quest, the claims, the
// quest of a path that completes once all its others are claimed, and the paths' resets.
// The server decides every change; the cache only takes what it confirmed. The menus read
// the cache through this manager and never talk to the server themselves.
class QuestsManager : public Singleton<QuestsManager> {
 public:
  using DefaultDelegate = CustomDelegates::DefaultErrorDelegate;
  using PathLoadedDelegate =
      std::function<void(const CustomDelegates::ErrorResult&, std::shared_ptr<QuestPath>)>;

  // The pause between the binding of one path's listeners and the next's.
  static constexpr float kBindPathDelaySeconds = 0.2f;
  // The congratulation popup of a claim opens after this.
  static constexpr float kCongratsDelaySeconds = 0.5f;

  // ---- events
  ::PlayerQuestsUpdated PlayerQuestsUpdated;
  ::QuestPathUpdated QuestPathUpdated;
  // The quest's order and its path's name.
  IntStringUE OnQuestCompleted;
  engine::Event<> OnQuestClaimed;

  void Start() override;
  void OnDestroy() override;

  // The cached paths; null before the first load and after log-out. It is the very map of
  // the local user's quest paths set.
  const QuestPathsMap* PathsCache() const { return _pathsCache; }

  // Answers at once from the cache; a path that the cache lacks never answers.
  void LoadPath(const std::string& pathName, PathLoadedDelegate del);
  // Completed quests of the path that are not claimed yet (claimed exactly 0).
  int32_t CountPathClaimableItems(const std::string& pathName) const;
  void Req_ClaimQuestReward(std::shared_ptr<Quest> quest, bool isSpecialClaim, DefaultDelegate del);
  void Req_UpdateQuestProgress(std::shared_ptr<Quest> quest, int32_t questProgress,
                               DefaultDelegate del);
  void UpdatePath(const std::string& pathName, int32_t startIndex, int32_t questProgress);
  void CheckAndCallPathCompleted(const std::string& pathName);
  // Grants the quest's claimed rewards on the phone and tells the menus.
  void UpdateQuestsInfo(const std::shared_ptr<Quest>& quest, bool isSpecialClaim);
  void AddQuestToListener(std::shared_ptr<Quest> quest);
  // Skipping a premium-pass quest has no request behind it: nothing happens and `del` is
  // never called.
  void Req_SkipNextQuest(std::shared_ptr<Quest> quest, DefaultDelegate del);

  // Loads the paths of the local user (after every reload of its miscellaneous data).
  void LoadPaths();

 private:
  void OnLogOut();
  void OnPlayerQuestsUpdated(const QuestPathsMap& paths);
  std::shared_ptr<QuestPath> Path(const std::string& pathName) const;
  engine::Routine _UpdateQuestsListners(uint64_t generation);
  engine::Routine _ResetPath(std::string pathName, int32_t seconds, uint64_t generation);

  QuestPathsMap* _pathsCache = nullptr;
  std::shared_ptr<Quests::QuestPathsSet> _pathsSet;
  // Bumped by every load: a binding routine of an older load stops.
  uint64_t _generation = 0;
  // Paths whose reset routine runs, with the load it was started for: a later load (or a
  // log-out) supersedes it, and the new load's paths start their own.
  std::map<std::string, uint64_t> _resetting;
};
