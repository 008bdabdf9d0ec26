// In-match interactions on the program's own table: expressions received for a seat, the
// thrown-emoji queue (its bound and its watchdog on the manual clock), the checks of what
// the room sends, and the geometry of the table-driven effects.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "account/inventory.h"
#include "account/inventory_item.h"
#include "app/templates/templates.h"
#include "engine/scene_manager.h"
#include "foundation/default_loading_screen.h"
#include "foundation/grid_widgets.h"
#include "match/base_challenge_processor.h"
#include "match/challenge.h"
#include "match/challenge_manager.h"
#include "match/room_info.h"
#include "social/profile/ui_avatar.h"
#include "store/vgood.h"
#include "table/chat_bubble.h"
#include "table/expression_ids.h"
#include "table/expressions_manager.h"
#include "table/expressions_menu.h"
#include "table/t_emoji_effects.h"
#include "table/t_emojies_game_menu.h"
#include "table/t_emojies_manager.h"
#include "table/ui_f_emojie.h"
#include "table_scene_fixture.h"
#include "ui/animator.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/layout.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

// The table with a running match: the challenge manager holds a challenge whose four
// players sit on the table's seats.
class InteractionsTest : public table_testing::TableSceneTest {
 protected:
  void SetUp() override {
    TableSceneTest::SetUp();
    auto* managers = engine::GameObject::Create("Managers");
    engine::DontDestroyOnLoad(managers);
    managers->AddComponent<ChallengeManager>();
    Frames(1);
    ChallengeManager::Instance()->CreateChallengeInstance(GameType::playNow);
    Frames(1);
    engine::SceneManager::LoadScene("GameScene");
    Frames(2);
    SeatPlayers(0);
    auto c = std::make_shared<Challenge>(GameType::playNow,
                                         std::make_shared<RoomInfo>("room-1", GameType::playNow),
                                         ChallengeStatus::Playing);
    for (size_t s = 0; s < 4; ++s) c->Players[s] = players[s];
    c->LocalPlayer = players[0];
    c->PlayersMap = map;
    BaseChallengeProcessor::Instance()->Initialize(c);
    challenge = c;
  }

  TEmojiesManager& Emojis() { return *TEmojiesManager::Instance(); }
  ChatBubble* Bubble(PlayerPos pos) { return Seat(pos)->cmpBubble.get(); }
  // The effect object the manager keeps for an emoji index.
  engine::GameObject* Effect(int emoji) { return Emojis().ObjectPooling(emoji); }
  bool Flying(int emoji) {
    auto* base = Effect(emoji)->GetComponent<TEmoji_Base>();
    return base->PositionTweener->enabled();
  }

  std::shared_ptr<Challenge> challenge;
};

TEST_F(InteractionsTest, ReceivedExpressionsShowOnTheSendersSeatInItsAvatarsWords) {
  // Seat 1 (EAST) wears avatar 5, seat 2 (NORTH) avatar 6.
  ChallengeManager::Instance()->ExpressionReceived.Invoke("fChat_07", 1);
  Advance(0.3);
  EXPECT_EQ(Bubble(PlayerPos::EAST)->lbl->text, "fChat_05_07");
  EXPECT_TRUE(Bubble(PlayerPos::EAST)->IsShowing());

  // A special phrase is shown by its own id; a face emoji on the seat's face.
  ChallengeManager::Instance()->ExpressionReceived.Invoke("fChat_s01_02", 2);
  Advance(0.3);
  EXPECT_EQ(Bubble(PlayerPos::NORTH)->lbl->text, "fChat_s01_02");
  ChallengeManager::Instance()->ExpressionReceived.Invoke("fEmojie_03", 3);
  EXPECT_EQ(Seat(PlayerPos::WEST)->cmp_fEmojie->s_fEmojie->s_avatar->spriteName, "fEmojie_07_03");

  // Anything else from a peer is logged and dropped: never looked up, never shown.
  Advance(3);
  for (const char* id :
       {"GP_SECRET", "fChat_99", "fChat_7", "fChat_s00_07", "fChat_s09_00", "fEmojie_10",
        "fEmojie_03_x", "fChat_", "", "fChat_01 ", "<b>fChat_01</b>"}) {
    SCOPED_TRACE(id);
    ChallengeManager::Instance()->ExpressionReceived.Invoke(id, 1);
    Advance(0.3);
    EXPECT_FALSE(Bubble(PlayerPos::EAST)->IsShowing());
  }
  EXPECT_TRUE(LogContains("An unknown expression from seat 1 dropped"));
  for (int32_t sender : {4, -1, 1 << 30}) {
    ChallengeManager::Instance()->ExpressionReceived.Invoke("fChat_01", sender);
    Advance(0.3);
    for (int pos = 0; pos < 4; ++pos) EXPECT_FALSE(Bubble(PlayerPos(pos))->IsShowing());
  }

  // Muted: the others' expressions are not shown, the local player's own are.
  engine::GameObject::FindWithTag(TEmojiesManager::kMuteInteractionsTag)
      ->GetComponent<ui::Toggle>()
      ->Set(false, false);
  ChallengeManager::Instance()->ExpressionReceived.Invoke("fChat_01", 1);
  ChallengeManager::Instance()->ExpressionReceived.Invoke("fChat_01", 0);
  Advance(0.3);
  EXPECT_FALSE(Bubble(PlayerPos::EAST)->IsShowing());
  EXPECT_TRUE(Bubble(PlayerPos::SOUTH)->IsShowing());
  EXPECT_EQ(Bubble(PlayerPos::SOUTH)->lbl->text, "fChat_03_01");
}

