/*
 * Deals the four hands in turn, keeps the bidding card and rebuilds the table cards after a
 * resynchronisation. DistributeCards copies its input into a coroutine, which starts one deal on
 * each seat's Hand and reports back when its own waits are over. Card objects come from
 * CardsHelper, whose definitions Awake sets up, so that has to run before cards are shown.
 */
#include "table/scene_general_manager.h"

#include <string>

#include "engine/log.h"
#include "match/player.h"
#include "table/card.h"
#include "table/cards_helper.h"
#include "table/hand.h"
#include "table/ui_player.h"

void SceneGeneralManager::Awake() {
  SceneSingleton<SceneGeneralManager>::Awake();
  // A manager that did not become the instance stops here and leaves the card definitions
  // untouched.
  if (!IsInstance()) return;
  if (!cardsParentTransform)
    if (auto* parent = engine::GameObject::FindWithTag(kCardsParentTag))
      cardsParentTransform = &parent->transform();
  CardsHelper::InitCardsDefsArray();
}

void SceneGeneralManager::RemoveCardsChildren() {
  engine::Transform* parent = cardsParentTransform.get();
  if (!parent) return;
  for (engine::Transform* child : parent->children()) engine::Object::Destroy(&child->gameObject());
}

void SceneGeneralManager::DistributeCards(std::span<const std::shared_ptr<Player>> players,
                                          const std::array<std::vector<int32_t>, 4>& playersHands,
                                          int32_t from, int32_t cardsNum, bool resetHand,
                                          int32_t playerIdxToBeginFrom,
                                          CardsDistributed cardsDistDel) {
  if (playerIdxToBeginFrom < 0 || playerIdxToBeginFrom > 3) {
    engine::Debug::LogWarning("Dealing was asked to start at seat " +
                              std::to_string(playerIdxToBeginFrom) + "; it starts at seat 0");
    playerIdxToBeginFrom = 0;
  }
  // The span only borrows the caller's players, while dealing goes on after this call returns, so
  // the pointers are copied. Resizing to 4 fills missing seats with null, which DealRoutine logs
  // and skips.
  std::vector<std::shared_ptr<Player>> seats(players.begin(), players.end());
  seats.resize(4);
  StartCoroutine(DealRoutine(std::move(seats), playersHands, from, cardsNum, resetHand,
                             playerIdxToBeginFrom, std::move(cardsDistDel)),
                 "DistributeCards");
}

// Parameters are taken by value so that they live in the coroutine across its waits. Starting at
// seat 2, the seats begin in the order 2, 3, 0, 1 at about 0, 0.22, 0.44 and 0.66 s, and the
// callback comes at about 0.88 s.
engine::Routine SceneGeneralManager::DealRoutine(std::vector<std::shared_ptr<Player>> players,
                                                 std::array<std::vector<int32_t>, 4> playersHands,
                                                 int32_t from, int32_t cardsNum, bool resetHand,
                                                 int32_t first, CardsDistributed cardsDistDel) {
  int32_t seat = first;
  for (int n = 0; n < 4; ++n) {
    const auto& player = players[size_t(seat)];
    Hand* hand = player ? player->HandComp.get() : nullptr;
    if (hand) {
      // The deal runs on the hand and is not awaited: the next seat starts by the clock, whether
      // or not this one has finished.
      hand->StartCoroutine(
          hand->DistributePartOfHand(playersHands[size_t(seat)], from, cardsNum, resetHand),
          "DistributePartOfHand");
    } else {
      engine::Debug::LogWarning("Seat " + std::to_string(seat) + " has no hand to deal to");
    }
    co_await engine::WaitForSeconds(kSeatDealInterval);
    seat = (seat + 1) % 4;
  }
  if (cardsDistDel) cardsDistDel();
}

void SceneGeneralManager::SetBiddingCard(int32_t cardIndex) {
  auto def = CardsHelper::GetCardRef(cardIndex);
  if (!def) return;
  CreateDisplayBidCard(std::move(def));
}

// Without an anchor in the scene the card is still shown, at the world origin, and a warning is
// logged.
void SceneGeneralManager::CreateDisplayBidCard(std::shared_ptr<CardRef> bidCard) {
  if (!bidCard) return;
  engine::Vector3 position{};
  if (auto* anchor = engine::GameObject::FindWithTag(kBiddingPositionTag))
    position = anchor->transform().position();
  else
    engine::Debug::LogWarning("The table has no bidding position");
  if (auto* previous = goBidCard.get()) engine::Object::Destroy(previous);
  engine::GameObject* card = CardsHelper::CreateCardAndMoveToPosition(
      position, std::move(bidCard), engine::Quaternion{}, true, kBidCardScale);
  if (!card) return;
  card->SetTag(std::string(kBiddingCardTag));
  goBidCard = card;
}

void SceneGeneralManager::MoveBiddingCardToPlayer(engine::Vector3 handPos) {
  engine::GameObject* object = goBidCard.get();
  if (!object) return;
  Card* card = object->GetComponent<Card>();
  if (!card) return;
  // The callback keeps its own reference to the flying object. goBidCard may point to a newer card
  // by the time the flight ends, and that one must not be destroyed.
  engine::Ref<engine::GameObject> flying(object);
  card->SetFlyTarget(object->transform().position(), handPos, CardsHelper::FLY_TIME,
                     kBidCardTakenScale, false, [flying] {
                       if (auto* arrived = flying.get()) engine::Object::Destroy(arrived);
                     });
}

// The position in `table` is the table index, matched with the same position in `players`; a
// shorter player list counts as empty seats. Cards already lying there are not removed here, and
// the hand's cardOnTable is simply overwritten.
void SceneGeneralManager::SyncTableWithCards(const std::array<int32_t, 4>& table,
                                             std::span<const std::shared_ptr<Player>> players) {
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i] == -1) continue;
    auto def = CardsHelper::GetCardRef(table[i]);
    const std::shared_ptr<Player> player = i < players.size() ? players[i] : nullptr;
    UI_Player* seat = player ? player->UiComponent.get() : nullptr;
    Hand* hand = player ? player->HandComp.get() : nullptr;
    engine::Transform* spot = seat ? seat->tPlayerTablePos.get() : nullptr;
    // A failure concerns this seat only, so the remaining entries are still put back.
    if (!def || !hand || !spot) {
      engine::Debug::LogWarning("The table card of seat " + std::to_string(i) +
                                " could not be put back");
      continue;
    }
    engine::GameObject* object = CardsHelper::CreateCardAndMoveToPosition(
        spot->position(), std::move(def), engine::Quaternion{}, false, kTableCardScale);
    if (!object) continue;
    // Counted with the cards played later in the same trick, which lie above it.
    object->SetTag(std::string(Card::kTableCardTag));
    // Recorded so that the hand can later send this card to the trick winner like one it played
    // itself.
    hand->cardOnTable = object->GetComponent<Card>();
  }
}
