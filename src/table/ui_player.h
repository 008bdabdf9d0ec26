#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "match/project.h"
#include "table/ui_base_player.h"

class Hand;
class TurnTimer;
namespace ui {
class Grid;
class Label;
class Sprite;
class TweenScale;
}  // namespace ui

// The table's seat widget, held by the match model as Player::UiComponent: besides the
// seated player it shows the dealer and trump icons, declared projects as small cards and
// the turn timer, and holds the seat's hand.
class UI_Player : public UI_BasePlayer {
 public:
  static constexpr std::string_view kProjectPivotName = "s_cPivote";
  static constexpr float kGridRelayDelay = 0.2f;
  static constexpr float kTrumpIconDelay = 1.5f;
  static constexpr float kProjectsRelayFor = 0.5f;
  static constexpr float kProjectsShownFor = 6.0f;

  engine::Ref<ui::Label> l_displayName;
  engine::Ref<engine::Transform> tDealerIcon;
  engine::Ref<ui::Grid> g_playIcons;
  engine::Ref<engine::Transform> tTrumpParent;
  engine::Ref<ui::Sprite> tTrumpIcon;
  // Two project slots, children 0 and 1, each holding a grid whose first child is the
  // template card "s_cPivote".
  engine::Ref<engine::Transform> tProjects;
  engine::Ref<TurnTimer> cmpTimer;
  // The seat's hand.
  engine::Ref<Hand> cmpHand;
  // Where trick cards won by this seat fly to.
  engine::Ref<engine::Transform> tPlayerHand;
  // Where this seat's played card lies.
  engine::Ref<engine::Transform> tPlayerTablePos;
  // The project grids are being laid out every frame.
  bool bReposGrids = false;
  engine::Ref<ui::TweenScale> trumpScaleTween;

  void Awake() override;
  void Update() override;

  void UpdateTrumpIcon(bool activate, const std::string& trumpName);
  void SetDealerIconActivity(bool active);
  void SetTrumpParentActivity(bool active);
  // The first two projects, as small cards, for 6 seconds.
  void ShowProjects(const std::vector<Project>& projects);
  // Shows the sleep state, then runs the ring for `seconds` less two, so that it runs out
  // before the server's limit (never below zero).
  void CountTurnTimer(int32_t seconds, bool isAsleep);
  void UpdateTurnTimer(int32_t seconds);
  void DisplauAvatarSleep(bool isAsleep);

 private:
  void RelayIconsLater();
  void FillProjectSlot(engine::Transform& slot, const Project& project);
  std::vector<ui::Grid*> ProjectGrids() const;
  void ClearProjectCards();
  double _reposUntil = 0;
};
