/*
 * Checks the delayed and repeating calls that a component schedules under a name. They run during
 * frames, in the first one at or after their due time, and can be queried or cancelled by name or
 * all together. Tests move time with Frames or Advance, in steps of 1/60 s, so a delay turns into
 * a known frame number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/time.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct Menu : Component {
  std::vector<std::string> calls;
  void Note(const std::string& what) {
    calls.push_back(what + "@" + std::to_string(Time::frameCount()));
  }
};

struct TimerTest : EngineTest {
  Menu* menu = nullptr;
  TimerTest() { menu = GameObject::Create("menu")->AddComponent<Menu>(); }
};

TEST_F(TimerTest, ZeroDelayRunsInTheNextFrameNeverAtOnce) {
  menu->Invoke("ResumeOpening", 0, [this] { menu->Note("resume"); });
  EXPECT_TRUE(menu->calls.empty());
  EXPECT_TRUE(menu->IsInvoking("ResumeOpening"));
  Frames(1);
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"resume@1"}));
  EXPECT_FALSE(menu->IsInvoking("ResumeOpening"));
}

TEST_F(TimerTest, ZeroDelayScheduledInsideAFrameWaitsForTheNext) {
  struct Chain : Component {
    std::vector<int64_t> frames;
    void Update() override {
      if (!scheduled) {
        scheduled = true;
        // Scheduled in frame 1 and run in frame 2; running it in the frame that asked for it would
        // record 1.
        Invoke("Later", 0, [this] { frames.push_back(Time::frameCount()); });
      }
    }
    bool scheduled = false;
  };
  auto* c = GameObject::Create("c")->AddComponent<Chain>();
  Frames(3);
  EXPECT_EQ(c->frames, (std::vector<int64_t>{2}));
}

TEST_F(TimerTest, DelaysAndCancellationByName) {
  // 0.2 s is 12 frames of 1/60 s, hence animate@12. The other call is cancelled after 0.3 s,
  // before its 0.5 s are up.
  menu->Invoke("_AnimateClosing", 0.2f, [this] { menu->Note("animate"); });
  menu->Invoke("ResumeClosing", 0.5f, [this] { menu->Note("closed"); });
  Advance(0.3);
  menu->CancelInvoke("ResumeClosing");
  Advance(1.0);
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"animate@12"}));
  EXPECT_FALSE(menu->IsInvoking());
}

TEST_F(TimerTest, RepeatingCallsKeepTheirPeriod) {
  int ticks = 0;
  menu->InvokeRepeating("Poll", 0.5f, 0.25f, [&] { ++ticks; });
  Advance(0.49);
  EXPECT_EQ(ticks, 0);
  // Brings the total to 1.51 s, short of the sixth call at 1.75.
  Advance(1.02);  // due at 0.5, 0.75, 1.0, 1.25, 1.5
  EXPECT_EQ(ticks, 5);
  menu->CancelInvoke();
  Advance(1.0);
  EXPECT_EQ(ticks, 5);
}

TEST_F(TimerTest, CallsOutliveDeactivationButDieWithTheComponent) {
  int fired = 0;
  menu->Invoke("A", 0.1f, [&] { ++fired; });
  menu->gameObject().SetActive(false);
  Advance(0.2);
  EXPECT_EQ(fired, 1);
  menu->gameObject().SetActive(true);
  menu->Invoke("B", 0.1f, [&] { ++fired; });
  // Destroys the component alone. B would be due after 0.1 s but goes with its component and no
  // longer counts as pending.
  Object::Destroy(menu);
  Advance(0.5);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(engine().PendingTimerCount(), 0u);
}

TEST_F(TimerTest, ACallMayCancelOrRescheduleItself) {
  int fired = 0;
  std::function<void()> again = [&] {
    ++fired;
    // Runs at about 0.1, 0.2 and 0.3 s. The name is that of the call now running, and the new call
    // must survive the old one's end.
    if (fired < 3) menu->Invoke("Again", 0.1f, again);
  };
  menu->Invoke("Again", 0.1f, again);
  // Cancels itself while it runs, so the repeat must not be queued again afterwards.
  menu->InvokeRepeating("Self", 0.1f, 0.1f, [&] { menu->CancelInvoke("Self"); });
  Advance(1.0);
  EXPECT_EQ(fired, 3);
  EXPECT_FALSE(menu->IsInvoking("Self"));
}

TEST_F(TimerTest, SameDueCallsRunInTheOrderScheduled) {
  std::vector<int> order;
  // All five share one due time, so the order of scheduling has to break the tie.
  for (int i = 0; i < 5; ++i)
    menu->Invoke("n" + std::to_string(i), 0.1f, [&order, i] { order.push_back(i); });
  Advance(0.2);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

}  // namespace
