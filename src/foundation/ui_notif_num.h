#pragma once

#include <cstdint>
#include <functional>

#include "data/currency.h"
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

namespace ui {
class CanvasButton;
class Label;
}  // namespace ui

// The canvas toolkit's badge: its object's canvas group shows it, the first label among
// its children carries the content.
class UGI_NotifNum : public engine::Component {
 public:
  NotifMarkType notifMarkType = NotifMarkType::numberNotif;
  engine::Ref<engine::GameObject> goEffects;

  void Awake() override;
  void SetVisibility(bool enable);
  void ToggleInvisibility(int32_t updates);
};

// A currency box of the canvas top layer: the amount and a button to the store.
class UGI_CurrencyHolder : public engine::Component {
 public:
  ::Currency Currency = ::Currency::coins;
  engine::Ref<ui::CanvasButton> btn_currButton;
  engine::Ref<ui::Label> tmp_currAmount;

  void UpdateContent(int64_t amount);
  void AddCurrencyButtonAction(std::function<void()> call);
};
