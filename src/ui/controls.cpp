/*
 * Turns pointer events and calls from code into state changes of buttons, toggles, bars and text
 * inputs, and then tells the listeners. A change usually updates the stored value and the look
 * first, then runs the callback list, then raises the event, so listeners see the new state.
 * During a list run, a file-level pointer names the control concerned, which current() returns.
 * Listeners may replace the list or destroy the control, so the code holds its own reference to
 * the list and checks a Ref to itself before touching members again.
 */
#include "ui/controls.h"

#include <cmath>

#include "engine/engine.h"

namespace ui {

namespace {
Button* g_currentButton = nullptr;
Toggle* g_currentToggle = nullptr;
ProgressBar* g_currentBar = nullptr;
InputField* g_currentInput = nullptr;

// Sets a "current" pointer for the length of a callback run, restoring the previous one
// even when callbacks nest.
template <class T>
class CurrentScope {
 public:
  // _saved is initialised from the slot before the body overwrites it. If toggle A's callback
  // switches toggle B, current() is B during the inner run and A again afterwards.
  CurrentScope(T*& slot, T* value) : _slot(slot), _saved(slot) { _slot = value; }
  ~CurrentScope() { _slot = _saved; }

 private:
  T*& _slot;
  T* _saved;
};

const char* Bool(bool b) {
  return b ? "true" : "false";
}
}  // namespace

// ---------------------------------------------------------------------------------
// Button

Button* Button::current() {
  return g_currentButton;
}

void Button::Awake() {
  // The target must be settled first, because SetState does nothing to the look without one.
  if (!tweenTarget) tweenTarget = GetComponent<Widget>();
  SetState(isEnabled() ? State::Normal : State::Disabled);
}

// Three switches must agree: the component, the button's own flag and the collider. An object
// without a collider counts as having an enabled one.
bool Button::isEnabled() const {
  if (!enabled() || !_enabledFlag) return false;
  auto* collider = GetComponent<BoxCollider>();
  return !collider || collider->enabled();
}

void Button::SetIsEnabled(bool on) {
  _enabledFlag = on;
  if (auto* collider = GetComponent<BoxCollider>()) collider->SetEnabled(on);
  SetState(on ? State::Normal : State::Disabled);
}

void Button::SetState(State s) {
  _state = s;
  Widget* target = tweenTarget.get();
  if (!target) return;
  if (applyStateColors) {
    target->color = s == State::Pressed    ? pressedColor
                    : s == State::Disabled ? disabledColor
                                           : defaultColor;
  }
  // Only a Sprite has a picture to swap; other widgets get at most the colour. A state without a
  // sprite name of its own falls back to normalSprite: with normalSprite "a" and an empty
  // pressedSprite, a press shows "a".
  if (auto* sprite = dynamic_cast<Sprite*>(target)) {
    const std::string& name = s == State::Pressed    ? pressedSprite
                              : s == State::Disabled ? disabledSprite
                                                     : normalSprite;
    if (!name.empty())
      sprite->spriteName = name;
    else if (s != State::Normal && !normalSprite.empty())
      sprite->spriteName = normalSprite;
  }
}

void Button::OnPress(bool pressed, const PointerEvent&) {
  if (!isEnabled()) return;
  SetState(pressed ? State::Pressed : State::Normal);
}

void Button::Click() {
  if (!isEnabled() || !gameObject().activeInHierarchy()) return;
  Callbacks list = onClick;  // the list may be replaced while it runs
  if (!list) return;
  CurrentScope scope(g_currentButton, this);
  // No member is touched after this call, so a callback may destroy the button.
  list->Execute();
}

void Button::OnClick(const PointerEvent&) {
  Click();
}

void Button::Describe(std::ostream& out) const {
  out << " enabled=" << Bool(isEnabled());
}

// ---------------------------------------------------------------------------------
// CanvasButton

bool CanvasButton::IsInteractable() const {
  return interactable && enabled() && GroupsAllowInteraction(gameObject());
}

void CanvasButton::Click() {
  if (!IsInteractable() || !gameObject().activeInHierarchy()) return;
  onClick.Invoke();
}

void CanvasButton::OnClick(const PointerEvent&) {
  Click();
}

void CanvasButton::Describe(std::ostream& out) const {
  out << " interactable=" << Bool(IsInteractable());
}

// ---------------------------------------------------------------------------------
// Toggle

Toggle* Toggle::current() {
  return g_currentToggle;
}

Toggle* Toggle::GetActiveToggle(int group) {
  // 0 means ungrouped, so it must not match the toggles that belong to no group.
  if (group == 0) return nullptr;
  for (Toggle* t : engine::FindObjectsOfType<Toggle>())
    if (t->group == group && t->_value) return t;
  return nullptr;
}

void Toggle::Awake() {
  ApplyLook();
}
void Toggle::Start() {
  // Applied again because activeSprite may have been assigned after Awake ran.
  ApplyLook();
}

// A ToggleGroup takes precedence over the number: once this toggle has one, its `group` is not
// compared. The toggle itself is excluded so that Set never switches off the one being switched
// on.
bool Toggle::SameGroup(const Toggle& other) const {
  if (&other == this) return false;
  if (toggleGroup) return other.toggleGroup == toggleGroup;
  return group != 0 && other.group == group;
}

// Consulted for taps only; Set can switch off the last active toggle of a group whatever this
// returns.
bool Toggle::CanSwitchOff() const {
  if (!InGroup()) return true;
  if (toggleGroup) return toggleGroup->allowSwitchOff;
  return optionCanBeNone;
}

void Toggle::ApplyLook() {
  if (Widget* mark = activeSprite.get()) mark->SetAlpha(_value ? 1.0f : 0.0f);
}

// Switches the other members of the group off before this one turns on, so their callbacks run
// while this toggle still reads as off. The nested calls pass false and therefore skip the group
// search, which ends the recursion. Setting the value it already has does nothing, not even a
// notification.
void Toggle::Set(bool on, bool notify) {
  if (on == _value) return;
  engine::Ref<Toggle> self(this);
  // Without a current engine there is no object search, and only this toggle changes.
  if (on && InGroup() && engine::Engine::HasCurrent()) {
    for (Toggle* other : engine::FindObjectsOfType<Toggle>()) {
      if (SameGroup(*other) && other->_value) other->Set(false, notify);
      // A callback of the other toggle may have destroyed this one.
      if (!self) return;
    }
  }
  _value = on;
  ApplyLook();
  if (!notify) return;
  CurrentScope scope(g_currentToggle, this);
  if (Callbacks list = onChange) list->Execute();
  // Passes the value of this call, even if a callback in the list has since set the toggle again.
  if (self) onValueChanged.Invoke(on);
}

void Toggle::OnClick(const PointerEvent&) {
  if (!interactable || !enabled() || !GroupsAllowInteraction(gameObject())) return;
  if (_value && !CanSwitchOff()) return;
  Set(!_value, true);
}

void Toggle::Describe(std::ostream& out) const {
  out << " value=" << Bool(_value);
  if (group != 0) out << " group=" << group;
}

// ---------------------------------------------------------------------------------
// ProgressBar and Slider

ProgressBar* ProgressBar::current() {
  return g_currentBar;
}

// Clamps, rounds, snaps to steps, then stores. With a range of 0 to 10 and numberOfSteps 5, a
// value of 3.2 gives n = 0.32; 0.32 * 4 = 1.28 rounds to 1, and 1 / 4 puts the value at 2.5. The
// step count includes both ends, hence the division by one less.
void ProgressBar::SetValue(float v, bool notify) {
  // The bounds may be given in reverse, and clamping needs them in order.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = engine::Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (numberOfSteps > 1 && hi > lo) {
    float n = (v - lo) / (hi - lo);
    n = std::round(n * (numberOfSteps - 1)) / (numberOfSteps - 1);
    v = lo + n * (hi - lo);
  }
  bool changed = v != _value;
  _value = v;
  // Refreshed even when the value is unchanged, since minValue or maxValue may have moved and
  // altered the fraction.
  if (auto* sprite = dynamic_cast<Sprite*>(foreground.get()))
    sprite->SetFillAmount(normalizedValue());
  if (!changed || !notify) return;
  engine::Ref<ProgressBar> self(this);
  CurrentScope scope(g_currentBar, this);
  if (Callbacks list = onChange) list->Execute();
  if (self) onValueChanged.Invoke(_value);
}

