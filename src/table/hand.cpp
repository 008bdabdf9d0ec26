/*
 * Keeps one seat's cards in two lists, CardRefsS for the definitions and goCardS for the scene
 * objects, and moves them between deal, fan, table and trick winner. Plays refer to positions in
 * goCardS, so a removal shifts the later ones. A local play is shown first by
 * AttemptPutCardOnTable, then settled by PutCardOnTable when the server plays a card, or undone by
 * FailPutCardOnTable. Enabling is delayed through named Invoke calls, which DisablePlayerToPlay
 * cancels.
 */
#include "table/hand.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "match/card_ref.h"
#include "table/card.h"
#include "table/card_play_controller.h"
#include "table/player_card_controller.h"
#include "table/table_audio.h"
#include "table/table_requests.h"
#include "table/ui_player.h"

namespace {
constexpr std::string_view kEnableForPlay = "EnableCardsForPlay";
constexpr std::string_view kEnableForSelection = "EnableCardsForSelection";
constexpr std::string_view kRetryPlay = "EnablePlayerToPlay";

bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
}  // namespace

void Hand::Awake() {
  if (auto* seat = GetComponentInParent<UI_Player>(true); seat && !tablePos)
    tablePos = seat->tPlayerTablePos;
}

// Deals cards one at a time, pausing after each. The list is taken by value because the routine
// still uses it after suspending, when a caller's vector may be gone. With resetHand, playerHand
// shrinks to the cards not yet held, so startingIndex counts within those, and the full server
// list is kept to set the final order.
engine::Routine Hand::DistributePartOfHand(std::vector<int32_t> playerHand, int32_t startingIndex,
                                           int32_t cardsToBePopped, bool resetHand) {
  std::vector<int32_t> serverHand;
  if (resetHand) {
    serverHand = playerHand;
    playerHand = GetNonCreatedCards(playerHand);
  }
  if (startingIndex < 0) startingIndex = 0;
  // A negative count means all the rest: 8 cards from index 5 give 3, and a start past the end
  // gives 0.
  if (cardsToBePopped < 0)
    cardsToBePopped = std::max(0, static_cast<int32_t>(playerHand.size()) - startingIndex);
  for (int32_t j = startingIndex; j < startingIndex + cardsToBePopped; ++j) {
    std::shared_ptr<CardRef> def;
    if (j < static_cast<int32_t>(playerHand.size()))
      def = CardsHelper::GetCardRef(playerHand[size_t(j)]);
    if (!def) {
      engine::Debug::LogWarning("Card " + std::to_string(j) + " of a hand of " +
                                std::to_string(playerHand.size()) +
                                " could not be dealt (the deck holds " +
                                std::to_string(CardsHelper::CARDS_COUNT) + " cards)");
    } else if (!CardsHelper::addCard(CardRefsS, def)) {
      engine::Debug::LogWarning("The hand already holds " + def->GetSpriteName() +
                                "; no second object is dealt");
    } else {
      AddCardtoHand(def);
    }
    SortTheHand(true);
    co_await engine::WaitForSeconds(kDealCardInterval);
  }
  if (resetHand) ResortHandWithNewCardRefs(serverHand);
}

// Adds just the scene object; DistributePartOfHand has already put the definition in CardRefsS.
// OnCardCreated fires before the object joins goCardS, so a listener cannot yet find it by
// position.
engine::GameObject* Hand::AddCardtoHand(std::shared_ptr<CardRef> c) {
  engine::GameObject* object = CardsHelper::CreateCardAndMoveToPosition(
      transform().position(), std::move(c), engine::Quaternion{}, true, 1.0f);
  if (!object) return nullptr;
  object->AddComponent<PlayerCardController>();
  OnCardCreated.Invoke(object);
  goCardS.emplace_back(object);
  return object;
}

