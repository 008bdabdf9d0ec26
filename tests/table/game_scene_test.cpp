/*
 * Loads the game scene and checks that the objects looked up by tag or type exist and are wired to
 * the right seats, then follows the back key to the leave question. The question hook is replaced
 * by a lambda that stores the answer callback, so the test chooses when and how the player
 * answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "table/base_gameplay_manager.h"
#include "table/bidding_popup.h"
#include "table/ui_trump_displayer.h"
#include "table_scene_fixture.h"
#include "ui/atlas.h"
#include "ui/dump_tree.h"
#include "ui/input.h"

namespace {

class GameSceneTest : public table_testing::TableSceneTest {};

TEST_F(GameSceneTest, HoldsTheTableObjects) {
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GameScene");
  for (const char* tag : {"MainCamera", "tag_CardsParent", "tag_BiddingPosition", "tag_Players",
                          "tag_southHand", "tag_muteInteractions"})
    EXPECT_TRUE(engine::GameObject::FindWithTag(tag)) << tag;
  EXPECT_TRUE(BaseGameplayManager::Instance());
  EXPECT_TRUE(SceneGeneralManager::Instance()->Atlas->HasSprite("Club-K"));
  engine::Transform& seats = engine::GameObject::FindWithTag("tag_Players")->transform();
  // Fatal because the loop below takes the children by number: child order must equal the
  // PlayerPos numbers.
  ASSERT_EQ(seats.childCount(), 4);
  for (int pos = 0; pos < 4; ++pos) {
    UI_Player* seat = Seat(PlayerPos(pos));
    ASSERT_TRUE(seat);
    EXPECT_EQ(&seat->transform(), seats.GetChild(pos));
    EXPECT_EQ(seat->cmpHand->_playerPos, PlayerPos(pos));
    EXPECT_TRUE(seat->cmpTimer);
    EXPECT_FALSE(seat->tTrumpParent->gameObject().activeSelf());
  }
  EXPECT_EQ(engine::GameObject::FindWithTag("tag_southHand")->GetComponent<Hand>(),
            HandAt(PlayerPos::SOUTH));
  auto* popup = engine::FindObjectOfType<BiddingPopup>();
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->dictBidButtons.size(), 19u);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_TRUE(engine::FindObjectOfType<UI_TrumpDisplayer>());
  EXPECT_NE(ui::DumpTreeString().find("Player_SOUTH"), std::string::npos);
}

TEST_F(GameSceneTest, TheBackKeyAsksWhetherToLeaveOncePerPress) {
  std::vector<std::string> asked;
  std::function<void(bool)> answer;
  // The hook is static and the lambda refers to locals of this test, so it has to be reset before
  // the test returns.
  BaseGameplayManager::AskQuestion.Install(
      [&](const std::string& key, int32_t, std::function<void(bool)> a) {
        asked.push_back(key);
        answer = std::move(a);
      });
  SeatPlayers(0);
  ui::PressBack();
  Frames(6);  // a press held over several frames asks once
  // Fatal because calling an empty std::function would throw: the answer exists only if the
  // question was asked.
  ASSERT_EQ(asked, std::vector<std::string>{"MSG_LEAVE_THE_ROOM_SURE"});
  answer(false);
  // A refused leave must schedule nothing, so a second passes before the scene and the pending
  // call are checked.
  Advance(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "GameScene");
  EXPECT_FALSE(BaseGameplayManager::Instance()->IsInvoking("Req_RemoveUserAction"));

  ui::PressBack();
  Frames(2);
  ASSERT_EQ(asked.size(), 2u);
  // A confirmed leave is only scheduled; it is checked without stepping a frame, while the call is
  // still pending.
  answer(true);
  EXPECT_TRUE(BaseGameplayManager::Instance()->IsInvoking("Req_RemoveUserAction"));
  BaseGameplayManager::AskQuestion.Reset();
}

}  // namespace