float ProgressBar::normalizedValue() const {
  // An empty range would divide by zero, so it reads as 0. A reversed range works: from 10 down to
  // 0, a value of 8 gives (8 - 10) / (0 - 10) = 0.2.
  if (maxValue == minValue) return 0;
  return engine::Mathf::Clamp01((_value - minValue) / (maxValue - minValue));
}

void ProgressBar::SetNormalizedValue(float v, bool notify) {
  SetValue(minValue + engine::Mathf::Clamp01(v) * (maxValue - minValue), notify);
}

void ProgressBar::Describe(std::ostream& out) const {
  out << " value=" << FormatFloat(_value);
}

void Slider::OnDrag(const PointerEvent& e) {
  if (!interactable || !GroupsAllowInteraction(gameObject())) return;
  // The object's own widget sets the scale, with the foreground as a substitute. On a width of
  // 200, dragging 30 to the right adds 0.15; a width of 0 or less is refused before the division.
  Widget* w = GetComponent<Widget>();
  if (!w) w = foreground.get();
  if (!w || w->width <= 0) return;
  SetNormalizedValue(normalizedValue() + e.delta.x / static_cast<float>(w->width));
}

// ---------------------------------------------------------------------------------
// InputField

int Utf16Length(std::string_view s) {
  int n = 0;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 1;
    n += len == 4 ? 2 : 1;
    i += len;
  }
  return n;
}

