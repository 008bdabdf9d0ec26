/*
 * Exercises an inventory from its loading to its queries: lock states, expiries, grants,
 * decrements, categories and bundles. A test builds the inventory from item JSON or by grants,
 * reads the items back, and drains the event log with log.Take() where it matters how often
 * listeners are told. Goods are looked up in the fixture's catalogue, so limits such as the 10
 * shards of avatar_12 are set there. Expiry checks are relative to engine::Clock, which some tests
 * shift.
 */
#include <gtest/gtest.h>

#include "account/inventory.h"
#include "account/user_model_test_support.h"
#include "account/wallet.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "engine/time.h"
#include "progression/vgood_entity.h"

namespace {

using Events = std::vector<std::string>;

class InventoryTest : public user_model_testing::UserModelTest {
 protected:
  // Adds the envelope with the "items" array around one or more item objects separated by commas.
  // The text is inserted as it stands, so it must already be valid JSON.
  static BCGSData Items(const std::string& items) {
    return BCGSData(R"({"items":[)" + items + "]}");
  }
  // The two minute counts act differently. With expiryMins 90 a new good expires 90 minutes from
  // now, while stackableMins 60 pushes an expiry that is still running 60 minutes further. Leaving
  // both at 0 grants the amount alone.
  VGoodEntity Grant(const std::string& id, int64_t amount, int32_t expiryMins = 0,
                    int32_t stackableMins = 0) {
    return VGoodEntity(Good(id), amount, Rarity::none, expiryMins, stackableMins);
  }
  // Cuts to whole minutes towards zero and goes negative for an item that has expired. An exact 90
  // needs the clock to stand still between grant and reading: one millisecond later, 5,399,999 /
  // 60,000 would give 89.
  static int64_t MinutesFromNowUtc(const InventoryItem& item) {
    return (item.ExpiryDateUtc() - DateTime::UtcNow()).WholeMilliseconds() / 60000;
  }
};

// Count, server mark and expiry all bear on the state. Four shards of ten are locked and ten are
// unlocked; a mark of 1 opens the good at a single shard, a mark of 0 does not. An expiryDate of 0
// counts as no expiry, while a real one opens the good with only four shards.
TEST_F(InventoryTest, ShardGoodsUnlockByCountOrByTheServersMark) {
  struct Case {
    const char* id;
    const char* itemData;
    int quantity;
    UnlockState expected;
  };
  // avatar_12 unlocks at 10 shards; avatar_01 has none.
  const Case cases[] = {
      {"avatar_12", "{}", 4, UnlockState::locked},
      {"avatar_12", "{}", 10, UnlockState::unlocked},
      {"avatar_12", R"({"unlocked":1})", 1, UnlockState::unlocked},
      {"avatar_12", R"({"unlocked":0})", 1, UnlockState::locked},
      {"avatar_01", "{}", 1, UnlockState::none},
      {"avatar_12", R"({"expiryDate":0})", 4, UnlockState::locked},
      {"avatar_12", R"({"expiryDate":1767312000000})", 4, UnlockState::unlocked},
  };
  for (const auto& c : cases) {
    // itemData is inserted without quotes, so it arrives as a nested object and not as a string.
    Inventory inventory(Items(std::string(R"({"defId":")") + c.id + R"(","quantity":)" +
                              std::to_string(c.quantity) + R"(,"itemData":)" + c.itemData + "}"));
    auto item = inventory.GetOwnedItem(c.id);
    ASSERT_TRUE(item) << c.id << c.itemData;
    EXPECT_EQ(item->UnlockState, c.expected) << c.id << " " << c.quantity << " " << c.itemData;
    // Loading never marks these goods as new, not even the unlocked ones. The mark comes from
    // grants, as the tests below show.
    EXPECT_FALSE(item->IsNew);
  }
}

TEST_F(InventoryTest, ReadsTheItemFieldsAndSkipsGoodsTheCatalogueLacks) {
  Inventory inventory(Items(
      R"({"defId":"avatar_01","itemId":"ui-2","quantity":1,"giftedFrom":"p-7"},
         {"defId":"retired_99","itemId":"ui-5","quantity":1},
         {"defId":"sticker_05","itemId":"ui-4","quantity":2})"));
  ASSERT_TRUE(inventory.OwnedVGoods);
  // Three items go in and two are kept: a good that the catalogue lacks is skipped and named in
  // the log, and the rest still load.
  EXPECT_EQ(inventory.OwnedVGoods->size(), 2u);
  auto falcon = inventory.GetOwnedItem("avatar_01");
  EXPECT_EQ(falcon->UserItemID, "ui-2");
  EXPECT_EQ(falcon->GifterUserID, "p-7");
  EXPECT_EQ(falcon->VGoodRef, Good("avatar_01"));
  EXPECT_FALSE(falcon->HasExpiry());
  EXPECT_TRUE(LogContains("retired_99"));
  // A missing quantity is treated more strictly than an unknown good: the constructor throws
  // instead of skipping the item.
  EXPECT_THROW(Inventory(Items(R"({"defId":"avatar_01","itemId":"ui-2"})")), DataError);
}

TEST_F(InventoryTest, ExpiriesAreExactWhateverTheTimeZone) {
  // Three hours east of UTC: a local expiry compared with UTC would be three hours off.
  engine::Clock::SetLocalOffsetMinutes(180);
  Inventory inventory(Items(R"({"defId":"ticket_08","quantity":1,
                                "itemData":{"expiryDate":1767312000000}})"));
  // The date counts milliseconds since 1970, and 1767312000000 is 2026-01-02 00:00 UTC. Exactly 24
  // hours left means that the fixture's clock stands at 2026-01-01 00:00 UTC.
  EXPECT_EQ(inventory.GetTimeLeftTilVIP().TotalHours(), 24.0);
  auto ticket = inventory.GetOwnedItem("ticket_08");
  // The expiry is held as local time, so arithmetic against UtcNow has to go through
  // ExpiryDateUtc, as MinutesFromNowUtc does.
  EXPECT_EQ(ticket->ExpiryDate.Kind(), DateTimeKind::Local);
  EXPECT_EQ(ticket->ExpiryDate.Hour(), 3);  // 2026-01-02 00:00Z is 03:00 local

  inventory.UpdateVGoodBy(Grant("avatar_01", 1, 90));
  EXPECT_EQ(MinutesFromNowUtc(*inventory.GetOwnedItem("avatar_01")), 90);

  // Moves the clock on by two days. The ticket had 24 hours left, and 24 - 48 = -24: the time left
  // turns negative and is not cut off at zero.
  engine::Clock::SetUtcNowMs(engine::Clock::UtcNowMs() + 2 * 86'400'000);
  EXPECT_EQ(inventory.GetTimeLeftTilVIP().TotalHours(), -24.0);
}

TEST_F(InventoryTest, StackableMinutesExtendARunningExpiryOrRestartAnExpiredOne) {
  // West of UTC this time, so mixing local and UTC time would be off by five hours in the other
  // direction from the test above.
  engine::Clock::SetLocalOffsetMinutes(-300);
  struct Case {
    int64_t expiryFromNowMins;
    int64_t expectedFromNowMins;
  };
  // With 30 minutes left, 60 more make 90. An expiry a day old would still lie in the past after
  // adding 60 (-1440 + 60 = -1380), so the minutes count from now instead.
  const Case cases[] = {{30, 90}, {-24 * 60, 60}};
  for (const auto& c : cases) {
    const int64_t expiry = engine::Clock::UtcNowMs() + c.expiryFromNowMins * 60000;
    Inventory inventory(Items(R"({"defId":"avatar_01","quantity":1,"itemData":{"expiryDate":)" +
                              std::to_string(expiry) + "}}"));
    inventory.UpdateVGoodBy(Grant("avatar_01", 1, 0, 60));
    auto item = inventory.GetOwnedItem("avatar_01");
    EXPECT_EQ(MinutesFromNowUtc(*item), c.expectedFromNowMins) << c.expiryFromNowMins;
    // The amount is added as well, 1 + 1, whether or not the old expiry had passed.
    EXPECT_EQ(item->Quantity, 2);
  }
  // A new good granted with stackable minutes starts its expiry from now.
  Inventory fresh;
  fresh.UpdateVGoodBy(Grant("pass_02", 1, 0, 45));
  EXPECT_EQ(MinutesFromNowUtc(*fresh.GetOwnedItem("pass_02")), 45);
}

TEST_F(InventoryTest, GrantsCreateUpdateAndRemoveItems) {
  Inventory inventory;
  // An inventory built without data has no goods container at all, so OwnedVGoods must be tested
  // before it is dereferenced.
  EXPECT_FALSE(inventory.OwnedVGoods);
  inventory.UpdateVGoodBy(Grant("avatar_12", 9));
  auto shard = inventory.GetOwnedItem("avatar_12");
  EXPECT_EQ(shard->UnlockState, UnlockState::locked);
  EXPECT_FALSE(shard->IsNew);
  // 9 + 1 reaches the 10 shards needed. The item is updated in place, so the pointer fetched
  // before this grant shows the new state. IsNew turns true at the unlocking, not at the first
  // shard.
  inventory.UpdateVGoodBy(Grant("avatar_12", 1));
  EXPECT_EQ(shard->UnlockState, UnlockState::unlocked);
  EXPECT_TRUE(shard->IsNew);
  EXPECT_TRUE(inventory.HasNewUnlockedItemsOfCategory(VGoodCategory::avatar));
  // Take() also empties the log, so later comparisons count from here. Each of the two grants
  // raised one event.
  EXPECT_EQ(log.Take(), (Events{"inventory", "inventory"}));

  // A grant of nothing leaves no lasting item, and still raises once.
  inventory.UpdateVGoodBy(Grant("ticket_02", 0));
  EXPECT_FALSE(inventory.GetOwnedItem("ticket_02"));
  inventory.UpdateVGoodBy(Grant("ticket_01", 1));
  // A negative amount takes goods away, and an item that reaches 0 is removed instead of staying
  // with quantity 0.
  inventory.UpdateVGoodBy(Grant("ticket_01", -1));
  EXPECT_FALSE(inventory.OwnsAny("ticket_01"));
  EXPECT_EQ(log.Take(), (Events{"inventory", "inventory", "inventory"}));

  // Fractions of a granted amount are dropped.
  VGoodEntity fraction = Grant("sticker_05", 0);
  // Set on the field, because Grant takes an int64_t and would drop the fraction before the
  // inventory saw it. The 2.9 has to give 2, so it is cut and not rounded.
  fraction.Amount = 2.9;
  inventory.UpdateVGoodBy(fraction);
  EXPECT_EQ(inventory.GetOwnedQuantity("sticker_05"), 2);
}

TEST_F(InventoryTest, DecrementTouchesOnlyOwnedGoods) {
  Inventory none;
  // Nothing happens and no event is raised, neither without a container nor, two lines down, when
  // the container lacks the good.
  none.DecrementVGoodBy("ticket_01", 1);
  Inventory inventory(Items(R"({"defId":"ticket_01","quantity":3})"));
  inventory.DecrementVGoodBy("ticket_02", 1);
  EXPECT_TRUE(log.Take().empty());
  inventory.DecrementVGoodBy("ticket_01", 2);
  EXPECT_EQ(inventory.GetOwnedQuantity("ticket_01"), 1);
  // 1 - 5 falls below zero. The item is removed, no negative quantity is kept, and the event is
  // raised once as usual.
  inventory.DecrementVGoodBy("ticket_01", 5);
  EXPECT_FALSE(inventory.GetOwnedItem("ticket_01"));
  EXPECT_EQ(log.Take(), (Events{"inventory", "inventory"}));
}

TEST_F(InventoryTest, CategoryQueriesLeaveOutLockedShardGoodsButCountThem) {
  Inventory inventory(Items(R"({"defId":"avatar_12","quantity":4},
                               {"defId":"avatar_01","quantity":1},
                               {"defId":"sticker_05","quantity":6})"));
  auto avatars = inventory.GetOwnedItemsOfCategory(VGoodCategory::avatar);
  ASSERT_EQ(avatars.size(), 1u);
  EXPECT_EQ(avatars[0]->VGoodRef->ID, "avatar_01");
  // Quantities are summed, not items: 4 locked shards and 1 avatar make 5, although the list above
  // holds a single entry.
  EXPECT_EQ(inventory.GetOwnedNumberOfCategory(VGoodCategory::avatar), 5);
  EXPECT_EQ(inventory.GetOwnedNumberOfCategory(VGoodCategory::frame), 0);
  // Two different questions are asked here: avatar_12 with 4 shards is unlockable, yet further
  // down it is not unlocked.
  EXPECT_TRUE(inventory.IsUnlockableItem("avatar_12"));
  EXPECT_FALSE(inventory.IsUnlockableItem("avatar_01"));
  EXPECT_FALSE(inventory.IsUnlockableItem("frame_06"));
  EXPECT_FALSE(inventory.IsItemUnlocked("avatar_12"));
  EXPECT_TRUE(inventory.IsItemUnlocked("sticker_05"));
  EXPECT_FALSE(Inventory().IsItemUnlocked("sticker_05"));
  EXPECT_EQ(Inventory().GetOwnedNumberOfCategory(VGoodCategory::avatar), 0);
}

TEST_F(InventoryTest, MarkingOldClearsOneCategoryAndAlwaysRaises) {
  Inventory inventory;
  inventory.UpdateVGoodBy(Grant("avatar_01", 1, 60));
  inventory.UpdateVGoodBy(Grant("sticker_05", 4));
  log.Take();
  inventory.MarkCategoryItemsOld(VGoodCategory::avatar);
  EXPECT_FALSE(inventory.HasNewUnlockedItemsOfCategory(VGoodCategory::avatar));
  EXPECT_TRUE(inventory.HasNewUnlockedItems());
  // No frame is owned and the event is still raised, so a listener cannot take it as proof that
  // something changed.
  inventory.MarkCategoryItemsOld(VGoodCategory::frame);
  EXPECT_EQ(log.Take(), (Events{"inventory", "inventory"}));
  EXPECT_FALSE(Inventory().HasNewUnlockedItems());
}

TEST_F(InventoryTest, BundleWalksStopAtTheFirstLockedShardGood) {
  struct Case {
    const char* items;
    bool any, all;
  };
  // pack_01 holds 10 avatar_12 shards and 4 sticker_05 shards.
  const Case cases[] = {
      {"", false, false},
      // sticker_05 is not owned, so the walk stops there.
      {R"({"defId":"avatar_12","quantity":10})", false, false},
      {R"({"defId":"avatar_12","quantity":10},{"defId":"sticker_05","quantity":4})", true, true},
      {R"({"defId":"avatar_12","quantity":3},{"defId":"sticker_05","quantity":4})", false, false},
  };
  for (const auto& c : cases) {
    Inventory inventory(Items(c.items));
    // In the second row avatar_12 is unlocked, and even so the answer is false, because the
    // missing sticker_05 ends the walk.
    EXPECT_EQ(inventory.IsBundleContentUnlocked("pack_01"), c.any) << c.items;
    EXPECT_EQ(inventory.IsAllBundleContentUnlocked("pack_01"), c.all) << c.items;
  }
  // A money reward in the bundle is never counted, so not all of it can be unlocked.
  Inventory shards(Items(R"({"defId":"avatar_12","quantity":10})"));
  EXPECT_TRUE(shards.IsBundleContentUnlocked("pack_02"));
  EXPECT_FALSE(shards.IsAllBundleContentUnlocked("pack_02"));
  EXPECT_FALSE(shards.IsBundleContentUnlocked("avatar_01"));  // no bundle
}

TEST_F(InventoryTest, ABoughtBundleGrantsItsContentToTheSignedInUser) {
  auto user = SignInFixtureUser();
  // Read before the grant, so the check below measures the difference and does not depend on the
  // fixture's balance.
  const double coins = user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins);
  log.Take();
  user->Inventory->UpdateVGoodBy("ui-77", Good("lootBox_04"), 1);
  EXPECT_EQ(user->Inventory->GetOwnedItem("lootBox_04")->UserItemID, "ui-77");
  EXPECT_EQ(user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), coins + 1000);
  // The fixture's user starts with 4 shards, and the box adds 3.
  EXPECT_EQ(user->Inventory->GetOwnedQuantity("avatar_12"), 4 + 3);
  // The order counts too: the money is reported before the two inventory events.
  EXPECT_EQ(log.Take(), (Events{"wallet", "money:coins:1000", "inventory", "inventory"}));

  // A shard good grants its bundle only once it is unlocked (pack_05 needs 3 shards).
  user->Inventory->UpdateVGoodBy("ui-78", Good("pack_05"), 1);
  EXPECT_EQ(log.Take(), (Events{"inventory"}));
  // The count goes from 1 to 3, which unlocks the pack, and the gems are paid at this point.
  user->Inventory->UpdateVGoodBy("ui-78", Good("pack_05"), 2);
  EXPECT_EQ(log.Take(), (Events{"wallet", "money:gems:5", "inventory"}));
}

}  // namespace
