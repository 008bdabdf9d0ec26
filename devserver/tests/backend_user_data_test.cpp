/*
 * Tests a user's data through the calls a client makes: wallet, inventory, equips, purchases,
 * catalogue, configuration, lessons and account deletion. Most tests sign up a new user, send a
 * call, then read the outcome back through Load, Coins or Owned, which run user_load again and so
 * show what the server stored, not just what the call answered. Expected figures build on the new
 * account's 2000 coins, 20 gems and starting goods, so a change to those defaults moves many of
 * the numbers below.
 */
#include "backend_fixture.h"
#include "cloud/failure.h"
#include "cloud/user_data.h"

#include <fstream>

namespace devtest {
namespace {

namespace reason = devserver::cloud::reason;

using UserDataTest = ServerTest;

// Uses EXPECT because the fatal ASSERT macros need a function that returns void; a failed load is
// therefore reported, but does not stop the calling test.
Json Load(BcClient& c) {
  const Json answer = c.RunScript("root/events/user/user_load");
  EXPECT_EQ(answer["status"], 200) << answer.dump();
  return answer["data"]["response"]["userData"];
}

int64_t Coins(BcClient& c) {
  return Load(c)["wallet"]["coins"]["balance"].get<int64_t>();
}

// Gives the quantity of the first item with this defId, and 0 if the user has none, so a missing
// good and a used-up one look the same to the caller.
int64_t Owned(BcClient& c, const std::string& defId) {
  // Kept in a local: looping straight over a part of Load(c) would leave the range pointing into a
  // destroyed temporary in C++ before C++23.
  const Json user = Load(c);
  for (const Json& item : user["inventory"]["items"]) {
    if (item["defId"] == defId) return item["quantity"].get<int64_t>();
  }
  return 0;
}

TEST_F(UserDataTest, TheSpendThatTakesCoinsBelowTheThresholdPaysTheLowMoneyGiftOnce) {
  devserver::cloud::UserData& users = server().backend().users();
  std::vector<std::pair<std::string, Json>> notices;
  // The rule pays nothing by itself here: the callback both records the notice and grants the
  // rewards. That is why the crossing step ends at 100 - 50 + 1000 = 1050, with a single grant.
  users.SetLowMoneyGift(
      Json{{"threshold", 100},
           {"rewards",
            Json::array({Json{{"type", "money"}, {"currency", "coins"}, {"amount", 1000}}})}},
      [&](const std::string& profile, const Json& rewards) {
        notices.emplace_back(profile, rewards);
        users.GrantRewards(profile, rewards);
      });
  BcClient c = NewUser("device-low");
  const std::string me = c.profile_id;
  struct Step {
    const char* what;
    const char* currency;
    int64_t amount;
    int64_t coinsAfter;
    size_t notices;
  };
  // From 2000 coins: spends above the threshold, another currency, a spend that ends exactly
  // at the threshold, the crossing one (paid), then a second crossing (not paid again).
  for (const Step& s :
       {Step{"above", "coins", -1500, 500, 0}, Step{"gems", "gems", -20, 500, 0},
        Step{"at the threshold", "coins", -400, 100, 0}, Step{"crossing", "coins", -50, 1050, 1},
        Step{"crossing again", "coins", -1000, 50, 1}}) {
    SCOPED_TRACE(s.what);
    users.AddBalance(me, s.currency, s.amount);
    // Read straight after AddBalance, so the gift has to be in the wallet by the time that call
    // returns.
    EXPECT_EQ(users.Balance(me, "coins"), s.coinsAfter);
    EXPECT_EQ(notices.size(), s.notices);
  }
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].first, me);
  EXPECT_EQ(notices[0].second[0]["amount"], 1000);
  EXPECT_EQ(Coins(c), 50);
}

