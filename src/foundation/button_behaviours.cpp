/*
 * Small components that react to a button's click by vibrating, blocking further clicks, showing a
 * loading state, playing a sound or counting down. Clicks arrive either through the pointer
 * handler or through a listener added to the button's own event in Start. Components that need a
 * sibling control look it up in Awake or Start and test the reference before use. Each timed
 * effect is an invoke known by name and cancelled under that name before it is scheduled again, so
 * a repeated trigger restarts the timer instead of adding a second one.
 */
#include "foundation/button_behaviours.h"

#include <string>

#include "engine/log.h"
#include "foundation/audio_sound_manager.h"
#include "foundation/settings_manager.h"
#include "services/device/vibration.h"
#include "services/locator.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

// The setting is read at each click, so a change applies from the next one. A missing settings
// manager counts as vibration off.
void Vibrate(services::VibrationPattern pattern) {
  auto* settings = SettingsManager::Instance();
  if (!settings || !settings->Settings().viberationEnabled) return;
  if (auto vibration = services::Locator::Find<services::Vibration>()) vibration->Vibrate(pattern);
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

// ---- UI_BtnClickVibration

void UI_BtnClickVibration::Start() {
  // The collider serves only as a sign that a toolkit button is present; without it, OnClick does
  // nothing.
  _btnCollider = engine::Ref<ui::BoxCollider>(GetComponent<ui::BoxCollider>());
  if (!_btnCollider) engine::Debug::LogError(kNoButtonError);
}

void UI_BtnClickVibration::OnClick(const ui::PointerEvent&) {
  if (!_btnCollider) return;
  switch (vibrationType) {
    case VibrationType::Classic:
      VibrateBtnClassic();
      break;
    case VibrationType::Pop:
      VibrateBtnPop();
      break;
    case VibrationType::Peek:
      VibrateBtnPeek();
      break;
    case VibrationType::Nope:
      VibrateBtnNope();
      break;
  }
}

void UI_BtnClickVibration::VibrateBtnClassic() {
  Vibrate(services::VibrationPattern::Classic);
}
void UI_BtnClickVibration::VibrateBtnPop() {
  Vibrate(services::VibrationPattern::Pop);
}
void UI_BtnClickVibration::VibrateBtnPeek() {
  Vibrate(services::VibrationPattern::Peek);
}
void UI_BtnClickVibration::VibrateBtnNope() {
  Vibrate(services::VibrationPattern::Nope);
}

// ---- UI_BtnPostClickBlocker

void UI_BtnPostClickBlocker::Start() {
  _btnCollider = engine::Ref<ui::BoxCollider>(GetComponent<ui::BoxCollider>());
  if (!_btnCollider) engine::Debug::LogError(UI_BtnClickVibration::kNoButtonError);
}

void UI_BtnPostClickBlocker::OnClick(const ui::PointerEvent&) {
  if (!_btnCollider) return;
  // With its collider off, the button gets no pointer hits until the timer runs out.
  _btnCollider->SetEnabled(false);
  // Drops a pending timer: with blockTime 0.7, another OnClick call at 0.5 s moves the release
  // from 0.7 s to 1.2 s.
  CancelInvoke("RenableBtn");
  Invoke("RenableBtn", blockTime, [this] { RenableBtn(); });
}

void UI_BtnPostClickBlocker::RenableBtn() {
  // A button disabled meanwhile keeps its collider off: it stays deaf until re-enabled.
  if (auto* button = GetComponent<ui::Button>();
      button && button->state() == ui::Button::State::Disabled)
    return;
  if (_btnCollider) _btnCollider->SetEnabled(true);
}

// ---- UI_BtnPostClickBlockerUGUI

void UI_BtnPostClickBlockerUGUI::Start() {
  _btnUGUI = engine::Ref<ui::CanvasButton>(GetComponent<ui::CanvasButton>());
  if (!_btnUGUI) {
    engine::Debug::LogError(kNoButtonError);
    return;
  }
  // The canvas button reports clicks through its own event and this class is no pointer handler,
  // so it has to subscribe. The return above keeps a missing button from being dereferenced.
  _btnUGUI->onClick.AddListener(
      this, [this] { OnClick(); }, "OnClick");
}

void UI_BtnPostClickBlockerUGUI::OnClick() {
  if (!_btnUGUI) return;
  _btnUGUI->interactable = false;
  CancelInvoke("RenableBtn");
  Invoke("RenableBtn", blockTime, [this] { RenableBtn(); });
}

void UI_BtnPostClickBlockerUGUI::RenableBtn() {
  if (_btnUGUI) _btnUGUI->interactable = true;
}

// ---- UI_BtnPostClickLoading

void UI_BtnPostClickLoading::Start() {
  // Puts both objects into the idle state, whatever visibility the scene gave them.
  DisableLoading();
  b_button = engine::Ref<ui::Button>(GetComponent<ui::Button>());
  if (b_button)
    b_button->onClick->Add(
        this, [this] { DisplayLoading(); }, "DisplayLoading");
}

void UI_BtnPostClickLoading::DisplayLoading() {
  SetShown(goDisableWhileLoading, false);
  SetShown(goLoadingIndicator, true);
  CancelInvoke("DisableLoading");
  // The loading state ends after displayPeriod, or earlier if DisableLoading is called directly;
  // the timer then only sets the same state again.
  Invoke("DisableLoading", displayPeriod, [this] { DisableLoading(); });
}

void UI_BtnPostClickLoading::DisableLoading() {
  SetShown(goLoadingIndicator, false);
  SetShown(goDisableWhileLoading, true);
}

// ---- UI_ButtonLoadAnimated

void UI_ButtonLoadAnimated::Start() {
  // A tweener assigned in the scene takes precedence over one found on this object.
  if (!tweener) tweener = engine::Ref<ui::TweenRotation>(GetComponent<ui::TweenRotation>());
  if (!tweener) return;
  // PingPong plays the tween forwards and then backwards, so at 0.1 s each way a full swing takes
  // 0.2 s.
  tweener->style = ui::Tweener::Style::PingPong;
  tweener->duration = 0.1f;
}

void UI_ButtonLoadAnimated::BeginLoading() {
  // Cancels an end still pending from an earlier load, which would otherwise stop the animation in
  // the middle of this one.
  CancelInvoke("EndAnimatiom");
  if (tweener) tweener->SetEnabled(true);
}

void UI_ButtonLoadAnimated::EndLoading(float delay) {
  CancelInvoke("EndAnimatiom");
  Invoke("EndAnimatiom", delay, [this] { EndAnimatiom(); });
}

void UI_ButtonLoadAnimated::EndAnimatiom() {
  if (tweener) tweener->SetEnabled(false);
  transform().SetLocalScale({1, 1, 1});
}

// ---- click sounds

void ButtonSFXPlayer::OnClick(const ui::PointerEvent&) {
  AudioSoundManager::PlaySFX(SoundName);
}

void ButtonSFXPlayerUGUI::Start() {
  button = engine::Ref<ui::CanvasButton>(GetComponent<ui::CanvasButton>());
  if (button)
    button->onClick.AddListener(
        this, [this] { OnClickPlaySound(); }, "OnClickPlaySound");
}

void ButtonSFXPlayerUGUI::OnClickPlaySound() {
  AudioSoundManager::PlaySFX(SoundName);
}

// ---- UI_InputFieldUpdateButton

void UI_InputFieldUpdateButton::Awake() {
  // Done in Awake so that the field is set by the time Start subscribes to it.
  if (!inputF) inputF = engine::Ref<ui::InputField>(GetComponent<ui::InputField>());
}

void UI_InputFieldUpdateButton::Start() {
  if (inputF)
    inputF->onChange->Add(
        this, [this] { CheckEmpty(); }, "CheckEmpty");
}

void UI_InputFieldUpdateButton::CheckEmpty() {
  if (!inputF || !button) return;
  const std::string& text = inputF->text();
  // The empty test has to come first, because front() on an empty string is undefined. "hi"
  // enables the button; "" and " hi" disable it.
  button->SetIsEnabled(!text.empty() && text.front() != ' ');
}

// ---- UI_InviteFriendButton

void UI_InviteFriendButton::Awake() {
  if (!button) button = engine::Ref<ui::Button>(GetComponent<ui::Button>());
}

// The pending repeating invoke is itself the counting state, so there is no separate flag to keep
// in step.
bool UI_InviteFriendButton::IsCounting() const {
  return IsInvoking("Count");
}

void UI_InviteFriendButton::StartCounting() {
  // One more than the first number shown, because the direct Count() call below lowers it to 20 at
  // once. The ticks then show 19 after 1 s and 0 after 20 s; the tick at 21 s reaches -1 and frees
  // the button.
  counter = 21;
  if (counterLabel) counterLabel->gameObject().SetActive(true);
  if (plusSprite) plusSprite->gameObject().SetActive(false);
  if (button) button->SetIsEnabled(false);
  CancelInvoke("Count");
  InvokeRepeating("Count", 1, 1, [this] { Count(); });
  Count();
}

void UI_InviteFriendButton::Count() {
  --counter;
  // Tested below zero, so that 0 stays on the label for a full second before the plus sign
  // returns.
  if (counter < 0) {
    CancelInvoke("Count");
    if (counterLabel) counterLabel->gameObject().SetActive(false);
    if (plusSprite) plusSprite->gameObject().SetActive(true);
    if (button) button->SetIsEnabled(true);
    return;
  }
  if (counterLabel) counterLabel->SetText(std::to_string(counter));
}

void UI_InviteFriendButton::DisableButton() {
  if (plusSprite) {
    plusSprite->gameObject().SetActive(true);
    // 0xB2 is 178, and 178 / 255 is about 0.7, a light grey; EnableButton sets the sprite back to
    // white.
    plusSprite->color = engine::Color(0xB2 / 255.0f, 0xB2 / 255.0f, 0xB2 / 255.0f, 1);
  }
  if (counterLabel) counterLabel->gameObject().SetActive(false);
  if (button) button->SetIsEnabled(false);
}

void UI_InviteFriendButton::EnableButton() {
  // A running countdown cannot be cut short from here; Count enables the button itself when it
  // ends.
  if (IsCounting()) return;
  if (plusSprite) {
    plusSprite->gameObject().SetActive(true);
    plusSprite->color = engine::Color::white();
  }
  if (counterLabel) counterLabel->gameObject().SetActive(false);
  if (button) button->SetIsEnabled(true);
}
