/*
 * Checks the name tables behind the enums' conversions to and from text and numbers. One typed
 * test runs over the whole list of enums, walking each table and converting names and values both
 * ways. Two plain tests then fix the letter case of names and a set of numeric values.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/app_status.h"
#include "data/currency.h"
#include "data/interaction_type.h"
#include "data/main_menu_btn_type.h"
#include "data/match_enums.h"
#include "data/social_url.h"
#include "data/stats_category.h"
#include "data/user_rank_type.h"
#include "data/vgood_category.h"
#include "data/wheel_type.h"
#include "foundation/error.h"
#include "foundation/scenes.h"

namespace {

// An enum joins the checks by being added to AllEnums; it needs a table and the conversion
// functions used below.
template <class E>
class NameTable : public ::testing::Test {};

using AllEnums =
    ::testing::Types<GameType, ChallengeStatus, BiddingType, CardColor, CardValue, ProjectType,
                     PlayerPos, RoomTier, ResyncReason, Scenes, AppStatus, Currency, VGoodCategory,
                     StatsCategory, SocialURL, InteractionType, MainMenuBtnType,
                     LiveEvents::WheelType, Leaderboards::UserRankType, ErrorType>;
TYPED_TEST_SUITE(NameTable, AllEnums);

// Each table names every member once, and names and values convert both ways.
TYPED_TEST(NameTable, IsOneToOne) {
  // The insert reports false for a repeat, so a name or value listed twice fails with its name in
  // the message.
  std::set<std::string_view> names;
  std::set<int64_t> values;
  for (const auto& entry : EnumTable<TypeParam>()) {
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_TRUE(values.insert(static_cast<int64_t>(entry.value)).second) << entry.name;
    EXPECT_EQ(EnumParse<TypeParam>(entry.name), entry.value);
    EXPECT_EQ(EnumToString(entry.value), entry.name);
    EXPECT_EQ(EnumFromValue<TypeParam>(static_cast<int64_t>(entry.value)), entry.value);
  }
  // An unknown name or number gives an empty optional, and an unknown value gives an empty string.
  // The probe 1000 must stay unused by every enum in the list.
  EXPECT_FALSE(EnumParse<TypeParam>(""));
  EXPECT_FALSE(EnumFromValue<TypeParam>(1000));
  EXPECT_EQ(EnumToString(static_cast<TypeParam>(1000)), "");
}

TEST(NameTables, NamesAreCaseSensitive) {
  EXPECT_EQ(EnumParse<GameType>("quickPlayNow"), GameType::quickPlayNow);
  EXPECT_FALSE(EnumParse<GameType>("QuickPlayNow"));
  EXPECT_FALSE(EnumParse<BiddingType>("sun"));
  EXPECT_EQ(EnumParse<PlayerPos>("SOUTH"), PlayerPos::SOUTH);
}

// Pins numbers that must not drift. Inserting a member ahead of one of these shifts any implicit
// numbering after it, and the comparison here then fails.
TEST(NameTables, ValuesThatTravelAsNumbers) {
  struct Case {
    int64_t value, expected;
  } cases[] = {
      {EnumValueOf(BiddingType::Kahwa), 9},
      {EnumValueOf(BiddingType::Opened), 21},
      {EnumValueOf(ChallengeStatus::None), 6},
      {EnumValueOf(CardValue::Ace), 7},
      {EnumValueOf(AppStatus::Old), -1},
      {EnumValueOf(Scenes::MiniGame_FingerSoccer), 12},
      {EnumValueOf(Currency::cupCoins), 8},
      {EnumValueOf(VGoodCategory::nameEffect), 14},
      {EnumValueOf(StatsCategory::quickPlayNowGames), 16},
      {EnumValueOf(MainMenuBtnType::QuickPlayNow), 16},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected);
  // A negative value must survive the way back as well, so the lookup cannot treat numbers as
  // unsigned or as table positions.
  EXPECT_EQ(EnumFromValue<AppStatus>(-1), AppStatus::Old);
}

}  // namespace
