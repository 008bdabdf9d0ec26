#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/event.h"
#include "foundation/singleton.h"

class Player;
namespace engine {
class GameObject;
}

// The table's gameplay manager, one per game scene, with a subclass per game type. It
// listens to every match event of the challenge processor and shows it on the table; the
// match flow calls the two resynchronisation steps below.
class BaseGameplayManager : public SceneSingleton<BaseGameplayManager> {
 public:
  // The local player's seat record.
  std::shared_ptr<Player> LocalPlayer;
  // Raised each time the local player plays a card from the hand.
  engine::Event<> CardPlayerd;

  // The local player chose the card at that position of the hand: the choice goes to the
  // match flow with the selected projects and the card flies to the table at once; it
  // stays there only when the server's card-played event confirms it.
  void PlayCard(int32_t cardHandIndex);
  // Binds a card created in the local hand to PlayCard, replacing any other listener of
  // its selection.
  void OnSouthHandCardCreated(engine::GameObject* cardObject);
  // The projects the local player selected for the first card (indexes into the offered
  // list). Empty until the projects selection fills it.
  virtual std::vector<int32_t> SelectedProjects() const { return {}; }

  // Rebuilds the table from the current challenge, then tells the processor the game can
  // start. Each game type's table provides it.
  virtual void SyncGameState() {}
  // Leaves the table for the menu so that a resynchronisation can run from there. Each
  // game type's table provides it.
  virtual void SyncOutOfFocus() {}
};