TEST_F(InteractionsTest, AvatarCodesAndKnownIds) {
  EXPECT_EQ(ExpressionIds::AvatarCode(1), "00");
  EXPECT_EQ(ExpressionIds::AvatarCode(12), "12");
  EXPECT_EQ(ExpressionIds::AvatarCode(5), "05");
  EXPECT_TRUE(ExpressionsManager::IsSpecialFChat("fChat_s00_01"));
  EXPECT_FALSE(ExpressionsManager::IsSpecialFChat("fChat_01"));
}

TEST_F(InteractionsTest, OnlyUnlockedPhrasePacksShowInTheMenuAndTheStarMarksTheirPage) {
  User& user = *LocalUserLoader::User;
  if (!user.Inventory) user.Inventory = std::make_shared<Inventory>();
  user.Inventory->OwnedVGoods.emplace();
  for (auto [id, state] : {std::pair{"fChatPack_ramadan", UnlockState::unlocked},
                           {"fChatPack_06", UnlockState::locked}}) {
    auto good = std::make_shared<VGood>();
    good->ID = id;
    auto item = std::make_shared<InventoryItem>(good, 1, 0, 0);
    item->UnlockState = state;
    user.Inventory->OwnedVGoods->insert_or_assign(std::string(id), item);
  }
  engine::SceneManager::LoadScene("GameScene");
  Frames(2);
  auto* menu = engine::FindObjectOfType<ExpressionsMenu>(true);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->g_fChatSpecialButtons->gameObject().activeSelf()) << "merely locked";
  EXPECT_TRUE(menu->g_fChatRamadanButtons->gameObject().activeSelf());
  EXPECT_FALSE(menu->g_fChatEidAladhaButtons->gameObject().activeSelf()) << "not owned";
  auto termOf = [](ui::Grid* grid, int i) {
    return grid->transform()
        .GetChild(i)
        ->gameObject()
        .GetComponentInChildren<ui::Label>(true)
        ->term;
  };
  EXPECT_EQ(termOf(menu->g_fChatRamadanButtons.get(), 2), "fChatBtn_s01_02");
  // The ordinary phrases read in the local player's avatar's words (avatar 3).
  EXPECT_EQ(termOf(menu->g_fChatButtons.get(), 6), "fChatBtn_03_06");

  menu->ToggleOpenMenu();
  Frames(2);
  ASSERT_TRUE(menu->IsOpen);
  EXPECT_FALSE(menu->s_specialChatStar->gameObject().activeSelf());
  ui::Tap(menu->gridMoveByButtons->nextButton.get());
  Frames(2);
  EXPECT_TRUE(menu->s_specialChatStar->gameObject().activeSelf());
  ui::Tap(menu->gridMoveByButtons->prevButton.get());
  Frames(2);
  EXPECT_FALSE(menu->s_specialChatStar->gameObject().activeSelf());
}

