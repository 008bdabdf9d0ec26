/*
 * Feeds small JSON objects to the CheatingData and TrickRecord constructors and checks both the
 * fields that come out and the inputs that throw DataError. The two readers differ in strictness:
 * a cheat object needs six of its seven keys, while a trick drops a bad turn and keeps the rest.
 */
#include <gtest/gtest.h>

#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "table/cheating_data.h"
#include "table/trick_record.h"

namespace {

TEST(CheatingDataTest, ReadsACheatObject) {
  const CheatingData data(BCGSData(R"({"cheatCallerIndex":1,"cheaterIndex":2,"cheatTrickIndex":4,
      "cheatCardIndex":13,"proofCardIndex":-1,"cheatingType":3,"cheatingResult":1})"));
  EXPECT_EQ(data.CheatCallerIndex, 1);
  EXPECT_EQ(data.CheaterIndex, 2);
  EXPECT_EQ(data.CheatTrickIndex, 4);
  EXPECT_EQ(data.CheatCardIndex, 13);
  EXPECT_EQ(data.ProofCardIndex, -1);
  EXPECT_EQ(data.CheatingType, CheatingType::MA_KABAR_B_HUKUM);
  EXPECT_EQ(data.CheatingResult, 1);

  const std::string base = R"("cheatCallerIndex":0,"cheaterIndex":1,"cheatTrickIndex":0,
      "cheatCardIndex":2,"proofCardIndex":5,"cheatingType":1)";
  EXPECT_EQ(CheatingData(BCGSData("{" + base + "}")).CheatingResult, 0);
  // The object is parsed again from base for each key, so exactly one key is absent each time and
  // a throw can only be due to that key.
  for (const char* key : {"cheatCallerIndex", "cheaterIndex", "cheatTrickIndex", "cheatCardIndex",
                          "proofCardIndex", "cheatingType"}) {
    BCGSData damaged("{" + base + "}");
    damaged.BaseData()->erase(key);
    EXPECT_THROW(CheatingData{damaged}, DataError) << key;
  }
}

TEST(TrickRecordTest, ReadsATrickAndLeavesOutBadTurns) {
  const TrickRecord record(5, BCGSData(R"({"winnerIndex":2,"baseColor":"Diamond",
      "playersCardsRecords":[{"playerIndex":1,"cardIndex":16},{"playerIndex":2,"cardIndex":20},
      {"playerIndex":7,"cardIndex":21},{"playerIndex":3,"cardIndex":32},{"playerIndex":0},
      {"playerIndex":0,"cardIndex":"x"},"oops",{"playerIndex":0,"cardIndex":17}]})"));
  EXPECT_EQ(record.TrickIndex, 5);
  EXPECT_EQ(record.WinnerIndex, 2);
  EXPECT_EQ(record.AskedColor, CardColor::Diamond);
  // Of eight entries, the ones with cards 16, 20 and 17 remain. Player 7, card 32, the missing
  // card, the text card and the bare string are skipped, so index 2 holds the last entry.
  ASSERT_EQ(record.TurnRecords.size(), 3u);
  EXPECT_EQ(record.TurnRecords[0]->PlayerIndex, 1);
  EXPECT_EQ(record.TurnRecords[2]->CardIndex, 17);
  EXPECT_FALSE(record.TurnRecords[2]->IsSelected);

  const TrickRecord bare(0, BCGSData(R"({"winnerIndex":0})"));
  EXPECT_EQ(bare.AskedColor, CardColor::None);
  EXPECT_TRUE(bare.TurnRecords.empty());
  // The winner is required, whereas the colour may be absent, as above. A colour that is present
  // must match exactly, including its capital letter.
  EXPECT_THROW(TrickRecord(0, BCGSData(R"({"baseColor":"Heart"})")), DataError);
  EXPECT_THROW(TrickRecord(0, BCGSData(R"({"winnerIndex":1,"baseColor":"heart"})")), DataError);
}

}  // namespace
