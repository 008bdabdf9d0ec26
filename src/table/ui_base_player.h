#pragma once

#include <cstdint>
#include <memory>

#include "engine/game_object.h"
#include "match/match_enums.h"

class Player;

// A seat widget: shows the seated player. The table's seats derive from it.
class UI_BasePlayer : public engine::Component {
 public:
  // Stores the seated player; the table's seats then show its avatar, profile, frame and
  // voice state.
  virtual void SetPlayerInfo(std::shared_ptr<::Player> player) { _player = std::move(player); }

  const std::shared_ptr<::Player>& Player() const { return _player; }
  // The seated player's table index, or -1 without a player.
  int32_t GetTableIndex() const;
  PlayerPos GetHandPosition() const;

 protected:
  std::shared_ptr<::Player> _player;
};
