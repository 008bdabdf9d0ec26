#pragma once

#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/game_object.h"
#include "ui/callback_list.h"
#include "ui/describe.h"
#include "ui/pointer.h"
#include "ui/widget.h"

namespace ui {

// The widget toolkit's button: a click runs its click list while the button is enabled.
// Disabling it also disables the collider of its object, so it takes no touches.
class Button : public engine::Component, public PointerHandler, public Describable {
 public:
  enum class State { Normal, Pressed, Disabled };

  Callbacks onClick = MakeCallbacks();
  // Look per state, applied to `tweenTarget` (the object's widget when unset).
  engine::Ref<Widget> tweenTarget;
  engine::Color defaultColor = engine::Color::white();
  engine::Color pressedColor{0.72f, 0.72f, 0.72f, 1};
  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 1};
  bool applyStateColors = false;
  std::string normalSprite, pressedSprite, disabledSprite;  // "" keeps the sprite

  bool isEnabled() const;
  void SetIsEnabled(bool enabled);
  State state() const { return _state; }

  // Runs the click list as a tap would (nothing while disabled).
  void Click();
  // The button whose click list is running, or null.
  static Button* current();

  void Awake() override;
  void OnPress(bool pressed, const PointerEvent& e) override;
  void OnClick(const PointerEvent& e) override;
  void Describe(std::ostream& out) const override;

 private:
  void SetState(State s);
  bool _enabledFlag = true;
  State _state = State::Normal;
};

// The canvas toolkit's button: a click raises `onClick` while it is interactable (and
// every canvas group above allows interaction).
class CanvasButton : public engine::Component, public PointerHandler, public Describable {
 public:
  bool interactable = true;
  engine::Event<> onClick;

  bool IsInteractable() const;
  void Click();
  void OnClick(const PointerEvent& e) override;
  void Describe(std::ostream& out) const override;
};

// Groups canvas toggles: at most one of them is on.
class ToggleGroup : public engine::Component {
 public:
  bool allowSwitchOff = false;
};

// A switch of either toolkit. Toggles that share a nonzero `group` (or a ToggleGroup)
// form a group: switching one on switches the others off, and unless `optionCanBeNone`
// a tap on the one that is on leaves it on.
class Toggle : public engine::Component, public PointerHandler, public Describable {
 public:
  int group = 0;
  engine::Ref<ToggleGroup> toggleGroup;
  bool optionCanBeNone = false;
  bool interactable = true;
  engine::Ref<Widget> activeSprite;  // the check mark: alpha 1 while on, 0 while off
  Callbacks onChange = MakeCallbacks();
  engine::Event<bool> onValueChanged;

  bool value() const { return _value; }
  bool isOn() const { return _value; }
  // Changes the value; with `notify` the change callbacks and event run.
  void Set(bool on, bool notify = true);
  void SetValue(bool on) { Set(on, true); }

  static Toggle* current();
  // The toggle that is on in a group among the active objects, or null.
  static Toggle* GetActiveToggle(int group);

  void Awake() override;
  void Start() override;
  void OnClick(const PointerEvent& e) override;
  void Describe(std::ostream& out) const override;

 private:
  bool InGroup() const { return group != 0 || static_cast<bool>(toggleGroup); }
  bool SameGroup(const Toggle& other) const;
  bool CanSwitchOff() const;
  void ApplyLook();
  bool _value = false;
};

// A bar showing a value between `minValue` and `maxValue` (0 and 1 by default); a filled
// sprite as `foreground` follows the normalised value.
class ProgressBar : public engine::Component, public Describable {
 public:
  engine::Ref<Widget> foreground;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  int numberOfSteps = 0;  // > 1: the value snaps to that many steps
  Callbacks onChange = MakeCallbacks();
  engine::Event<float> onValueChanged;

  float value() const { return _value; }
  void SetValue(float v, bool notify = true);
  float normalizedValue() const;
  void SetNormalizedValue(float v, bool notify = true);

  static ProgressBar* current();
  void Describe(std::ostream& out) const override;

 private:
  float _value = 0;
};

// A progress bar the user can drag: horizontal movement over the object's widget width
// changes the normalised value.
class Slider : public ProgressBar, public PointerHandler {
 public:
  bool interactable = true;
  void OnDrag(const PointerEvent& e) override;
};

enum class InputValidation { None, Integer, Float, Alphanumeric, Name };

// A text input of either toolkit. `characterLimit` counts UTF-16 units, as the platform's
// keyboards do; 0 means no limit. Typed text runs the change callbacks; submitting runs
// the submit callbacks.
class InputField : public engine::Component, public PointerHandler, public Describable {
 public:
  int characterLimit = 0;
  InputValidation validation = InputValidation::None;
  bool isPassword = false;
  std::string defaultText;  // shown while the input is empty and not selected
  engine::Ref<Label> label;
  Callbacks onChange = MakeCallbacks();
  Callbacks onSubmit = MakeCallbacks();
  engine::Event<std::string> onValueChanged;
  engine::Event<std::string> onEndEdit;

  const std::string& value() const { return _value; }
  const std::string& text() const { return _value; }
  // Replaces the text (cut to the limit; not validated, as code sets it).
  void SetValue(std::string v, bool notify = true);
  // Types text at the end: characters the validation refuses are dropped, and the text
  // stops at the limit. True when anything was added.
  bool Insert(std::string_view typed);
  // Removes the last character, as the back-space key does.
  void Backspace();
  void Submit();

  bool isSelected() const { return _selected; }
  void Select();
  void Deselect();

  static InputField* current();
  void Awake() override;
  void OnClick(const PointerEvent& e) override;
  void Describe(std::ostream& out) const override;

 private:
  void Changed(bool notify);
  void UpdateLabel();
  std::string _value;
  bool _selected = false;
};

// UTF-16 code units in UTF-8 text: the length the platform's text rules count.
int Utf16Length(std::string_view utf8);

}  // namespace ui
