/*
 * Replays the messages of a match one at a time, ordered by their priority numbers. Enqueue holds
 * a message back in a coroutine, AddOrderDequeue sorts it in, and DequeueAndInvoke fires the front
 * message's event with a completion callback. That callback leads to OnStepCompleted, which
 * removes what was played and schedules the next step. _isInvoking stays set from the start of a
 * step until the queue goes idle, and _step tells the current callback from outdated ones.
 */
#include "match/priority_msgs_queue.h"

#include <algorithm>
#include <exception>

#include "engine/log.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/game_data.h"
#include "match/match_shell.h"

PriorityMsg::PriorityMsg(std::optional<int32_t> priority, uint64_t content,
                         const std::shared_ptr<Challenge>&, std::vector<GSUnityEvent*> events,
                         std::vector<std::shared_ptr<GameData>> gameDataObjects)
    : Priority(priority.value_or(0)), Numbered(priority.has_value()), Content(content) {
  // A single event goes into the plain fields, anything else into the chain, where events and data
  // are paired by position and taken from the front.
  if (events.size() == 1) {
    Event = events.front();
    GameDataObject = gameDataObjects.empty() ? nullptr : gameDataObjects.front();
  } else {
    ChainedEvents = std::move(events);
    GameDataObjects = std::move(gameDataObjects);
  }
}

size_t PriorityMsg::EventCount() const {
  if (ChainedEvents) return ChainedEvents->size();
  return Event ? 1 : 0;
}

void PriorityMsgsQueue::Enqueue(std::optional<int32_t> priority,
                                const std::shared_ptr<Challenge>& chal,
                                std::vector<GSUnityEvent*> eventItems,
                                std::vector<std::shared_ptr<GameData>> gameDataObjects,
                                uint64_t content, bool gapWaited) {
  const size_t limit = MatchShell::DevFastForcePlay() ? kFastForcePlayLimit : kLimit;
  // A burst inside the admission wait counts as much as the admitted messages.
  if (HeldCount() >= limit) {
    engine::Debug::LogWarning("Cleaning up cuz of the overflowed queues");
    if (auto* processor = GetComponent<BaseChallengeProcessor>()) processor->CleanUp();
    return;
  }
  // A message with nothing to show would hold the replay in a step no one ends.
  if (eventItems.empty()) return;
  PriorityMsg msg(priority, content, chal, std::move(eventItems), std::move(gameDataObjects));
  // A message that comes while the object is inactive is dropped. The test stands before the
  // count, which WaitAndEnqueue takes down again.
  if (!gameObject().activeInHierarchy()) return;
  ++_admitting;
  StartCoroutine(WaitAndEnqueue(std::move(msg), gapWaited), "WaitAndEnqueue");
}

void PriorityMsgsQueue::EnqueueAhead(const std::shared_ptr<Challenge>& chal,
                                     std::vector<GSUnityEvent*> eventItems,
                                     std::vector<std::shared_ptr<GameData>> gameDataObjects) {
  if (eventItems.empty()) return;
  PriorityMsg msg(std::nullopt, 0, chal, std::move(eventItems), std::move(gameDataObjects));
  // Priority 0 sorts before every numbered message; one being replayed (also 0) stays first.
  msg.Priority = 0;
  // _isInvoking without a scheduled call means the front event is playing now. With 6 playing and
  // 7 waiting, the new message goes between them; during the delay between two steps it goes to
  // the very front.
  const bool headReplaying = _isInvoking && !IsInvoking("DequeueAndInvoke") && !_msgsQueue.empty();
  const size_t at = headReplaying ? 1 : 0;
  _msgsQueue.insert(_msgsQueue.begin() + long(at), std::move(msg));
  CheckAndDequeue();
}

engine::Routine PriorityMsgsQueue::WaitAndEnqueue(PriorityMsg msg, bool gapWaited) {
  co_await engine::WaitForSeconds(kAdmitDelay);
  if (!msg.Numbered) {
    // Behind everything admitted so far, without moving the numbering on (the first
    // message of all counts as number 1).
    if (lastEnquedPriority == -1) lastEnquedPriority = 1;
    // With the last number at 7 the message gets 7 too, and the stable sort puts it behind the
    // queued 7 and before a later 8. The minimum of 1 keeps it off 0, the mark of the front
    // message being replayed.
    msg.Priority = std::max(lastEnquedPriority, 1);
    if (_admitting > 0) --_admitting;
    AddOrderDequeue(std::move(msg));
    co_return;
  }
  const int32_t p = msg.Priority;
  const int32_t last = lastEnquedPriority;
  // The first numbered message sets the start, whatever its number. After that, with last at 5,
  // messages 6 and 4 go in at once, a second 5 waits, and 8 reports 6 to 7 as missing and waits.
  // With gapWaited the 8 goes in at once, but the repeated 5 still waits.
  if (last == -1) {
    lastEnquedPriority = p;
  } else if (!(p < last || int64_t{p} == int64_t{last} + 1) && !(gapWaited && p > last)) {
    // A gap or a repeat: give the missing or the earlier message time to arrive first (the
    // processor may fetch the missing ones again).
    if (int64_t{p} > int64_t{last} + 1)
      if (auto* processor = GetComponent<BaseChallengeProcessor>())
        processor->OnPriorityGap(last + 1, p - 1);
    // Afterwards the message goes in whether or not the missing ones came, so a lost message
    // cannot hold up the replay.
    co_await engine::WaitForSeconds(kGapExtraDelay);
  }
  if (_admitting > 0) --_admitting;
  AddOrderDequeue(std::move(msg));
}

