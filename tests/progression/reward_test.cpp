/*
 * Builds rewards from the back end's data object, from a JSON value and from a ready entity, and
 * checks their kind, ids and amounts. Reading has three outcomes: a full reward, a reward with a
 * null Entity when the kind is unknown, and a DataError when a known kind has a bad field. List
 * reading turns that last outcome into a skipped entry.
 */
#include <gtest/gtest.h>

#include "account/json_data_fetcher.h"
#include "account/user_model_test_support.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "progression/reward.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "services/json.h"
#include "store/money_entity.h"

namespace {

class RewardTest : public user_model_testing::UserModelTest {
 protected:
  // Both readers, over the same text.
  std::vector<Reward> ReadBoth(const std::string& text) {
    // The argument's type picks the constructor, so element 0 comes from the data object and
    // element 1 from the JSON value.
    std::vector<Reward> both;
    both.emplace_back(BCGSData(text));
    both.emplace_back(Json::parse(text));
    return both;
  }
};

TEST_F(RewardTest, BothFormsReadTheSameKeys) {
  struct Case {
    const char* json;
    RewardType type;
    const char* rewardId;
    const char* fullId;
    double amount;
    Rarity rarity;
    int32_t expiry, stackable;
  };
  // An id is reward_r, the rarity's number, then the name. For a good the short id drops the
  // item's number, so avatar_12 of rarity 2 gives reward_r2_avatar. Money ignores the rarity and
  // expiry it is sent, which is why its row expects none and 0, while stats keep expiryMins.
  const Case cases[] = {
      {R"({"type":"money","currency":"coins","amount":100,"rarity":2,"expiryMins":5})",
       RewardType::money, "reward_r0_coins", "reward_r0_coins", 100, Rarity::none, 0, 0},
      {R"({"type":"stats","statCategory":"expPoints","amount":50,"expiryMins":30})",
       RewardType::stats, "reward_r0_expPoints", "reward_r0_expPoints", 50, Rarity::none, 30, 0},
      {R"({"type":"vgood","itemId":"avatar_12","amount":1,"rarity":2,"expiryMins":1440,
           "stackableExpiryMins":60})",
       RewardType::vgood, "reward_r2_avatar", "reward_r2_avatar_12", 1, Rarity::rare, 1440, 60},
      {R"({"type":"vgood","itemId":"ticket_08","amount":3})", RewardType::vgood, "reward_r0_ticket",
       "reward_r0_ticket_08", 3, Rarity::none, 0, 0},
  };
  for (const auto& c : cases) {
    for (const Reward& reward : ReadBoth(c.json)) {
      ASSERT_TRUE(reward.Entity) << c.json;
      EXPECT_EQ(reward.Type, c.type) << c.json;
      EXPECT_EQ(reward.GetRewardID(), c.rewardId) << c.json;
      EXPECT_EQ(reward.GetRewardFullID(), c.fullId) << c.json;
      EXPECT_EQ(reward.Entity->Amount, c.amount) << c.json;
      EXPECT_EQ(reward.Entity->Rarity, c.rarity) << c.json;
      EXPECT_EQ(reward.Entity->ExpiryMins, c.expiry) << c.json;
      EXPECT_EQ(reward.Entity->StackableExpiryMins, c.stackable) << c.json;
      // Written back, the reward reads the same.
      Reward again(reward.ToJSON());
      EXPECT_EQ(again.GetRewardFullID(), c.fullId) << c.json;
      EXPECT_EQ(again.Entity->Amount, c.amount) << c.json;
    }
  }
  Reward good(Json::parse(R"({"type":"vgood","itemId":"avatar_12","amount":1})"));
  // Comparing the pointers shows that the item id was resolved to the existing definition, not to
  // a new one.
  EXPECT_EQ(std::dynamic_pointer_cast<VGoodEntity>(good.Entity)->VGoodDef, Good("avatar_12"));
}

