/*
 * Feeds stored server records to the JSONDataFetcher converters and checks the typed objects that
 * come out. The fixture loads one JSON file, and a test takes a list or object from it by key,
 * converts it and compares the fields; small inline JSON texts supply the failing cases. Two ways
 * of handling bad input run through the tests: the list converters shown leave out an entry they
 * cannot use and keep the rest, while converters of a single record throw DataError. A missing
 * (null) record or list is not an error and gives an empty or null result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/inventory.h"
#include "account/json_data_fetcher.h"
#include "account/user_model_test_support.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/json_fields.h"
#include "match/project.h"
#include "progression/arena/arena_info.h"
#include "progression/quests/quest_path.h"
#include "progression/stats_entity.h"
#include "progression/vgood_entity.h"
#include "social/online_players/online_player_rt_message.h"
#include "store/money_entity.h"
#include "store/offers/offer.h"
#include "store/vgood_item_legacy.h"
#include "table/trick_record.h"

namespace {

using user_model_testing::LoadJson;

class ConverterRecordsTest : public user_model_testing::UserModelTest {
 protected:
  // The loaded JSON is turned back into text first, so the records enter BCGSData in the same form
  // as the inline literals in the tests.
  ConverterRecordsTest() : records(jsonfields::ToText(LoadJson("gs_records.json"))) {}

  // Returns a shared pointer that several tests use as List(...).get(). That temporary lives until
  // the end of the full expression, so the raw pointer is good for the converter call but must not
  // be stored for later.
  std::shared_ptr<BCGSList> List(std::string_view key) const { return records.GetObjectList(key); }

  BCGSData records;
};

// Category and number in one string, such as "avatar_12", so one comparison checks both. The
// reward must not be null.
std::string IdOf(const std::shared_ptr<Reward>& reward) {
  return reward->FullCategoryID();
}

// A player's place in the outer list is the seat, so a player with nothing left still keeps an
// empty list: the sizes here run 2, 1, 1, 0. The field name is a parameter, which lets the same
// players list be read once for "rewards" and once for "consumes".
TEST_F(ConverterRecordsTest, EndOfGameRewardsPerPlayer) {
  const auto endGame = records.GetBCGSData("EndGameData");
  const auto players = endGame->GetObjectList("playersEndGameObjects");
  const auto rewards = JSONDataFetcher::CreateMultiRewardsList(players.get(), "rewards");
  ASSERT_EQ(rewards.size(), 4u) << "one list per player, in seat order";
  ASSERT_EQ(rewards[0].size(), 2u);
  EXPECT_EQ(rewards[0][0]->Type, RewardType::money);
  EXPECT_EQ(rewards[0][0]->Entity->Amount, 250);
  EXPECT_EQ(rewards[0][1]->Type, RewardType::stats);
  ASSERT_EQ(rewards[1].size(), 1u);
  EXPECT_EQ(IdOf(rewards[1][0]), "avatar_12");
  ASSERT_EQ(rewards[2].size(), 1u) << "a reward with an unknown currency is left out";
  EXPECT_TRUE(rewards[3].empty());

  const auto consumes = JSONDataFetcher::CreateMultiRewardsList(players.get(), "consumes");
  EXPECT_EQ(consumes[0].size(), 1u);
  EXPECT_TRUE(consumes[1].empty());
  EXPECT_TRUE(JSONDataFetcher::CreateMultiRewardsList(nullptr, "rewards").empty());
  // The cast gives the null a type, so the call can only mean the form that takes a list pointer.
  EXPECT_TRUE(JSONDataFetcher::CreateRewardsList(static_cast<const BCGSList*>(nullptr)).empty());
}

TEST_F(ConverterRecordsTest, CatalogueRewardsAndShardLimits) {
  const auto goods = List("goods");
  const auto reward = JSONDataFetcher::CreateReward(BCGSData(*(*goods)[0].AsMap()));
  ASSERT_TRUE(reward);
  auto entity = std::dynamic_pointer_cast<VGoodEntity>(reward->Entity);
  ASSERT_TRUE(entity);
  EXPECT_EQ(entity->VGoodDef, Good("ticket_01"));
  EXPECT_EQ(entity->Amount, 2);
  EXPECT_EQ(entity->Rarity, Rarity::none);
  EXPECT_EQ(entity->ExpiryMins, 0);
  // A lone reward has no list to be dropped from, so an unknown code throws, and so does a known
  // code without its amount.
  EXPECT_THROW(JSONDataFetcher::CreateReward(BCGSData(R"({"code":"retired_99","amount":1})")),
               DataError);
  EXPECT_THROW(JSONDataFetcher::CreateReward(BCGSData(R"({"code":"ticket_01"})")), DataError);
  // The -1 stays in the result as an ordinary entry, so code that reads these limits has to expect
  // it.
  EXPECT_EQ(JSONDataFetcher::CreateMaxShardQtyValuesList(goods.get()),
            (std::vector<int32_t>{-1, 30}));
  EXPECT_TRUE(JSONDataFetcher::CreateMaxShardQtyValuesList(nullptr).empty());
}

TEST_F(ConverterRecordsTest, ArenaRun) {
  const auto arena = records.GetBCGSData("arenaInfo");
  // The extra loss depends on the inventory as well as the arena record: with this one ticket_02
  // the flag is true, and the same record with a null inventory gives false further down.
  const Inventory withTicket(
      BCGSData(R"({"items":[{"defId":"ticket_02","itemId":"i1","quantity":1}]})"), catalogue.get());
  const auto info = JSONDataFetcher::GetPlayerArenaInfo(arena.get(), &withTicket);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->Wins, 4);
  EXPECT_EQ(info->Loses, 1);
  EXPECT_EQ(info->MaxWins, 9);
  EXPECT_EQ(info->MaxLoses, 3);
  EXPECT_TRUE(info->ExtraLossUnlocked);
  ASSERT_EQ(info->ArenaRewards.size(), 2u) << "a good the catalogue lacks is left out";
  EXPECT_EQ(IdOf(info->ArenaRewards[0]), "lootBox_04");
  EXPECT_EQ(info->ArenaRewards[0]->Entity->Amount, 1);
  EXPECT_EQ(info->ArenaRewards[0]->MaxAmount, 3);
  EXPECT_FALSE(info->ArenaRewards[0]->IsFixed);
  EXPECT_TRUE(info->ArenaRewards[1]->IsFixed);

  EXPECT_FALSE(JSONDataFetcher::GetPlayerArenaInfo(arena.get(), nullptr)->ExtraLossUnlocked);
  EXPECT_FALSE(JSONDataFetcher::GetPlayerArenaInfo(nullptr, &withTicket));
  // A null record means no arena info and returns null, but a record that is present and
  // incomplete throws.
  EXPECT_THROW(JSONDataFetcher::GetPlayerArenaInfo(
                   std::make_shared<BCGSData>(R"({"winsNumber":1})").get(), nullptr),
               DataError);
}

// Leaving out works at two levels: a bad path goes as a whole, while a bad quest goes alone and
// its path stays. The result is looked up by path name, and the references taken below point into
// objects that paths keeps alive.
TEST_F(ConverterRecordsTest, QuestPaths) {
  const auto paths = JSONDataFetcher::JSONToQuestPathsList(List("questPaths").get());
  ASSERT_EQ(paths.size(), 2u) << "a path without its reset period is left out";
  const auto& daily = *paths.at("path_00");
  EXPECT_EQ(daily.ResetInHours, 24.0f);
  EXPECT_EQ(daily.SecsTillReset, 3600);
  EXPECT_TRUE(daily.Ordered);
  ASSERT_EQ(daily.Quests.size(), 2u) << "a quest without its required numbers is left out";
  const Quest& first = *daily.Quests[0];
  EXPECT_EQ(first.QuestID, "q_play3");
  EXPECT_EQ(first.PathName, "path_00");
  EXPECT_EQ(first.Progress, 2);
  EXPECT_EQ(first.ProgressNeeded, 3);
  EXPECT_FALSE(first.Completed);
  EXPECT_EQ(first.PremiumClaimed, -1);
  ASSERT_EQ(first.Rewards.size(), 1u);
  EXPECT_TRUE(first.PremiumRewards.empty());
  const Quest& all = *daily.Quests[1];
  EXPECT_EQ(all.QuestTriggerName, "CompletedAllQuests");
  EXPECT_EQ(all.ProgressNeeded, 1);
  EXPECT_TRUE(all.Completed);
  ASSERT_EQ(all.PremiumRewards.size(), 1u);
  EXPECT_EQ(IdOf(all.PremiumRewards[0]), "lootBox_04");
  const auto& event = *paths.at("path_03");
  EXPECT_EQ(event.SecsTillReset, -1);
  EXPECT_FALSE(event.Ordered);
}

TEST_F(ConverterRecordsTest, OffersAndLegacyItems) {
  const auto offers = JSONDataFetcher::CreateOffersList(List("offers").get());
  ASSERT_EQ(offers.size(), 2u) << "an offer without a poster is left out";
  const Offer& ramadan = *offers[0];
  EXPECT_EQ(ramadan.TicketID, "offer_ramadan");
  EXPECT_TRUE(ramadan.IsGlobal);
  EXPECT_EQ(ramadan.BuyLimitLeft, -1);
  EXPECT_EQ(ramadan.VGoodIDs, (std::vector<std::string>{"pack_01", "avatar_12"}));
  EXPECT_EQ(ramadan.StartingDate, DateTime(1767225600000, DateTimeKind::Utc));
  EXPECT_DOUBLE_EQ(ramadan.ExpiryHours, 72.5);
  EXPECT_TRUE(ramadan.DisplayPosterFlag);
  EXPECT_FALSE(offers[1]->IsGlobal);
  EXPECT_EQ(offers[1]->BuyLimitLeft, 1);
  EXPECT_FALSE(offers[1]->DisplayPosterFlag) << "only 1 shows the poster";

  // The category is the part of shortCode before the underscore, or the whole code when there is
  // none. The tier is the number in a tag starting with "tier_", wherever it stands among the
  // tags; "tier_3_gold,sale" gives 3, so text after the number is ignored. With no such tag, or no
  // tags field, the tier is -1.
  struct Case {
    const char* json;
    VGoodCategory category;
    int32_t tier;
  } items[] = {
      {R"({"shortCode":"avatar_12","tags":"new,tier_2"})", VGoodCategory::avatar, 2},
      {R"({"shortCode":"cardBg_03","tags":"tier_3_gold,sale"})", VGoodCategory::cardBg, 3},
      {R"({"shortCode":"frame_06","tags":"new"})", VGoodCategory::frame, -1},
      {R"({"shortCode":"lootBox"})", VGoodCategory::lootBox, -1},
  };
  for (const auto& c : items) {
    const auto item = JSONDataFetcher::CreateVGoodItem(BCGSData(c.json));
    EXPECT_EQ(item->Category, c.category) << c.json;
    EXPECT_EQ(int32_t(item->Tier), c.tier) << c.json;
  }
  EXPECT_THROW(JSONDataFetcher::CreateVGoodItem(BCGSData(R"({"shortCode":"hat_01"})")), DataError);
  // A missing tier tag is allowed, but one without a number is an error and does not fall back to
  // -1.
  EXPECT_THROW(
      JSONDataFetcher::CreateVGoodItem(BCGSData(R"({"shortCode":"avatar_01","tags":"tier_x"})")),
      DataError);

  // Despite its name the call returns the matching offer's record, or null when no offer holds the
  // good. The temporary list pointer is gone when found is read, so the result must keep its
  // record alive itself.
  const auto found = JSONDataFetcher::IsVGoodInOffers(BCGSData(R"({"shortCode":"pack_02"})"),
                                                      List("offers").get());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->GetString("offerTicketId"), "offer_hidden");
  EXPECT_FALSE(JSONDataFetcher::IsVGoodInOffers(BCGSData(R"({"shortCode":"pack_09"})"),
                                                List("offers").get()));
}

TEST_F(ConverterRecordsTest, ProjectsAndTrickRecords) {
  const auto projects = JSONDataFetcher::CreatePlayerProject(List("projects").get());
  ASSERT_TRUE(projects);
  ASSERT_EQ(projects->size(), 3u)
      << "a project without a type or with a card that is no card is left out";
  EXPECT_EQ((*projects)[0], Project(ProjectType::Sira, {1, 2, 3}));
  EXPECT_EQ((*projects)[1].Score(), 200);
  // Type number 9 is kept as it came and scores 0, so an entry with a type is not dropped for
  // being worth nothing.
  EXPECT_EQ(int32_t((*projects)[2].Type), 9);
  EXPECT_EQ((*projects)[2].Score(), 0);
  // Null here gives a null pointer, where CreateTrickRecords gives an empty list, so callers must
  // check this result before using it.
  EXPECT_FALSE(JSONDataFetcher::CreatePlayerProject(nullptr));

  const auto tricks = JSONDataFetcher::CreateTrickRecords(List("trickRecords").get());
  ASSERT_EQ(tricks.size(), 2u) << "a trick led in an unknown colour is left out";
  EXPECT_EQ(tricks[0]->TrickIndex, 0);
  EXPECT_EQ(tricks[0]->AskedColor, CardColor::Spade);
  EXPECT_EQ(tricks[0]->TurnRecords.size(), 4u);
  // The trick left out stood between these two. Its position is still counted, so the indices run
  // 0, 2 with a gap; numbering the survivors would give 1 here.
  EXPECT_EQ(tricks[1]->TrickIndex, 2) << "the index is the position in the server's list";
  EXPECT_EQ(tricks[1]->WinnerIndex, 3);
  EXPECT_TRUE(JSONDataFetcher::CreateTrickRecords(nullptr).empty());
}

TEST_F(ConverterRecordsTest, BroadcastMessages) {
  const auto message =
      JSONDataFetcher::CreateOnlinePlayerRTMessage(*records.GetBCGSData("rtMessage"));
  EXPECT_EQ(message->Type, RTMsgType::topBarAnnouncement);
  EXPECT_EQ(message->ByWhoID, "admin-1");
  EXPECT_EQ(message->ByWhoDisplayName, "Support Team");
  // Text outside ASCII has to come through the conversion to text and the second parse unchanged,
  // as the strings are compared exactly.
  EXPECT_EQ(message->Body, "بطولة الجمعة تبدأ الساعة ٩");
  EXPECT_THROW(JSONDataFetcher::CreateOnlinePlayerRTMessage(BCGSData(R"({"type":"popup"})")),
               DataError);
}

}  // namespace
