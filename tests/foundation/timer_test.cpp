/*
 * Checks the timer display, counting down and up, and the input validators with their error
 * popups. Timer tests move simulated time and read the label's text. A start call takes the first
 * one-second step itself, so a 3 s countdown shows 2 at once and the expected texts run one second
 * ahead of the time advanced. Validator tests catch popups through an installed handler and
 * compare their codes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/time.h"
#include "foundation/input_validator.h"
#include "foundation/timer.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace {

using testing_support::EngineTest;

class TimerTest : public EngineTest {
 protected:
  TimerTest() {
    timer = engine::GameObject::Create("timer")->AddComponent<Timer>();
    label = engine::GameObject::Create("label")->AddComponent<ui::Label>();
    timer->l_timer = label;
  }
  std::string Text() const { return label->text; }

  Timer* timer;
  ui::Label* label;
};

TEST_F(TimerTest, CountsDownOnceASecondAndStopsAtTheMark) {
  timer->StartCountingDown(TimeSpan(0, 0, 3), 0);
  std::vector<std::string> shown{Text()};
  for (int i = 0; i < 3; ++i) {
    Advance(1.0);
    shown.push_back(Text());
  }
  // Zero is already shown at 2 s, and the extra second neither goes below it nor starts over.
  EXPECT_EQ(shown, (std::vector<std::string>{"0h 0m 2s", "0h 0m 1s", "0h 0m 0s", "0h 0m 0s"}));
  EXPECT_FALSE(timer->IsCountingDown());

  timer->StartCountingDown(TimeSpan(0, 0, 0), 0);
  EXPECT_EQ(Text(), "0h 0m 0s");
  EXPECT_FALSE(timer->IsCountingDown());

  timer->DisplayType = TimerDisplayType::OnlySeconds;
  timer->StartCountingDown(TimeSpan(0, 0, 90), 60);
  // OnlySeconds shows the total, 89, not the 29 left over after a full minute.
  EXPECT_EQ(Text(), "89");
  // 90 - 1 - 29 = 60 meets the mark, where the display goes to zero instead of showing 60.
  Advance(29.0);
  EXPECT_EQ(Text(), "00");  // 60 seconds left: at the stop mark
  EXPECT_FALSE(timer->IsCountingDown());
}

TEST_F(TimerTest, RestartingReplacesTheRunningCount) {
  timer->DisplayType = TimerDisplayType::DotsSeperated;
  timer->StartCountingDown(TimeSpan(0, 10, 0), 0);
  Advance(2.0);
  // Four arguments are days, hours, minutes and seconds, three are hours, minutes and seconds, so
  // 5:07 replaces 10:00. Were the first count still running, its own steps could disturb the text
  // a second later.
  timer->StartCountingDown(TimeSpan(0, 0, 5, 7), 0);
  EXPECT_EQ(Text(), "00:05:06");
  Advance(1.0);
  EXPECT_EQ(Text(), "00:05:05");
}

// The value follows the clock from the start instant, so time that passed without frames
// (a suspended app) shows at the next step instead of being lost.
TEST_F(TimerTest, DoesNotDriftWhenFramesStall) {
  timer->DisplayType = TimerDisplayType::OnlySeconds;
  timer->StartCountingDown(TimeSpan(0, 0, 60), 0);
  Advance(2.0);
  EXPECT_EQ(Text(), "57");
  engine::Clock::SetUtcNowMs(engine::Clock::UtcNowMs() + 10'000);
  Advance(1.0);
  // 60 - 1 - 2 - 10 - 1 = 46: the skipped ten seconds come off in one step.
  EXPECT_EQ(Text(), "46");
  // Ten frames of 0.7 s make the 7 s below. Most full seconds fall between frames, yet the text
  // still arrives at 46 - 7 = 39.
  engine().SetFixedStep(0.7);  // late, uneven frames
  Advance(7.0);
  EXPECT_EQ(Text(), "39");
}

TEST_F(TimerTest, NearExpiryColourTurnsWhenTheHoursPassTheMark) {
  auto* icon = engine::GameObject::Create("icon")->AddComponent<ui::Sprite>();
  timer->s_icon = icon;
  timer->enableNearExpiryColor = true;
  timer->hoursToExpiry = 24;
  timer->defaultColor = engine::Color::green();
  timer->expiryColor = engine::Color::red();
  timer->DisplayType = TimerDisplayType::DotsSeperated;
  // Half a second divides the one-second step evenly, so steps still fall on a frame; the 3598 s
  // take 7196 frames.
  engine().SetFixedStep(0.5);
  timer->StartCountingDown(TimeSpan(25, 0, 0), 0);
  EXPECT_EQ(label->color, engine::Color::green());
  Advance(3598.0);
  // From a day up this format shows days, hours and minutes, so 24:00:01 reads as 1 day, 0 hours,
  // 0 minutes.
  EXPECT_EQ(Text(), "01:00:00");  // 24:00:01 left
  EXPECT_EQ(icon->color, engine::Color::green());
  Advance(1.0);
  // 25:00:00 less 1 + 3598 + 1 s leaves 24:00:00: reaching the mark is enough for the expiry
  // colour.
  EXPECT_EQ(label->color, engine::Color::red());
  EXPECT_EQ(icon->color, engine::Color::red());
}

TEST_F(TimerTest, CountsUpAndStops) {
  timer->StartCountingUp();
  EXPECT_EQ(Text(), "0h 0m 1s");
  Advance(2.0);
  EXPECT_EQ(Text(), "0h 0m 3s");
  timer->StopCounting();
  // Stopping clears the span but not the label, which takes a ResetUI.
  EXPECT_EQ(timer->CurrentSpanValue(), TimeSpan::Zero());
  Advance(3.0);
  EXPECT_EQ(Text(), "0h 0m 3s");  // the display keeps what it showed
  timer->ResetUI();
  EXPECT_EQ(Text(), "0h 0m 0s");
}

TEST_F(TimerTest, SplitLabelsShowEachComponent) {
  timer->l_timer = nullptr;
  std::vector<ui::Label*> parts;
  for (const char* name : {"d", "h", "m", "s"})
    parts.push_back(engine::GameObject::Create(name)->AddComponent<ui::Label>());
  timer->l_days = parts[0];
  timer->l_hours = parts[1];
  timer->l_minutes = parts[2];
  timer->l_seconds = parts[3];
  timer->StartCountingDown(TimeSpan(2, 3, 4, 6), 0);
  // No time has been advanced: the first step alone turns 6 s into 05. Each part is padded to two
  // digits.
  EXPECT_EQ(parts[0]->text + ":" + parts[1]->text + ":" + parts[2]->text + ":" + parts[3]->text,
            "02:03:04:05");
}

TEST_F(TimerTest, LeaderboardHeaderCountsOnlyRenewableBoards) {
  auto* board = engine::GameObject::Create("board")->AddComponent<LeaderboardTimer>();
  board->l_timer = label;
  board->goRenewable = engine::GameObject::Create("renewable");
  board->goNonRenewable = engine::GameObject::Create("oneOff");
  board->UpdateData(TimeSpan(0, 1, 0), true);
  EXPECT_TRUE(board->goRenewable->activeSelf());
  EXPECT_FALSE(board->goNonRenewable->activeSelf());
  EXPECT_TRUE(board->IsCountingDown());
  // Stopped by hand first, so the last check shows that a one-off board starts no count, not that
  // UpdateData would end a running one.
  board->StopCounting();
  board->UpdateData(TimeSpan(0, 1, 0), false);
  EXPECT_FALSE(board->goRenewable->activeSelf());
  EXPECT_TRUE(board->goNonRenewable->activeSelf());
  EXPECT_FALSE(board->IsCountingDown());
}

class InputValidatorTest : public EngineTest {
 protected:
  InputValidatorTest() {
    Utilities::UI::Validation::InputValidator::ShowErrorPopup.Install(
        [this](const Error& e) { shown.push_back(e.Content); });
  }
  ui::InputField* Field(const std::string& value) {
    auto* field = engine::GameObject::Create("field")->AddComponent<ui::InputField>();
    field->SetValue(value, false);
    return field;
  }
  std::vector<std::string> shown;
};

TEST_F(InputValidatorTest, ChecksAndTheirErrorPopups) {
  using Utilities::UI::Validation::InputValidator;
  struct Case {
    const char* name;
    bool result;
    const char* popup;  // null: none
  };
  // The checks are stored as lambdas and run in the loop below, after shown is cleared, so a popup
  // belongs to its own case. The code is padded to three digits, 3 giving ERR_003, and -1
  // suppresses the popup. A null field counts as empty. ArePasswordsEqual takes no code and
  // reports 10 itself.
  std::vector<std::pair<Case, std::function<bool()>>> cases = {
      {{"TrimmedBlanks", false, "ERR_003"},
       [&] { return InputValidator::IsNotEmptyAfterTrim(Field("   "), 3); }},
      {{"UntrimmedBlanks", true, nullptr},
       [&] { return InputValidator::IsNotEmpty(Field("   "), 3); }},
      {{"EmptyField", false, "ERR_004"}, [&] { return InputValidator::IsNotEmpty(Field(""), 4); }},
      {{"MissingField", false, "ERR_004"}, [&] { return InputValidator::IsNotEmpty(nullptr, 4); }},
      {{"TooShort", false, "ERR_005"},
       [&] { return InputValidator::IsLargerThanOrEqual(Field("abcde"), 6, 5); }},
      {{"LongEnough", true, nullptr},
       [&] { return InputValidator::IsLargerThanOrEqual(Field("abcdef"), 6, 5); }},
      {{"ArabicCountsLetters", true, nullptr},
       [&] {
         return InputValidator::IsLargerThanOrEqual(Field("\xd9\x85\xd8\xb1\xd8\xad"), 3, 5);
       }},
      {{"SilentFailure", false, nullptr},
       [&] { return InputValidator::IsNotEmpty(Field(""), -1); }},
      {{"PasswordsDiffer", false, "ERR_010"},
       [&] { return InputValidator::ArePasswordsEqual(Field("secret1"), Field("secret2")); }},
      {{"PasswordsEqual", true, nullptr},
       [&] { return InputValidator::ArePasswordsEqual(Field("secret1"), Field("secret1")); }},
  };
  for (auto& [c, check] : cases) {
    shown.clear();
    EXPECT_EQ(check(), c.result) << c.name;
    if (c.popup)
      EXPECT_EQ(shown, std::vector<std::string>{c.popup}) << c.name;
    else
      EXPECT_TRUE(shown.empty()) << c.name;
  }
}

}  // namespace
