/*
 * Carries quests from load to claim. A reload of the user's miscellaneous data leads to LoadPaths,
 * whose PlayerQuestsUpdated event starts the routine that binds progress listeners and the
 * routines that wait for resets. A game event then passes through a listener to a server request,
 * and a successful reply goes to UpdatePath, which raises QuestPathUpdated for the menus.
 * _generation ties the routines together: loads and log-outs raise it, and a routine that holds an
 * older value stops when it next checks.
 */
#include "progression/quests/quests_manager.h"

#include <algorithm>

#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "engine/log.h"
#include "foundation/popups_manager.h"
#include "progression/quests/quest_path.h"
#include "progression/quests/quest_paths_set.h"
#include "progression/quests/quests_listeners.h"
#include "progression/quests/quests_requests.h"
#include "progression/reward_manager.h"

void QuestsManager::Start() {
  LocalUserLoader::OnMiscUpdated.AddListener(this, &QuestsManager::LoadPaths, "LoadPaths");
  LocalUserLoader::OnLogOut.AddListener(this, &QuestsManager::OnLogOut, "OnLogOut");
  // Subscribed before the LoadPaths call below, since that call raises this event at once and the
  // routines are started from its handler.
  PlayerQuestsUpdated.AddListener(this, &QuestsManager::OnPlayerQuestsUpdated,
                                  "OnPlayerQuestsUpdated");
  // The user may have loaded before this manager started.
  if (LocalUserLoader::User && LocalUserLoader::User->MiscData && !_pathsCache) LoadPaths();
}

void QuestsManager::OnDestroy() {
  LocalUserLoader::OnMiscUpdated.RemoveListenersOf(this);
  LocalUserLoader::OnLogOut.RemoveListenersOf(this);
}

void QuestsManager::LoadPaths() {
  const auto& user = LocalUserLoader::User;
  if (!user || !user->MiscData || !user->MiscData->QuestPathsSet) return;
  // Shared ownership keeps the set alive, because _pathsCache is a bare pointer to a map inside
  // it.
  _pathsSet = user->MiscData->QuestPathsSet;
  _pathsCache = &_pathsSet->QuestPaths;
  // Raised before the event below, whose handler hands the current value to new routines; raised
  // later, they would count as outdated at their first check.
  ++_generation;
  if (auto* listeners = QuestsListeners::Instance())
    listeners->InitQuestsEvents(*_pathsCache);
  else
    engine::Debug::LogError("QuestsManager: no quest listeners; quests will not advance");
  PlayerQuestsUpdated.Invoke(*_pathsCache);
}

void QuestsManager::OnLogOut() {
  // The pointer goes before the set that owns its map. With the generation raised too, binding and
  // reset routines still waiting end without touching the next user's paths.
  _pathsCache = nullptr;
  _pathsSet.reset();
  ++_generation;
  _resetting.clear();
  // The user's quests stop listening: nothing of theirs is reported for the next user.
  if (auto* listeners = QuestsListeners::Instance()) listeners->InitEventsOfPaths({});
}

void QuestsManager::OnPlayerQuestsUpdated(const QuestPathsMap& paths) {
  StartCoroutine(_UpdateQuestsListners(_generation), "_UpdateQuestsListners");
  for (const auto& [name, path] : paths) {
    if (!path || path->SecsTillReset <= 0) continue;
    // A routine started for this load keeps running.
    auto running = _resetting.find(name);
    if (running != _resetting.end() && running->second == _generation) continue;
    // Overwrites an entry left by an older load; that load's routine then fails its own check and
    // ends without erasing this one.
    _resetting[name] = _generation;
    StartCoroutine(_ResetPath(name, path->SecsTillReset, _generation), "_ResetPath");
  }
}

engine::Routine QuestsManager::_UpdateQuestsListners(uint64_t generation) {
  co_await engine::WaitForEndOfFrame();
  if (generation != _generation || !_pathsCache) co_return;
  // Copies the pointers, because the cache may be replaced or dropped while the loop is suspended
  // between paths.
  std::vector<std::shared_ptr<QuestPath>> paths;
  for (const auto& [name, path] : *_pathsCache) paths.push_back(path);
  for (const auto& path : paths) {
    for (const auto& quest : path->Quests)
      if (!quest->Completed) AddQuestToListener(quest);
    co_await engine::WaitForSeconds(kBindPathDelaySeconds);
    if (generation != _generation) co_return;
  }
}

