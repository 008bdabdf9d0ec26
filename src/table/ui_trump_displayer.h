#pragma once

#include <array>

#include "data/match_enums.h"
#include "engine/game_object.h"
#include "engine/routine.h"

namespace ui {
class TweenAlpha;
class TweenPosition;
class TweenScale;
}  // namespace ui

// Announces the round's trump (or Sun): the icon animates in the middle of the table,
// then flies to the winning bidder's seat and fades out.
class UI_TrumpDisplayer : public engine::Component {
 public:
  static constexpr float kAnnounceWait = 1.1f;

  // An object with a sprite and an animator.
  engine::Ref<engine::GameObject> TrumpIcon;
  // The group that moves.
  engine::Ref<engine::GameObject> AllSprites;
  // By PlayerPos: SOUTH, EAST, NORTH, WEST.
  std::array<engine::Ref<engine::Transform>, 4> playerTrumpsPositions{};
  // The group's tweens, looked up when the displayer starts.
  engine::Ref<ui::TweenPosition> posTweener;
  engine::Ref<ui::TweenScale> scaleTweener;
  engine::Ref<ui::TweenAlpha> alphaTween;

  void Start() override;
  // A new announcement restarts from the beginning. A seat outside the four is logged and
  // the icon stays in the middle.
  void PlayAnimation(CardColor color, PlayerPos ToPos);

 private:
  void FindTweens();
  engine::Routine Announce();
};
