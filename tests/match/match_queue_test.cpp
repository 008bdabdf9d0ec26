// The priority message queue on the manual clock.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/time.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/game_data.h"
#include "match/match_test_support.h"
#include "match/priority_msgs_queue.h"
#include "support/table_double.h"

namespace testing_support {
namespace {

// Offers messages to the priority queue and records when, in what order and for which event each
// one is replayed. A message first sits out an admission wait, then joins a list ordered by
// priority, and is shown when those before it are done. The listeners store every showing in shown
// and keep its callback in pending. With autoComplete on, that callback runs by itself after pause
// seconds; with it off, the test calls Complete and so decides how long a message stays on show.
class MatchQueueTest : public MatchFlowTest {
 protected:
  MatchQueueTest() {
    manager().CreateChallengeInstance(GameType::playNow);
    processor = BaseChallengeProcessor::Instance();
    queue = processor->MsgsQueue();
    challenge = std::make_shared<Challenge>();
    for (GSUnityEvent* e :
         {&processor->ueCounterOnPlayer, &processor->ueUpForTurn, &processor->ueTrickEnded}) {
      e->AddListener(
          [this, e](GSCompletionCallback done, std::shared_ptr<GameData> record) {
            shown.push_back({record ? record->priority : -1, engine::Time::timeAsDouble(), e});
            pending = done;
            // The pause runs on the engine clock, so a step ends only when the test advances time.
            // nextDelay is read when the step ends, not when it begins.
            if (autoComplete) processor->Invoke("done", pause, [this] { Complete(nextDelay); });
          },
          "record");
    }
  }

  // All events of one call form a single message: each gets its own record, and the records share
  // the priority.
  void Offer(int priority, std::vector<GSUnityEvent*> events = {}) {
    if (events.empty()) events = {&processor->ueCounterOnPlayer};
    std::vector<std::shared_ptr<GameData>> records;
    for (size_t i = 0; i < events.size(); ++i) {
      auto r = std::make_shared<GameData>();
      r->priority = priority;
      records.push_back(r);
    }
    queue->Enqueue(priority, challenge, events, records);
  }
  void Complete(float delay = 0) {
    // The callback is copied first because a showing that starts during the call assigns pending,
    // which would replace the function while it runs.
    auto done = pending;
    if (done) done(delay);
  }
  std::vector<int> Priorities() const {
    std::vector<int> out;
    for (const auto& s : shown) out.push_back(s.priority);
    return out;
  }

