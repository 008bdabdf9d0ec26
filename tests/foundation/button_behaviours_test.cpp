/*
 * Tests small components that sit beside a button or input field and change what a click does:
 * vibrate, block further clicks, show a loading indicator or run a countdown. The fixture records
 * vibrations instead of playing them and creates the settings manager that switches them on or
 * off. Most of these effects end after a period, so the amounts of time advanced are chosen to
 * land just before or after a limit and are part of what is checked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "foundation/button_behaviours.h"
#include "foundation/settings_manager.h"
#include "services/device/vibration.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;
using services::VibrationPattern;

class ButtonBehavioursTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    vibration = std::make_shared<services::RecordingVibration>();
    services::Locator::Set<services::Vibration>(vibration);
    Build(
        [&] { settings = GameObject::Create("SettingsManager")->AddComponent<SettingsManager>(); });
  }
  // The collider is essential: the vibration component reports an error without one, and the
  // blocker test reads the button's state from it.
  ui::Button* MakeButton(const char* name) {
    GameObject* g = GameObject::Create(name);
    g->AddComponent<ui::Sprite>();
    g->AddComponent<ui::BoxCollider>();
    return g->AddComponent<ui::Button>();
  }
  void TapAndRun(engine::Component* c) {
    ui::Tap(c);
    // Gives the tap time to be delivered before the test looks at its effect.
    Frames(2);
  }
  std::shared_ptr<services::RecordingVibration> vibration;
  SettingsManager* settings = nullptr;
};

TEST_F(ButtonBehavioursTest, AClickVibratesItsPatternOnlyWhileTheSettingIsOn) {
  struct Case {
    VibrationType type;
    bool enabled;
    std::vector<VibrationPattern> played;
  };
  const Case cases[] = {
      {VibrationType::Classic, true, {VibrationPattern::Classic}},
      {VibrationType::Pop, true, {VibrationPattern::Pop}},
      {VibrationType::Peek, true, {VibrationPattern::Peek}},
      {VibrationType::Nope, true, {VibrationPattern::Nope}},
      {VibrationType::Classic, false, {}},
      {VibrationType::Peek, false, {}},
  };
  for (const Case& c : cases) {
    ui::Button* button = nullptr;
    UI_BtnClickVibration* buzz = nullptr;
    Build([&] {
      button = MakeButton("Play");
      buzz = button->gameObject().AddComponent<UI_BtnClickVibration>();
      buzz->vibrationType = c.type;
    });
    settings->UpdateViberateSetting(c.enabled);
    // Cleared after the setting has been changed, so that only what the tap plays is compared.
    vibration->played.clear();
    TapAndRun(button);
    EXPECT_EQ(vibration->played, c.played) << static_cast<int>(c.type) << " " << c.enabled;
    // Removes the button before the next case builds its own, so that an old one cannot answer the
    // next tap.
    engine::Object::Destroy(&button->gameObject());
    Frames(1);
  }
}

TEST_F(ButtonBehavioursTest, WithoutAColliderTheVibrationLogsOnceAndIgnoresClicks) {
  UI_BtnClickVibration* buzz = nullptr;
  Build([&] { buzz = GameObject::Create("Bare")->AddComponent<UI_BtnClickVibration>(); });
  Frames(1);
  EXPECT_EQ(LogCount(UI_BtnClickVibration::kNoButtonError), 1);
  // Called directly because an object without a collider cannot be tapped; it must return quietly
  // and play nothing.
  buzz->OnClick({});
  EXPECT_TRUE(vibration->played.empty());
}

TEST_F(ButtonBehavioursTest, ADoubleClickOnABlockedButtonDeliversOneClick) {
  ui::Button* button = nullptr;
  Build([&] {
    button = MakeButton("Buy");
    button->gameObject().AddComponent<UI_BtnPostClickBlocker>();
  });
  int clicks = 0;
  button->onClick->Add([&] { ++clicks; });
  TapAndRun(button);
  // Comes two frames after the first tap and so falls within the block. The tap after another 0.7
  // seconds gets through.
  TapAndRun(button);
  EXPECT_EQ(clicks, 1);
  Advance(0.7);
  TapAndRun(button);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonBehavioursTest, ABlockerLeavesAButtonDisabledMeanwhileDeaf) {
  ui::Button* button = nullptr;
  Build([&] {
    button = MakeButton("Buy");
    button->gameObject().AddComponent<UI_BtnPostClickBlocker>();
  });
  TapAndRun(button);
  button->SetIsEnabled(false);
  // Long enough for the block to run out. When it does, the blocker must not switch the collider
  // back on, because the button was disabled in the meantime.
  Advance(1);
  EXPECT_FALSE(button->GetComponent<ui::BoxCollider>()->enabled());
}

TEST_F(ButtonBehavioursTest, ACanvasButtonIsNotInteractableForItsBlockTime) {
  ui::CanvasButton* button = nullptr;
  Build([&] {
    GameObject* g = GameObject::Create("Send");
    g->AddComponent<ui::BoxCollider>();
    button = g->AddComponent<ui::CanvasButton>();
    g->AddComponent<UI_BtnPostClickBlockerUGUI>()->blockTime = 0.5f;
  });
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Frames(1);
  button->Click();
  // No frame passes between the two clicks, so the block has to take effect during the first one
  // and not on the next update.
  button->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->interactable);
  Advance(0.5);
  EXPECT_TRUE(button->interactable);
}

TEST_F(ButtonBehavioursTest, TheSendButtonFollowsWhetherTheTextStartsWithABlank) {
  ui::InputField* input = nullptr;
  ui::Button* send = nullptr;
  Build([&] {
    send = MakeButton("Send");
    GameObject* g = GameObject::Create("Input");
    input = g->AddComponent<ui::InputField>();
    g->AddComponent<UI_InputFieldUpdateButton>()->button = send;
  });
  Frames(1);
  // The first character decides: a trailing blank is fine, a leading one or an empty text is not.
  // The last row shows that the button comes back after being disabled.
  const std::pair<const char*, bool> cases[] = {
      {"hello", true}, {"hello ", true}, {" hello", false}, {"", false}, {"ok", true}};
  for (const auto& [text, enabled] : cases) {
    input->SetValue(text);
    EXPECT_EQ(send->isEnabled(), enabled) << "'" << text << "'";
  }
}

TEST_F(ButtonBehavioursTest, InviteCountdownRunsOnceAtOneSecondStepsEvenWhenStartedTwice) {
  ui::Button* invite = nullptr;
  UI_InviteFriendButton* countdown = nullptr;
  ui::Label* label = nullptr;
  ui::Sprite* plus = nullptr;
  Build([&] {
    invite = MakeButton("Invite");
    label = GameObject::Create("Counter", &invite->transform())->AddComponent<ui::Label>();
    plus = GameObject::Create("Plus", &invite->transform())->AddComponent<ui::Sprite>();
    countdown = invite->gameObject().AddComponent<UI_InviteFriendButton>();
    countdown->counterLabel = label;
    countdown->plusSprite = plus;
  });
  Frames(1);
  countdown->StartCounting();
  EXPECT_EQ(label->text, "20");
  EXPECT_FALSE(invite->isEnabled());
  // Five full steps take 20 down to 15; the extra 0.05 makes sure the fifth has happened.
  Advance(5.05);
  EXPECT_EQ(label->text, "15");
  countdown->EnableButton();  // ignored while counting
  EXPECT_FALSE(invite->isEnabled());
  EXPECT_TRUE(label->gameObject().activeSelf());

  // If the earlier count kept running beside the new one, the label would drop faster. After 9.5
  // seconds exactly nine steps must have passed, giving 20 - 9 = 11.
  countdown->StartCounting();  // replaces the running count, same speed
  EXPECT_EQ(label->text, "20");
  Advance(9.5);
  EXPECT_EQ(label->text, "11");
  // This is 20.5 seconds after the restart. Zero was reached at 20, but the button stays disabled
  // while the zero is shown.
  Advance(11);
  EXPECT_EQ(label->text, "0");
  EXPECT_FALSE(invite->isEnabled());
  // At 21.5 seconds the zero has had its full second, so the button is enabled and the plus sign
  // takes the place of the label.
  Advance(1);
  EXPECT_TRUE(invite->isEnabled());
  EXPECT_FALSE(label->gameObject().activeSelf());
  EXPECT_TRUE(plus->gameObject().activeSelf());
  EXPECT_FALSE(countdown->IsCounting());

  // Outside a count these calls work directly and also tint the plus sign: each channel is stored
  // from 0 to 1, so 0xB2 is 178 / 255, about 0.7.
  countdown->DisableButton();
  EXPECT_FALSE(invite->isEnabled());
  EXPECT_NEAR(plus->color.r, 0xB2 / 255.0f, 1e-6);
  countdown->EnableButton();
  EXPECT_TRUE(invite->isEnabled());
  EXPECT_EQ(plus->color.r, 1);
}

TEST_F(ButtonBehavioursTest, LoadingAfterAClickLastsItsPeriodFromTheLastClick) {
  ui::Button* button = nullptr;
  GameObject* spinner = nullptr;
  GameObject* label = nullptr;
  Build([&] {
    button = MakeButton("Refresh");
    spinner = GameObject::Create("Spinner");
    label = GameObject::Create("Label");
    auto* loading = button->gameObject().AddComponent<UI_BtnPostClickLoading>();
    loading->goLoadingIndicator = spinner;
    loading->goDisableWhileLoading = label;
    loading->displayPeriod = 1;
  });
  // The indicator is hidden by the component itself, without a click.
  Frames(1);
  EXPECT_FALSE(spinner->activeSelf());
  button->Click();
  EXPECT_TRUE(spinner->activeSelf());
  EXPECT_FALSE(label->activeSelf());
  Advance(0.6);
  // The second click comes at 0.6 seconds and moves the end from 1.0 to 1.6. The check at 1.2
  // would fail if the first period still counted, and at 1.7 the indicator must be gone.
  button->Click();
  Advance(0.6);
  EXPECT_TRUE(spinner->activeSelf());
  Advance(0.5);
  EXPECT_FALSE(spinner->activeSelf());
  EXPECT_TRUE(label->activeSelf());
}

}  // namespace