TEST_F(UserDataTest, UserLoadAnswersEverySectionTheClientReads) {
  BcClient c = NewUser("device-1");
  // Moves the clock away from the sign-up time, so that lastOnlineDate can match only if it is set
  // later than the sign-up.
  Advance(5000);
  const Json answer = c.RunScript("root/events/user/user_load");
  ASSERT_EQ(answer["status"], 200);
  EXPECT_TRUE(answer["data"]["success"].get<bool>());
  const Json& user = answer["data"]["response"]["userData"];
  const Json& main = user["main"];
  // Only the presence of these keys is checked; a null value would pass.
  for (const char* key : {"wasGsUser", "id", "name", "email", "shortCode", "level", "aiType",
                          "status", "profilePicUrl", "lastOnlineDate", "isNewUser", "isTester"}) {
    EXPECT_TRUE(main.contains(key)) << key;
  }
  EXPECT_EQ(main["lastOnlineDate"], kStartMs + 5000);
  for (const char* key : {"avatarIndex", "cardBgIndex", "roomBgIndex", "chatBubbleBgIndex",
                          "badgeIndex", "frameIndex", "nameEffectIndex"}) {
    EXPECT_TRUE(user["equips"][key].is_number_integer()) << key;
  }
  for (const char* key : {"dailyBonus", "activeEventSets", "questPaths"}) {
    EXPECT_TRUE(user["miscData"].contains(key)) << key;
  }
  EXPECT_TRUE(user["socialData"]["pendingFriends"].is_array());
  // Guards the read of the first item below.
  ASSERT_FALSE(user["inventory"]["items"].empty());
  const Json& item = user["inventory"]["items"][0];
  for (const char* key : {"defId", "itemId", "quantity", "itemData"}) {
    EXPECT_TRUE(item.contains(key)) << key;
  }
  // A leading slash names the same script.
  EXPECT_EQ(c.RunScript("/root/events/user/user_load")["status"], 200);
}

TEST_F(UserDataTest, EquipTakesOnlyOwnedGoodsAndDefaults) {
  BcClient c = NewUser("device-1");
  struct Case {
    const char* category;
    int index;
    int reason;  // 0: worn afterwards
  };
  const Case cases[] = {
      {"avatar", 0, 0},                    // owned from the start
      {"avatar", 1, reason::kNotOwned},    // on sale, not bought
      {"frame", -1, 0},                    // a frame can be taken off
      {"avatar", -1, reason::kNotOwned},   // an avatar cannot
      {"chatBubbleBg", 0, 0},              // the new-account default
      {"lootBox", 1, reason::kMalformed},  // nothing to wear
  };
  // All cases run on one account, so an accepted one changes what is worn for the rest. The frame
  // stays at -1 after this loop, which the last check of the test relies on.
  for (const Case& k : cases) {
    const Json answer = c.RunScript("root/events/user/user_equipItem",
                                    {{"equipCategory", k.category}, {"equipIndex", k.index}});
    if (k.reason == 0) {
      ASSERT_EQ(answer["status"], 200) << k.category << k.index << answer.dump();
    } else {
      EXPECT_EQ(ReasonOf(answer), k.reason) << k.category << k.index;
    }
  }
  // A missing index is an error and is not read as 0; index 0 is an owned avatar and would have
  // been accepted.
  EXPECT_EQ(ReasonOf(c.RunScript("root/events/user/user_equipItem", {{"equipCategory", "avatar"}})),
            reason::kMalformed);

  ASSERT_EQ(c.Call("userItems", "PURCHASE_USER_ITEM",
                   {{"defId", "avatar_01"}, {"quantity", 1}})["status"],
            200);
  const Json worn = c.RunScript("root/events/user/user_equipItem",
                                {{"equipCategory", "avatar"}, {"equipIndex", 1}});
  ASSERT_EQ(worn["status"], 200);
  // Checked in the call's own answer and then in a fresh load, since either could be right without
  // the other.
  EXPECT_EQ(worn["data"]["response"]["equips"]["avatarIndex"], 1);
  EXPECT_EQ(Load(c)["equips"]["avatarIndex"], 1);
  // Still the value from the loop above: wearing another avatar leaves the other categories alone.
  EXPECT_EQ(Load(c)["equips"]["frameIndex"], -1);
}