  struct Shown {
    int priority;
    double at;
    GSUnityEvent* event;
  };
  BaseChallengeProcessor* processor = nullptr;
  PriorityMsgsQueue* queue = nullptr;
  std::shared_ptr<Challenge> challenge;
  std::vector<Shown> shown;
  GSCompletionCallback pending;
  bool autoComplete = true;
  float pause = 0.1f;
  float nextDelay = 0;
};

TEST_F(MatchQueueTest, AdmissionWaitsAShortTimeAndLongerOnAGapOrARepeat) {
  // With 57 as the last number, 58 or anything older waits 0.2 s. The number 60 leaves 58 and 59
  // open, so it gets a second more for them to arrive, and so does a repeat of 57. Testing for
  // last + 1 overflows at INT32_MAX, and offered - last does not fit 32 bits between the two
  // extremes.
  struct Case {
    const char* name;
    int last;  // -1: nothing admitted yet
    int offered;
    double admittedAfter;
  } cases[] = {
      {"first message, any priority", -1, 57, 0.2},
      {"next in line", 57, 58, 0.2},
      {"older than the last", 57, 40, 0.2},
      {"ahead of a gap", 57, 60, 1.2},
      {"repeat of the last", 57, 57, 1.2},
      // The highest number a message can carry, after itself: no overflow past it.
      {"repeat of the highest number", INT32_MAX, INT32_MAX, 1.2},
      {"the highest number after the lowest", INT32_MIN, INT32_MAX, 1.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    queue->Reset();
    shown.clear();
    // This has to follow Reset, which puts the last priority back to -1.
    queue->InitLastPriorityVar(c.last);
    const double start = engine::Time::timeAsDouble();
    Offer(c.offered);
    // The two checks bracket the admission: nothing 0.05 s before the expected time, one showing
    // 0.05 s after it. The queue is idle, so a message is shown as soon as it is admitted.
    Advance(c.admittedAfter - 0.05);
    EXPECT_TRUE(shown.empty());
    Advance(0.1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0].at - start, c.admittedAfter, 0.03);
  }
}

TEST_F(MatchQueueTest, OutOfOrderMessagesReplayInOrderBehindTheOneShown) {
  autoComplete = false;
  queue->InitLastPriorityVar(57);
  Offer(58);
  Advance(0.25);
  ASSERT_EQ(Priorities(), (std::vector<int>{58}));
  Offer(61);  // waits for 59 and 60
  Offer(60);  // waits for 59
  Advance(0.05);
  Offer(59);
  // Longer than the 1.2 s wait of 61 and 60, so 59, 60 and 61 are all in the list before 58 is
  // completed.
  Advance(1.3);
  Complete();
  for (int i = 0; i < 3; ++i) {
    // A completion does not show the next message by itself; that takes a frame.
    Frames(1);
    Complete();
  }
  Frames(1);
  EXPECT_EQ(Priorities(), (std::vector<int>{58, 59, 60, 61}));
}

TEST_F(MatchQueueTest, ChainedEventsReplayOneStepAtATimeWithTheAskedPause) {
  nextDelay = 0.5f;
  Offer(1, {&processor->ueCounterOnPlayer, &processor->ueTrickEnded, &processor->ueUpForTurn});
  // Shown from 0.2 s on, three steps of 0.1 + 0.5 s end near 2 s, so by 3 s the queue must be idle
  // again.
  Advance(3);
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].event, &processor->ueCounterOnPlayer);
  EXPECT_EQ(shown[1].event, &processor->ueTrickEnded);
  EXPECT_EQ(shown[2].event, &processor->ueUpForTurn);
  for (int i = 1; i < 3; ++i) EXPECT_NEAR(shown[i].at - shown[i - 1].at, pause + nextDelay, 0.03);
  EXPECT_TRUE(queue->_msgsQueue.empty());
  EXPECT_FALSE(queue->_isInvoking);
}

TEST_F(MatchQueueTest, ARepeatOfAReplayedMessageIsNotShownTwice) {
  Offer(5);
  Advance(0.5);
  Offer(5);
  Advance(2);
  EXPECT_EQ(Priorities(), (std::vector<int>{5}));
  // A repeat of a message still waiting in the list follows it (stable order).
  autoComplete = false;
  Offer(7);
  Advance(0.25);  // 7 is shown and held
  Offer(8);
  Advance(0.25);
  Offer(8);
  Advance(1.3);
  // A message on show stays in the list until it is completed, so the three are 7 and both copies
  // of 8.
  ASSERT_EQ(queue->_msgsQueue.size(), 3u);
  Complete();
  Frames(1);
  Complete();
  Frames(1);
  EXPECT_EQ(Priorities(), (std::vector<int>{5, 7, 8, 8}));
}

