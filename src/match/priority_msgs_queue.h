#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "foundation/custom_unity_event.h"

class Challenge;
class GameData;

// One queued match message: its events in replay order and their records.
struct PriorityMsg {
  // The message's "msgPriority"; 0 while it is being replayed. A message that carries no
  // number takes the last admitted one when it is admitted, so it keeps its arrival order.
  int32_t Priority = 0;
  // Whether the message carried a number of its own.
  bool Numbered = true;
  // What the message says, apart from its date: two messages with the same number and the
  // same content are one message received twice.
  uint64_t Content = 0;
  // The only event, when the message yielded exactly one.
  GSUnityEvent* Event = nullptr;
  std::shared_ptr<GameData> GameDataObject;
  // The events, when the message yielded any other number of them.
  std::optional<std::vector<GSUnityEvent*>> ChainedEvents;
  std::optional<std::vector<std::shared_ptr<GameData>>> GameDataObjects;

  // The challenge the message is for is not kept: the replay reads the live one.
  PriorityMsg(std::optional<int32_t> priority, uint64_t content,
              const std::shared_ptr<Challenge>& chal, std::vector<GSUnityEvent*> events,
              std::vector<std::shared_ptr<GameData>> gameDataObjects);
  // The events still to replay.
  size_t EventCount() const;
};

// Puts the events of match messages back into the server's order and replays them to the
// table one at a time: the next event is raised only after the table has shown the last
// one and asked for a pause. A new message is held back 0.2 s, and 1.2 s when it comes
// ahead of a gap in the numbering or repeats the last number, then sorted in by number.
// A message without a number is admitted after the short wait, behind what came before it.
// Only a true duplicate (the number and the content of a message already shown) is dropped.
// The queue never holds more than its limit, counting the messages still waiting for
// admission: an overflow hands over to a resync.
class PriorityMsgsQueue : public engine::Component {
 public:
  static constexpr float kAdmitDelay = 0.2f;
  static constexpr float kGapExtraDelay = 1.0f;
  static constexpr size_t kLimit = 20;
  static constexpr size_t kFastForcePlayLimit = 100;

  // Sorted by Priority, the head being replayed or next.
  std::vector<PriorityMsg> _msgsQueue;
  bool _dequeueEnabled = true;
  bool _isInvoking = false;
  // The highest admitted priority; -1 before the first.
  int32_t lastEnquedPriority = -1;

  // `priority` is the message's number (none when it carried none); `content` tells
  // whether two messages with one number are the same (0 when the caller cannot tell);
  // `gapWaited`: the caller has already waited for the numbers missing before it.
  void Enqueue(std::optional<int32_t> priority, const std::shared_ptr<Challenge>& chal,
               std::vector<GSUnityEvent*> eventItems,
               std::vector<std::shared_ptr<GameData>> gameDataObjects, uint64_t content = 0,
               bool gapWaited = false);
  // Events the client raises itself (the results of rounds missed during a resync): queued
  // at once, ahead of every message not yet being replayed, outside the numbering.
  void EnqueueAhead(const std::shared_ptr<Challenge>& chal, std::vector<GSUnityEvent*> eventItems,
                    std::vector<std::shared_ptr<GameData>> gameDataObjects);
  // The messages held: in the list and still waiting for admission.
  size_t HeldCount() const { return _msgsQueue.size() + _admitting; }
  void DisableDequeue() { _dequeueEnabled = false; }
  void StartDequeueSeries();
  void InitLastPriorityVar(int32_t number) { lastEnquedPriority = number; }
  void Reset();
  void CheckAndDequeue();
  void DequeueAndInvoke();

  void OnDestroy() override;

 private:
  engine::Routine WaitAndEnqueue(PriorityMsg msg, bool gapWaited);
  void AddOrderDequeue(PriorityMsg msg);
  void OnStepCompleted(uint64_t step, float delay);

  // The number and content of every message replayed (or being replayed): a repeat of one
  // of them is not shown again.
  std::set<std::pair<int32_t, uint64_t>> _replayed;
  // Messages offered and not yet admitted.
  size_t _admitting = 0;
  uint64_t _step = 0;
  uint64_t _generation = 0;
};