void Hand::SortTheHand(bool destributing) {
  const float n = static_cast<float>(CardRefsS.size());
  for (size_t i = 0; i < goCardS.size(); ++i) {
    engine::GameObject* object = goCardS[i].get();
    Card* card = object ? object->GetComponent<Card>() : nullptr;
    if (!card) continue;
    // Offsets fall by one per card: 4 cards get 2, 1, 0 and -1. A lost object leaves its gap, as i
    // still advances.
    RepositionCardInHand(card, (n - 1) / 1.5f - static_cast<float>(i), destributing,
                         static_cast<int32_t>(i));
  }
}

void Hand::RepositionCardInHand(Card* c, float dist, bool destributing, int32_t handIndex) {
  if (!c) return;
  const engine::Vector3 p = transform().position();
  engine::Vector3 target{};
  engine::Quaternion rotation{};
  float scale = 0.65f;
  switch (_playerPos) {
    case PlayerPos::SOUTH:
      // The z step per position puts neighbouring cards at different depths: position 3 lies 0.225
      // further along z than position 0.
      target = {p.x + 0.25f * dist, p.y - 0.09f, p.z + 0.075f * float(handIndex)};
      rotation = engine::Quaternion::Euler(0, 0, -0.7f);
      scale = 2.05f;
      break;
    case PlayerPos::EAST:
    case PlayerPos::NORTH:
    case PlayerPos::WEST:
      target = {p.x + 0.008f * dist, p.y, p.z + 0.075f * float(handIndex)};
      rotation = engine::Quaternion::Euler(0, 180, 9 * dist);
      break;
    case PlayerPos::NONE:
      break;
  }
  c->SetFlyTarget(c->transform().position(), target,
                  destributing ? kDealFlight : CardsHelper::FLY_TIME, rotation, scale, nullptr);
}

// Rebuilds both lists in the server's order. With 5, 9, 12 held and 9, 12, 5 given, the objects
// are regrouped as 9, 12, 5 and then fly to their new places.
void Hand::ResortHandWithNewCardRefs(const std::vector<int32_t>& SortedCardsIdxs) {
  CardRefsS.clear();
  std::vector<engine::Ref<engine::GameObject>> objects;
  std::vector<engine::Ref<engine::GameObject>> left = goCardS;
  for (int32_t index : SortedCardsIdxs) {
    auto def = CardsHelper::GetCardRef(index);
    if (!def) continue;
    CardRefsS.push_back(def);
    for (auto& candidate : left) {
      engine::GameObject* object = candidate.get();
      Card* card = object ? object->GetComponent<Card>() : nullptr;
      if (card && card->Def && card->Def->Index == index) {
        objects.push_back(candidate);
        // Clearing the entry keeps a repeated index from claiming the same object twice.
        candidate.reset();
        break;
      }
    }
  }
  goCardS = std::move(objects);
  SortTheHand(true);
}

std::vector<int32_t> Hand::GetNonCreatedCards(const std::vector<int32_t>& serverHand) const {
  std::vector<int32_t> missing;
  for (int32_t index : serverHand) {
    const bool held = std::any_of(CardRefsS.begin(), CardRefsS.end(),
                                  [&](const auto& c) { return c && c->Index == index; });
    if (!held) missing.push_back(index);
  }
  return missing;
}

void Hand::FlyToTable(engine::GameObject& object, Card& card) {
  object.SetTag(std::string(Card::kTableCardTag));
  const engine::Vector3 target = tablePos ? tablePos->position() : transform().position();
  card.SetFlyTarget(object.transform().position(), target, CardsHelper::FLY_TIME, kTableCardScale,
                    true, nullptr);
}

// Shows the local player's move ahead of the server. The card stays in both lists, with its
// position remembered, until PutCardOnTable or FailPutCardOnTable settles it.
void Hand::AttemptPutCardOnTable(int32_t index) {
  engine::GameObject* object = GetCardObjectByIndex(index);
  Card* card = object ? object->GetComponent<Card>() : nullptr;
  if (!card) {
    engine::Debug::LogWarning("No card at position " + std::to_string(index) +
                              " of the hand to play");
    return;
  }
  FlyToTable(*object, *card);
  localPlayedCardIndex = index;
  cardOnTable = card;
}

