#pragma once

#include "engine/game_object.h"

namespace ui {
class Animator;
}

namespace Arena {

// One slot of the arena's losses row: a default background, a loss cross, a mystery mark
// and the extra-loss buy button.
class UI_ArenaLossTrialItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> go_defaultBg;
  engine::Ref<engine::GameObject> go_lossCross;
  engine::Ref<engine::GameObject> go_mystery;
  engine::Ref<engine::GameObject> go_buyExtraLoss;
  engine::Ref<ui::Animator> _animator;

  // A fresh loss shows its cross 1 s later, animated.
  void UpadateData(bool isLoss, bool isFreshLoss, bool isMystry, bool enableExtraLossBuy);
};

}  // namespace Arena
