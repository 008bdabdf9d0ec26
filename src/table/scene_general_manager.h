#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/math.h"
#include "foundation/singleton.h"

class CardRef;
class CardStock;
class Player;
namespace ui {
class Atlas;
}

// The table scene's card manager: the atlas and stock the cards are built from, the parent
// object of every card object, the dealing of the hands and the bidding card.
class SceneGeneralManager : public SceneSingleton<SceneGeneralManager> {
 public:
  using CardsDistributed = std::function<void()>;
  static constexpr std::string_view kCardsParentTag = "tag_CardsParent";
  static constexpr std::string_view kBiddingPositionTag = "tag_BiddingPosition";
  static constexpr std::string_view kBiddingCardTag = "tag_biddingCard";
  static constexpr float kSeatDealInterval = 0.22f;
  static constexpr float kBidCardScale = 1.3f;
  static constexpr float kBidCardTakenScale = 0.1f;
  static constexpr float kTableCardScale = 1.19f;

  std::shared_ptr<ui::Atlas> Atlas;
  engine::Ref<CardStock> Stock;
  // The object tagged "tag_CardsParent", found on waking when the scene did not set it.
  engine::Ref<engine::Transform> cardsParentTransform;
  // The face-up bidding card in the middle of the table, while it exists.
  engine::Ref<engine::GameObject> goBidCard;

  // Registers the manager, finds the cards parent and builds a new deck for this table.
  void Awake() override;
  // Destroys every card object under the cards parent.
  void RemoveCardsChildren();

  // Deals part of every hand, seat after seat from the player at `playerIdxToBeginFrom`
  // round the table: each seat's hand starts its own deal of its server hand (the entry
  // of `playersHands` at its table index) 0.22 s after the previous seat started, and
  // `cardsDistDel` runs after the last seat's wait. A start seat outside 0 to 3 is logged
  // and dealing starts from seat 0; a seat without a player or hand is waited for all
  // the same, so the callback always comes.
  void DistributeCards(std::span<const std::shared_ptr<Player>> players,
                       const std::array<std::vector<int32_t>, 4>& playersHands, int32_t from,
                       int32_t cardsNum, bool resetHand, int32_t playerIdxToBeginFrom,
                       CardsDistributed cardsDistDel);
  // Shows the card of that index face up in the middle (an index outside the deck is
  // logged and shows nothing).
  void SetBiddingCard(int32_t cardIndex);
  // Creates the card at the bidding anchor, unturned, with the dealing sound, at scale
  // 1.3, replacing an earlier bidding card; keeps and tags it.
  void CreateDisplayBidCard(std::shared_ptr<CardRef> bidCard);
  // Flies the bidding card to `handPos` in one card flight, shrinking to 0.1, and destroys
  // it there. Nothing happens without a bidding card.
  void MoveBiddingCardToPlayer(engine::Vector3 handPos);
  // After a resynchronisation: every table entry that is not -1 becomes a card at that
  // seat's table spot (scale 1.19, no sound), recorded as the seat hand's card on the
  // table. Entries that are not cards and seats without player, seat widget or hand are
  // logged and skipped.
  void SyncTableWithCards(const std::array<int32_t, 4>& table,
                          std::span<const std::shared_ptr<Player>> players);

 private:
  engine::Routine DealRoutine(std::vector<std::shared_ptr<Player>> players,
                              std::array<std::vector<int32_t>, 4> playersHands, int32_t from,
                              int32_t cardsNum, bool resetHand, int32_t first,
                              CardsDistributed cardsDistDel);
};
