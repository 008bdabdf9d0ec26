/*
 * Checks how catalogue JSON becomes VGood objects and how the catalogue links them to each other.
 * Most tests look goods up by id in the catalogue that the UserModelTest base provides, while the
 * tag and required-key tests construct a VGood straight from JSON to control a single field.
 * Prices, store tabs and bundle content are compared as finished objects, and skipped input is
 * recognised by its log entry.
 */
#include <gtest/gtest.h>

#include "account/user_model_test_support.h"
#include "progression/reward.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "services/json.h"
#include "store/vgood.h"
#include "store/vgoods_set.h"

namespace {

using user_model_testing::LoadJson;

class CatalogueTest : public user_model_testing::UserModelTest {};

TEST_F(CatalogueTest, ReadsTheItemForm) {
  auto rose = Good("avatar_12");
  EXPECT_EQ(rose->Name, "Desert Rose");
  EXPECT_EQ(rose->Category, VGoodCategory::avatar);
  EXPECT_EQ(rose->Rarity, Rarity::rare);
  EXPECT_EQ(rose->MaxShards, 10);
  EXPECT_EQ(rose->StoreTabIndexes, std::vector<int32_t>{1});
  EXPECT_TRUE(rose->CollectionsExcluded);
  EXPECT_EQ(rose->DisplayPriority, 999);
  EXPECT_FALSE(rose->BundleContent);
  EXPECT_FALSE(rose->IsIapurchasable());
  ASSERT_TRUE(rose->VGoodMetaData);
  EXPECT_EQ(rose->VGoodMetaData->at("maxShards"), 10);

  EXPECT_EQ(Good("avatar_01")->DisplayPriority, 10);
  EXPECT_TRUE(Good("ticket_01")->Behavior.IsConsumable);
  EXPECT_EQ(Good("nameEffect_01")->MustOwnVgoodID, "ticket_08");
  auto frame = Good("frame_06");
  // A good may have neither price nor metadata; both pointers then stay empty, so callers have to
  // test them before use.
  EXPECT_FALSE(frame->PurchasePrice);
  EXPECT_FALSE(frame->VGoodMetaData);
  EXPECT_TRUE(frame->StoreTabIndexes.empty());
}

TEST_F(CatalogueTest, TheFirstGoodOfAnIdWinsAndUnreadableItemsAreSkipped) {
  EXPECT_EQ(Good("avatar_01")->Name, "Falcon");  // neither the duplicate nor the product
  EXPECT_FALSE(catalogue->Find("broken_01"));
  EXPECT_TRUE(LogContains("Skipped an unreadable catalogue item"));
  // The whole category list is compared, so a second avatar_01 would show up as an extra entry.
  std::vector<std::string> ids;
  for (const auto& good : catalogue->GetVGoodsByCategory(VGoodCategory::avatar))
    ids.push_back(good->ID);
  EXPECT_EQ(ids, (std::vector<std::string>{"avatar_01", "avatar_12"}));
}

TEST_F(CatalogueTest, InGameCostsMergeIntoTheListPrice) {
  struct Case {
    const char* id;
    std::vector<std::pair<CostType, Currency>> costs;
  };
  const Case cases[] = {
      // The same currency and amount: the list price becomes the in-game price.
      {"ticket_01", {{CostType::inGame, Currency::gems}}},
      // An empty price object: the in-game cost alone.
      {"ticket_02", {{CostType::inGame, Currency::coins}}},
      // A differing in-game cost is dropped.
      {"pass_02", {{CostType::original, Currency::gems}}},
      {"cardBg_03", {{CostType::original, Currency::coins}, {CostType::original, Currency::gems}}},
  };
  for (const auto& c : cases) {
    auto good = Good(c.id);
    ASSERT_TRUE(good->PurchasePrice) << c.id;
    // Type and currency are compared in order, so a cost that was added, dropped or moved fails
    // the case. For cardBg_03 both list-price currencies must survive, coins first.
    std::vector<std::pair<CostType, Currency>> costs;
    for (const auto& cost : good->PurchasePrice->Costs)
      costs.emplace_back(cost->Type, cost->Money.Currency);
    EXPECT_EQ(costs, c.costs) << c.id;
  }
  EXPECT_EQ(Good("ticket_02")->PurchasePrice->Costs[0]->Money.Amount, 2000);
}

TEST_F(CatalogueTest, StoreTabTagsNeedTheirUnderscoreAndNumber) {
  // The tags argument is pasted in as raw JSON, so it must be the text of a complete array.
  auto item = [](const char* tags) {
    return VGood(Json::parse(std::string(R"({"defId":"frame_01","name":"f","category":"frame",
        "buyPrice":null,"meta":null,"consumable":false,"tags":)") +
                             tags + "}"));
  };
  // "storeTab_12" yields 12, while "storeTabs" has no underscore and number and is passed over
  // like the ordinary tag "new".
  EXPECT_EQ(item(R"(["storeTab_12","storeTabs","new"])").StoreTabIndexes, std::vector<int32_t>{12});
  EXPECT_TRUE(item(R"(["storeTab_x"])").StoreTabIndexes.empty());
  // A tag with the right prefix but no number is logged and skipped; the item itself still loads.
  EXPECT_TRUE(LogContains("storeTab_x"));
  EXPECT_EQ(item(R"(["storeTab_1","storeTab_3"])").StoreTabIndexes, (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(item(R"(["category"])").Category, VGoodCategory::frame);
  // Category names are case-sensitive: "Avatar" is not recognised and gives none instead of an
  // error. Null tags are accepted as well.
  EXPECT_EQ(VGood(Json::parse(R"({"defId":"x_01","name":"x","category":"Avatar","tags":null,
                                          "buyPrice":null,"meta":null,"consumable":false})"))
                .Category,
            VGoodCategory::none);
}

TEST_F(CatalogueTest, ProductsArePricedInDollarsAndGrantTheirContent) {
  auto gems = Good("gemsPack_01");
  EXPECT_TRUE(gems->IsIapurchasable());
  auto cost = gems->PurchasePrice->GetFirstAvailableCost();
  EXPECT_EQ(cost->Money.Currency, Currency::dollars);
  EXPECT_DOUBLE_EQ(cost->Money.Amount, 4.99);
  EXPECT_EQ(cost->IapId, "com.baloot.gems60");
  EXPECT_EQ(gems->StoreTabIndexes, std::vector<int32_t>{5});
  EXPECT_EQ(gems->DisplayPriority, 2);
  EXPECT_TRUE(gems->Behavior.IsConsumable);

  // Currencies, then goods, then the metadata's own bundle content.
  ASSERT_TRUE(gems->BundleContent);
  std::vector<std::string> content;
  for (const auto& reward : *gems->BundleContent) content.push_back(reward->GetRewardFullID());
  EXPECT_EQ(content.size(), 4u);
  EXPECT_EQ(content[2], "reward_r0_ticket_01");
  EXPECT_EQ(content[3], "reward_r0_expPoints");
  auto ticket = std::dynamic_pointer_cast<VGoodEntity>((*gems->BundleContent)[2]->Entity);
  // Compares the pointers, not the contents: the reward must refer to the catalogue's own ticket
  // object.
  EXPECT_EQ(ticket->VGoodDef, Good("ticket_01"));

  auto all = catalogue->GetIAPPurchasableItems();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], gems);
}

TEST_F(CatalogueTest, BundleContentResolvesGoodsOfTheCatalogue) {
  auto chest = Good("lootBox_04");
  ASSERT_TRUE(chest->BundleContent);
  ASSERT_EQ(chest->BundleContent->size(), 2u);
  auto shards = std::dynamic_pointer_cast<VGoodEntity>((*chest->BundleContent)[1]->Entity);
  EXPECT_EQ(shards->VGoodDef, Good("avatar_12"));
  // The shard reward carries the rarity of the good it belongs to, here avatar_12, which is rare.
  EXPECT_EQ(shards->Rarity, Rarity::rare);
  // A reward naming a good the catalogue lacks is left out, the rest kept.
  EXPECT_EQ(Good("pack_02")->BundleContent->size(), 2u);
  EXPECT_TRUE(LogContains("retired_99"));
  // Fetching again changes nothing.
  catalogue->FetchBundleContent();
  // Still two entries, so a repeated fetch does not append the same rewards again.
  EXPECT_EQ(chest->BundleContent->size(), 2u);
}

TEST_F(CatalogueTest, IdsGiveIndexesAndStoreTemplateIds) {
  struct Case {
    const char* id;
    int32_t index;
  };
  // The index is the number after the first underscore, so "avatar_3_b" gives 3 and "avatar_12"
  // gives 12. Without an underscore, or with text there that is no number, the result is -1.
  const Case cases[] = {{"pass_02", 2},  {"ticket_08", 8}, {"avatar_12", 12}, {"lootBox_04", 4},
                        {"frame_x", -1}, {"plain", -1},    {"avatar_3_b", 3}};
  for (const auto& c : cases) EXPECT_EQ(IndexByCategoryOf(c.id), c.index) << c.id;

  VGood avatar;
  avatar.ID = "avatar_05";
  avatar.Category = VGoodCategory::avatar;
  avatar.Rarity = Rarity::rare;
  // The store id joins the tab padded to two digits, the rarity number and the category: tab 1
  // with a rare avatar gives "st01_r2_avatar". The full id adds the good's own number, keeping the
  // leading zero of "05".
  EXPECT_EQ(avatar.GetStoreID(1), "st01_r2_avatar");
  EXPECT_EQ(avatar.GetStoreFullID(1), "st01_r2_avatar_05");
  EXPECT_EQ(avatar.GetStoreID(12), "st12_r2_avatar");
}

TEST_F(CatalogueTest, AnItemWithoutARequiredKeyIsRefused) {
  const char* keys[] = {"defId", "name", "category", "tags", "buyPrice", "meta", "consumable"};
  for (const char* key : keys) {
    // Loaded afresh for each key, so exactly one key is missing at a time. Price and metadata may
    // be null, as the tag test shows, but their keys must be present.
    auto item = LoadJson("catalogue_items.json")[0];
    item.erase(key);
    EXPECT_ANY_THROW(VGood{item}) << key;
  }
  auto unknownCurrency = LoadJson("catalogue_items.json")[0];
  // A price in an unknown currency refuses the whole item; the cost is not silently left out.
  unknownCurrency["buyPrice"] = {{"rubies", 5}};
  EXPECT_ANY_THROW(VGood{unknownCurrency});
}

}  // namespace
