#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/game_object.h"
#include "foundation/typed_events.h"
#include "match/match_enums.h"
#include "table/cards_helper.h"

class Card;

// One seat's hand on the table: the card definitions it holds, in the server's order, and
// the card objects that show them. Dealing, the fan layout and card play are the table's;
// here are the parts the match flow and the game helpers use.
class Hand : public engine::Component {
 public:
  using CardRemovedFromTable = std::function<void()>;
  static constexpr std::string_view kSouthHandTag = "tag_southHand";
  static constexpr float kTrickCardScale = 0.2f;

  // Raised for each card object the hand creates.
  CardCreated OnCardCreated;
  // The seat this hand is drawn for; set in the scene.
  PlayerPos _playerPos = PlayerPos::NONE;
  CardsList CardRefsS;
  // Hand positions the local player may play this turn.
  std::vector<int32_t> turnAvailCards;
  std::vector<engine::Ref<engine::GameObject>> goCardS;
  // Where this seat's played card lies: the seat widget's table spot, found on waking.
  engine::Ref<engine::Transform> tablePos;
  // Hand position of the card the local player just sent to the table; -1 for none.
  int32_t localPlayedCardIndex = -1;
  // This seat's card on the table, or none.
  engine::Ref<Card> cardOnTable;

  void Awake() override;

  // Sends the card on the table to `winnerPos` (its position and rotation, shrinking) in
  // one card flight, destroys it there and calls `del`. Without a card on the table, or
  // without a target, `del` is called at once (logged), so a waiting caller never stalls.
  void RemoveCardOnTable(engine::Transform* winnerPos, CardRemovedFromTable del);
  // Empties both lists without destroying the card objects.
  void Reset();
  // Destroys every card object of the hand; the lists keep their entries.
  void DestroyAllCards();
};
