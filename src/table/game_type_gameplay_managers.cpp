/*
 * Reports the end of an arena, cup or leagues match to its progression manager before the table is
 * left. A confirmed early exit then raises OnGameLeft with no room tier, while the other exits go
 * on to the base class or their own way out. A progression manager that does not exist is skipped
 * and leaving continues.
 */
#include "table/game_type_gameplay_managers.h"

#include "match/challenge_manager.h"
#include "progression/arena/arena_manager.h"
#include "progression/cups/tournaments_manager.h"
#include "progression/leagues/leagues_manager.h"

namespace {

void RaiseGameLeft(GameType type) {
  if (auto* manager = ChallengeManager::Instance())
    manager->OnGameLeft.Invoke(type, RoomTier::none);
}

}  // namespace

// No room-ticket price is forfeited on these tables.

void ArenaGameplayManager::OnLeaveConfirmed() {
  // Giving up an arena match is registered as not won, whatever the state of play.
  if (auto* arena = Arena::ArenaManager::Instance()) arena->RegisterArenaGameFinish(false);
  RaiseGameLeft(GameType::arena);
}

void ArenaGameplayManager::LeaveFinishedGame(bool isGameWin) {
  if (auto* arena = Arena::ArenaManager::Instance()) arena->RegisterArenaGameFinish(isGameWin);
  // Arena makes the removal request itself, where cup and leagues go through the base version.
  ProcceedRemoveRquest();
}

void CupGameplayManager::OnLeaveConfirmed() {
  if (auto* cups = Cups::TournamentsManager::Instance()) cups->RegisterGameFinish();
  RaiseGameLeft(GameType::cup);
}

void CupGameplayManager::LeaveFinishedGame(bool isGameWin) {
  if (auto* cups = Cups::TournamentsManager::Instance()) cups->RegisterGameFinish();
  BaseGameplayManager::LeaveFinishedGame(isGameWin);
}

void CupGameplayManager::ForceLeaveGame() {
  if (auto* cups = Cups::TournamentsManager::Instance()) cups->RegisterGameFinish();
  BaseGameplayManager::ForceLeaveGame();
}

void LeaguesGameplayManager::OnLeaveConfirmed() {
  if (auto* leagues = Leagues::LeaguesManager::Instance()) leagues->RegisterGameFinish();
  RaiseGameLeft(GameType::leagues);
}

void LeaguesGameplayManager::LeaveFinishedGame(bool isGameWin) {
  if (auto* leagues = Leagues::LeaguesManager::Instance()) leagues->RegisterGameFinish();
  BaseGameplayManager::LeaveFinishedGame(isGameWin);
}

void LeaguesGameplayManager::ForceLeaveGame() {
  if (auto* leagues = Leagues::LeaguesManager::Instance()) leagues->RegisterGameFinish();
  // Unlike cup, leagues skips the base exit and loads the main menu itself.
  if (auto* manager = ChallengeManager::Instance()) manager->LoadMainMenuWithLoadingScreen(nullptr);
}