void PriorityMsgsQueue::AddOrderDequeue(PriorityMsg msg) {
  const int32_t p = msg.Priority;
  const bool numbered = msg.Numbered;
  // Number and content must both match, so a different message under the same number still gets
  // through.
  if (numbered && _replayed.contains({p, msg.Content})) {
    engine::Debug::LogWarning("Dropping a repeat of message " + std::to_string(p) +
                              ", already replayed");
    return;
  }
  engine::Debug::Log("<color=#7398FF>Enquing -- " + std::to_string(p) + " last -- " +
                     std::to_string(lastEnquedPriority) + "</color>");
  _msgsQueue.push_back(std::move(msg));
  std::stable_sort(
      _msgsQueue.begin(), _msgsQueue.end(),
      [](const PriorityMsg& a, const PriorityMsg& b) { return a.Priority < b.Priority; });
  // Read from the back after sorting: with 9 queued, a late 7 leaves the numbering at 9.
  if (numbered) lastEnquedPriority = _msgsQueue.back().Priority;
  CheckAndDequeue();
}

void PriorityMsgsQueue::StartDequeueSeries() {
  _dequeueEnabled = true;
  CheckAndDequeue();
}

void PriorityMsgsQueue::CheckAndDequeue() {
  if (!_msgsQueue.empty() && _dequeueEnabled && !_isInvoking) DequeueAndInvoke();
}

void PriorityMsgsQueue::DequeueAndInvoke() {
  if (!_dequeueEnabled || _msgsQueue.empty()) {
    // A step that does not run leaves the queue idle, so that StartDequeueSeries resumes.
    _isInvoking = false;
    return;
  }
  PriorityMsg& head = _msgsQueue.front();
  engine::Debug::Log("<color=#74C2FF>Dequing -- " + std::to_string(head.Priority) + "</color>");
  _isInvoking = true;
  // Must come before the number is overwritten. Later steps of a chain find 0 here and are not
  // recorded again.
  if (head.Priority != 0 && head.Numbered) _replayed.insert({head.Priority, head.Content});
  // Pins the message to the front: if 5 arrives while 8 is playing, the sort still leaves the
  // playing one first.
  head.Priority = 0;

  GSUnityEvent* event = nullptr;
  std::shared_ptr<GameData> data;
  if (head.ChainedEvents && !head.ChainedEvents->empty()) {
    event = head.ChainedEvents->front();
    if (head.GameDataObjects && !head.GameDataObjects->empty())
      data = head.GameDataObjects->front();
  } else {
    event = head.Event;
    data = head.GameDataObject;
  }
  const uint64_t step = ++_step;
  engine::Ref<PriorityMsgsQueue> self(this);
  GSCompletionCallback done = [self, step](float delay) {
    if (self) self->OnStepCompleted(step, delay);
  };
  if (!event) {
    OnStepCompleted(step, 0);
    return;
  }
  try {
    // The listener may call done before Invoke returns, which can erase the front message. That is
    // why event and data were copied to locals and head is not used from here on.
    event->Invoke(done, data);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("A match event listener failed: ") + e.what());
  } catch (...) {
    engine::Debug::LogError("A match event listener failed");
  }
}

void PriorityMsgsQueue::OnStepCompleted(uint64_t step, float delay) {
  // A callback of a step that is over (called twice, or after a reset) changes nothing.
  if (step != _step || !_isInvoking) return;
  ++_step;
  if (_msgsQueue.empty()) {
    _isInvoking = false;
    return;
  }
  PriorityMsg& head = _msgsQueue.front();
  // A chain with events left loses only the one just played and stays in front; the last event
  // takes the whole message with it.
  if (head.ChainedEvents && head.ChainedEvents->size() > 1) {
    head.ChainedEvents->erase(head.ChainedEvents->begin());
    if (head.GameDataObjects && !head.GameDataObjects->empty())
      head.GameDataObjects->erase(head.GameDataObjects->begin());
  } else {
    _msgsQueue.erase(_msgsQueue.begin());
  }
  if (!_msgsQueue.empty() && _dequeueEnabled) {
    // _isInvoking stays true through the delay, so a message admitted meanwhile cannot start a
    // second replay. A negative delay counts as 0.
    Invoke("DequeueAndInvoke", std::max(0.0f, delay), [this] { DequeueAndInvoke(); });
    if (!IsInvoking("DequeueAndInvoke")) {
      engine::Debug::LogError("VANTREL MSG: Couldn't call DequeueAndInvoke in PriorityMsgsQueue");
      _isInvoking = false;
    }
  } else {
    _isInvoking = false;
  }
}

void PriorityMsgsQueue::Reset() {
  _msgsQueue.clear();
  _dequeueEnabled = true;
  _isInvoking = false;
  lastEnquedPriority = -1;
  _replayed.clear();
  _admitting = 0;
  // Makes the callbacks already handed out outdated, so a late one cannot advance the emptied
  // queue.
  ++_step;
  CancelInvoke("DequeueAndInvoke");
  // Also ends the waits of messages not yet admitted, which is why their count is set to 0 above.
  StopAllCoroutines();
}

void PriorityMsgsQueue::OnDestroy() {
  CancelInvoke("DequeueAndInvoke");
  StopAllCoroutines();
}