TEST_F(RewardTest, AnUnknownKindGivesARewardWithoutEntity) {
  for (const char* json : {R"({"type":"chest","amount":1})", R"({"type":"Money","amount":1})"})
    for (const Reward& reward : ReadBoth(json)) {
      EXPECT_FALSE(reward.Entity) << json;
      // The kind falls back to vgood when nothing was read, so Type alone cannot tell a good from
      // an empty reward; Entity has to be checked first.
      EXPECT_EQ(reward.Type, RewardType::vgood) << json;
      EXPECT_EQ(reward.CategoryID(), "none");
    }
  // Without a "type" at all only the data-object reader stops quietly.
  EXPECT_FALSE(Reward(BCGSData(R"({"amount":1})")).Entity);
  EXPECT_THROW(Reward(Json::parse(R"({"amount":1})")), DataError);
}

TEST_F(RewardTest, MissingOrUnknownFieldsFailTheReward) {
  // Each text breaks one thing: a field left out, a name that differs only in case (Coins), a
  // category or item that is not known, or an amount given as text.
  const char* cases[] = {
      R"({"type":"money","currency":"coins"})",
      R"({"type":"money","amount":5})",
      R"({"type":"money","currency":"Coins","amount":5})",
      R"({"type":"stats","amount":5})",
      R"({"type":"stats","statCategory":"exp","amount":5})",
      R"({"type":"vgood","itemId":"retired_99","amount":1})",
      R"({"type":"vgood","amount":1})",
      R"({"type":"vgood","itemId":"avatar_12","amount":"one"})",
  };
  for (const char* json : cases) {
    EXPECT_THROW(Reward{BCGSData(json)}, DataError) << json;
    EXPECT_THROW(Reward{Json::parse(json)}, DataError) << json;
  }
}

TEST_F(RewardTest, TheKindFollowsTheEntity) {
  EXPECT_EQ(Reward(std::make_shared<MoneyEntity>(Currency::gems, 25)).Type, RewardType::money);
  EXPECT_EQ(Reward(std::make_shared<StatsEntity>(StatsCategory::rankPoints, 5, 0)).Type,
            RewardType::stats);
  Reward good(std::make_shared<VGoodEntity>(Good("pass_02"), 1, Rarity::epic, 0, 0));
  EXPECT_EQ(good.Type, RewardType::vgood);
  EXPECT_EQ(good.GetRewardFullID(), "reward_r3_pass_02");
  EXPECT_EQ(good.Entity->ID, "pass_02");
  // With no entity to go by, the kind is vgood, the same fallback as for an unknown type.
  Reward empty(std::shared_ptr<VirtualEntity>{});
  EXPECT_EQ(empty.Type, RewardType::vgood);
  EXPECT_FALSE(empty.Entity);
  EXPECT_EQ(MoneyEntity(Currency::gems, 25).ID, "gems");
}

TEST_F(RewardTest, RewardListsLeaveOutWhatCannotBeRead) {
  auto parent = Json::parse(R"({"rewards":[
      {"type":"money","currency":"coins","amount":100},
      {"type":"vgood","itemId":"retired_99","amount":1},
      {"type":"stats","statCategory":"rankPoints","amount":-20}]})");
  // The unreadable good is skipped and the rest close up, so index 1 is the third entry of the
  // text and positions no longer match the source. A negative amount is kept.
  auto rewards = JSONDataFetcher::CreateRewardsList(parent, "rewards");
  ASSERT_EQ(rewards.size(), 2u);
  EXPECT_EQ(rewards[1]->GetRewardID(), "reward_r0_rankPoints");
  EXPECT_EQ(rewards[1]->Entity->Amount, -20);
  // A null parent and a missing key both give an empty list, not an error.
  EXPECT_TRUE(JSONDataFetcher::CreateRewardsList(nullptr).empty());
  EXPECT_TRUE(JSONDataFetcher::CreateRewardsList(parent, "other").empty());
}

}  // namespace
