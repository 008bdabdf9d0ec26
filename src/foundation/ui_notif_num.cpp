/*
 * Turns a count into a badge that is shown or hidden, for two interface toolkits, and fills the
 * currency box. ToggleInvisibility is the entry point of both badges: a count of 0 or less hides
 * the badge and its effects and leaves the old text in place, a higher one shows them and then
 * writes the number or an exclamation mark.
 */
#include "foundation/ui_notif_num.h"

#include <string>

#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

void UI_NotifNum::Awake() {
  InitTweenPositionComponent();
  InitNotifMarkSprite();
  // Applies the stored flag rather than hiding outright: a ToggleInvisibility that ran before
  // Awake, when s_markContent may still have been unset, takes effect here.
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
  // Rewound first, so each new count plays the movement from its start.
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

// ---- UGI_NotifNum

void UGI_NotifNum::Awake() {
  // This badge stores no shown flag, so it starts hidden until the next ToggleInvisibility.
  SetVisibility(false);
}

void UGI_NotifNum::SetVisibility(bool enable) {
  if (auto* group = GetComponent<ui::CanvasGroup>()) group->alpha = enable ? 1.0f : 0.0f;
}

void UGI_NotifNum::ToggleInvisibility(int32_t updates) {
  const bool visible = updates > 0;
  SetVisibility(visible);
  if (goEffects) goEffects->SetActive(visible);
  if (!visible) return;
  if (auto* label = GetComponentInChildren<ui::Label>(true))
    label->SetText(notifMarkType == NotifMarkType::exclaimMark ? "!" : std::to_string(updates));
}

// ---- UGI_CurrencyHolder

void UGI_CurrencyHolder::UpdateContent(int64_t amount) {
  if (tmp_currAmount) tmp_currAmount->SetText(std::to_string(amount));
}

void UGI_CurrencyHolder::AddCurrencyButtonAction(std::function<void()> call) {
  if (btn_currButton) btn_currButton->onClick.AddListener(this, std::move(call), "CurrencyButton");
}
