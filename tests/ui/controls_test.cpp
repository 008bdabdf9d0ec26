/*
 * Exercises the input controls by tapping them or setting their values directly, and checks the
 * callbacks that run and the state that results. Buttons, toggles, input fields and sliders hold
 * callback lists; while a list runs, the static current() of the button, toggle or input field
 * names the control that caused it. Two parameterized suites cover the ways a button can be
 * blocked and the limits on typed text. Taps made through TapAndRun are followed by two frames
 * before the outcome is checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;

class ControlsTest : public testing_support::EngineTest {
 protected:
  ui::Button* MakeButton(const char* name, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    g->AddComponent<ui::Sprite>();
    g->AddComponent<ui::BoxCollider>();
    return g->AddComponent<ui::Button>();
  }
  void TapAndRun(engine::Component* c) {
    ui::Tap(c);
    Frames(2);
  }
};

TEST_F(ControlsTest, AButtonRunsWhicheverListItHolds) {
  ui::Button* b = MakeButton("Confirm");
  std::vector<std::string> ran;
  b->onClick->Add([&] { ran.push_back("scene"); });
  TapAndRun(b);
  EXPECT_EQ(ran, std::vector<std::string>{"scene"});

  // A popup binds its own list object: the scene's callback no longer runs, and callbacks
  // the popup adds to its list afterwards do.
  ui::Callbacks popupList = ui::MakeCallbacks();
  popupList->Add([&] {
    EXPECT_EQ(ui::Button::current(), b);
    ran.push_back("close");
  });
  // The assignment shares the list instead of copying it, so the callback added through popupList
  // on the next line is run by the button too.
  b->onClick = popupList;
  popupList->Add([&] { ran.push_back("confirm"); });
  TapAndRun(b);
  EXPECT_EQ(ran, (std::vector<std::string>{"scene", "close", "confirm"}));
  EXPECT_EQ(ui::Button::current(), nullptr);

  // A callback that empties the list (a popup refilled for a new question) stops the rest.
  popupList->Clear();
  popupList->Add([&] {
    ran.push_back("first");
    popupList->Clear();
    // An entry added while the list is running waits for the next press. The first tap therefore
    // gives "first" alone and the second gives "next question", while "stale" was cleared before
    // its turn.
    popupList->Add([&] { ran.push_back("next question"); });
  });
  popupList->Add([&] { ran.push_back("stale"); });
  TapAndRun(b);
  TapAndRun(b);
  EXPECT_EQ(ran, (std::vector<std::string>{"scene", "close", "confirm", "first", "next question"}));
}

TEST_F(ControlsTest, CallbacksWithAnOwnerGoWithIt) {
  ui::Button* b = MakeButton("B");
  GameObject* owner = GameObject::Create("Owner");
  int runs = 0;
  b->onClick->Add(
      owner, [&] { ++runs; }, "OnClickOwner");
  // The last argument makes this a one-shot entry, removed once it has run.
  b->onClick->Add([&] { ++runs; }, "Once", true);
  EXPECT_EQ(b->onClick->names(), (std::vector<std::string>{"OnClickOwner", "Once"}));
  // Both entries run on the first click, making 2. Then the one-shot is spent and the other goes
  // with its destroyed owner, so the second click adds nothing and the list is empty.
  b->Click();
  EXPECT_EQ(runs, 2);
  engine::Object::DestroyImmediate(owner);
  b->Click();
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(b->onClick->empty());
}

// Pairs a name, used in the test's own name and in failure messages, with the one change that
// should keep a working button from being clicked.
struct BlockCase {
  const char* name;
  std::function<void(ui::Button*)> block;
};

class ButtonBlocked : public ControlsTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(ButtonBlocked, TapDoesNotClick) {
  GameObject* root = GameObject::Create("Menu");
  // The panel has to be on the button's parent, because the panel_hidden case looks it up there.
  auto* panel = root->AddComponent<ui::Panel>();
  (void)panel;
  ui::Button* b = MakeButton("Play", root);
  int clicks = 0;
  b->onClick->Add([&] { ++clicks; });
  GetParam().block(b);
  TapAndRun(b);
  EXPECT_EQ(clicks, 0) << GetParam().name;
}

// The blocks act at different levels: on the button, its collider, its object, or the panel or
// group on its parent. The final lambda turns each case's name into a test suffix, so names must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonBlocked,
    ::testing::Values(
        BlockCase{"disabled", [](ui::Button* b) { b->SetIsEnabled(false); }},
        BlockCase{"collider_off",
                  [](ui::Button* b) { b->GetComponent<ui::BoxCollider>()->SetEnabled(false); }},
        BlockCase{"component_off", [](ui::Button* b) { b->SetEnabled(false); }},
        BlockCase{"inactive", [](ui::Button* b) { b->gameObject().SetActive(false); }},
        BlockCase{"panel_hidden",
                  [](ui::Button* b) {
                    b->transform().parent()->gameObject().GetComponent<ui::Panel>()->alpha = 0;
                  }},
        BlockCase{"group_blocks",
                  [](ui::Button* b) {
                    b->transform()
                        .parent()
                        ->gameObject()
                        .AddComponent<ui::CanvasGroup>()
                        ->blocksRaycasts = false;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, AButtonEnabledAgainClicksAgain) {
  ui::Button* b = MakeButton("B");
  auto* sprite = b->GetComponent<ui::Sprite>();
  b->normalSprite = "btn_on";
  b->disabledSprite = "btn_off";
  int clicks = 0;
  b->onClick->Add([&] { ++clicks; });
  b->SetIsEnabled(false);
  EXPECT_EQ(sprite->spriteName, "btn_off");
  EXPECT_FALSE(b->GetComponent<ui::BoxCollider>()->enabled());
  // This tap is lost, not kept for later: after the button is enabled again, one more tap brings
  // the count to 1 and not 2.
  TapAndRun(b);
  b->SetIsEnabled(true);
  EXPECT_EQ(sprite->spriteName, "btn_on");
  TapAndRun(b);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, CanvasButtonsFollowTheirGroups) {
  GameObject* root = GameObject::Create("Canvas");
  auto* group = root->AddComponent<ui::CanvasGroup>();
  GameObject* g = GameObject::Create("Buy", &root->transform());
  auto* b = g->AddComponent<ui::CanvasButton>();
  int clicks = 0;
  b->onClick.AddListener([&] { ++clicks; });
  // Of the five taps only this one and the last count. In between, first the group and then the
  // button itself is not interactable, and either one is enough to stop a click.
  TapAndRun(b);
  group->interactable = false;
  TapAndRun(b);
  group->interactable = true;
  b->interactable = false;
  TapAndRun(b);
  b->interactable = true;
  // This differs from a ui::Panel, whose alpha of 0 does stop taps.
  group->alpha = 0;  // a faded canvas still takes touches
  TapAndRun(b);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ControlsTest, ToggleGroupsKeepOneOn) {
  std::vector<ui::Toggle*> t;
  std::vector<std::string> changes;
  Build([&] {
    for (const char* n : {"Sun", "Hokum", "Pass"}) {
      GameObject* g = GameObject::Create(n);
      auto* mark = g->AddComponent<ui::Sprite>();
      auto* tog = g->AddComponent<ui::Toggle>();
      tog->group = 3;
      tog->activeSprite = mark;
      tog->onChange->Add([&changes] {
        // The callback takes no argument, so it asks current() which toggle changed.
        ui::Toggle* c = ui::Toggle::current();
        changes.push_back(c->name() + (c->value() ? "=on" : "=off"));
      });
      t.push_back(tog);
    }
    // The second argument keeps this first choice silent: no "Sun=on" shows up in changes.
    t[0]->Set(true, false);
  });
  EXPECT_EQ(t[0]->activeSprite->alpha(), 1);
  EXPECT_EQ(t[1]->activeSprite->alpha(), 0);

  TapAndRun(t[1]);
  // The toggle losing its place reports before the one taking it, so a listener sees the group
  // with none on for a moment.
  EXPECT_EQ(changes, (std::vector<std::string>{"Sun=off", "Hokum=on"}));
  EXPECT_EQ(ui::Toggle::GetActiveToggle(3), t[1]);
  EXPECT_EQ(t[0]->activeSprite->alpha(), 0);

  TapAndRun(t[1]);  // the one that is on stays on
  EXPECT_TRUE(t[1]->value());
  EXPECT_EQ(changes.size(), 2u);

  // With this set, a tap on the toggle that is on switches it off and leaves group 3 without an
  // active one.
  for (auto* x : t) x->optionCanBeNone = true;
  TapAndRun(t[1]);
  EXPECT_EQ(ui::Toggle::GetActiveToggle(3), nullptr);

  // Canvas toggles grouped by a ToggleGroup, and an ungrouped toggle that just flips.
  GameObject* gg = GameObject::Create("Group");
  auto* group = gg->AddComponent<ui::ToggleGroup>();
  auto* a = GameObject::Create("A")->AddComponent<ui::Toggle>();
  auto* b = GameObject::Create("B")->AddComponent<ui::Toggle>();
  a->toggleGroup = group;
  b->toggleGroup = group;
  int events = 0;
  b->onValueChanged.AddListener([&](bool) { ++events; });
  a->Set(true);
  TapAndRun(b);
  EXPECT_FALSE(a->value());
  EXPECT_TRUE(b->value());
  // The group refuses to let its only active toggle go, so this tap raises no event. The two
  // counted below are b going on and, once allowSwitchOff is set, going off.
  TapAndRun(b);
  EXPECT_TRUE(b->value());
  group->allowSwitchOff = true;
  TapAndRun(b);
  EXPECT_FALSE(b->value());
  EXPECT_EQ(events, 2);
  EXPECT_TRUE(t[2]->value() == false);
}

// One run of typing: each string in typed is a separate Insert, and changes counts the inserts
// that altered the value. A limit of 0 means no limit.
struct InputCase {
  const char* name;
  int limit;
  ui::InputValidation validation;
  std::vector<std::string> typed;
  std::string expected;
  int changes;
};

class InputLimits : public ControlsTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputLimits, TypedTextObeysLimitAndValidation) {
  const InputCase& c = GetParam();
  auto* input = GameObject::Create("Name")->AddComponent<ui::InputField>();
  input->characterLimit = c.limit;
  input->validation = c.validation;
  int changes = 0;
  // An insert that leaves the value as it was must not run this, which is how a fully rejected
  // string shows up in the count.
  input->onChange->Add([&] {
    EXPECT_EQ(ui::InputField::current(), input);
    ++changes;
  });
  for (auto& s : c.typed) input->Insert(s);
  EXPECT_EQ(input->value(), c.expected) << c.name;
  EXPECT_EQ(changes, c.changes) << c.name;
}

// With a limit of 5, "abc" fits, "defg" is cut to "de" and "h" is dropped, so two changes give
// "abcde". A two-unit emoji that meets one free unit is dropped whole. For integers a minus counts
// only at the start, so "-12a3" then "-4" gives "-1234"; for floats the second point of "1.5.2" is
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputLimits,
    ::testing::Values(
        InputCase{"no_limit", 0, ui::InputValidation::None, {"hello", " world"}, "hello world", 2},
        InputCase{"cut_at_limit", 5, ui::InputValidation::None, {"abc", "defg", "h"}, "abcde", 2},
        // Arabic letters are one unit each; an emoji outside the basic plane counts two.
        InputCase{"units",
                  4,
                  ui::InputValidation::None,
                  {"\xD8\xB3\xD9\x84", "\xF0\x9F\x98\x80", "x"},
                  "\xD8\xB3\xD9\x84\xF0\x9F\x98\x80",
                  2},
        InputCase{"emoji_does_not_split",
                  3,
                  ui::InputValidation::None,
                  {"ab", "\xF0\x9F\x98\x80"},
                  "ab",
                  1},
        InputCase{"integer", 0, ui::InputValidation::Integer, {"-12a3", "-4"}, "-1234", 2},
        InputCase{"float", 0, ui::InputValidation::Float, {"1.5.2"}, "1.52", 1},
        InputCase{
            "alphanumeric", 0, ui::InputValidation::Alphanumeric, {"ab_1 \xD8\xB3"}, "ab1", 1},
        InputCase{"nothing_accepted", 0, ui::InputValidation::Integer, {"abc"}, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, InputShowsDefaultTextAndSubmits) {
  GameObject* g = GameObject::Create("Password");
  auto* label = g->AddComponent<ui::Label>();
  auto* input = g->AddComponent<ui::InputField>();
  input->label = label;
  input->defaultText = "Enter the password";
  input->isPassword = true;
  input->characterLimit = 8;
  std::vector<std::string> submitted;
  input->onSubmit->Add([&] { submitted.push_back(input->value()); });
  input->onEndEdit.AddListener([&](std::string v) { submitted.push_back("end:" + v); });
  // An empty value shows the default text, readable even in a password field. Selecting the field
  // clears it from the label.
  input->SetValue("");
  EXPECT_EQ(label->text, "Enter the password");
  TapAndRun(input);
  EXPECT_TRUE(input->isSelected());
  EXPECT_EQ(label->text, "");
  input->Insert("secret");
  // Only the label is masked; value() keeps the real text, as the submitted strings show.
  EXPECT_EQ(label->text, "******");
  input->Backspace();
  input->Submit();
  // Submit runs the onSubmit list first and then onEndEdit, both with the text left after the
  // backspace.
  EXPECT_EQ(submitted, (std::vector<std::string>{"secre", "end:secre"}));
  // The limit holds for values set from code as well: the text is cut to its first 8 characters.
  input->SetValue("much too long text");
  EXPECT_EQ(input->value(), "much too");
}

TEST_F(ControlsTest, ProgressBarsClampSnapAndFill) {
  GameObject* g = GameObject::Create("Bar");
  auto* fill = g->AddComponent<ui::Sprite>();
  fill->type = ui::SpriteType::Filled;
  auto* bar = g->AddComponent<ui::Slider>();
  bar->foreground = fill;
  int changes = 0;
  bar->onChange->Add([&] { ++changes; });
  bar->SetValue(0.25f);
  EXPECT_EQ(fill->fillAmount(), 0.25f);
  // The value is clamped to the top of the range, 1. Setting 1 again is no change, so only two
  // changes are counted.
  bar->SetValue(7);
  EXPECT_EQ(bar->value(), 1);
  bar->SetValue(1);
  EXPECT_EQ(changes, 2);
  // Five steps over 0 to 1 allow 0, 0.25, 0.5, 0.75 and 1, and 0.3 snaps to the nearest, 0.25.
  bar->numberOfSteps = 5;
  bar->SetValue(0.3f);
  EXPECT_EQ(bar->value(), 0.25f);
  bar->minValue = 0;
  bar->maxValue = 20;
  // Steps are turned off so that whole-number rounding alone decides: 12.6 becomes 13. The fill is
  // the share of the range, 13 / 20 = 0.65, not the value itself.
  bar->numberOfSteps = 0;
  bar->wholeNumbers = true;
  bar->SetValue(12.6f);
  EXPECT_EQ(bar->value(), 13);
  EXPECT_EQ(fill->fillAmount(), 0.65f);
}

}  // namespace