namespace {
// Splits UTF-8 text into code points (as byte ranges), tolerating broken sequences.
std::vector<std::string_view> CodePoints(std::string_view s) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t len = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 1;
    // A sequence cut off at the end of the text is shortened to the bytes that are there.
    len = std::min(len, s.size() - i);
    out.push_back(s.substr(i, len));
    i += len;
  }
  return out;
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsAsciiLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Decides on one character given the text before it, so the outcome depends on position: typing
// "-1.2.5" under Float yields "-1.25", as the second point is refused. Line breaks are refused
// even without validation.
bool Accepts(InputValidation v, const std::string& current, std::string_view ch) {
  if (ch == "\n" || ch == "\r") return false;
  if (v == InputValidation::None) return true;
  bool ascii = ch.size() == 1;
  char c = ascii ? ch[0] : 0;
  switch (v) {
    case InputValidation::Integer:
      return ascii && (IsAsciiDigit(c) || (c == '-' && current.empty()));
    case InputValidation::Float:
      return ascii && (IsAsciiDigit(c) || (c == '-' && current.empty()) ||
                       (c == '.' && current.find('.') == std::string::npos));
    case InputValidation::Alphanumeric:
      return ascii && (IsAsciiDigit(c) || IsAsciiLetter(c));
    case InputValidation::Name:
      // Letters of any script, blanks and apostrophes; no digits or symbols.
      if (!ascii) return true;
      return IsAsciiLetter(c) || c == ' ' || c == '\'';
    case InputValidation::None:
      return true;
  }
  return true;
}

// Cuts between code points, never inside one. With a limit of 3, two letters and a four-byte
// character keep only the letters, because the third would bring the count to 4. A limit of 0 or
// less keeps everything.
std::string CutToLimit(std::string_view s, int limit) {
  if (limit <= 0) return std::string(s);
  std::string out;
  int units = 0;
  for (auto cp : CodePoints(s)) {
    int u = Utf16Length(cp);
    if (units + u > limit) break;
    units += u;
    out += cp;
  }
  return out;
}
}  // namespace

InputField* InputField::current() {
  return g_currentInput;
}

void InputField::Awake() {
  UpdateLabel();
}

void InputField::SetValue(std::string v, bool notify) {
  v = CutToLimit(v, characterLimit);
  // Compared after the cut, so text that differs only beyond the limit is no change. The label is
  // still redrawn, as defaultText or isPassword may have changed.
  if (v == _value) {
    UpdateLabel();
    return;
  }
  _value = std::move(v);
  Changed(notify);
}

bool InputField::Insert(std::string_view typed) {
  std::string next = _value;
  int units = Utf16Length(next);
  bool added = false;
  // A refused character is skipped and the scan goes on, while the first one over the limit ends
  // it. Checking against `next` lets characters typed in the same call count, and listeners hear
  // of the whole insertion once.
  for (auto cp : CodePoints(typed)) {
    if (!Accepts(validation, next, cp)) continue;
    int u = Utf16Length(cp);
    if (characterLimit > 0 && units + u > characterLimit) break;
    next += cp;
    units += u;
    added = true;
  }
  if (!added) return false;
  _value = std::move(next);
  Changed(true);
  return true;
}

void InputField::Backspace() {
  if (_value.empty()) return;
  auto cps = CodePoints(_value);
  // Drops all bytes of the last code point, so no partial UTF-8 sequence is left behind.
  _value.resize(_value.size() - cps.back().size());
  Changed(true);
}

void InputField::Changed(bool notify) {
  UpdateLabel();
  if (!notify) return;
  engine::Ref<InputField> self(this);
  CurrentScope scope(g_currentInput, this);
  if (Callbacks list = onChange) list->Execute();
  if (self) onValueChanged.Invoke(_value);
}

void InputField::Submit() {
  engine::Ref<InputField> self(this);
  CurrentScope scope(g_currentInput, this);
  if (Callbacks list = onSubmit) list->Execute();
  if (self) onEndEdit.Invoke(_value);
}

void InputField::Select() {
  if (!GroupsAllowInteraction(gameObject())) return;
  _selected = true;
  UpdateLabel();
}

void InputField::Deselect() {
  // Repeated calls stop here, so onEndEdit isn't raised again for an input that is no longer
  // selected.
  if (!_selected) return;
  _selected = false;
  UpdateLabel();
  onEndEdit.Invoke(_value);
}

// Must run after any change to the text or the selection. A password shows one asterisk per code
// point rather than per byte; the placeholder is shown unmasked.
void InputField::UpdateLabel() {
  Label* l = label.get();
  if (!l) return;
  if (_value.empty())
    l->text = _selected ? std::string() : defaultText;
  else if (isPassword)
    l->text = std::string(CodePoints(_value).size(), '*');
  else
    l->text = _value;
}

void InputField::OnClick(const PointerEvent&) {
  if (enabled()) Select();
}

void InputField::Describe(std::ostream& out) const {
  // Masked like the label, so a password's text doesn't reach the description.
  out << " value=" << QuoteText(isPassword ? std::string(CodePoints(_value).size(), '*') : _value);
  if (characterLimit > 0) out << " limit=" << characterLimit;
}

}  // namespace ui