TEST_F(UserDataTest, PurchasesChargeTheWalletAndGrantTheGood) {
  BcClient c = NewUser("device-1");
  ASSERT_EQ(Coins(c), 2000);

  const Json bought = c.Call("userItems", "PURCHASE_USER_ITEM",
                             {{"defId", "tEmojie_01"}, {"quantity", 3}, {"includeDef", true}});
  ASSERT_EQ(bought["status"], 200) << bought.dump();
  const Json& items = bought["data"]["items"];
  ASSERT_EQ(items.size(), 1u);
  // The answer holds an object keyed by item id, not an array, so the id is taken from the first
  // key.
  const std::string itemId = items.begin().key();
  EXPECT_EQ(items[itemId]["itemId"], itemId);
  EXPECT_EQ(items[itemId]["quantity"], 6);  // three owned from the start
  EXPECT_EQ(items[itemId]["itemDef"]["defId"], "tEmojie_01");
  // Three pieces at 50 coins each.
  EXPECT_EQ(Coins(c), 2000 - 150);

  // The same good again adds to the same item.
  const Json more =
      c.Call("userItems", "PURCHASE_USER_ITEM", {{"defId", "tEmojie_01"}, {"quantity", 1}});
  // An unchanged key shows that the purchase raised the quantity of the existing item and did not
  // create a second one.
  EXPECT_EQ(more["data"]["items"].begin().key(), itemId);

  struct Refusal {
    const char* what;
    Json data;
    int reason;
  };
  const Refusal refusals[] = {
      {"more than the wallet holds",
       {{"defId", "roomBg_01"}, {"quantity", 2}},
       reason::kInsufficientFunds},
      {"not on sale", {{"defId", "ticket_08"}, {"quantity", 1}}, reason::kNotOwned},
      {"unknown good", {{"defId", "avatar_99"}, {"quantity", 1}}, reason::kNotFound},
      {"no quantity of goods", {{"defId", "avatar_01"}, {"quantity", 0}}, reason::kMalformed},
  };
  // Read after the two purchases, so the comparison below covers the refused calls alone.
  const int64_t before = Coins(c);
  for (const Refusal& r : refusals) {
    EXPECT_EQ(ReasonOf(c.Call("userItems", "PURCHASE_USER_ITEM", r.data)), r.reason) << r.what;
  }
  EXPECT_EQ(Coins(c), before);
  // A purchase the wallet cannot cover is refused whole: with two asked for, not even one is
  // granted.
  EXPECT_EQ(Owned(c, "roomBg_01"), 0);
}

TEST_F(UserDataTest, BundleContentIsGrantedWithThePurchase) {
  BcClient c = NewUser("device-1");
  const Json bought =
      c.Call("userItems", "PURCHASE_USER_ITEM", {{"defId", "pack_01"}, {"quantity", 1}});
  ASSERT_EQ(bought["status"], 200) << bought.dump();
  const Json user = Load(c);
  // The pack costs 15 of the 20 starting gems and pays out 5000 coins at once. The pack itself
  // also stays in the inventory as an item.
  EXPECT_EQ(user["wallet"]["gems"]["balance"], 20 - 15);
  EXPECT_EQ(user["wallet"]["coins"]["balance"], 2000 + 5000);
  EXPECT_EQ(Owned(c, "pack_01"), 1);
}

TEST_F(UserDataTest, UsingAnItemUsesUpOneOfAConsumable) {
  BcClient c = NewUser("device-1");
  std::string emoji, avatar;
  const Json user = Load(c);
  for (const Json& item : user["inventory"]["items"]) {
    if (item["defId"] == "tEmojie_01") emoji = item["itemId"];
    if (item["defId"] == "avatar_00") avatar = item["itemId"];
  }
  ASSERT_FALSE(emoji.empty());
  // Three pieces are owned from the start, so the uses leave 2, 1 and 0. The answer to the last
  // use has a null item instead of one with quantity 0.
  for (int left = 2; left >= 0; --left) {
    const Json used = c.Call("userItems", "USE_USER_ITEM", {{"itemId", emoji}, {"version", -1}});
    ASSERT_EQ(used["status"], 200) << used.dump();
    if (left > 0) {
      EXPECT_EQ(used["data"]["item"]["quantity"], left);
    } else {
      EXPECT_TRUE(used["data"]["item"].is_null());
    }
  }
  EXPECT_EQ(Owned(c, "tEmojie_01"), 0);
  // The used-up item is gone from the inventory, so its id is unknown from now on.
  EXPECT_EQ(ReasonOf(c.Call("userItems", "USE_USER_ITEM", {{"itemId", emoji}})), reason::kNotFound);
  EXPECT_EQ(ReasonOf(c.Call("userItems", "USE_USER_ITEM", {{"itemId", avatar}})),
            reason::kNotConsumable);
  // Another user's item is not found for this one.
  BcClient other = NewUser("device-2");
  // The id is real and belongs to a good that cannot be used up, yet the answer is kNotFound and
  // not kNotConsumable: ownership is decided before the kind of good.
  EXPECT_EQ(ReasonOf(other.Call("userItems", "USE_USER_ITEM", {{"itemId", avatar}})),
            reason::kNotFound);
}