void Hand::FailPutCardOnTable() {
  if (Card* card = cardOnTable.get()) {
    card->gameObject().SetTag(std::string(kUntagged));
    if (auto* input = card->GetComponent<PlayerCardController>()) input->goingBack = false;
  }
  // The refused card is back in the hand: a trick that ends must not take it.
  cardOnTable.reset();
  localPlayedCardIndex = -1;
  // The card is still in the lists, so sorting is enough to fly it back into the fan.
  SortTheHand(false);
  Invoke(std::string(kRetryPlay), kRetryAfterRefusal, [this] { EnablePlayerToPlay(); });
}

void Hand::PutCardOnTable(int32_t index, bool isLocalPlayer) {
  engine::GameObject* object = GetCardObjectByIndex(index);
  Card* card = object ? object->GetComponent<Card>() : nullptr;
  if (!card) {
    engine::Debug::LogWarning("The server played position " + std::to_string(index) +
                              " of a hand of " + std::to_string(goCardS.size()) + " cards");
    return;
  }
  if (isLocalPlayer) {
    // cardOnTable may still refer to an earlier play, so it counts as a tried card only while a
    // local play is pending.
    Card* tried = localPlayedCardIndex >= 0 ? cardOnTable.get() : nullptr;
    localPlayedCardIndex = -1;
    // The server confirmed the card already sent to the table, so only the sound and the removal
    // from the hand remain.
    if (tried == card) {
      TableAudio::PlaySound_HandCardToTable();
      RemoveAt(index);
      SortTheHand(false);
      return;
    }
    if (tried) {
      // The server played another card for the player (their time ran out): the card
      // tried here goes back into the fan, the server's card goes to the table.
      tried->gameObject().SetTag(std::string(kUntagged));
      if (auto* input = tried->GetComponent<PlayerCardController>()) input->goingBack = false;
      cardOnTable.reset();
    }
    if (auto* input = object->GetComponent<PlayerCardController>()) input->AttempPlayCard(true);
  }
  FlyToTable(*object, *card);
  cardOnTable = card;
  TableAudio::PlaySound_HandCardToTable();
  // Removal comes before sorting so that the remaining cards close the gap. If position 2 was
  // tried and the server plays 5, the card from 2 is still listed and flies back in this same
  // sort.
  RemoveAt(index);
  SortTheHand(false);
}

void Hand::RemoveAt(int32_t index) {
  if (index < 0) return;
  if (size_t(index) < goCardS.size()) goCardS.erase(goCardS.begin() + index);
  if (size_t(index) < CardRefsS.size()) CardRefsS.erase(CardRefsS.begin() + index);
}

// Without a card or a winner, del runs at once; otherwise it runs from the flight's callback,
// after the card is destroyed.
void Hand::RemoveCardOnTable(engine::Transform* winnerPos, CardRemovedFromTable del) {
  Card* card = cardOnTable.get();
  if (!card || !winnerPos) {
    engine::Debug::LogWarning(card ? "A table card has no trick winner to fly to"
                                   : "A hand was asked to give away a table card it lacks");
    if (card) engine::Object::Destroy(&card->gameObject());
    if (del) del();
    return;
  }
  TableAudio::PlaySound_CardShove();
  engine::Ref<Card> flying(card);
  card->SetFlyTarget(card->transform().position(), winnerPos->position(), CardsHelper::FLY_TIME,
                     winnerPos->rotation(), kTrickCardScale, [flying, del = std::move(del)] {
                       // The card may be destroyed during its flight; the reference then gives
                       // null and del still runs.
                       if (Card* arrived = flying.get())
                         engine::Object::Destroy(&arrived->gameObject());
                       if (del) del();
                     });
}

engine::GameObject* Hand::GetCardObjectByIndex(int32_t index) const {
  if (index < 0 || size_t(index) >= goCardS.size()) return nullptr;
  return goCardS[size_t(index)].get();
}

