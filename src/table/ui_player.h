#pragma once

#include "engine/game_object.h"
#include "table/ui_base_player.h"

class Hand;

// The table's seat widget, held by the match model as Player::UiComponent.
class UI_Player : public UI_BasePlayer {
 public:
  // The seat's hand.
  engine::Ref<Hand> cmpHand;
  // Where trick cards won by this seat fly to.
  engine::Ref<engine::Transform> tPlayerHand;
  // Where this seat's played card lies.
  engine::Ref<engine::Transform> tPlayerTablePos;
};