TEST_F(InteractionsTest, ThrowsPlayOneAtATimeTheQueueKeepsTheNewestAndAWatchdogCutsAStuckEffect) {
  ASSERT_EQ(Emojis().EmojiPrefabs.size(), 33u);
  Emojis().CheckEmojiQueue(1, 1, 2, -1);
  EXPECT_FALSE(Emojis().isEmojisReady);
  EXPECT_TRUE(Flying(1));
  // 25 more while it plays: the 20 newest wait.
  for (int i = 0; i < 25; ++i) Emojis().CheckEmojiQueue(2 + i % 5, 2, 3, -1);
  ASSERT_EQ(Emojis().EmojiQueue.size(), TEmojiesManager::kMaxQueuedEmojis);
  EXPECT_EQ(int(Emojis().EmojiQueue.front().x), 2 + 5 % 5);
  EXPECT_TRUE(LogContains("dropped the oldest"));

  // The first effect's animation ends and the next throw plays.
  Advance(1.3);
  EXPECT_EQ(Emojis().EmojiQueue.size(), TEmojiesManager::kMaxQueuedEmojis - 1);
  Emojis().EmojiQueue.clear();
  Advance(1.3);
  EXPECT_TRUE(Emojis().isEmojisReady);

  // An effect whose animation never reports its end: the watchdog moves the queue on.
  Effect(4)->GetComponent<ui::Animator>()->SetEnabled(false);
  Emojis().CheckEmojiQueue(4, 1, 2, -1);
  Emojis().CheckEmojiQueue(5, 2, 1, -1);
  Advance(TEmojiesManager::kEffectWatchdogSeconds - 0.2);
  EXPECT_EQ(Emojis().EmojiQueue.size(), 1u) << "still waiting for the stuck effect";
  Advance(0.4);
  EXPECT_TRUE(Emojis().EmojiQueue.empty());
  EXPECT_TRUE(Flying(5));
  EXPECT_TRUE(LogContains("did not end in time"));
  // Its late end does not cut the throw that plays now.
  Effect(4)->GetComponent<TEmojieAnimEvents>()->AnimationFinished();
  EXPECT_FALSE(Emojis().isEmojisReady);
  Advance(1.3);
  EXPECT_TRUE(Emojis().isEmojisReady);
}

TEST_F(InteractionsTest, ThrowsOutsideTheEffectsOrTheTableAreDropped) {
  challenge->Players[3].reset();  // a seat without a player
  struct Case {
    int32_t emoji, sender, target;
  };
  for (Case c : {Case{33, 1, 2}, Case{-1, 1, 2}, Case{1 << 30, 1, 2}, Case{0, 4, 1}, Case{0, -1, 1},
                 Case{0, 1, 4}, Case{0, 1, -7}, Case{0, 1, 3}, Case{0, 3, 1}}) {
    SCOPED_TRACE(std::to_string(c.emoji) + " " + std::to_string(c.sender) + " " +
                 std::to_string(c.target));
    Emojis().CheckEmojiQueue(c.emoji, c.sender, c.target, -1);
    EXPECT_TRUE(Emojis().isEmojisReady);
    EXPECT_TRUE(Emojis().EmojiQueue.empty());
  }
  EXPECT_TRUE(LogContains("A thrown emoji outside the table dropped"));
  Emojis().CheckEmojiQueue(0, 1, 2, -1);
  EXPECT_FALSE(Emojis().isEmojisReady);
}

TEST_F(InteractionsTest, ASeatsThrowButtonOpensTheThrownEmojiMenuAimedAtIt) {
  auto* menu = engine::FindObjectOfType<TEmojiesGameMenu>(true);
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(Seat(PlayerPos::SOUTH)->b_tEmojiSend->gameObject().activeSelf());
  ui::Tap(Seat(PlayerPos::NORTH)->b_tEmojiSend.get());
  Frames(2);
  EXPECT_TRUE(menu->IsOpen);
  EXPECT_EQ(menu->cmp_distPlayer.get(), Seat(PlayerPos::NORTH));
  menu->Close();
  Advance(1);
  EXPECT_FALSE(menu->IsOpen);
  EXPECT_FALSE(Seat(PlayerPos::NORTH)->b_tEmojiSend->GetComponent<ui::Animator>()->GetBool("move"));
}

