#include "foundation/ui_notif_num.h"

#include <string>

#include "ui/tweener.h"
#include "ui/widget.h"

void UI_NotifNum::Awake() {
  InitTweenPositionComponent();
  InitNotifMarkSprite();
  SetVisibility(isDisplayedAlready);
}

void UI_NotifNum::InitTweenPositionComponent() {
  if (!tweenPosition)
    tweenPosition = engine::Ref<ui::TweenPosition>(GetComponent<ui::TweenPosition>());
}

void UI_NotifNum::InitNotifMarkSprite() {
  if (!s_markContent) s_markContent = engine::Ref<ui::Sprite>(GetComponent<ui::Sprite>());
}

void UI_NotifNum::SetVisibility(bool enable) {
  if (s_markContent) s_markContent->SetAlpha(enable ? 1.0f : 0.0f);
}

void UI_NotifNum::ToggleInvisibility(int32_t updates) {
  const bool visible = updates > 0;
  isDisplayedAlready = visible;
  SetVisibility(visible);
  if (goEffects) goEffects->SetActive(visible);
  if (!visible) return;
  Animate();
  UdateUIBasedOnNotifType(updates);
}

void UI_NotifNum::Animate() {
  if (!tweenPosition) return;
  tweenPosition->ResetToBeginning();
  tweenPosition->PlayForward();
}

void UI_NotifNum::UdateUIBasedOnNotifType(int32_t updates) {
  if (notifMarkType == NotifMarkType::exclaimMark)
    DisplayExclaimMark();
  else
    DisplayNotifNumber(updates);
}

void UI_NotifNum::DisplayNotifNumber(int32_t updates) {
  if (auto* label = GetComponentInChildren<ui::Label>()) label->SetText(std::to_string(updates));
}

void UI_NotifNum::DisplayExclaimMark() {
  if (auto* label = GetComponentInChildren<ui::Label>()) label->SetText("!");
}
