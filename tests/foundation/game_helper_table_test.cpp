/*
 * Checks the parts of GameHelper that act on table objects: binding players to seat widgets,
 * moving a trick to its winner, and clearing hands and table. The fixture builds a small table,
 * binds four players to it and offers PutOnTable and Deal for placing cards. The tests then let
 * frames or flight time pass and look at which cards are left. Cards are held as engine::Ref,
 * which turns false once its object is destroyed, where a raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/user.h"
#include "engine/game_object.h"
#include "foundation/game_helper.h"
#include "match/player.h"
#include "support/engine_fixture.h"
#include "table/card.h"
#include "table/cards_helper.h"
#include "table/hand.h"
#include "table/scene_general_manager.h"
#include "table/ui_game_play_manager.h"
#include "table/ui_player.h"

namespace {

using engine::GameObject;

// A table of four seat widgets, each with a hand and a trick-card target, and four seated
// players bound to them with the local player on `localSeat`.
class TableTest : public testing_support::EngineTest {
 protected:
  // May be called again within one test, as the trick cases do, because it first destroys the
  // table built before. The players are bound after Build, since binding does nothing while there
  // is no table.
  void BuildTable(int32_t localSeat = 0) {
    TearDownTable();
    Build([&] {
      cardsParent = GameObject::Create("Cards");
      roots.push_back(cardsParent);
      cardsParent->SetTag(std::string(SceneGeneralManager::kCardsParentTag));
      roots.push_back(GameObject::Create("CardManager"));
      roots.back()->AddComponent<SceneGeneralManager>();
      roots.push_back(GameObject::Create("UI"));
      ui = roots.back()->AddComponent<UIGamePlayManager>();
      for (int pos = 0; pos < 4; ++pos) {
        auto* seatObject = GameObject::Create("Seat" + std::to_string(pos));
        roots.push_back(seatObject);
        auto* seat = seatObject->AddComponent<UI_Player>();
        auto* target = GameObject::Create("Pile", &seatObject->transform());
        // Each pile gets its own x, from 10 for the first widget to 40 for the fourth, so that a
        // card's position shows whose pile it is flying to.
        target->transform().SetPosition({10.0f * float(pos + 1), -5, 0});
        seat->tPlayerHand = &target->transform();
        seat->cmpHand = GameObject::Create("Hand", &seatObject->transform())->AddComponent<Hand>();
        ui->ScenePlayers[size_t(pos)] = seat;
      }
    });
    for (int32_t seat = 0; seat < 4; ++seat)
      players[size_t(seat)] =
          std::make_shared<Player>(std::make_shared<User>("p" + std::to_string(seat)), seat,
                                   GameHelper::GetTeamIdOfPlayerIndex(seat), false);
    map = GameHelper::FillPlayersMapByServerIndexes(localSeat);
    GameHelper::SetPlayersData(players, map);
    ASSERT_EQ(UIGamePlayManager::Instance(), ui);
  }

  // Destroys the table built last, so that the next one has its own managers.
  void TearDownTable() {
    for (const auto& root : roots)
      if (root) engine::Object::Destroy(root.get());
    roots.clear();
    // The destruction needs a frame to be carried out. Without it the old managers could still be
    // found while the next table is being built.
    Frames(1);
  }

  // Needs BuildTable first: until then the player pointers are null, and it is the binding that
  // sets HandComp.
  Hand& HandOf(int32_t seat) { return *players[size_t(seat)]->HandComp; }

  // Puts a card of the seat on the table, as a confirmed play leaves it.
  engine::Ref<Card> PutOnTable(int32_t seat) {
    auto* object = GameObject::Create("Card", &cardsParent->transform());
    object->SetTag(std::string(Card::kTableCardTag));
    auto* card = object->AddComponent<Card>();
    card->Def = CardsHelper::GetCardRef(seat * 8);
    HandOf(seat).cardOnTable = card;
    return card;
  }

  // Deals `count` card objects into the seat's hand.
  std::vector<engine::Ref<GameObject>> Deal(int32_t seat, int count) {
    std::vector<engine::Ref<GameObject>> dealt;
    for (int i = 0; i < count; ++i) {
      auto* object = GameObject::Create("HandCard", &cardsParent->transform());
      // Card numbers run eight to a seat, so three cards for seat 2 are 16, 17 and 18. A count
      // above 8 would run into the numbers of the next seat. PutOnTable uses the first number of
      // the seat as well.
      object->AddComponent<Card>()->Def = CardsHelper::GetCardRef(seat * 8 + i);
      HandOf(seat).goCardS.emplace_back(object);
      // Filled in step with goCardS, one definition for each card object in the same order.
      HandOf(seat).CardRefsS.push_back(CardsHelper::GetCardRef(seat * 8 + i));
      dealt.emplace_back(object);
    }
    return dealt;
  }

  std::vector<engine::Ref<GameObject>> roots;
  GameObject* cardsParent = nullptr;
  UIGamePlayManager* ui = nullptr;
  GameHelper::PlayerSeats players{};
  GameHelper::PlayersPosMap map;
};

// With the local player on seat 2, that seat takes the first widget and the others follow from the
// map. The links must go both ways: the player knows its widget and hand, and the widget knows its
// player and server seat. The south tag marks the local player's hand, here seat 2 and not seat 0.
TEST_F(TableTest, BindingPlayersToSeats) {
  BuildTable(2);
  for (int32_t seat = 0; seat < 4; ++seat) {
    UI_Player* widget = ui->ScenePlayerAt(map.at(seat));
    EXPECT_EQ(players[size_t(seat)]->UiComponent.get(), widget);
    EXPECT_EQ(players[size_t(seat)]->HandComp.get(), widget->cmpHand.get());
    EXPECT_EQ(widget->Player(), players[size_t(seat)]);
    EXPECT_EQ(widget->GetTableIndex(), seat);
  }
  EXPECT_EQ(players[2]->UiComponent.get(), ui->ScenePlayers[0].get());
  EXPECT_TRUE(HandOf(2).gameObject().CompareTag(Hand::kSouthHandTag));
  EXPECT_FALSE(HandOf(0).gameObject().CompareTag(Hand::kSouthHandTag));
}

// Goes through the cases in which binding must leave the player alone: no table yet, no map, no
// players, and a map that lacks the seat.
TEST_F(TableTest, BindingDoesNothingWithoutTheTableOrItsArguments) {
  auto player = std::make_shared<Player>(std::make_shared<User>("x"), 0, "team_1", false);
  std::vector<std::shared_ptr<Player>> list{player};
  GameHelper::SetPlayersData(list, GameHelper::FillPlayersMapByServerIndexes(0));
  EXPECT_FALSE(player->UiComponent);

  BuildTable(0);
  // The pointer overload takes the address of a span, so the span needs a name and has to live
  // through the calls.
  const std::span<const std::shared_ptr<Player>> span(list);
  GameHelper::SetPlayersData(&span, nullptr);
  GameHelper::SetPlayersData(nullptr, &map);
  EXPECT_FALSE(player->UiComponent);
  // A seat the map does not draw is left unbound.
  GameHelper::SetPlayersData(list, GameHelper::PlayersPosMap{});
  EXPECT_FALSE(player->UiComponent);
}

// Completion must come once per trick, not once per card, for any number of cards from four down
// to none. With no cards there is no arrival that could set it off, yet it is still expected once.
TEST_F(TableTest, TrickCompletesOnceWhateverSeatsHoldCards) {
  struct Case {
    std::vector<int32_t> seatsWithCards;
    int32_t winner;
  } cases[] = {{{0, 1, 2, 3}, 2}, {{3}, 1},       {{0}, 0},    {{1}, 3},
               {{2}, 2},          {{0, 1, 2}, 1}, {{1, 3}, 0}, {{}, 1}};
  for (const auto& c : cases) {
    BuildTable(1);
    std::vector<engine::Ref<Card>> cards;
    for (int32_t seat : c.seatsWithCards) cards.push_back(PutOnTable(seat));
    int completions = 0;
    GameHelper::GiveTrickToWinner(players, c.winner, false, [&] { ++completions; });
    if (!cards.empty()) {
      // Half of the flight has passed. When the winner is the local player on seat 1, whose pile
      // is at x = 10, each card should be near x = 5 by now.
      Advance(CardsHelper::FLY_TIME / 2);
      EXPECT_EQ(completions, 0) << "the trick completes only when its cards have arrived";
      const auto target = players[size_t(c.winner)]->UiComponent->tPlayerHand->position();
      for (const auto& card : cards) {
        ASSERT_TRUE(card);
        // Half way to the winner's pile, shrinking.
        EXPECT_NEAR(card->transform().position().x, target.x / 2, 0.5f);
        EXPECT_LT(card->transform().localScale().x, 1.0f);
      }
    }
    Advance(CardsHelper::FLY_TIME * 3);
    EXPECT_EQ(completions, 1) << "cards on " << c.seatsWithCards.size() << " seats";
    for (const auto& card : cards) EXPECT_FALSE(card) << "a trick card stays on the table";
    // Waits longer to show that nothing left over from the flight completes the trick a second
    // time.
    Advance(1.0);
    EXPECT_EQ(completions, 1);
  }
}

// Seats 9 and -1 have no player, so there is no pile to fly to. Completion then comes within the
// call, before any time passes, and the card is gone a frame later. The second call also shows
// that a null callback is accepted.
TEST_F(TableTest, TrickToAWinnerWithoutASeatStillCompletes) {
  BuildTable(0);
  auto card = PutOnTable(3);
  int completions = 0;
  GameHelper::GiveTrickToWinner(players, 9, false, [&] { ++completions; });
  GameHelper::GiveTrickToWinner(players, -1, false, nullptr);
  EXPECT_EQ(completions, 1);
  Frames(1);
  EXPECT_FALSE(card);
}

// With the third argument true, the cards in the hands are destroyed and completion comes within
// the call itself, without waiting for a flight.
TEST_F(TableTest, SawaDestroysEveryHandAndCompletesOnce) {
  BuildTable(0);
  std::vector<engine::Ref<GameObject>> dealt;
  for (int32_t seat = 0; seat < 4; ++seat)
    for (auto& card : Deal(seat, 3)) dealt.push_back(card);
  // Used for the second call, which finds the hands already cleared and one player null, and still
  // has to complete.
  auto partial = players;
  partial[1] = nullptr;
  int completions = 0;
  GameHelper::GiveTrickToWinner(players, 0, true, [&] { ++completions; });
  EXPECT_EQ(completions, 1);
  Frames(1);
  for (const auto& card : dealt) EXPECT_FALSE(card);
  GameHelper::GiveTrickToWinner(partial, 0, true, [&] { ++completions; });
  EXPECT_EQ(completions, 2);
}

// ClearHandsAndGround destroys the cards in the hands by the next frame but lets the table card
// fly first, so that card is still there after one frame and gone after twice the flight time.
// ResetCardsData waits for no flight: one frame later nothing is left under the cards' parent.
TEST_F(TableTest, ResettingAndClearingTheTable) {
  BuildTable(0);
  auto inHand = Deal(1, 2);
  auto onTable = PutOnTable(1);
  GameHelper::ClearHandsAndGround(players);
  Frames(1);
  for (const auto& card : inHand) EXPECT_FALSE(card);
  ASSERT_TRUE(onTable);
  Advance(CardsHelper::FLY_TIME * 2);
  EXPECT_FALSE(onTable) << "the table card went back to its own seat";

  auto dealt = Deal(2, 3);
  PutOnTable(0);
  GameHelper::ResetCardsData(players);
  EXPECT_TRUE(HandOf(2).CardRefsS.empty());
  EXPECT_TRUE(HandOf(2).goCardS.empty());
  Frames(1);
  for (const auto& card : dealt) EXPECT_FALSE(card);
  EXPECT_EQ(cardsParent->transform().childCount(), 0);
}

// Each further card lowers the depth by 0.1, from 1.0 for one card to 0.7 for four, and a fifth
// gives 0. The fifth lands on seat 0 again and replaces cardOnTable there, yet the result still
// changes, so it is the cards on the table that count and not the hands holding one.
TEST_F(TableTest, TableCardDepthCountsTheCardsOnTheTable) {
  BuildTable(0);
  const float expected[] = {1.0f, 0.9f, 0.8f, 0.7f, 0.0f};
  for (int n = 0; n < 5; ++n) {
    PutOnTable(n % 4);
    EXPECT_FLOAT_EQ(Card::GetLastTableCardZPos(), expected[n]) << n + 1 << " cards";
  }
}

}  // namespace