// The effects' geometry, from their one table: each effect object is thrown directly.
class EffectsTest : public testing_support::EngineTest {
 protected:
  TEmoji_Base* Make(std::string_view name) {
    for (const auto& prefab : app::templates::TEmojiEffectTemplates())
      if (prefab.name == "TEmoji_" + std::string(name)) {
        TEmoji_Base* effect = nullptr;
        Build([&] { effect = engine::Instantiate<TEmoji_Base>(prefab); });
        return effect;
      }
    ADD_FAILURE() << name;
    return nullptr;
  }
  static float Z(const engine::GameObject* part) {
    float z = part->transform().eulerAngles().z;
    while (z > 180) z -= 360;
    while (z <= -180) z += 360;
    return z;
  }
};

TEST_F(EffectsTest, AimMirrorAndLandingFollowTheSeats) {
  using P = PlayerPos;
  // Straight to the right: angle 180, so the arrow keeps its starting rotation -90.
  TEmoji_Base* arrows = Make("Arrows");
  arrows->ThrowEmoji({0, 0}, {1, 0}, P::WEST, P::EAST);
  EXPECT_NEAR(Z(arrows->Part("goArrow")), -90, 1e-3);
  // North to east negates the aim of the same geometry between other seats.
  arrows->ThrowEmoji({0, 0}, {1, -1}, P::NORTH, P::WEST);
  const float other = Z(arrows->Part("goArrow")) + 90;
  arrows->ThrowEmoji({0, 0}, {1, -1}, P::NORTH, P::EAST);
  EXPECT_NEAR(Z(arrows->Part("goArrow")) + 90, -other, 1e-3);
  EXPECT_NEAR(other, 45, 1e-3);  // (180 - 135) for A - B = (-1, 1)

  // South to west mirrors the horns even when west lies to the right; the chicken only
  // mirrors by x.
  for (std::string_view name : {"ClownHorn", "Warhorn"}) {
    TEmoji_Base* horn = Make(name);
    horn->ThrowEmoji({0, 0}, {1, 0.5f}, P::SOUTH, P::WEST);
    EXPECT_LT(horn->Part("Hornparent")->transform().localScale().x, 0) << name;
  }
  TEmoji_Base* chicken = Make("Chicken");
  chicken->ThrowEmoji({0, 0}, {1, 0.5f}, P::SOUTH, P::WEST);
  EXPECT_EQ(chicken->Part("ChickenParent")->transform().localScale().x, 1);
  // With no offsets the chicken lands on the target anchor.
  EXPECT_EQ(chicken->Part("ChickenParent")->transform().position(), engine::Vector3(1, 0.5f));
  EXPECT_EQ(chicken->PositionTweener->to, engine::Vector3(1, 0.5f));
  chicken->ThrowEmoji({1, 0.5f}, {0, 0}, P::WEST, P::SOUTH);
  EXPECT_EQ(chicken->Part("ChickenParent")->transform().localScale().x, -1);
  TEmoji_Base* lamp = Make("FireLamp");
  lamp->ThrowEmoji({0, 0}, {-1, 0.3f}, P::EAST, P::WEST);
  EXPECT_EQ(lamp->PositionTweener->to, engine::Vector3(-1, 0.3f));

  // The falcon faces the other way from the others' mirroring.
  TEmoji_Base* falcon = Make("FalconPaper");
  falcon->ThrowEmoji({0, 0}, {1, 0.5f}, P::WEST, P::EAST);
  EXPECT_LT(falcon->Part("goFalcon")->transform().localScale().x, 0);
  falcon->ThrowEmoji({1, 0.5f}, {0, 0}, P::EAST, P::WEST);
  EXPECT_GT(falcon->Part("goFalcon")->transform().localScale().x, 0) << "the reset restores it";
}

TEST_F(EffectsTest, EveryEffectEndsItsAnimationAndReportsIt) {
  for (const auto& prefab : app::templates::TEmojiEffectTemplates()) {
    SCOPED_TRACE(prefab.name);
    TEmoji_Base* effect = nullptr;
    Build([&] { effect = engine::Instantiate<TEmoji_Base>(prefab); });
    int ended = 0;
    effect->animEvents->ueAnimFinished.AddListener([&] { ++ended; }, "count");
    effect->ThrowEmoji({-1, 0}, {1, 0.2f}, PlayerPos::WEST, PlayerPos::EAST);
    Advance(1.5);
    EXPECT_EQ(ended, 1);
  }
}

}  // namespace
