#pragma once

#include <cstdint>
#include <string>

#include "engine/game_object.h"
#include "ui/pointer.h"

namespace ui {
class BoxCollider;
class Button;
class CanvasButton;
class InputField;
class Label;
class Sprite;
class TweenRotation;
}  // namespace ui

enum class VibrationType : int32_t { Classic = 0, Pop = 1, Peek = 2, Nope = 3 };

// Buzzes the phone when its widget-toolkit button is clicked, while the user's vibration
// setting is on.
class UI_BtnClickVibration : public engine::Component, public ui::PointerHandler {
 public:
  static constexpr const char* kNoButtonError =
      "This component has to contain a UIButton or a UIToggle compoenent to work";
  VibrationType vibrationType = VibrationType::Peek;
  engine::Ref<ui::BoxCollider> _btnCollider;

  void Start() override;
  void OnClick(const ui::PointerEvent& e) override;
  void VibrateBtnClassic();
  void VibrateBtnPop();
  void VibrateBtnPeek();
  void VibrateBtnNope();
};

// Deafens its widget-toolkit button for `blockTime` seconds after each click.
class UI_BtnPostClickBlocker : public engine::Component, public ui::PointerHandler {
 public:
  float blockTime = 0.7f;
  engine::Ref<ui::BoxCollider> _btnCollider;

  void Start() override;
  void OnClick(const ui::PointerEvent& e) override;
  void RenableBtn();
};

// Makes its canvas button non-interactable for `blockTime` seconds after each click.
class UI_BtnPostClickBlockerUGUI : public engine::Component {
 public:
  static constexpr const char* kNoButtonError =
      "This component has to contain a UGUI Button compoenent to work";
  float blockTime = 0.7f;
  engine::Ref<ui::CanvasButton> _btnUGUI;

  void Start() override;
  void OnClick();
  void RenableBtn();
};

// Shows a loading indicator for a while after its button is clicked.
class UI_BtnPostClickLoading : public engine::Component {
 public:
  engine::Ref<engine::GameObject> goLoadingIndicator;
  float displayPeriod = 1;
  engine::Ref<engine::GameObject> goDisableWhileLoading;
  engine::Ref<ui::Button> b_button;

  void Start() override;
  // A click while loading restarts the shown time.
  void DisplayLoading();
  void DisableLoading();
};

// Swings its object (a rotation tween) while something loads.
class UI_ButtonLoadAnimated : public engine::Component {
 public:
  engine::Ref<ui::TweenRotation> tweener;

  void Start() override;
  void BeginLoading();
  void EndLoading(float delay);
  void EndAnimatiom();
};

// Plays a sound effect when its widget-toolkit button is clicked.
class ButtonSFXPlayer : public engine::Component, public ui::PointerHandler {
 public:
  std::string SoundName;
  void OnClick(const ui::PointerEvent& e) override;
};

// Plays a sound effect when its canvas button is clicked.
class ButtonSFXPlayerUGUI : public engine::Component {
 public:
  std::string SoundName;
  engine::Ref<ui::CanvasButton> button;

  void Start() override;
  void OnClickPlaySound();
};

// Enables a send button only while its input holds text that does not start blank.
class UI_InputFieldUpdateButton : public engine::Component {
 public:
  engine::Ref<ui::InputField> inputF;
  engine::Ref<ui::Button> button;

  void Awake() override;
  void Start() override;
  void CheckEmpty();
};

// An invite button that waits out a countdown before it can be used again.
class UI_InviteFriendButton : public engine::Component {
 public:
  engine::Ref<ui::Sprite> plusSprite;
  engine::Ref<ui::Label> counterLabel;
  engine::Ref<ui::Button> button;
  int32_t counter = 0;

  void Awake() override;
  // A second start while counting restarts the count; it never adds a second step.
  void StartCounting();
  void Count();
  void DisableButton();
  void EnableButton();
  bool IsCounting() const;
};