TEST_F(MatchQueueTest, ACompletionCalledTwiceOrAfterAResetChangesNothing) {
  autoComplete = false;
  Offer(1);
  Offer(2);
  Offer(3);
  Advance(0.3);
  // Kept apart because pending is overwritten once message 2 is shown.
  auto first = pending;
  first(0);
  first(0);  // again: must not drop message 2 unseen
  Frames(1);
  EXPECT_EQ(Priorities(), (std::vector<int>{1, 2}));
  queue->Reset();
  // This callback belongs to message 2, which Reset has already discarded; it must neither touch
  // the emptied list nor start another showing.
  pending(0);
  Frames(2);
  EXPECT_EQ(Priorities(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(queue->_msgsQueue.empty());
  EXPECT_EQ(queue->lastEnquedPriority, -1);
}

TEST_F(MatchQueueTest, DisablingDuringAStepLeavesTheQueueIdleUntilTheSeriesStarts) {
  autoComplete = false;
  Offer(1);
  Offer(2);
  Advance(0.3);
  queue->DisableDequeue();
  // The step under way may still finish, but message 2 is not started after it, even a second
  // later.
  Complete();
  Advance(1);
  EXPECT_EQ(Priorities(), (std::vector<int>{1}));
  EXPECT_FALSE(queue->_isInvoking);
  // Message 2 is shown inside this call, with no time advanced.
  queue->StartDequeueSeries();
  EXPECT_EQ(Priorities(), (std::vector<int>{1, 2}));
}

TEST_F(MatchQueueTest, OverflowHandsOverToAResyncAndDropsTheMessage) {
  // The scene supplies the table double, which counts the resync calls that reach it.
  BuildTestGameScene();
  Frames(1);
  auto* table = engine::FindObjectOfType<TableDouble>();
  int resyncs = 0;
  manager().OnGameResyncCalled.AddListener(
      [&](ResyncReason r) { resyncs += r == ResyncReason::QueueOverflow; });
  for (bool fastForcePlay : {false, true}) {
    SCOPED_TRACE(fastForcePlay);
    MatchShell::Installed().devFastForcePlay = [fastForcePlay] { return fastForcePlay; };
    const size_t limit = fastForcePlay ? 100 : 20;
    queue->Reset();
    // With replay off nothing leaves the list, so it fills up to exactly the limit.
    queue->DisableDequeue();
    resyncs = 0;
    for (size_t p = 1; p <= limit; ++p) Offer(int(p));
    Advance(0.3);
    ASSERT_EQ(queue->_msgsQueue.size(), limit);
    EXPECT_EQ(resyncs, 0);
    Offer(int(limit) + 1);
    // The resync is raised by the offer itself, before any admission wait. A full list alone,
    // checked just above, does not cause one.
    EXPECT_EQ(resyncs, 1);
    Advance(2);
    EXPECT_EQ(queue->_msgsQueue.size(), limit);
  }
  // One call for each of the two limits tried.
  EXPECT_EQ(table->syncOutOfFocusCalls, 2);
}

TEST_F(MatchQueueTest, ABurstInsideTheAdmissionWaitIsHeldToTheLimit) {
  BuildTestGameScene();
  Frames(1);
  int resyncs = 0;
  manager().OnGameResyncCalled.AddListener(
      [&](ResyncReason r) { resyncs += r == ResyncReason::QueueOverflow; });
  queue->DisableDequeue();
  // 30 messages within 0.2 s: none admitted yet when the 21st comes.
  for (int p = 1; p <= 30; ++p) Offer(p);
  // Messages still waiting for admission count towards the limit: the first 20 are held, and each
  // of the other 10 asks for a resync.
  EXPECT_EQ(resyncs, 10);
  EXPECT_EQ(queue->HeldCount(), PriorityMsgsQueue::kLimit);
  Advance(2);
  EXPECT_EQ(queue->_msgsQueue.size(), PriorityMsgsQueue::kLimit);
  // Moving from the wait into the list leaves the count at 20, so a message is not counted in both
  // places.
  EXPECT_EQ(queue->HeldCount(), PriorityMsgsQueue::kLimit);
  queue->Reset();
  EXPECT_EQ(queue->HeldCount(), 0u);
}

TEST_F(MatchQueueTest, OnlyTrueDuplicatesAreDropped) {
  const auto offer = [&](std::optional<int32_t> priority, uint64_t content) {
    auto r = std::make_shared<GameData>();
    // The -1 only marks the record for the comparison below; the queue itself receives the empty
    // optional.
    r->priority = priority.value_or(-1);
    queue->Enqueue(priority, challenge, {&processor->ueCounterOnPlayer}, {r}, content);
  };
  offer(5, 11);
  Advance(0.5);
  offer(5, 11);  // the same message again
  Advance(2);
  offer(5, 12);  // another message under the same number
  Advance(2);
  // A repeat needs both the number and the content to match: 5 with 11 is dropped the second time,
  // 5 with 12 is shown.
  EXPECT_EQ(Priorities(), (std::vector<int>{5, 5}));
  // Messages without a number are never taken for repeats, whatever came before.
  offer(std::nullopt, 11);
  Advance(2);
  offer(std::nullopt, 11);
  Advance(2);
  EXPECT_EQ(Priorities(), (std::vector<int>{5, 5, -1, -1}));
  // Messages without a number leave the last priority alone, so they do not disturb the gap check
  // for numbered ones.
  EXPECT_EQ(queue->lastEnquedPriority, 5);
}

}  // namespace
}  // namespace testing_support