TEST_F(UserDataTest, CataloguePagesAndSalesInventory) {
  BcClient c = NewUser("device-1");
  // Here the context is a string holding JSON; the later page requests pass it as an object. Both
  // forms have to be accepted.
  const Json first = c.Call(
      "catalog", "GET_CATALOG_ITEMS_PAGE",
      {{"context",
        R"({"pagination":{"pageNumber":1},"searchCriteria":{},"sortCriteria":{"defId":1}})"}});
  ASSERT_EQ(first["status"], 200) << first.dump();
  const Json& items = first["data"]["results"]["items"];
  // The whole seed catalogue fits on the first page.
  std::ifstream seed(DEVSERVER_SEED_DIR "/catalog/items.json");
  // Counted from the seed file, so adding goods needs no change here as long as they still fit on
  // one page.
  ASSERT_EQ(items.size(), Json::parse(seed).size());
  for (size_t i = 1; i < items.size(); ++i) {
    // Strictly less, so a defId listed twice would fail as well as a wrong order.
    EXPECT_LT(items[i - 1]["defId"].get<std::string>(), items[i]["defId"].get<std::string>());
  }
  for (const char* key : {"defId", "name", "category", "tags", "buyPrice", "meta", "consumable"}) {
    EXPECT_TRUE(items[0].contains(key)) << key;
  }
  EXPECT_FALSE(first["data"]["results"]["moreAfter"].get<bool>());
  const Json second = c.Call("catalog", "GET_CATALOG_ITEMS_PAGE",
                             {{"context", {{"pagination", {{"pageNumber", 2}}}}}});
  // A page past the end is empty, not an error.
  EXPECT_TRUE(second["data"]["results"]["items"].empty());
  const Json small = c.Call("catalog", "GET_CATALOG_ITEMS_PAGE",
                            {{"context",
                              {{"pagination", {{"pageNumber", 2}, {"rowsPerPage", 2}}},
                               {"searchCriteria", {{"category", "avatar"}}},
                               {"sortCriteria", {{"defId", -1}}}}}});
  // The count covers all matches, not the rows of this page. Three avatars at two per page leave
  // one for page 2, and since the sort is descending that one is avatar_00, the lowest.
  EXPECT_EQ(small["data"]["results"]["count"], 3);
  ASSERT_EQ(small["data"]["results"]["items"].size(), 1u);
  EXPECT_EQ(small["data"]["results"]["items"][0]["defId"], "avatar_00");
  EXPECT_TRUE(small["data"]["results"]["moreBefore"].get<bool>());

  const Json products =
      c.Call("appStore", "GET_SALES_INVENTORY",
             {{"platform", "googlePlay"}, {"priceInfoCriteria", R"({"userCurrency":"USD"})"}});
  ASSERT_EQ(products["status"], 200) << products.dump();
  const Json& inventory = products["data"]["productInventory"];
  ASSERT_EQ(inventory.size(), 2u);
  for (const char* key :
       {"itemId", "title", "category", "priceData", "currency", "items", "data", "type"}) {
    EXPECT_TRUE(inventory[0].contains(key)) << key;
  }
  EXPECT_EQ(inventory[0]["priceData"]["referencePrice"], 499);
}

TEST_F(UserDataTest, GameplayConfigAddsTheAskedBlocks) {
  BcClient c = NewUser("device-1");
  const Json plain = c.RunScript("root/_s2s/getGameplayConfig");
  ASSERT_EQ(plain["status"], 200);
  const Json& config = plain["data"]["response"];
  // These blocks are absent unless the request names them, as the second call does for leagues.
  EXPECT_FALSE(config.contains("leagues"));
  EXPECT_FALSE(config.contains("additional"));
  // Every "...Data" key with tiers names a game type and four more characters.
  ASSERT_TRUE(config["playNowData"].contains("tiersData"));
  EXPECT_EQ(config["playNowData"]["tiersData"]["tier_2"]["cost"]["amount"], 500);
  EXPECT_TRUE(config["aiUsers"].contains("user_001"));

  const Json withLeagues = c.RunScript("root/_s2s/getGameplayConfig",
                                       {{"additionalEntityTypes", {"leagues", "unknown"}}});
  const Json& ranks = withLeagues["data"]["response"]["leagues"]["ranks"];
  EXPECT_EQ(ranks.size(), 6u);
  EXPECT_TRUE(ranks.contains("champions"));
  // A name the server does not know is left out, and the rest of the request is still answered.
  EXPECT_FALSE(withLeagues["data"]["response"].contains("unknown"));
}

TEST_F(UserDataTest, ExperienceLevelsComeFromTheSeed) {
  BcClient c = NewUser("device-1");
  const Json levels = c.Call("gamification", "READ_XP_LEVELS");
  ASSERT_EQ(levels["status"], 200);
  const Json& list = levels["data"]["xp_levels"];
  // Both of the first two entries are read below; the list starts at level 1, not 0.
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0]["level"], 1);
  EXPECT_EQ(list[1]["reward"]["currency"]["coins"], 200);
}

