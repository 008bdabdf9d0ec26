#include "table/ui_game_play_manager.h"

#include "table/ui_player.h"

UI_Player* UIGamePlayManager::ScenePlayerAt(PlayerPos pos) const {
  const auto index = EnumValueOf(pos);
  if (index < 0 || index > 3) return nullptr;
  return ScenePlayers[size_t(index)].get();
}
