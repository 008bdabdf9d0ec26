/*
 * Carries an arena run from joining through its matches to the claim, keeping the server's record
 * in the local user's MiscData. A successful match start installs the listener that opens the
 * menu; RegisterArenaGameFinish then stores the result and arms two flags. Loading the menu scene
 * requests a user-data reload, and the reload event raises OnArenaGameFinished. Half a second
 * later the menu opens with the result, or the result is kept for TakePendingResult.
 */
#include "progression/arena/arena_manager.h"

#include "account/general_gs_requests.h"
#include "account/local_user_loader.h"
#include "account/misc_data.h"
#include "account/user.h"
#include "data/enum_names.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "foundation/scenes.h"
#include "match/challenge_manager.h"
#include "progression/arena/arena_info.h"
#include "progression/arena/arena_menu.h"
#include "progression/reward_manager.h"

namespace Arena {

namespace {

constexpr const char* kMenuOpenCall = "CallArenaMenuOpen";

// Without a loaded user or its MiscData the record is silently dropped; null clears the run.
void SetArenaInfo(std::shared_ptr<ArenaInfo> info) {
  if (LocalUserLoader::User && LocalUserLoader::User->MiscData)
    LocalUserLoader::User->MiscData->ArenaInfo = std::move(info);
}

}  // namespace

void ArenaManager::Awake() {
  Singleton<ArenaManager>::Awake();
  if (!IsInstance()) return;
  engine::SceneManager::sceneLoaded().AddListener(
      this, [this](engine::Scene scene, engine::LoadSceneMode) { OnSceneLoaded(scene.name); },
      "ArenaManager.OnSceneLoaded");
}

void ArenaManager::Req_JoinArena(CustomDelegates::ArenaInfoErrorDelegate del) {
  // The answer may come after this manager is gone: the record is still stored then, and just the
  // manager's two events are skipped.
  engine::Ref<ArenaManager> self(this);
  GeneralGSRequests::GSReq_JoinArena(
      [self, del](const CustomDelegates::ErrorResult& error, std::shared_ptr<ArenaInfo> info) {
        if (!error && info) {
          SetArenaInfo(info);
          LocalUserLoader::OnUserUpdated.Invoke();
          if (self) {
            self->ArenaGamesUpdated.Invoke();
            self->OnArenaSubscribed.Invoke();
          }
          // The entry price was taken by the server: the wallet is reloaded from it.
          if (auto* loader = LocalUserLoader::Instance()) loader->Req_ReloadUserData(nullptr, true);
        }
        if (del) del(error, error ? nullptr : info);
      });
}

void ArenaManager::Req_ClaimReward(CustomDelegates::RewardsErrorDelegate del) {
  GeneralGSRequests::GSReq_ClaimArenaReward(
      [del](const CustomDelegates::ErrorResult& error, const RewardsList& rewards) {
        if (!error) {
          RewardManager::Reward(rewards, nullptr);
          SetArenaInfo(nullptr);
          LocalUserLoader::OnUserUpdated.Invoke();
        }
        if (del) del(error, error ? RewardsList{} : rewards);
      });
}

void ArenaManager::PlayArenaGame(CustomDelegates::DefaultErrorDelegate del) {
  auto* challenges = ChallengeManager::Instance();
  if (!challenges) {
    engine::Debug::LogError("ArenaManager: no challenge manager to start an arena match");
    if (del) del(Error(ErrorType::OtherError, "ERR_211"));
    return;
  }
  engine::Ref<ArenaManager> self(this);
  challenges->Req_PlayArenaGame([self, del](const CustomDelegates::ErrorResult& error) {
    if (!error && self) {
      // Drops every listener, those added elsewhere included, so a second match doesn't stack
      // another menu opening on the first one's.
      self->OnArenaGameFinished.RemoveAllListeners();
      ArenaManager* manager = self.get();
      manager->OnArenaGameFinished.AddListener(
          manager,
          [manager] {
            // A repeated event restarts the half-second wait instead of queuing a second opening.
            manager->CancelInvoke(kMenuOpenCall);
            manager->Invoke(kMenuOpenCall, 0.5f, [manager] { manager->CallArenaMenuOpen(); });
          },
          "OpenArenaMenuAfterGame");
      manager->ArenaGamesUpdated.Invoke();
    }
    if (del) del(error);
  });
}

void ArenaManager::RegisterArenaGameFinish(bool isGameWon) {
  isArenaGameWon = isGameWon;
  // Removing first keeps one subscription when two finishes are registered before a reload.
  LocalUserLoader::OnUserDataReloaded.RemoveListener(
      this, &ArenaManager::InvokeAndClearArenaGameFinished);
  LocalUserLoader::OnUserDataReloaded.AddListener(
      this, &ArenaManager::InvokeAndClearArenaGameFinished, "InvokeAndClearArenaGameFinished");
  // The flags clear separately: a reload that arrives before the menu scene already raises the
  // finish, and the menu scene still requests its own reload.
  _finishPending = true;
  _reloadOnMenuScene = true;
}

void ArenaManager::InvokeAndClearArenaGameFinished() {
  LocalUserLoader::OnUserDataReloaded.RemoveListener(
      this, &ArenaManager::InvokeAndClearArenaGameFinished);
  if (!_finishPending) return;
  // Cleared before the event, so a listener that calls back in here cannot raise it twice.
  _finishPending = false;
  OnArenaGameFinished.Invoke();
}

void ArenaManager::OnSceneLoaded(const std::string& scene) {
  if (!_reloadOnMenuScene || scene != EnumToString(Scenes::MenuScene)) return;
  _reloadOnMenuScene = false;
  // Back at the menu after an arena match: the record of the run is the server's, read
  // with the user data.
  if (auto* loader = LocalUserLoader::Instance())
    loader->Req_ReloadUserData(nullptr, true);
  else
    engine::Debug::LogWarning("ArenaManager: no user loader to reload the arena run");
}

void ArenaManager::CallArenaMenuOpen() {
  if (auto* menu = ArenaMenu::Instance()) {
    _pendingResult.reset();
    menu->Open(isArenaGameWon);
    return;
  }
  // A loss is stored as false, which stays distinct from the empty optional that means nothing is
  // waiting.
  _pendingResult = isArenaGameWon;
}

std::optional<bool> ArenaManager::TakePendingResult() {
  std::optional<bool> result = _pendingResult;
  _pendingResult.reset();
  return result;
}

}  // namespace Arena
