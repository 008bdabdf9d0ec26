#pragma once

#include <string>

#include "table/base_gameplay_manager.h"

// The arena, cup and leagues tables: shown exactly like the base, they differ in the leave
// question, in telling their own progression manager that the match is over, and (arena
// and leagues) in keeping the scene's own background and music.
class ArenaGameplayManager : public BaseGameplayManager {
 public:
  void LeaveFinishedGame(bool isGameWin) override;
  void UpdateBgAndSoundTrack(int32_t) override {}

 protected:
  std::string LeaveQuestion() const override { return "MSG_LEAVE_ARENA_GAME_WARNING"; }
  void OnLeaveConfirmed() override;
};

class CupGameplayManager : public BaseGameplayManager {
 public:
  void LeaveFinishedGame(bool isGameWin) override;
  void ForceLeaveGame() override;

 protected:
  std::string LeaveQuestion() const override { return "MSG_LEAVE_CUP_GAME_WARNING"; }
  void OnLeaveConfirmed() override;
};

class LeaguesGameplayManager : public BaseGameplayManager {
 public:
  void LeaveFinishedGame(bool isGameWin) override;
  void ForceLeaveGame() override;
  void UpdateBgAndSoundTrack(int32_t) override {}

 protected:
  std::string LeaveQuestion() const override { return "MSG_LEAVE_LEAGUES_GAME_WARNING"; }
  void OnLeaveConfirmed() override;
};
