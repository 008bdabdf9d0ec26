/*
 * These tests cover the engine's time and threading: the settable UTC clock, scaled and unscaled
 * frame time, work posted to the main thread, the real-time loop and seeded random numbers. Most
 * of them step frames by hand through the fixture, which makes times exact. Those that call Run
 * let the engine drive its own loop and bound it by a frame count or a time limit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/time.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

using ClockTest = EngineTest;

TEST_F(ClockTest, UtcClockIsSettableAndMovesWithFrames) {
  Clock::SetUtcNowMs(1700000000000);
  Advance(1.5);
  // Advancing by 1.5 seconds adds 1500 ms to the value that was set.
  EXPECT_EQ(Clock::UtcNowMs(), 1700000001500);
  Clock::SetLocalOffsetMinutes(180);
  // Local time is UTC plus the offset: 180 minutes are 10800000 ms.
  EXPECT_EQ(Clock::LocalNowMs() - Clock::UtcNowMs(), 180 * 60000);
}

TEST_F(ClockTest, TimeIsReadOncePerFrameAndScaled) {
  Frames(3);
  EXPECT_EQ(Time::frameCount(), 3);
  // Each fixture frame is 1/60 s, so three give 0.05.
  EXPECT_NEAR(Time::time(), 0.05, 1e-6);
  Time::SetTimeScale(0.5f);
  Frames(6);
  // Six frames at half scale add 6/120 = 0.05 of scaled time, giving 0.1, while unscaled time
  // counts all nine frames in full: 9/60 = 0.15.
  EXPECT_NEAR(Time::time(), 0.1, 1e-6);
  EXPECT_NEAR(Time::unscaledTime(), 0.15, 1e-6);
  EXPECT_NEAR(Time::deltaTime(), 1.0 / 120, 1e-6);
  EXPECT_GT(Time::smoothDeltaTime(), Time::deltaTime()) << "smoothed toward the new step";
  EXPECT_LT(Time::smoothDeltaTime(), 1.0 / 60);
}

TEST_F(ClockTest, PostedWorkRunsOnTheMainThreadInOrder) {
  auto queue = MainThread::Queue();
  ASSERT_TRUE(queue);
  std::vector<int> order;
  std::atomic<bool> onMain{true};
  std::thread worker([&] {
    for (int i = 0; i < 100; ++i)
      queue->Post([&, i] {
        order.push_back(i);
        if (!MainThread::IsMainThread()) onMain = false;
      });
  });
  // The join ensures that all 100 posts are made before the queue is checked, and that nothing
  // else touches the vector while it is read here.
  worker.join();
  EXPECT_TRUE(order.empty()) << "nothing runs before the frame drains the queue";
  Frames(1);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(onMain);
}

// Between frames of the real-time loop a post to the main thread starts the next frame at
// once: work from another thread waits for no frame boundary.
TEST_F(ClockTest, APostWakesTheRealTimeLoopBeforeTheNextFrameIsDue) {
  Engine::Options options = DefaultOptions();
  // The manual clock has to be off, or the loop would not wait in real time between frames.
  options.manualClock = false;
  RestartEngine(options);
  std::thread worker;
  bool started = false;
  engine().AddUpdateHook([&] {
    // The hook runs on every frame, but the thread may be started once only: assigning to a
    // std::thread that is still joinable terminates the program.
    if (started) return;
    started = true;
    auto queue = MainThread::Queue();
    worker = std::thread([queue] { queue->Post([] { Engine::Current().RequestQuit(); }); });
  });
  const auto begin = std::chrono::steady_clock::now();
  Engine::RunOptions run;
  run.targetFps = 1;  // the next frame is due a whole second later
  // Ends the run if the quit request is never carried out, so a failure does not hang the test.
  run.maxSeconds = 10;
  const int64_t frames = engine().Run(run);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  worker.join();
  // The first frame starts the worker, and the second, woken by the post, runs the quit request.
  // Without the wake it would begin after about a second and miss the bound below.
  EXPECT_EQ(frames, 2);
  EXPECT_LT(seconds, 0.9);
}

// The loop tells its listener each frame's work time, once a frame.
TEST_F(ClockTest, TheLoopTimesEachFramesWork) {
  std::vector<double> times;
  Engine::RunOptions run;
  run.targetFps = 1000;
  run.maxFrames = 5;
  std::vector<double> cpu;
  run.frameTimed = [&](double seconds, double cpuSeconds) {
    times.push_back(seconds);
    cpu.push_back(cpuSeconds);
  };
  EXPECT_EQ(engine().Run(run), 5);
  ASSERT_EQ(times.size(), 5u);
  for (size_t i = 0; i < times.size(); ++i) {
    EXPECT_GE(times[i], 0);
    EXPECT_LT(times[i], 1);
    EXPECT_GE(cpu[i], 0);
    EXPECT_LT(cpu[i], 1);
  }
}

// The same seed must give the same sequence. The upper bound of Range is excluded, so Range(3, 5)
// gives 3 or 4, and an empty range such as (5, 5) gives its lower bound.
TEST_F(ClockTest, RandomNumbersRepeatForASeed) {
  Random::InitState(99);
  std::vector<int> a;
  for (int i = 0; i < 10; ++i) a.push_back(Random::Range(0, 32));
  Random::InitState(99);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(0, 32), a[i]);
  for (int i = 0; i < 100; ++i) {
    int v = Random::Range(3, 5);
    EXPECT_TRUE(v == 3 || v == 4);
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
