#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "table/base_gameplay_manager.h"

class BaseChallengeProcessor;
class GameData;

namespace testing_support {

// A game table for match-flow tests: it takes every match event of the processor, records
// it and calls the completion `pause` seconds later (engine time), asking the queue for
// `nextDelay` before the next event. It rebuilds from a snapshot by calling back at once.
class TableDouble : public BaseGameplayManager {
 public:
  struct Shown {
    std::string event;
    std::shared_ptr<GameData> record;
    std::thread::id thread;
    double at = 0;  // engine time when raised
  };

  float pause = 0.5f;
  float nextDelay = 0.0f;
  // Leaves the completion to the test (CompleteNow).
  bool holdCompletion = false;
  std::vector<Shown> shown;
  // Told of each event as it is shown, before its completion is set off: where a test
  // answers the prompts, as a player at this table would.
  std::function<void(const Shown&)> onShown;
  // Told once the table has rebuilt itself from a synced state and the replay goes on.
  std::function<void()> onSynced;
  int syncGameStateCalls = 0;
  int syncOutOfFocusCalls = 0;

  void Start() override;
  void SyncGameState() override;
  void SyncOutOfFocus() override;

  // Subscribes to the processor's fifteen events (done at start for the current one).
  void Attach(BaseChallengeProcessor& processor);
  std::vector<std::string> EventNames() const;
  // Calls the held completion, if any.
  void CompleteNow(float delay = 0);
  bool HasHeldCompletion() const { return static_cast<bool>(_held); }

 private:
  std::function<void(float)> _held;
  engine::Ref<BaseChallengeProcessor> _attached;
};

// Builds the objects of a game scene: the table's UI manager with four seats (each with
// its hand) and a TableDouble, which it returns (not started yet).
TableDouble* BuildTestGameScene();

}  // namespace testing_support