TEST_F(UserDataTest, SummaryDataAndNameChange) {
  BcClient c = NewUser("device-1");
  ASSERT_EQ(c.Call("playerState", "UPDATE_NAME", {{"playerName", "Hamad"}})["status"], 200);
  EXPECT_EQ(Load(c)["main"]["name"], "Hamad");
  // An empty name is refused as malformed, so a user cannot clear the name this way.
  EXPECT_EQ(ReasonOf(c.Call("playerState", "UPDATE_NAME", {{"playerName", ""}})),
            reason::kMalformed);
  const Json summary = c.Call("playerState", "UPDATE_SUMMARY_FRIEND_DATA",
                              {{"summaryFriendData", {{"avatarIndex", 1}, {"email", "x@y.z"}}}});
  ASSERT_EQ(summary["status"], 200);
  const Json stored = server().Call(
      [&] { return server().backend().users().Section(c.profile_id, "summaryFriendData"); });
  // Compares the whole stored section: the email sent along was dropped, and only avatarIndex was
  // kept.
  EXPECT_EQ(stored, (Json{{"avatarIndex", 1}}));
  EXPECT_EQ(
      c.Call("playerState", "UPDATE_PICTURE_URL", {{"pictureUrl", "https://x/p.png"}})["status"],
      200);
  EXPECT_EQ(Load(c)["main"]["profilePicUrl"], "https://x/p.png");
}

TEST_F(UserDataTest, ALessonCompletionRecordsTheLessonAndGrantsItsRewardOnce) {
  BcClient c = NewUser("device-1");
  const int64_t before = Coins(c);
  // The index travels as text: "0" is the first lesson, while the number 0 is among the refused
  // forms below.
  const Json first =
      c.RunScript("root/events/user/user_completeTutorial", {{"tutorialIndex", "0"}});
  ASSERT_EQ(first["status"], 200) << first.dump();
  const Json reward = first["data"]["response"]["reward"];
  EXPECT_EQ(reward["type"], "money");
  EXPECT_EQ(Load(c)["stats"]["lastTutCompleted"], 0);
  EXPECT_EQ(Coins(c), before + reward["amount"].get<int64_t>());
  // Sent again (a kept claim): the same reward named, nothing granted twice.
  const Json again =
      c.RunScript("root/events/user/user_completeTutorial", {{"tutorialIndex", "0"}});
  ASSERT_EQ(again["status"], 200);
  EXPECT_EQ(again["data"]["response"]["reward"], reward);
  // Same total as after the first call, so the repeated reward was only named and not paid.
  EXPECT_EQ(Coins(c), before + reward["amount"].get<int64_t>());
  // An index out of range on either side, a number in place of text, and a missing index are all
  // malformed.
  for (const Json& bad : {Json{{"tutorialIndex", "4"}}, Json{{"tutorialIndex", 0}},
                          Json{{"tutorialIndex", "-1"}}, Json::object()})
    EXPECT_EQ(ReasonOf(c.RunScript("root/events/user/user_completeTutorial", bad)),
              reason::kMalformed)
        << bad.dump();
  // None of the refused calls moved the recorded lesson.
  EXPECT_EQ(Load(c)["stats"]["lastTutCompleted"], 0);
}

TEST_F(UserDataTest, DeletedAccountsAreGone) {
  BcClient c = NewUser("device-1");
  ASSERT_EQ(c.Call("entity", "CREATE", {{"entityType", "notes"}, {"data", {{"a", 1}}}})["status"],
            200);
  ASSERT_EQ(c.Call("playerState", "DELETE_PLAYER")["status"], 200);
  // Deleting the account ends its open session too, so the old client is turned away before any
  // data is looked up.
  EXPECT_EQ(ReasonOf(c.RunScript("root/events/user/user_load")), reason::kNoSession);
  BcClient again = Client();
  // With false as the last argument the sign-in does not create an account, which shows that the
  // device no longer leads to one.
  EXPECT_EQ(ReasonOf(again.Anonymous("device-1", "", false)), reason::kAccountNotFound);
  BcClient fresh = NewUser("device-1");
  EXPECT_NE(fresh.profile_id, c.profile_id);
  // The note made by the deleted account must not reappear for the new one, though both signed up
  // from the same device.
  const Json page =
      fresh.Call("entity", "GET_PAGE", {{"entityType", "notes"}, {"context", Json::object()}});
  EXPECT_TRUE(page["data"]["results"]["items"].empty());
}

}  // namespace
}  // namespace devtest
