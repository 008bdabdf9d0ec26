/*
 * Tests the stored state of spin wheels with their reset times, the server's answer to a spin, the
 * wheel's turning, and the loot box reward views. The data tests pin the UTC clock, since reset
 * spans are measured from now, while the spin tests run engine time forward with Advance. Views
 * are assembled by hand from game objects, and their widget fields are filled before Spin,
 * InitData or InitLootBoxData runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/bcgs_data.h"
#include "engine/game_object.h"
#include "progression/loot_boxes/ui_opened_loot_box.h"
#include "progression/reward.h"
#include "progression/vgood_entity.h"
#include "progression/wheels/custom_spin_wheel_manager.h"
#include "progression/wheels/wheels_requests.h"
#include "progression/wheels/wheels_set.h"
#include "store/money_entity.h"
#include "store/vgood.h"
#include "support/engine_fixture.h"
#include "ui/controls.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace {

using Wheels::WheelsSet;

constexpr int64_t kHourMs = 3'600'000;
// 2026-03-10 15:00 UTC.
constexpr int64_t kNowMs = 1773154800000;

class WheelsTest : public testing_support::EngineTest {
 protected:
  // The clock is set before any entry is read, because an entry without a date takes the current
  // time and the expected spans are counted from it.
  WheelsTest() { engine().SetUtcNowMs(kNowMs); }
};

TEST_F(WheelsTest, TheUserDataWheelsReadAsTheBackEndKeepsThem) {
  // The date 1773046800000 is 108,000,000 ms before the pinned time, which is 30 hours, or 09:00
  // UTC the day before. The entries leave out different fields to show what a missing one becomes.
  WheelsSet set(BCGSData(R"({
    "ticket_01": {"consumedDailySpin": 1, "lastDailySpinUseDate": 1773046800000},
    "ticket_02": {"consumedDailySpin": 0, "resetsEveryHours": 24},
    "ticket_03": {"consumedDailySpin": 2},
    "ticket_04": {"consumedDailySpin": 1, "resetsEveryHours": 24,
                  "lastDailySpinUseDate": 1773046800000}})"));
  ASSERT_EQ(set.WheelsByID.size(), 4u);
  EXPECT_TRUE(set.GetWheelRef("ticket_01")->ConsumedDailySpin);
  // A missing resetsEveryHours is stored as -1, which makes the wheel reset at UTC midnight and
  // not a number of hours after the last spin.
  EXPECT_EQ(set.GetWheelRef("ticket_01")->ResetsEveryHours, -1);
  EXPECT_EQ(set.GetWheelRef("ticket_01")->LastSpinDate.MillisecondsSinceEpoch(),
            kNowMs - 30 * kHourMs);
  // Only 1 is consumed.
  EXPECT_FALSE(set.GetWheelRef("ticket_02")->ConsumedDailySpin);
  EXPECT_FALSE(set.GetWheelRef("ticket_03")->ConsumedDailySpin);
  EXPECT_EQ(set.GetWheelRef("ticket_02")->ResetsEveryHours, 24);
  // Without a date the last spin is when the entry was read.
  EXPECT_EQ(set.GetWheelRef("ticket_02")->LastSpinDate.MillisecondsSinceEpoch(), kNowMs);
  // 24 hours after a spin 30 hours ago: passed six hours ago.
  EXPECT_EQ(set.GetWheelRef("ticket_04")->GetSpanTilReset().TotalHours(), -6.0);
  // At UTC midnight: nine hours from 15:00.
  EXPECT_EQ(set.GetWheelRef("ticket_01")->GetSpanTilReset().TotalHours(), 9.0);

  // A wheel the user data lacks gets a fresh entry, kept in the set.
  auto fresh = set.GetWheelRef("wheelTicket_09");
  EXPECT_FALSE(fresh->ConsumedDailySpin);
  EXPECT_EQ(fresh->ResetsEveryHours, -1);
  EXPECT_EQ(fresh->GetSpanTilReset().TotalHours(), 9.0);
  EXPECT_EQ(set.GetWheelRef("wheelTicket_09"), fresh);
  EXPECT_TRUE(WheelsSet().WheelsByID.empty());

  // The state a spin answers with replaces the entry's values, same object.
  set.UpdateWheel("wheelTicket_09",
                  BCGSData(R"({"consumedDailySpin": 1, "lastDailySpinUseDate": 1773154800000})"));
  // Checked through the pointer taken earlier: code that holds a wheel sees the update without
  // looking it up again.
  EXPECT_TRUE(fresh->ConsumedDailySpin);
}

TEST_F(WheelsTest, TheSpinAnswerGivesTheBackEndsSliceAndRewards) {
  // The fields are read from under data.response. A spinType of ticket sets UsedTicket, and the
  // wheel object comes back as WheelState.
  auto spin = Wheels::BrainCloud::WheelsRequests::ReadSpinAnswer(R"({"status": 200, "data": {
      "response": {"rewards": [{"type": "money", "currency": "coins", "amount": 250}],
                   "spinResultIndex": 1, "spinType": "ticket",
                   "wheel": {"consumedDailySpin": 1}}}})");
  ASSERT_TRUE(spin);
  EXPECT_EQ(spin->SpinIndex, 1);
  ASSERT_EQ(spin->SpinRewards.size(), 1u);
  EXPECT_EQ(spin->SpinRewards[0]->Entity->Amount, 250);
  EXPECT_TRUE(spin->UsedTicket);
  ASSERT_TRUE(spin->WheelState);
  // No slice, or one that cannot be: no result.
  for (const char* answer :
       {R"({"data": {"response": {"rewards": []}}})",
        R"({"data": {"response": {"rewards": [], "spinResultIndex": -2}}})",
        R"({"data": {"response": {"rewards": [], "spinResultIndex": 1e12}}})", "not json"})
    EXPECT_FALSE(Wheels::BrainCloud::WheelsRequests::ReadSpinAnswer(answer)) << answer;
}

class SpinWheelTest : public testing_support::EngineTest {
 protected:
  // The object that holds the manager is also the part that turns, and the slices are its
  // children. Their number sets the angle each one covers.
  CustomSpinWheelManager* MakeWheel(int slices) {
    engine::GameObject* g = engine::GameObject::Create("Wheel");
    auto* wheel = g->AddComponent<CustomSpinWheelManager>();
    wheel->Wheel = g;
    for (int i = 0; i < slices; ++i)
      wheel->Items.emplace_back(
          engine::GameObject::Create("Slice", &g->transform())->AddComponent<ui::Label>());
    button = engine::GameObject::Create("Spin")->AddComponent<ui::Button>();
    wheel->SpinButtons.emplace_back(button);
    return wheel;
  }
  ui::Button* button = nullptr;
};

TEST_F(SpinWheelTest, TheWheelStopsOnTheGivenSliceAndASecondCallOnlyReplacesTheCallback) {
  CustomSpinWheelManager* wheel = MakeWheel(8);
  int first = 0, second = 0;
  wheel->Spin(3, [&] { ++first; });
  // Eight slices cover 45 degrees each and the wheel stops on a slice's middle: 3 * 45 + 22.5 =
  // 157.5, negative for the direction of the turn.
  EXPECT_FLOAT_EQ(wheel->FinalRotation, -157.5f);
  EXPECT_TRUE(wheel->IsSpinning);
  EXPECT_FALSE(button->isEnabled());
  Advance(1);
  // Called again while turning: the target stays, only the new callback will run.
  wheel->Spin(6, [&] { ++second; });
  EXPECT_FLOAT_EQ(wheel->FinalRotation, -157.5f);
  Advance(20);
  EXPECT_FALSE(wheel->IsSpinning);
  // The replaced callback is lost: it does not run even though its own slice was reached.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_NEAR(wheel->WheelAngle(), -157.5f, 0.01f);
  // Rotated counts the whole way travelled, not the angle at rest, so it must cover at least
  // SpinRounds full turns.
  EXPECT_GE(wheel->Rotated, 360.0f * wheel->SpinRounds);
  EXPECT_TRUE(button->isEnabled());
  Advance(5);
  EXPECT_EQ(second, 1);

  // The next spin starts from zero and stops on its own slice.
  wheel->Spin(0, [&] { ++first; });
  Advance(20);
  EXPECT_EQ(first, 1);
  // Slice 0 has its middle at 22.5 degrees; nothing of the earlier -157.5 is carried over.
  EXPECT_NEAR(wheel->WheelAngle(), -22.5f, 0.01f);
}

TEST_F(SpinWheelTest, InvalidSettingsLeaveTheWheelStillAndTheCallbackUncalled) {
  // Each row spoils one setting and keeps the others usable, so the logged message can be traced
  // to it. Two slices and two rounds are each one short of the minimum.
  struct Case {
    int slices, rounds;
    float speed, minSpeed;
    const char* log;
  } cases[] = {
      {2, 5, 720, 40, "Minimum Items Count Is 3."},
      {8, 2, 720, 40, "Minimum Spin Count Is 3."},
      {8, 5, 0, 40, "Negative speed or 0 value will not work."},
      {8, 5, 720, -1, "Negative speed or 0 value will not work."},
  };
  for (const Case& c : cases) {
    // The last two rows expect the same message; without clearing the log, the fourth could pass
    // on the third's entry.
    ClearLog();
    CustomSpinWheelManager* wheel = MakeWheel(c.slices);
    wheel->SpinRounds = c.rounds;
    wheel->SpinSpeed = c.speed;
    wheel->MinSpinSpeed = c.minSpeed;
    bool called = false;
    wheel->Spin(1, [&] { called = true; });
    // This is the same wait that lets a valid spin finish, so a wheel that started anyway would
    // show up in the checks below.
    Advance(20);
    EXPECT_TRUE(LogContains(c.log)) << c.log;
    EXPECT_FALSE(wheel->IsSpinning);
    EXPECT_FALSE(called) << c.log;
    EXPECT_EQ(wheel->WheelAngle(), 0);
  }
}

class LootBoxCardTest : public testing_support::EngineTest {
 protected:
  // Makes a reward around a definition of its own, so a test can choose the shard limit.
  // Definition and entity are both rare, so it makes no difference here which of the two a view
  // reads.
  static std::shared_ptr<Reward> Good(const std::string& id, VGoodCategory category,
                                      int32_t maxShards, int64_t amount) {
    auto def = std::make_shared<VGood>();
    def->ID = id;
    def->Category = category;
    def->MaxShards = maxShards;
    def->Rarity = Rarity::rare;
    return std::make_shared<Reward>(std::make_shared<VGoodEntity>(def, amount, Rarity::rare, 0, 0));
  }
  // Creates the widgets that InitData and OnBecameVisible work on, so it has to run before either.
  // The progress bar and its tween share one object.
  UI_LootBoxBotInfo* MakeInfo() {
    engine::GameObject* g = engine::GameObject::Create("Info");
    auto* info = g->AddComponent<UI_LootBoxBotInfo>();
    info->l_itemName =
        engine::GameObject::Create("Name", &g->transform())->AddComponent<ui::Label>();
    info->l_numOwned =
        engine::GameObject::Create("Owned", &g->transform())->AddComponent<ui::Label>();
    engine::GameObject* bar = engine::GameObject::Create("Bar", &g->transform());
    bar->AddComponent<ui::Sprite>();
    info->pb_shardsNum = bar->AddComponent<ui::ProgressBar>();
    info->twnShardsBar = bar->AddComponent<ui::TweenSlider>();
    engine::GameObject* full = engine::GameObject::Create("Full", &g->transform());
    full->AddComponent<ui::Sprite>();
    info->twnFullShards = full->AddComponent<ui::TweenAlpha>();
    return info;
  }
};

TEST_F(LootBoxCardTest, ShardsFillFromBeforeTheBoxAndOtherRewardsShowNoBar) {
  // 10 shards, 8 owned before, 3 in the box: the bar runs from 0.8 to 1.1 and shows 10 / 10.
  UI_LootBoxBotInfo* shards = MakeInfo();
  // The second argument is the count owned before the box. The tween may run past full, as (8 + 3)
  // / 10 = 1.1, but the text is held at the limit of 10.
  shards->InitData(Good("avatar_07", VGoodCategory::avatar, 10, 3), 8);
  shards->OnBecameVisible();
  EXPECT_TRUE(shards->HasShardsBar());
  EXPECT_FLOAT_EQ(shards->twnShardsBar->from, 0.8f);
  EXPECT_FLOAT_EQ(shards->twnShardsBar->to, 1.1f);
  EXPECT_EQ(shards->l_numOwned->text, "10 / 10");
  EXPECT_TRUE(shards->fullShards);
  // The text key uses the id's number without its leading zero, while the picture name further
  // down keeps it.
  EXPECT_EQ(shards->l_itemName->text, "STR_NAME_avatar_7");

  // Money: no bar, no count.
  UI_LootBoxBotInfo* coins = MakeInfo();
  coins->InitData(std::make_shared<Reward>(std::make_shared<MoneyEntity>(Currency::coins, 5)), -1);
  coins->OnBecameVisible();
  EXPECT_FALSE(coins->HasShardsBar());
  EXPECT_EQ(coins->l_numOwned->alpha(), 0);

  // The reward's card: "+5" in white with the tier's outline.
  engine::GameObject* card = engine::GameObject::Create("Card");
  auto* view = card->AddComponent<UI_LootBoxReward>();
  view->l_numEarned =
      engine::GameObject::Create("N", &card->transform())->AddComponent<ui::Label>();
  view->sr_rewardContent =
      engine::GameObject::Create("S", &card->transform())->AddComponent<ui::Sprite>();
  view->InitData(std::make_shared<Reward>(std::make_shared<MoneyEntity>(Currency::coins, 5)),
                 engine::Color::red());
  EXPECT_EQ(view->l_numEarned->text, "+5");
  EXPECT_EQ(view->RewardTier(), Rarity::none);

  // A good's picture: by its id's number when the prefix is set, none when no picture matches.
  view->SPRITE_NAME_BY_ID = "reward_";
  view->slicedSprites = {"reward_07"};
  view->InitData(Good("avatar_07", VGoodCategory::avatar, 0, 1), engine::Color::red());
  EXPECT_EQ(view->sr_rewardContent->spriteName, "reward_07");
  EXPECT_EQ(view->RewardTier(), Rarity::rare);
  // The view still shows reward_07 from the good before. Number 03 has no entry in slicedSprites,
  // so the name has to become empty and not keep the old picture.
  view->InitData(Good("frame_03", VGoodCategory::frame, 0, 1), engine::Color::red());
  EXPECT_EQ(view->sr_rewardContent->spriteName, "");
}

TEST_F(LootBoxCardTest, TheRevealOffersTheNextBoxWhileBoxesOfTheKindRemain) {
  // Both 0 and -1 count as no more boxes. The two flags are opposites: a reveal either leads on to
  // another box or can be closed.
  struct Case {
    int32_t remaining;
    bool openNext, closable;
  } cases[] = {{2, true, false}, {0, false, true}, {-1, false, true}};
  for (const Case& c : cases) {
    engine::GameObject* g = engine::GameObject::Create("Reveal");
    auto* reveal = g->AddComponent<UI_OpenedLootBox>();
    auto button = [&](const char* name) {
      return engine::GameObject::Create(name, &g->transform())->AddComponent<ui::Button>();
    };
    reveal->b_openNext = button("OpenNext");
    reveal->b_exit = button("Exit");
    reveal->b_next = button("Next");
    reveal->b_skipToEnd = button("Skip");
    reveal->l_remainingNum =
        engine::GameObject::Create("Remaining", &g->transform())->AddComponent<ui::Label>();
    reveal->l_clickToContinue =
        engine::GameObject::Create("Continue", &g->transform())->AddComponent<ui::Label>();
    reveal->InitLootBoxData(c.remaining, "lootBox_01", nullptr);
    EXPECT_EQ(reveal->b_openNext->gameObject().activeSelf(), c.openNext) << c.remaining;
    EXPECT_EQ(reveal->b_exit->gameObject().activeSelf(), c.openNext) << c.remaining;
    if (c.openNext) EXPECT_EQ(reveal->l_remainingNum->text, "2");
    // Skipped to the end: the next button and the hint show only for the last box.
    reveal->OnClickSkipToEnd();
    // The skip button goes away in each case, but _finishedAnimation becomes true only when no box
    // remains.
    EXPECT_FALSE(reveal->b_skipToEnd->gameObject().activeSelf());
    EXPECT_EQ(reveal->b_next->gameObject().activeSelf(), c.closable) << c.remaining;
    EXPECT_EQ(reveal->l_clickToContinue->gameObject().activeSelf(), c.closable);
    EXPECT_EQ(reveal->_finishedAnimation, c.closable);
    // Closing raises the reveal's event once.
    auto finished = std::make_shared<engine::Event<>>();
    int raised = 0;
    finished->AddListener([&] { ++raised; });
    // The event is attached after the skip, so the count covers only what the two Close calls
    // raise; the second must add nothing.
    reveal->onFinishedAnim = finished;
    reveal->Close();
    reveal->Close();
    EXPECT_EQ(raised, 1);
  }
}

}  // namespace