int32_t Hand::IndexOfCardObject(const engine::GameObject* cardObject) const {
  if (!cardObject) return -1;
  for (size_t i = 0; i < goCardS.size(); ++i)
    if (goCardS[i].get() == cardObject) return static_cast<int32_t>(i);
  return -1;
}

bool Hand::IsCardAvailbleForTurnPlay(const engine::GameObject* cardObject) const {
  const int32_t position = IndexOfCardObject(cardObject);
  return position >= 0 && Contains(turnAvailCards, position);
}

// Fills out with one input per entry of goCardS, in the same order, so a hand position indexes
// both. One lost object or component empties the result, asks for a resync and returns false; an
// empty hand returns true with no inputs.
bool Hand::CardInputs(std::vector<PlayerCardController*>& out, std::string_view what) {
  out.clear();
  for (const auto& ref : goCardS) {
    engine::GameObject* object = ref.get();
    auto* input = object ? object->GetComponent<PlayerCardController>() : nullptr;
    if (!input) {
      engine::Debug::LogError("The hand lost its card objects while " + std::string(what) +
                              " its cards; the match is resynchronised");
      TableRequests::AskForResync(false);
      out.clear();
      return false;
    }
    out.push_back(input);
  }
  return true;
}

// Starts the turn. A double-highlighted card that may be played, or else the only card left, is
// attempted without the delay; otherwise the turn sound plays and the cards are enabled after
// kEnableDelay. turnAvailCards holds positions, not card indices, so it must match the current
// goCardS order.
void Hand::EnablePlayerToPlay() {
  std::vector<PlayerCardController*> inputs;
  if (!CardInputs(inputs, "enabling")) return;
  if (auto* marked =
          engine::GameObject::FindWithTag(PlayerCardController::TAG_DOUBLE_HIGHLIGHTED)) {
    const int32_t position = IndexOfCardObject(marked);
    if (position >= 0 && Contains(turnAvailCards, position)) {
      inputs[size_t(position)]->AttempPlayCard(false);
      return;
    }
  }
  if (inputs.size() == 1) {
    inputs.front()->AttempPlayCard(false);
    return;
  }
  TableAudio::PlaySFX("YourTurn");
  Invoke(std::string(kEnableForPlay), kEnableDelay, [this] {
    // The inputs are gathered again, since objects may have gone during the delay.
    std::vector<PlayerCardController*> cards;
    if (!CardInputs(cards, "enabling")) return;
    for (size_t i = 0; i < cards.size(); ++i) {
      if (Contains(turnAvailCards, static_cast<int32_t>(i)))
        cards[i]->EnableCard(true);
      else
        cards[i]->DisableCard();
    }
  });
}

void Hand::EnablePlayerToSelect() {
  if (CardPlaySetting::Get() != CardPlayController::Tabbing) return;
  SortTheHand(true);
  Invoke(std::string(kEnableForSelection), kEnableDelay, [this] {
    std::vector<PlayerCardController*> cards;
    if (!CardInputs(cards, "enabling")) return;
    for (auto* card : cards) card->EnableCard(false);
  });
}

void Hand::DisablePlayerToPlay() {
  // An enabling still waiting would undo this.
  CancelInvoke(kEnableForPlay);
  CancelInvoke(kEnableForSelection);
  // The retry is cancelled too, as it would call EnablePlayerToPlay and start a new enabling.
  CancelInvoke(kRetryPlay);
  std::vector<PlayerCardController*> inputs;
  if (!CardInputs(inputs, "disabling")) return;
  for (auto* input : inputs) input->DisableCard();
}

// Forgets the cards without destroying their objects. DestroyAllCards finds them through goCardS,
// so it has to run first when the objects should go as well.
void Hand::Reset() {
  CardRefsS.clear();
  goCardS.clear();
}

void Hand::DestroyAllCards() {
  for (const auto& object : goCardS)
    if (object) engine::Object::Destroy(object.get());
}