engine::Routine QuestsManager::_ResetPath(std::string pathName, int32_t seconds,
                                          uint64_t generation) {
  auto current = [this, &pathName, generation] {
    auto it = _resetting.find(pathName);
    return generation == _generation && it != _resetting.end() && it->second == generation;
  };
  co_await engine::WaitForSeconds(float(seconds));
  // Frame time may run behind the wall clock the reset time is counted on (a slowed time
  // scale): the path resets once its time left is gone. A time left that does not shrink
  // (no wall-clock moment kept) ends the wait.
  auto left = [this, &pathName] {
    auto path = Path(pathName);
    return path ? path->GetTimeLeft().TotalSeconds() : 0.0;
  };
  // With a 100-second reset and 20 seconds still left after the first wait, it waits 20 more and
  // asks again. A missing path gives 0 and ends the loop.
  for (double wait = left(); current() && wait > 0 && wait < seconds; wait = left())
    co_await engine::WaitForSeconds(float(wait));
  if (!current()) co_return;
  // Erased before the event below: its handler skips a path that still has an entry of this
  // generation, so a recurring path would not get its next routine.
  _resetting.erase(pathName);
  auto path = Path(pathName);
  if (!path || !_pathsCache) co_return;
  path->ResetPath();
  PlayerQuestsUpdated.Invoke(*_pathsCache);
  QuestPathUpdated.Invoke(pathName);
}

std::shared_ptr<QuestPath> QuestsManager::Path(const std::string& pathName) const {
  if (!_pathsCache) return nullptr;
  auto it = _pathsCache->find(pathName);
  return it == _pathsCache->end() ? nullptr : it->second;
}

void QuestsManager::LoadPath(const std::string& pathName, PathLoadedDelegate del) {
  auto path = Path(pathName);
  if (path && del) del(std::nullopt, path);
}

int32_t QuestsManager::CountPathClaimableItems(const std::string& pathName) const {
  auto path = Path(pathName);
  if (!path) return 0;
  int32_t n = 0;
  for (const auto& quest : path->Quests) n += quest->Completed && quest->Claimed == 0 ? 1 : 0;
  return n;
}

void QuestsManager::AddQuestToListener(std::shared_ptr<Quest> quest) {
  auto* listeners = QuestsListeners::Instance();
  if (!quest || !listeners) return;
  std::shared_ptr<IntUE> event = listeners->GetPathEvent(quest->PathName, quest->Order);
  if (!event) return;
  // A reset raises PlayerQuestsUpdated without a new load, so the same quest can be bound again;
  // clearing first keeps its progress from being sent twice.
  event->RemoveAllListeners();
  // Weak, as the event stores this listener: a shared pointer here would make the event keep
  // itself alive.
  std::weak_ptr<IntUE> weakEvent = event;
  engine::Ref<QuestsManager> self(this);
  // Shared because the listener needs its own token, which exists only once AddListener has
  // returned.
  auto token = std::make_shared<engine::ListenerToken>();
  *token = event->AddListener(
      this,
      [self, quest, weakEvent, token](int32_t amount) {
        if (!self) return;
        self->Req_UpdateQuestProgress(
            quest, amount, [quest, weakEvent, token](const CustomDelegates::ErrorResult& error) {
              if (error) {
                engine::Debug::LogError("Quest progress not saved: " + error->Content);
                return;
              }
              // Req_UpdateQuestProgress runs UpdatePath before this delegate, so for a quest still
              // in the cache Completed already reflects the confirmed amount.
              if (quest->Completed)
                if (auto e = weakEvent.lock()) e->RemoveListener(*token);
            });
      },
      "QuestProgress");
}

void QuestsManager::Req_UpdateQuestProgress(std::shared_ptr<Quest> quest, int32_t questProgress,
                                            DefaultDelegate del) {
  const auto& user = LocalUserLoader::User;
  if (!quest || !user) {
    if (del) del(Error(ErrorType::OtherError, "no signed-in user"));
    return;
  }
  engine::Ref<QuestsManager> self(this);
  Quests::QuestsRequests::BCReq_UpdateProgress(
      user->ID, *quest, questProgress,
      [self, quest, questProgress, del](const CustomDelegates::ErrorResult& error) {
        if (!error && self) self->UpdatePath(quest->PathName, quest->Order, questProgress);
        if (del) del(error);
      });
}

