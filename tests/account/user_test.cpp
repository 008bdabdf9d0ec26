/*
 * Checks the user model as a whole: building it from the JSON fixture, updating it in place,
 * refusing damaged data, and the small rules of equips, friend requests and misc data. Tests
 * either sign in the fixture user or build users directly, then edit the JSON and feed it to
 * UpdateData. What an update does with a missing part depends on the part: some are kept, some
 * emptied, some refused. The catalogue comes from the base fixture and has to be in place before
 * an inventory is read.
 */
#include <gtest/gtest.h>

#include "account/equips.h"
#include "account/inventory.h"
#include "account/misc_data.h"
#include "account/social_data.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/user_model_test_support.h"
#include "account/wallet.h"
#include "data/data_error.h"
#include "progression/arena/arena_info.h"
#include "progression/live_events/active_events_set.h"
#include "progression/wheels/wheels_set.h"
#include "services/json.h"
#include "social/photos/album_photo.h"
#include "social/profile/profile.h"
#include "store/ads/ads_data_set.h"

namespace {

using user_model_testing::LoadJson;
using Events = std::vector<std::string>;

class UserTest : public user_model_testing::UserModelTest {
 protected:
  // GoogleTest makes a new fixture object for each test, so edits to this copy do not reach the
  // next one. SignInFixtureUser reads the file itself, so they reach its user only through an
  // explicit UpdateData.
  Json fixture = LoadJson("user_data.json");
  // Returns a reference, so writing through it changes the fixture itself.
  Json& userData() { return fixture["userData"]; }
};

TEST_F(UserTest, BuildsEverySectionFromTheFullUserData) {
  auto user = SignInFixtureUser();
  EXPECT_EQ(user->ID, "5f1c2a9e-41b7-4c1e-9a55-0d3b7e2f8c61");
  EXPECT_EQ(user->Name, "Abu Fahad");
  EXPECT_EQ(user->ShortCode, "AF7K2Q");
  EXPECT_EQ(user->Level, 17);
  EXPECT_EQ(user->Status, UserStatus::online);
  EXPECT_EQ(user->LastOnlineDate, 1767220000000);
  EXPECT_TRUE(user->IsTester);
  EXPECT_FALSE(user->IsGuest());
  EXPECT_FALSE(user->IsAI());
  ASSERT_TRUE(user->ProfilePic);
  EXPECT_EQ(user->ProfilePic->OwnerID, user->ID);

  EXPECT_EQ(user->Equips->AvatarIndex, 12);
  EXPECT_EQ(user->Equips->GetEquippedIndexByCategory(VGoodCategory::cardBg), 3);
  EXPECT_TRUE(user->IsVipUser());
  EXPECT_EQ(user->Stats->ExpPoints, 48250);
  EXPECT_EQ(user->Stats->QuickPlayNowGames, 33);
  EXPECT_EQ(user->Wallet->GetOwnedMoneyOfCurrency(Currency::coins), 125400);
  EXPECT_EQ(user->Wallet->GetOwnedMoneyOfCurrency(Currency::cupCoins), 70);

  // The good the catalogue no longer lists is left out; the rest keeps its order.
  std::vector<std::string> owned;
  for (const auto& [id, item] : *user->Inventory->OwnedVGoods) owned.push_back(id);
  // avatar_12 stands before avatar_01, so the inventory is not sorted by id.
  EXPECT_EQ(owned, (std::vector<std::string>{"avatar_12", "avatar_01", "ticket_08", "sticker_05",
                                             "cardBg_03"}));
  EXPECT_EQ(user->Inventory->GetTimeLeftTilVIP().TotalHours(), 24.0);

  ASSERT_TRUE(user->MiscData->DailyBonusSet);
  ASSERT_TRUE(user->MiscData->QuestPathsSet);
  EXPECT_TRUE(user->MiscData->WheelsSet->Source.ContainsKey("wheelTicket_01"));
  EXPECT_TRUE(user->MiscData->AdsDataSet->Source.ContainsKey("doubleRankPoints"));
  EXPECT_TRUE(user->MiscData->ActiveEventsSet->Source.ContainsKey("event_00"));

  // The entry without a friend summary is left out; the direction of each request is kept.
  const auto& social = *user->SocialData;
  // Asserted, not just expected, because the lines below index into the list.
  ASSERT_EQ(social.PendingFriends.size(), 2u);
  const auto& sara = social.PendingFriends[0];
  EXPECT_EQ(sara->Name, "Sara");
  EXPECT_EQ(sara->ShortCode, "QX12");
  EXPECT_EQ(sara->Status, UserStatus::online);
  EXPECT_EQ(sara->Equips->AvatarIndex, 4);
  EXPECT_EQ(sara->Equips->BadgeIndex, -1);
  EXPECT_EQ(sara->ProfilePic->Url, "https://cdn.example.com/p/p100.webp");
  EXPECT_EQ(social.PendingFriends[1]->Name, "Khalid");
  EXPECT_TRUE(social.PendingFriends[1]->IsAdminUser());
  // The member holds both requests, while the method returns just one of them, Sara's.
  ASSERT_EQ(social.GetPendingFriends().size(), 1u);
  EXPECT_EQ(social.GetPendingFriends()[0], sara);

  // The signed-in user's own profile lists photos in review.
  const auto& photos = *user->Profile->ProfilePhotosSet;
  EXPECT_EQ(user->Profile->StatusPhrase, "يلا بلوت");
  // The signed-in user sees three photos. The same data read as another user's, in the next test,
  // gives two and no pending picture.
  ASSERT_EQ(photos.Album->Photos.size(), 3u);
  EXPECT_EQ(photos.Album->Photos[1]->PhotoID, "ph-2");
  ASSERT_TRUE(photos.PendingProfilePicture);
  EXPECT_EQ(photos.PendingProfilePicture->State, Social::Photos::PhotoState::InReview);
  EXPECT_TRUE(user->HasProfilePic());
  EXPECT_TRUE(log.Take().empty());  // building raises nothing; the caller does
}

TEST_F(UserTest, AnotherUsersRecordReadsWithoutInventoryMiscOrReviews) {
  User other(fixture);
  // Unset, not empty: what another user owns is unknown. Asking for a quantity in that state still
  // answers 0.
  EXPECT_TRUE(other.Inventory->OwnedVGoods == std::nullopt);
  EXPECT_EQ(other.Inventory->GetOwnedQuantity("avatar_12"), 0);
  EXPECT_FALSE(other.MiscData->DailyBonusSet);
  ASSERT_TRUE(other.MiscData->ActiveEventsSet);
  EXPECT_TRUE(other.SocialData->PendingFriends.empty());
  EXPECT_FALSE(other.Profile->IsMine);
  EXPECT_EQ(other.Profile->ProfilePhotosSet->Album->Photos.size(), 2u);
  EXPECT_FALSE(other.Profile->ProfilePhotosSet->PendingProfilePicture);
}

TEST_F(UserTest, UpdatesInPlaceAndKeepsSectionsTheDataLeavesOut) {
  auto user = SignInFixtureUser();
  // Kept to show further down that the update left these very objects in place and did not build
  // equal ones.
  auto wallet = user->Wallet;
  auto stats = user->Stats;
  auto misc = user->MiscData;

  userData()["main"]["name"] = "Abu Fahad Al-Otaibi";
  userData()["main"].erase("email");
  userData()["main"]["profilePicUrl"] = "";
  // Present but empty is not the same as missing. The equips are read again and fall back to -1
  // for badge and name effect, while the erased wallet and stats keep their old objects.
  userData()["equips"] = Json::object();
  userData().erase("wallet");
  userData().erase("stats");
  // The item list replaces the old one and is not merged into it, so avatar_12 is gone afterwards.
  userData()["inventory"]["items"] = Json::array({{{"defId", "pass_02"}, {"quantity", 1}}});
  // The second flag is false, so MiscData stays the same object even though the fixture still
  // contains misc data.
  user->UpdateData(fixture, true, false, true);

  EXPECT_EQ(LocalUserLoader::User, user);
  EXPECT_EQ(user->Name, "Abu Fahad Al-Otaibi");
  EXPECT_TRUE(user->IsGuest());
  EXPECT_FALSE(user->ProfilePic);
  EXPECT_EQ(user->Equips->BadgeIndex, -1);
  EXPECT_EQ(user->Equips->NameEffectIndex, -1);
  EXPECT_FALSE(user->IsVipUser());
  EXPECT_EQ(user->Wallet, wallet);
  EXPECT_EQ(user->Stats, stats);
  EXPECT_EQ(user->MiscData, misc);
  EXPECT_TRUE(user->Inventory->OwnsAny("pass_02"));
  EXPECT_FALSE(user->Inventory->OwnsAny("avatar_12"));

  // Without the inventory the user owns nothing.
  user->UpdateData(fixture, false, false, true);
  // Turning off the first flag empties the inventory, although the data still lists pass_02. This
  // differs from the misc flag, which keeps what was there.
  EXPECT_FALSE(user->Inventory->OwnsAny("pass_02"));
}

TEST_F(UserTest, ANewUserFromDataWithoutWalletHasNone) {
  userData().erase("wallet");
  User user(fixture);
  // An update keeps an existing wallet, but a new user has none to keep, so the pointer stays null
  // and callers must check it.
  EXPECT_FALSE(user.Wallet);
}

TEST_F(UserTest, RefusesDataWithoutTheRequiredFields) {
  struct Case {
    const char* name;
    // Receives the "userData" object and breaks one thing in it.
    std::function<void(Json&)> damage;
    // True for the rows that damage misc data, since those sections are required only when they
    // are asked for.
    bool withMisc;
  };
  // Types and spelling must match exactly: the number 0 is not taken as false, and "Online" is not
  // taken as "online".
  const Case cases[] = {
      {"no main", [](Json& u) { u.erase("main"); }, false},
      {"no equips", [](Json& u) { u.erase("equips"); }, false},
      {"no isTester", [](Json& u) { u["main"].erase("isTester"); }, false},
      {"wasGsUser as a number", [](Json& u) { u["main"]["wasGsUser"] = 0; }, false},
      {"no status", [](Json& u) { u["main"].erase("status"); }, false},
      {"status in capitals", [](Json& u) { u["main"]["status"] = "Online"; }, false},
      {"unknown aiType", [](Json& u) { u["main"]["aiType"] = "robot"; }, false},
      {"no daily bonus", [](Json& u) { u["miscData"].erase("dailyBonus"); }, true},
      {"no quest paths", [](Json& u) { u["miscData"].erase("questPaths"); }, true},
      {"no misc data", [](Json& u) { u.erase("miscData"); }, true},
      {"an item without quantity", [](Json& u) { u["inventory"]["items"][0].erase("quantity"); },
       false},
  };
  for (const auto& c : cases) {
    // Read afresh for each row, so that one row's damage cannot cause the next row's failure.
    Json damaged = LoadJson("user_data.json");
    c.damage(damaged["userData"]);
    User user("u");
    // The inventory is requested in every row, because the last row's damage sits in an inventory
    // item and would otherwise not need to be read.
    EXPECT_THROW(user.UpdateData(damaged, true, c.withMisc, false), DataError) << c.name;
  }
  EXPECT_THROW(User(Json::object()), DataError);

  // Without misc data requested, its sets need not be there, and "wheels" and "ads" never.
  userData()["miscData"].erase("wheels");
  userData()["miscData"].erase("ads");
  User user("u");
  // Misc data is requested here, and the erased wheels and ads still do not throw; both sets exist
  // afterwards.
  user.UpdateData(fixture, true, true, false);
  EXPECT_TRUE(user.MiscData->WheelsSet);
  EXPECT_TRUE(user.MiscData->AdsDataSet);
}

TEST_F(UserTest, SmallConstructorsSetTheirEquips) {
  struct Case {
    const char* name;
    User user;
    // Holds the expected indexes in the order the loop below collects them, which is not the order
    // of the constructors' arguments.
    std::array<int32_t, 7> equips;  // avatar, card, room, chat bubble, badge, frame, name effect
  };
  // The listed row passes 5, 2, 4, 1 and gets avatar 5, frame 2, badge 4 and name effect 1. The
  // bot with a bubble passes 5, 3, 2 and gets avatar 5, bubble 3 and frame 2; it alone starts with
  // name effect -1 where the others not given one have 0.
  const Case cases[] = {
      {"summary", User("a", "n", nullptr, 5, 2), {5, 0, 0, 0, -1, 2, 0}},
      {"bot", User("a", "n", AITypes::aiBots, 5), {5, 0, 0, 0, -1, -1, 0}},
      {"bot with bubble", User("a", "n", AITypes::aiUsers, 5, 3, 2), {5, 0, 0, 3, -1, 2, -1}},
      {"listed", User("a", "n", "c", "e", std::nullopt, 5, 2, 4, 1), {5, 0, 0, 0, 4, 2, 1}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.user.Equips) << c.name;
    const Equips& e = *c.user.Equips;
    EXPECT_EQ(
        (std::array<int32_t, 7>{e.AvatarIndex, e.CardBgIndex, e.RoomBgIndex, e.ChatBubbleBgIndex,
                                e.BadgeIndex, e.FrameIndex, e.NameEffectIndex}),
        c.equips)
        << c.name;
    // Stats are there with their defaults, while the wallet and the inventory stay null.
    EXPECT_EQ(c.user.Stats->LastTutCompleted, -1) << c.name;
    EXPECT_FALSE(c.user.Wallet) << c.name;
    EXPECT_FALSE(c.user.Inventory) << c.name;
  }
  // A user made from an id alone has no equips, so code that takes such a user must check before
  // reading them.
  EXPECT_FALSE(User("a").Equips);
  EXPECT_TRUE(User("a", "n", AITypes::aiBots, 5).IsAIBot());

  // An address given, even an empty one, makes a picture; none given makes none.
  User empty("a", "n", "c", "e", std::string(), 0, 0, 0, 0);
  ASSERT_TRUE(empty.ProfilePic);
  EXPECT_FALSE(empty.HasProfilePic());
  User status("a", "n", "e@x.org", "c", 2, 9, AITypes::none, nullptr);
  // The plain number 2 passed above is turned into the status.
  EXPECT_EQ(status.Status, UserStatus::inGame);
  EXPECT_EQ(status.Level, 9);
}

TEST_F(UserTest, EquipsAnswerByCategoryAndRaiseTheirEvents) {
  // Avatar 12, card 3 and room 2 come first. The name effect is not passed and reads as 0.
  Equips equips(12, 3, 2, 1, -1, 6);
  // A loot box cannot be worn, so its category answers -1.
  EXPECT_EQ(equips.GetEquippedIndexByCategory(VGoodCategory::lootBox), -1);
  EXPECT_EQ(equips.GetEquippedIndexByCategory(VGoodCategory::roomBg), 2);
  EXPECT_EQ(equips.GetEquippedIndexByCategory(VGoodCategory::nameEffect), 0);
  EXPECT_TRUE(equips.IsEquipped(*Good("avatar_12")));
  EXPECT_FALSE(equips.IsEquipped(*Good("avatar_01")));
  EXPECT_TRUE(equips.IsEquipped(*Good("cardBg_03")));

  equips.UpdateEquip(VGoodCategory::avatar, 1);
  equips.UpdateEquip(VGoodCategory::ticket, 1);
  EXPECT_EQ(equips.AvatarIndex, 1);
  // The avatar change raises its own event and then "equips". A ticket has no equipped index, so
  // that update raises "equips" alone.
  EXPECT_EQ(log.Take(), (Events{"avatar:1", "equips", "equips"}));

  User user("u", "n", nullptr, 1, 1);
  EXPECT_FALSE(user.IsVipUser());
  user.Equips->ForceEquipVIPStuff();
  EXPECT_TRUE(user.IsVipUser());
  EXPECT_EQ(user.Equips->FrameIndex, 6);
  EXPECT_EQ(user.Equips->NameEffectIndex, 1);
  // The frame and the name effect both change, but the event is raised once.
  EXPECT_EQ(log.Take(), (Events{"equips"}));
}

TEST_F(UserTest, FriendRequestsDecideWhoCanBeAdded) {
  auto pending = [](const char* id, bool sentByMe) {
    auto user = std::make_shared<User>(id);
    // The direction of a request is stored on the pending user's own social data, not on the list
    // that holds it.
    user->SocialData->FriendRequestSent = sentByMe;
    return user;
  };
  SocialData social;
  social.Friends.push_back(std::make_shared<User>("friend"));
  social.PendingFriends = {pending("asked", true), pending("asker", false), pending("twice", false),
                           pending("twice", false)};
  struct Case {
    const char* id;
    bool canAdd, sent, isPending;
  };
  // "asker" and "twice" both sent their requests to this user, but only "asker", with a single
  // entry, can be added. A request this user sent, as with "asked", also rules out adding.
  const Case cases[] = {
      {"stranger", true, false, false}, {"friend", false, false, false},
      {"asked", false, true, true},     {"asker", true, false, true},
      {"twice", false, false, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(social.CanAddUser(c.id), c.canAdd) << c.id;
    EXPECT_EQ(social.sentFriendRequest(c.id), c.sent) << c.id;
    EXPECT_EQ(social.IsPendingFriend(c.id), c.isPending) << c.id;
  }
  social.RemovePendingFriend("twice");
  social.RemoveFriend("friend");
  // Both entries of "twice" go in one call, 4 - 2 = 2; removing just the first match would leave
  // 3.
  EXPECT_EQ(social.PendingFriends.size(), 2u);
  EXPECT_FALSE(social.IsFriend("friend"));
}

TEST_F(UserTest, RankDoublingAdsLimitIsTwoADay) {
  MiscData misc;
  // The limit holds from two upwards, not at two exactly, so a count of 3 is still reached.
  for (auto [count, reached] : {std::pair{0, false}, {1, false}, {2, true}, {3, true}}) {
    misc.DailyDoubleRankAds = count;
    EXPECT_EQ(misc.HasReachedDailyDoubleRankPointsAdsLimit(), reached) << count;
  }
}

}  // namespace

TEST_F(UserTest, TheMiscDataCarriesTheArenaRunWhenTheUserIsInOne) {
  User user("u");
  user.UpdateData(fixture, true, true, true);
  EXPECT_FALSE(user.MiscData->ArenaInfo) << "no run in the data, no record";

  userData()["miscData"]["arenaInfo"] = Json::parse(R"({"rewards": [{"code": "lootBox_04",
      "qtyfrom": 1, "qtyTo": 3, "isFixed": 0}], "winsNumber": 2, "losesNumber": 1,
      "maxWins": 3, "maxLoses": 2})");
  // The same user is updated again in place, so the run appears on a user that had none a moment
  // ago.
  user.UpdateData(fixture, true, true, true);
  ASSERT_TRUE(user.MiscData->ArenaInfo);
  EXPECT_EQ(user.MiscData->ArenaInfo->Wins, 2);
  EXPECT_EQ(user.MiscData->ArenaInfo->Loses, 1);
  EXPECT_EQ(user.MiscData->ArenaInfo->ArenaRewards.size(), 1u);

  // An unreadable run is left out; the rest of the user data still loads.
  userData()["miscData"]["arenaInfo"] = Json::parse(R"({"winsNumber": 1})");
  // The run read before, with its 2 wins, is dropped and not kept. Unlike a missing daily bonus,
  // an unreadable run does not throw.
  user.UpdateData(fixture, true, true, true);
  EXPECT_FALSE(user.MiscData->ArenaInfo);
  EXPECT_TRUE(user.MiscData->QuestPathsSet);
}
