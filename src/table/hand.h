#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "data/match_enums.h"
#include "engine/game_object.h"
#include "foundation/typed_events.h"
#include "table/cards_helper.h"

class Card;
class PlayerCardController;

// One seat's hand on the table: the card definitions it holds, in the server's order (a
// hand is never sorted here), and the card objects that show them. It deals its cards in,
// lays them out as a fan for its seat, moves a played card to the seat's table spot, sends
// table cards to a trick winner and enables the local player's cards for each turn.
class Hand : public engine::Component {
 public:
  using CardRemovedFromTable = std::function<void()>;
  static constexpr std::string_view kSouthHandTag = "tag_southHand";
  static constexpr std::string_view kUntagged = "Untagged";
  static constexpr float kTrickCardScale = 0.2f;
  static constexpr float kTableCardScale = 1.19f;
  static constexpr float kDealCardInterval = 0.011f;
  static constexpr float kDealFlight = 0.22f;
  static constexpr float kEnableDelay = 0.2f;
  static constexpr float kRetryAfterRefusal = 0.5f;

  // Raised for each card object the hand creates.
  CardCreated OnCardCreated;
  // The seat this hand is drawn for; set in the scene.
  PlayerPos _playerPos = PlayerPos::NONE;
  CardsList CardRefsS;
  // Hand positions the local player may play this turn.
  std::vector<int32_t> turnAvailCards;
  // Index-aligned with CardRefsS once a deal has been re-sorted.
  std::vector<engine::Ref<engine::GameObject>> goCardS;
  // Where this seat's played card lies: the seat widget's table spot, found on waking.
  engine::Ref<engine::Transform> tablePos;
  // Hand position of the card the local player just sent to the table; -1 for none.
  int32_t localPlayedCardIndex = -1;
  // This seat's card on the table, or none.
  engine::Ref<Card> cardOnTable;

  void Awake() override;

  // Deals `cardsToBePopped` cards (all when negative) of the server hand from position
  // `startingIndex` (0 when negative), one every 0.011 s, laying the hand out after each.
  // With resetHand only the cards the hand does not hold yet are dealt, and the hand ends
  // in exactly the server's order. A position past the end or a card index outside the
  // deck is logged and dealing goes on.
  engine::Routine DistributePartOfHand(std::vector<int32_t> playerHand, int32_t startingIndex,
                                       int32_t cardsToBePopped, bool resetHand);
  // Creates a card object for `c` with the card input on it, raises OnCardCreated and
  // appends it; null when no object could be made.
  engine::GameObject* AddCardtoHand(std::shared_ptr<CardRef> c);
  // Flies every card to its fan position (0.22 s while dealing, else 0.11 s).
  void SortTheHand(bool destributing);
  void RepositionCardInHand(Card* c, float dist, bool destributing, int32_t handIndex);
  // Reorders the hand to these card indexes; objects of cards not listed drop out.
  void ResortHandWithNewCardRefs(const std::vector<int32_t>& SortedCardsIdxs);
  // The entries of the server hand, in order, that the hand does not hold yet.
  std::vector<int32_t> GetNonCreatedCards(const std::vector<int32_t>& serverHand) const;

  // The local player chose the card at `index`: it flies to the table spot and stays in
  // the hand until the server confirms it.
  void AttemptPutCardOnTable(int32_t index);
  // The attempt was refused: the card goes back into the fan and play is enabled again
  // 0.5 s later.
  void FailPutCardOnTable();
  // The server's play of the card at `index`. For the local player a card that was tried
  // here is confirmed; when the server played another card (on the player's behalf), the
  // tried card goes back into the fan and the confirmed one goes to the table. An index
  // that is not in the hand is logged and nothing moves.
  void PutCardOnTable(int32_t index, bool isLocalPlayer);

  // Sends the card on the table to `winnerPos` (its position and rotation, shrinking) in
  // one card flight, destroys it there and calls `del`. Without a card on the table, or
  // without a target, `del` is called at once (logged), so a waiting caller never stalls.
  void RemoveCardOnTable(engine::Transform* winnerPos, CardRemovedFromTable del);

  // The card object at that position, or null past the end.
  engine::GameObject* GetCardObjectByIndex(int32_t index) const;
  int32_t IndexOfCardObject(const engine::GameObject* cardObject) const;
  bool IsCardAvailbleForTurnPlay(const engine::GameObject* cardObject) const;

  // The local player's turn: a card marked in advance and allowed, or a last card, is
  // played at once; otherwise after 0.2 s the allowed cards become playable and the
  // others dimmed.
  void EnablePlayerToPlay();
  // In tap mode the cards can be raised (not played) while it is not the player's turn.
  void EnablePlayerToSelect();
  // No card reacts; a pending enabling is called off.
  void DisablePlayerToPlay();

  // Empties both lists without destroying the card objects.
  void Reset();
  // Destroys every card object of the hand; the lists keep their entries.
  void DestroyAllCards();

 private:
  void RemoveAt(int32_t index);
  void FlyToTable(engine::GameObject& object, Card& card);
  // Every card's input, or none (logged, and a resynchronisation asked for) when a card
  // object or its input is gone.
  bool CardInputs(std::vector<PlayerCardController*>& out, std::string_view what);
};
