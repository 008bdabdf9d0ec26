#pragma once

#include <cstdint>

#include "engine/game_object.h"

namespace ui {
class Sprite;
class TweenPosition;
}  // namespace ui

enum class NotifMarkType : int32_t { numberNotif = 0, exclaimMark = 1 };

// The small red badge on a button or tab: how many new things wait behind it (or only
// that something waits). The owning menu counts; the badge shows.
class UI_NotifNum : public engine::Component {
 public:
  engine::Ref<ui::TweenPosition> tweenPosition;
  engine::Ref<ui::Sprite> s_markContent;
  NotifMarkType notifMarkType = NotifMarkType::numberNotif;
  engine::Ref<engine::GameObject> goEffects;
  bool isDisplayedAlready = false;

  void Awake() override;
  // Visible exactly when `updates` > 0; a visible badge bounces and shows its content.
  void ToggleInvisibility(int32_t updates);
  void SetVisibility(bool enable);
  void DisplayNotifNumber(int32_t updates);
  void DisplayExclaimMark();
  void UdateUIBasedOnNotifType(int32_t updates);
  void InitTweenPositionComponent();
  void InitNotifMarkSprite();
  void Animate();
};
