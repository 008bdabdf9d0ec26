/*
 * Plays the game table for match code under test. Start and SyncGameState attach to the current
 * processor and tell it that the game can start. From then on its events reach one kind of
 * listener, which records them in `shown`, lets the test react through onShown, and then either
 * parks the completion in _held for CompleteNow or schedules it with Invoke.
 */
#include "support/table_double.h"

#include "engine/engine.h"
#include "engine/time.h"
#include "match/base_challenge_processor.h"
#include "table/hand.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"

namespace testing_support {

void TableDouble::Start() {
  if (auto* processor = BaseChallengeProcessor::Instance()) {
    Attach(*processor);
    processor->CallOnGameCanStart(false);
  }
}

void TableDouble::Attach(BaseChallengeProcessor& processor) {
  // Start followed by SyncGameState reaches this twice for the same processor; a second set of
  // listeners would record and complete each event twice.
  if (_attached.get() == &processor) return;
  _attached = &processor;
  const std::pair<GSUnityEvent*, const char*> events[] = {
      {&processor.ueGameStarted, "GameStarted"},
      {&processor.ueDeckCreated, "DeckCreated"},
      {&processor.ueBiddingUpdated, "BiddingUpdated"},
      {&processor.ueCounterOnPlayer, "CounterOnPlayer"},
      {&processor.ueUpForBidding, "UpForBidding"},
      {&processor.ueGameRoundStarted, "GameRoundStarted"},
      {&processor.ueUpForTurn, "UpForTurn"},
      {&processor.ueCardTurnPlayed, "CardTurnPlayed"},
      {&processor.ueTrickEnded, "TrickEnded"},
      {&processor.ueRoundFinished, "RoundFinished"},
      {&processor.ueGameEnded, "GameEnded"},
      {&processor.ueSawaTaken, "SawaTaken"},
      {&processor.ueCheatCalled, "CheatCalled"},
      {&processor.ueCheatUpdated, "CheatUpdated"},
      {&processor.ueCheatResult, "CheatResult"},
  };
  // The listeners belong to the processor and can be called after the table is gone, so they hold
  // a Ref and test it before use.
  engine::Ref<TableDouble> self(this);
  for (auto [event, name] : events) {
    std::string eventName = name;
    event->AddListener(
        [self, eventName](GSCompletionCallback done, std::shared_ptr<GameData> record) {
          if (!self) return;
          self->shown.push_back(
              {eventName, record, std::this_thread::get_id(), engine::Time::timeAsDouble()});
          if (self->onShown) {
            // A copy, because onShown may raise another event, and the push_back that follows
            // could move the vector's elements under a reference.
            const Shown entry = self->shown.back();
            self->onShown(entry);
          }
          // onShown runs test code, which may have destroyed the table.
          if (!self) return;
          if (self->holdCompletion) {
            self->_held = done;
            return;
          }
          // Both delays are read now, so changing them later affects later events alone. With the
          // defaults, an event shown at engine time 2.0 completes at about 2.5 with done(0).
          const float next = self->nextDelay;
          self->Invoke("complete", self->pause, [done, next] { done(next); });
        },
        "TableDouble." + eventName);
  }
}

void TableDouble::CompleteNow(float delay) {
  // _held is emptied before the call: the completion may bring on the next event at once, and
  // clearing afterwards would wipe the completion parked by it.
  auto done = std::move(_held);
  _held = nullptr;
  if (done) done(delay);
}

std::vector<std::string> TableDouble::EventNames() const {
  std::vector<std::string> out;
  for (const auto& s : shown) out.push_back(s.event);
  return out;
}

void TableDouble::SyncGameState() {
  ++syncGameStateCalls;
  if (auto* processor = BaseChallengeProcessor::Instance()) {
    Attach(*processor);
    processor->CallOnGameCanStart(true);
  }
  // Called even when there is no processor to attach to.
  if (onSynced) onSynced();
}

void TableDouble::SyncOutOfFocus() {
  ++syncOutOfFocusCalls;
}

TableDouble* BuildTestGameScene() {
  engine::BuildScope scope;
  auto* root = engine::GameObject::Create("Table");
  auto* ui = root->AddComponent<UIGamePlayManager>();
  for (int i = 0; i < 4; ++i) {
    auto* seatObject = engine::GameObject::Create("Seat" + std::to_string(i), &root->transform());
    auto* seat = seatObject->AddComponent<UI_Player>();
    auto* handObject = engine::GameObject::Create("Hand", &seatObject->transform());
    auto* hand = handObject->AddComponent<Hand>();
    // The same index sets the hand's position and the seat's slot, so they agree: seat 2 is
    // ScenePlayers[2] and its hand has position 2.
    hand->_playerPos = static_cast<PlayerPos>(i);
    seat->cmpHand = hand;
    ui->ScenePlayers[size_t(i)] = seat;
  }
  return engine::GameObject::Create("Gameplay", &root->transform())->AddComponent<TableDouble>();
}

}  // namespace testing_support
