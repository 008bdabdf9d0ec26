#pragma once

#include <array>

#include "data/match_enums.h"
#include "engine/object.h"
#include "foundation/singleton.h"

class UI_Player;

// The table's UI manager. It exists only while a game scene is loaded, which is how the
// socket and the lobby logic tell that the game scene is up.
class UIGamePlayManager : public SceneSingleton<UIGamePlayManager> {
 public:
  // The four seat widgets, indexed by PlayerPos (SOUTH 0 to WEST 3).
  std::array<engine::Ref<UI_Player>, 4> ScenePlayers{};

  // The seat widget drawn at a position; null for NONE, a value outside the four seats or
  // a destroyed widget.
  UI_Player* ScenePlayerAt(PlayerPos pos) const;
};