void QuestsManager::UpdatePath(const std::string& pathName, int32_t startIndex,
                               int32_t questProgress) {
  auto path = Path(pathName);
  if (!path || startIndex < 0 || size_t(startIndex) >= path->Quests.size()) return;
  Quest& quest = *path->Quests[size_t(startIndex)];
  int64_t progress = quest.Progress;
  // Quests with one shared trigger advance together, and this one's new value is read back;
  // otherwise the amount is added to this quest alone.
  if (path->AreAllQuestsSameTrigger()) {
    path->UpdateAllPathQuestsProgress(questProgress);
    progress = quest.Progress;
  } else {
    progress += questProgress;
  }
  // Summed in 64 bits so that a large amount cannot overflow before the clamp. Progress 8 plus 5
  // with 10 needed gives 13, stored as 10 and complete; a need of 0 or less stores 0, also
  // complete.
  quest.Progress = int32_t(std::clamp<int64_t>(progress, 0, std::max(quest.ProgressNeeded, 0)));
  quest.Completed = quest.Progress >= quest.ProgressNeeded;
  QuestPathUpdated.Invoke(pathName);
}

void QuestsManager::Req_ClaimQuestReward(std::shared_ptr<Quest> quest, bool isSpecialClaim,
                                         DefaultDelegate del) {
  const auto& user = LocalUserLoader::User;
  if (!quest || !user) {
    if (del) del(Error(ErrorType::OtherError, "no signed-in user"));
    return;
  }
  engine::Ref<QuestsManager> self(this);
  Quests::QuestsRequests::BCReq_Claim(
      user->ID, *quest,
      [self, quest, isSpecialClaim, del](const CustomDelegates::ErrorResult& error) {
        if (!error && self) {
          auto path = self->Path(quest->PathName);
          // Looked up again, because a reload during the request may have replaced the quest
          // objects; the caller's object serves when the cache has no match.
          std::shared_ptr<Quest> cached =
              path && quest->Order >= 0 && size_t(quest->Order) < path->Quests.size()
                  ? path->Quests[size_t(quest->Order)]
                  : quest;
          if (isSpecialClaim)
            cached->PremiumClaimed = 1;
          else
            cached->Claimed = 1;
          self->OnQuestClaimed.Invoke();
          const RewardsList& rewards = isSpecialClaim ? cached->PremiumRewards : cached->Rewards;
          if (auto* popups = PopupsManager::Instance()) {
            popups->ShowCongrats(
                RewardsCongratsType::SmallCongrats, rewards,
                [self, cached, isSpecialClaim] {
                  if (self) self->UpdateQuestsInfo(cached, isSpecialClaim);
                },
                kCongratsDelaySeconds);
          } else {
            self->UpdateQuestsInfo(cached, isSpecialClaim);
          }
          self->CheckAndCallPathCompleted(quest->PathName);
        }
        if (del) del(error);
      },
      isSpecialClaim);
}

void QuestsManager::UpdateQuestsInfo(const std::shared_ptr<Quest>& quest, bool isSpecialClaim) {
  if (!quest) return;
  RewardManager::Reward(isSpecialClaim ? quest->PremiumRewards : quest->Rewards, nullptr);
  QuestPathUpdated.Invoke(quest->PathName);
  LocalUserLoader::OnUserUpdated.Invoke();
}

void QuestsManager::CheckAndCallPathCompleted(const std::string& pathName) {
  auto path = Path(pathName);
  if (!path) return;
  const size_t n = path->Quests.size();
  size_t k = 0;
  for (const auto& quest : path->Quests) k += quest->Claimed == 1 ? 1 : 0;
  // With 5 quests and 4 claimed, k is 4, which is both the claimed count and the index of the last
  // quest, the one whose trigger is tested. An empty path never matches, as 0 is not 0 + 1.
  if (n == k + 1 && path->Quests[k]->QuestTriggerName == Quest::kCompletedAllQuests)
    OnQuestCompleted.Invoke(int32_t(k), pathName);
}

void QuestsManager::Req_SkipNextQuest(std::shared_ptr<Quest>, DefaultDelegate) {}
