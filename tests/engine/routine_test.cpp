/*
 * Checks coroutines: what their waits resume on, how values and errors leave them, and what stops
 * them. StartCoroutine runs a routine to its first wait inside the call; the engine then resumes
 * it during frames, and routines note their progress in the host's trace, often with the frame
 * number. A Task is awaited by a routine or handed to Spawn, which reports through a Future. The
 * expected numbers follow from a frame count that starts at 0 and steps of 1/60 s.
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

struct Host : Component {
  std::vector<std::string> trace;
  int64_t FrameNow() const { return Time::frameCount(); }

  Routine Waits() {
    trace.push_back("start@" + std::to_string(FrameNow()));
    co_await WaitForSeconds(0.1);  // 6 frames of 1/60 s
    trace.push_back("seconds@" + std::to_string(FrameNow()));
    co_await NextFrame();
    trace.push_back("next@" + std::to_string(FrameNow()));
    // The end of the current frame still lies ahead, so this resumes in frame 7, the same one as
    // the wait above.
    co_await WaitForEndOfFrame();
    trace.push_back("eof@" + std::to_string(FrameNow()));
  }

  Task<int> Child(int x) {
    co_await NextFrame();
    co_return x * 2;
  }
  Routine Parent() {
    // Child waits one frame, then 21 * 2 comes back as the value of the await, and the parent
    // finishes in that same frame.
    int v = co_await Child(21);
    trace.push_back("child=" + std::to_string(v));
  }

  Routine Forever() {
    for (;;) {
      trace.push_back("tick");
      co_await NextFrame();
    }
  }

  Routine Throws() {
    // The wait moves the throw into a later frame, where the engine resumes the routine, and out
    // of StartCoroutine.
    co_await NextFrame();
    throw std::runtime_error("boom");
  }
};

struct RoutineTest : EngineTest {
  Host* host = nullptr;
  RoutineTest() { host = GameObject::Create("host")->AddComponent<Host>(); }
};

TEST_F(RoutineTest, WaitsResumeOnTheFirstFrameAtOrAfterTheirEnd) {
  host->StartCoroutine(host->Waits());
  EXPECT_EQ(host->trace, (std::vector<std::string>{"start@0"})) << "runs to its first wait at once";
  Frames(8);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"start@0", "seconds@6", "next@7", "eof@7"}));
}

TEST_F(RoutineTest, ATimedWaitNeverResumesInTheFrameItBegan) {
  // The host comes in as a parameter, which the coroutine keeps in its own frame; a capture would
  // live in the lambda object, which is gone after this statement.
  host->StartCoroutine([](Host* h) -> Routine {
    co_await WaitForSeconds(0);
    h->trace.push_back("after@" + std::to_string(Time::frameCount()));
  }(host));
  Frames(1);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"after@1"}));
}

TEST_F(RoutineTest, AwaitedTasksReturnTheirValue) {
  host->StartCoroutine(host->Parent());
  Frames(1);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"child=42"}));
  EXPECT_EQ(engine().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
  auto h1 = host->StartCoroutine(host->Forever(), "a");
  host->StartCoroutine(host->Forever(), "b");
  Frames(1);
  // Each routine ticks once when started and once in the frame, which makes 4; with the first
  // stopped, b alone brings it to 5.
  EXPECT_EQ(host->trace.size(), 4u);
  host->StopCoroutine(h1);
  EXPECT_FALSE(h1.IsRunning());
  Frames(1);
  EXPECT_EQ(host->trace.size(), 5u);
  host->StopCoroutine("b");
  Frames(2);
  EXPECT_EQ(host->trace.size(), 5u);
  // Ticks inside the call, which accounts for the sixth entry, and is stopped before its first
  // frame.
  host->StartCoroutine(host->Forever());
  host->StopAllCoroutines();
  Frames(2);
  EXPECT_EQ(host->trace.size(), 6u);
}

TEST_F(RoutineTest, DeactivationAndDestructionStopRoutines) {
  host->StartCoroutine(host->Forever());
  Frames(1);
  host->gameObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(host->trace.size(), 2u);
  host->gameObject().SetActive(true);
  Frames(3);
  EXPECT_EQ(host->trace.size(), 2u) << "a stopped routine does not come back";
  EXPECT_TRUE(host->StartCoroutine(host->Forever(), "x").IsRunning());
  Object::Destroy(&host->gameObject());
  Frames(1);
  EXPECT_EQ(engine().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
  host->gameObject().SetActive(false);
  // A refused routine does not even run to its first wait, so the trace stays empty.
  RoutineHandle h = host->StartCoroutine(host->Forever());
  EXPECT_FALSE(h);
  EXPECT_TRUE(host->trace.empty());
  EXPECT_TRUE(LogContains("inactive"));
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  host->StartCoroutine([](Host* h) -> Routine {
    for (int i = 0;; ++i) {
      h->trace.push_back("i");
      // The body runs on to the next co_await and is not resumed from there: ticks 0, 1 and 2 are
      // noted and no fourth follows.
      if (i == 2) h->StopAllCoroutines();
      co_await NextFrame();
    }
  }(host));
  Frames(5);
  EXPECT_EQ(host->trace.size(), 3u);
}

TEST_F(RoutineTest, UnhandledErrorsAreLoggedAndEndTheRoutine) {
  host->StartCoroutine(host->Throws(), "thrower");
  Frames(2);
  EXPECT_TRUE(LogContains("routine 'thrower' failed: boom"));
  EXPECT_EQ(engine().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndRealtimeWaits) {
  bool flag = false;
  host->StartCoroutine([](Host* h, bool* f) -> Routine {
    auto flagSet = [f] { return *f; };
    co_await WaitUntil(flagSet);
    h->trace.push_back("flag@" + std::to_string(Time::frameCount()));
    // 0.05 s is three frames of 1/60 s, from 4 to 7, although the time scale is 0 for those
    // frames.
    co_await WaitForSecondsRealtime(0.05);
    h->trace.push_back("real@" + std::to_string(Time::frameCount()));
  }(host, &flag));
  Frames(3);
  flag = true;
  Frames(1);
  Time::SetTimeScale(0);  // scaled time stops, real time does not
  Frames(3);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"flag@4", "real@7"}));
}

TEST_F(RoutineTest, PredicatesReleaseWhatTheyCaptureOnce) {
  auto shared = std::make_shared<int>(1);
  host->StartCoroutine([](std::shared_ptr<int> p) -> Routine {
    auto reached = [p] { return *p == 2; };
    co_await WaitUntil(reached);
    auto left = [p] { return *p == 3; };
    // The value is still 2 at this point, so a predicate asked at once would end the wait and
    // write 4 too early, to be overwritten by the test. The expectations need it to be asked first
    // in a later frame, when the value is 3.
    co_await WaitWhile(left);
    *p = 4;
  }(shared));
  Frames(1);
  *shared = 2;
  Frames(1);
  *shared = 3;
  Frames(2);
  EXPECT_EQ(*shared, 3) << "still waiting while the value is 3";
  *shared = 5;
  Frames(1);
  EXPECT_EQ(*shared, 4);
  // The test's own pointer is the last owner: the parameter and the copies in both predicates went
  // with the finished routine.
  EXPECT_EQ(shared.use_count(), 1);
}

TEST_F(RoutineTest, FuturesResumeAwaitersAndCarryFailures) {
  Future<std::string> pending;
  host->StartCoroutine([](Host* h, Future<std::string> f) -> Routine {
    try {
      std::string v = co_await f;
      h->trace.push_back("got " + v);
    } catch (const TaskFailed& e) {
      h->trace.push_back(std::string("failed ") + e.what());
    }
  }(host, pending));
  Frames(2);
  EXPECT_TRUE(host->trace.empty());
  // pending and the copy passed to the routine share one state, so resolving it here reaches the
  // awaiter.
  pending.Resolve("atlas");
  Frames(1);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"got atlas"}));

  auto failing = Future<std::string>::Failed("no such key");
  // The future has already failed, so the await throws at once and the catch has run by the time
  // StartCoroutine returns; no frame is needed.
  host->StartCoroutine([](Host* h, Future<std::string> f) -> Routine {
    try {
      (void)co_await f;
    } catch (const TaskFailed& e) {
      h->trace.push_back(std::string("failed ") + e.what());
    }
  }(host, failing));
  EXPECT_EQ(host->trace.back(), "failed no such key") << "a completed future does not wait";
}

TEST_F(RoutineTest, SpawnedTasksReportThroughTheirFuture) {
  auto work = []() -> Task<int> {
    co_await WaitForSeconds(0.05);
    co_return 7;
  };
  // A spawned task needs no host component; the future is how its end is seen. Its wait is three
  // frames long, and Advance(0.1) covers six.
  Future<int> f = Spawn(work());
  EXPECT_FALSE(f.IsDone());
  Advance(0.1);
  ASSERT_TRUE(f.IsDone());
  EXPECT_EQ(f.Value(), 7);

  auto bad = []() -> Task<int> {
    co_await NextFrame();
    throw std::runtime_error("atlas missing");
  };
  Future<int> g = Spawn(bad());
  Frames(1);
  // The exception does not escape from the frame; its text is kept in the future for the holder to
  // read.
  EXPECT_TRUE(g.IsFailed());
  EXPECT_EQ(g.Error(), "atlas missing");
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
  RoutineHandle inner = host->StartCoroutine([](Host* h) -> Routine {
    co_await WaitForSeconds(0.05);
    h->trace.push_back("inner");
  }(host));
  host->StartCoroutine([](Host* h, RoutineHandle other) -> Routine {
    co_await other;
    h->trace.push_back("outer");
  }(host, inner));
  Advance(0.2);
  EXPECT_EQ(host->trace, (std::vector<std::string>{"inner", "outer"}));
}

}  // namespace
