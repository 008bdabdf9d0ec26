/*
 * Runs an animator on a small menu controller and checks which state it is in and on which frame
 * its clip events arrive. Parameters choose the transitions, the current state plays its clip, and
 * the clip's events are delivered by name to the Handler on the same object. Since Handler stamps
 * each call with the frame count, the expected strings test timing as well as order, and changing
 * a clip length, an event time or the number of frames run shifts them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/time.h"
#include "support/engine_fixture.h"
#include "ui/animator.h"

namespace {

using engine::GameObject;

// Answers the events of the animation on its object.
class Handler : public engine::Component, public ui::MessageReceiver {
 public:
  std::vector<std::string> calls;
  Handler() {
    // These names have to match the event names in MenuController's clips; an event without a
    // match is logged and not delivered.
    OnMessage("OnClosed", [this] { Note("OnClosed"); });
    OnMessage("CallEvent", [this](const ui::MessageArg& a) {
      Note("CallEvent(" + std::to_string(ui::MessageInt(a)) + ")");
    });
    OnMessage("Beat", [this] { Note("Beat"); });
  }
  void Note(const std::string& what) {
    calls.push_back(what + "@" + std::to_string(engine::Time::frameCount()));
  }
};

// Returns a new controller on each call, so a test can alter its copy without touching the one
// another animator uses.
std::shared_ptr<ui::AnimatorController> MenuController() {
  auto c = std::make_shared<ui::AnimatorController>();
  c->clips = {{"Idle", 1.0f, true, {}},
              {"Open", 0.5f, false, {}},
              {"Close", 0.6f, false, {{0.3f, "CallEvent", 7}, {0.6f, "OnClosed", {}}}},
              {"Pulse", 0.25f, true, {{0.0f, "Beat", {}}}}};
  c->states = {{"Idle", "Idle"}, {"Open", "Open"}, {"Close", "Close"}, {"Pulse", "Pulse", 1}};
  c->parameters = {{"open", ui::AnimatorParameterType::Trigger},
                   {"close", ui::AnimatorParameterType::Trigger},
                   {"pulse", ui::AnimatorParameterType::Float}};
  // Close needs no parameter to return to Idle: it leaves at exit time 1.0, the full length of its
  // clip. Pulse is entered from Idle only, once the float is above 0.5.
  c->transitions = {
      {"", "Open", {{ui::ConditionMode::If, "open"}}},
      {"", "Close", {{ui::ConditionMode::If, "close"}}},
      {"Close", "Idle", {}, true, 1.0f},
      {"Idle", "Pulse", {{ui::ConditionMode::Greater, "pulse", 0.5f}}},
  };
  c->defaultState = "Idle";
  return c;
}

class AnimatorTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    Build([&] {
      GameObject* g = GameObject::Create("AnimObject");
      handler = g->AddComponent<Handler>();
      anim = g->AddComponent<ui::Animator>();
      anim->controller = MenuController();
    });
  }
  Handler* handler = nullptr;
  ui::Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipForItsLengthAndFiresItsEvents) {
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(anim->GetClipLength("Close"), 0.6f);
  anim->SetTrigger("close");
  Frames(1);
  EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Close"));
  Frames(35);  // 0.6 s of the clip after the frame that entered it
  // At sixty frames a second the events at 0.3 s and 0.6 s fall on frames 18 and 36, counting the
  // frame that takes the trigger as the first.
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"CallEvent(7)@18", "OnClosed@36"}));
  EXPECT_EQ(anim->currentState(), "Idle");  // left at its exit time
  Frames(60);
  EXPECT_EQ(handler->calls.size(), 2u);
  EXPECT_FALSE(anim->GetBool("close"));  // the trigger was used up
}

TEST_F(AnimatorTest, SpeedParametersAndJumps) {
  anim->speed = 2;
  anim->SetTrigger("close");
  Frames(18);
  // Double speed halves the frame numbers: 9 and 18 instead of 18 and 36.
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"CallEvent(7)@9", "OnClosed@18"}));

  // A float condition; a looping clip fires its start event every loop.
  anim->speed = 1;
  anim->Play("Idle", 0, 0);
  anim->SetFloat("pulse", 0.7f);
  handler->calls.clear();
  Frames(31);
  EXPECT_EQ(anim->currentState(), "Pulse");
  // The 0.25 s loop lasts 15 frames. Pulse is entered on frame 19, which already plays one frame
  // of it, so the first wrap comes 14 frames later at 33 and the next at 48.
  EXPECT_EQ(handler->calls, (std::vector<std::string>{"Beat@19", "Beat@33", "Beat@48"}));

  // Jumps: to the end of a state, and to a playback time, fire nothing on the way.
  handler->calls.clear();
  anim->Play("Close", -1, 1);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo().normalizedTime, 1);
  // No frame runs between the two jumps, since at normalized time 1 the state has reached its exit
  // time and could leave for Idle.
  anim->SetPlaybackTime(0.25f);
  anim->speed = 0;  // held
  Frames(30);
  EXPECT_FLOAT_EQ(anim->playbackTime(), 0.25f);
  EXPECT_TRUE(handler->calls.empty());
  anim->speed = 1;
  // Three frames add 0.05 s to the held 0.25 s, which brings the clip to the event at 0.3 s on the
  // last of them.
  Frames(3);
  EXPECT_EQ(handler->calls,
            std::vector<std::string>{"CallEvent(7)@" + std::to_string(engine::Time::frameCount())});

  anim->SetTrigger("open");
  // Rebind returns to the default state, zeroes the float and drops the pending trigger. With
  // pulse still at 0.7, Idle would go on to Pulse.
  anim->Rebind();
  EXPECT_EQ(anim->currentState(), "Idle");
  EXPECT_EQ(anim->GetFloat("pulse"), 0);
  Frames(2);
  EXPECT_EQ(anim->currentState(), "Idle");  // the trigger went with the rebind
}

TEST_F(AnimatorTest, MissingNamesAreReportedNotFatal) {
  anim->SetTrigger("nope");
  anim->Play("Nowhere");
  EXPECT_TRUE(LogContains("parameter 'nope' does not exist"));
  EXPECT_TRUE(LogContains("no state named 'Nowhere'"));
  EXPECT_EQ(anim->currentState(), "Idle");
  auto c = MenuController();
  // Index 2 is the Close clip. The new event is appended after later ones, yet at 0.1 s it is due
  // within the 10 frames run below.
  c->clips[2].events.push_back({0.1f, "Unheard", {}});
  anim->SetController(c);
  anim->SetTrigger("close");
  Frames(10);
  EXPECT_TRUE(LogContains("the event 'Unheard' of clip 'Close' has no receiver"));
}

}  // namespace
