#pragma once

#include <cstdint>
#include <optional>

#include "engine/event.h"
#include "foundation/custom_delegates.h"
#include "foundation/singleton.h"

class ArenaInfo;
class Price;
class VGoodItem_LEGACY;

namespace Arena {

// The arena: a run of arena matches on the older back end. The server keeps the run; the
// client shows the record the join answer and the user data carry (the local user's
// MiscData.ArenaInfo). The manager sends the join and claim requests, starts arena matches
// and, after one, opens the arena menu with the match's result.
class ArenaManager : public Singleton<ArenaManager> {
 public:
  // The result of the last arena match.
  bool isArenaGameWon = true;

  engine::Event<> OnArenaGameFinished;
  engine::Event<> ArenaGamesUpdated;
  engine::Event<> OnArenaSubscribed;

  void Awake() override;

  // "action_ArenaJoin": the answered record becomes the user's; del(error, record) either way.
  void Req_JoinArena(CustomDelegates::ArenaInfoErrorDelegate del);
  // "action_ArenaClaimReward": the answered rewards are granted and the record cleared.
  void Req_ClaimReward(CustomDelegates::RewardsErrorDelegate del);
  // Starts an arena match; after it the arena menu opens with its result.
  void PlayArenaGame(CustomDelegates::DefaultErrorDelegate del);
  // The arena table: the user left a finished match (its result) or gave one up (false).
  // The result is raised at the first user-data reload after the match.
  void RegisterArenaGameFinish(bool isGameWon);
  void InvokeAndClearArenaGameFinished();
  // Opens the arena menu with isArenaGameWon; with no arena menu yet, the result waits for
  // the menu's next opening (PendingResult).
  void CallArenaMenuOpen();
  // The result the arena menu has yet to show, taken once.
  std::optional<bool> TakePendingResult();

  // There is no request behind the extra loss: these do nothing and never answer.
  void Req_GetExtraLossVgood(CustomDelegates::VGoodErrorDelegate) {}
  void Req_BuyExtraLoss(std::shared_ptr<VGoodItem_LEGACY>, std::shared_ptr<Price>,
                        CustomDelegates::DefaultErrorDelegate) {}

 private:
  void OnSceneLoaded(const std::string& scene);

  // A finished match waits for the user-data reload that follows the return to the menu.
  bool _finishPending = false;
  bool _reloadOnMenuScene = false;
  std::optional<bool> _pendingResult;
};

}  // namespace Arena
