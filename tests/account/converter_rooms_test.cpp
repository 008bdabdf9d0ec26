/*
 * Feeds JSON from two back ends through the JSONDataFetcher converters and checks the rooms,
 * players, users and albums that come out. Input is either a fixture file or literal text; it is
 * wrapped in a BCGSData bag, converted, and compared field by field. One test also fills a room
 * through RoomInfo::Update, and another goes the other way, from a RoomInfo to the text sent out.
 * The expected values mirror gs_room_info.json, bc_lobby.json and gs_users.json, so a change to a
 * fixture has to be matched here.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/equips.h"
#include "account/json_data_fetcher.h"
#include "account/misc_data.h"
#include "account/social_data.h"
#include "account/statistics.h"
#include "account/user.h"
#include "account/user_model_test_support.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "data/json_fields.h"
#include "match/player.h"
#include "match/room_info.h"
#include "social/photos/album.h"
#include "social/photos/album_photo.h"

namespace {

using user_model_testing::LoadJson;

// Goes through text, so a fixture is parsed by BCGSData in the same way as the literals used
// further down. A part such as fixture["roomInfo"] becomes the root of its own bag, and its keys
// are then looked up directly.
BCGSData BagOf(const Json& json) {
  return BCGSData(jsonfields::ToText(json));
}

class ConverterRoomsTest : public testing_support::EngineTest {
 protected:
  // LocalUserLoader::User is shared static state. A user left in it would still be there when the
  // next test in the same process starts.
  ~ConverterRoomsTest() override { LocalUserLoader::User.reset(); }
};

// Later checks pick players by their position in PlayersData, so the order in the fixture matters:
// 0 is a full profile, 1 a replaced player, 2 a sparse one and 3 a dummy.
TEST_F(ConverterRoomsTest, OlderBackEndRoom) {
  const Json fixture = LoadJson("gs_room_info.json");
  // The scores are an argument and not part of the room object. {3, 11} has to come back
  // unchanged, while the lobby test below leaves the argument out and gets {0, 0}.
  const auto room = JSONDataFetcher::JSONToRoomProp(BagOf(fixture["roomInfo"]),
                                                    fixture["challengeID"], std::array{3, 11});
  // Fatal on failure, because the lines below dereference room.
  ASSERT_TRUE(room);
  EXPECT_EQ(room->ID, "5f3c9a1e0b2d4e0012ab77c1");
  EXPECT_EQ(room->GameType, GameType::roomBased);
  // A name outside ASCII has to survive being written to text in BagOf and parsed a second time.
  EXPECT_EQ(room->Name, "ديوانية الخميس");
  EXPECT_EQ(room->PlaySpeed, 15);
  EXPECT_EQ(room->BackgroundIndex, 3);
  EXPECT_EQ(room->IsFreePlay, 1);
  EXPECT_EQ(room->OwnerID, "5e8a2c7f9d1b3a0011c4d210");
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ(room->Scores, (std::array<int32_t, 2>{3, 11}));
  // Asserted because positions 0 to 3 are read below without a bounds check.
  ASSERT_EQ(room->PlayersData.size(), 4u);

  const auto& host = *room->PlayersData[0];
  EXPECT_EQ(host.SeatIndex, 0);
  EXPECT_EQ(host.TeamID, "team_1");
  EXPECT_FALSE(host.IsDummy);
  const User& user = *host.User;
  EXPECT_EQ(user.ID, "5e8a2c7f9d1b3a0011c4d210");
  EXPECT_EQ(user.Name, "Abu Fahad");
  EXPECT_EQ(user.ShortCode, "AF92K");
  EXPECT_TRUE(user.Email.empty()) << "the player reader takes no e-mail";
  EXPECT_EQ(user.Status, UserStatus::offline);
  EXPECT_EQ(user.Level, 27);
  EXPECT_EQ(user.Equips->AvatarIndex, 12);
  EXPECT_EQ(user.Equips->ChatBubbleBgIndex, 2);
  EXPECT_EQ(user.Equips->BadgeIndex, 3);
  EXPECT_EQ(user.Equips->FrameIndex, 6);
  EXPECT_EQ(user.Equips->NameEffectIndex, 1);
  EXPECT_EQ(user.MiscData->BadgesActive, (std::vector<std::string>{"badge_03", "badge_07"}));
  ASSERT_TRUE(user.ProfilePic);
  EXPECT_EQ(user.ProfilePic->Url, "https://cdn.example.com/p/af92k.webp");
  EXPECT_EQ(user.ProfilePic->OwnerID, user.ID);
  const Statistics& s = *user.Stats;
  // The sixteen expected numbers all differ, so two counters read from each other's key cannot
  // pass unnoticed. Both lists must be kept in the same order.
  EXPECT_EQ(
      (std::vector<int32_t>{s.ExpPoints, s.RankPoints, s.CurrentLeagueIndex, s.LastTutCompleted,
                            s.PlayNowGames, s.LeaguesGames, s.WelcomeGames, s.CupGames,
                            s.StickersReceived, s.GenerosityPoints, s.CupWeeklyPoints,
                            s.CupMonthlyPoints, s.CupKelvorPoints, s.MGSoccerPoints,
                            s.MGSoccerGames, s.QuickPlayNowGames}),
      (std::vector<int32_t>{48210, 1375, 4, 3, 412, 88, 1, 9, 31, 120, 45, 160, 12, 300, 14, 57}));

  // The replacement is read, not the player who left.
  const auto& bot = *room->PlayersData[1];
  EXPECT_EQ(bot.User->ID, "bot_0031");
  EXPECT_EQ(bot.User->AIType, AITypes::aiBots);
  EXPECT_EQ(bot.User->Equips->AvatarIndex, 7);
  EXPECT_FALSE(bot.User->ProfilePic);

  // A sparse player takes the defaults.
  const auto& noura = *room->PlayersData[2];
  // The defaults are not uniform: the level falls back to 1, the badge and the name effect to -1,
  // and the chat bubble background to 0. Code that looks for an unset value has to compare field
  // by field.
  EXPECT_EQ(noura.User->Level, 1);
  EXPECT_EQ(noura.User->Equips->BadgeIndex, -1);
  EXPECT_EQ(noura.User->Equips->NameEffectIndex, -1);
  EXPECT_EQ(noura.User->Equips->ChatBubbleBgIndex, 0);
  EXPECT_EQ(noura.User->Stats->LastTutCompleted, 0);
  EXPECT_EQ(noura.User->AIType, AITypes::aiUsers);
  EXPECT_FALSE(noura.User->ProfilePic) << "an empty first picture key means no picture";
  EXPECT_FALSE(noura.IsDummy);
  EXPECT_TRUE(noura.User->MiscData->BadgesActive.empty());

  EXPECT_TRUE(room->PlayersData[3]->IsDummy);
  ASSERT_TRUE(room->PlayersData[3]->User->ProfilePic);
  EXPECT_EQ(room->PlayersData[3]->User->ProfilePic->Url, "https://cdn.example.com/p/dummy.webp");

  // The result has four slots, with -1 where no card lies: here slot 0 holds card 31 and slot 2
  // card 13. A null list gives four times -1 and does not fail. The raw pointer comes from a
  // temporary that lasts until the end of this statement, so splitting the call means keeping the
  // smart pointer in a variable.
  const auto ground = JSONDataFetcher::CreateTableFromGround(
      room->PlayersData, BagOf(fixture).GetObjectList("table").get());
  EXPECT_EQ(ground, (std::array<int32_t, 4>{31, -1, 13, -1}));
  EXPECT_EQ(JSONDataFetcher::CreateTableFromGround(room->PlayersData, nullptr),
            (std::array<int32_t, 4>{-1, -1, -1, -1}));
}

// Takes one lobby by two routes: the settings alone, and the settings together with the member
// list. The second player differs between them: the settings give a dummy in seat 3, the members a
// player in seat 1 of team_2.
TEST_F(ConverterRoomsTest, NewerBackEndLobbyThroughTheSameConverters) {
  // Held by value, because operator[] gives a reference into the loaded document and does not
  // extend the life of a temporary.
  const Json lobby = LoadJson("bc_lobby.json")["lobby"];
  const auto fromSettings = JSONDataFetcher::JSONToRoomProp(BagOf(lobby["settings"]), lobby["id"]);
  ASSERT_EQ(fromSettings->PlayersData.size(), 2u);
  EXPECT_EQ(fromSettings->Password, "4417");
  EXPECT_EQ(fromSettings->Scores, (std::array<int32_t, 2>{0, 0}));
  EXPECT_EQ(fromSettings->PlayersData[1]->SeatIndex, 3);
  EXPECT_TRUE(fromSettings->PlayersData[1]->IsDummy);
  EXPECT_FALSE(fromSettings->PlayersData[0]->User->ProfilePic) << "a null picture is none";

  // The lobby reader builds the same seats from the member list.
  RoomInfo room(lobby["id"].get<std::string>(), GameType::playNow);
  const BCGSData settings = BagOf(lobby["settings"]);
  // The settings go in twice, as a bag and as raw JSON, and all three arguments are addresses, so
  // lobby and settings must outlive the call. The room was built as playNow; reading roomBased
  // afterwards shows that the settings replaced the type.
  room.Update(&settings, &lobby["settings"], &lobby["members"]);
  EXPECT_EQ(room.GameType, GameType::roomBased);
  EXPECT_EQ(room.PlaySpeed, 5);
  ASSERT_EQ(room.PlayersData.size(), 2u);
  const auto& reem = *room.PlayersData[1];
  EXPECT_EQ(reem.User->ID, "0c9d8e7f-6a5b-4c3d-2e1f-0a9b8c7d6e5f");
  EXPECT_EQ(reem.SeatIndex, 1);
  EXPECT_EQ(reem.TeamID, "team_2");
  EXPECT_EQ(reem.User->ShortCode, "RM31X");
  EXPECT_EQ(reem.User->Level, 31);
  EXPECT_EQ(reem.User->Equips->FrameIndex, 8);
  EXPECT_EQ(reem.User->Stats->CurrentLeagueIndex, 6);
  EXPECT_TRUE(reem.User->Email.empty()) << "a member's e-mail never reaches the player";
  EXPECT_EQ(reem.User->ProfilePic->Url, "https://cdn.example.com/p/rm31x.webp");
  // The connection is looked up by the player's ID, not by the seat.
  EXPECT_EQ(room.GetConnectionIdOfPlayer("0c9d8e7f-6a5b-4c3d-2e1f-0a9b8c7d6e5f"),
            "23649:0c9d:cx17");
  // Searches the whole serialized text, so the address is found under whatever key it might have
  // slipped in.
  EXPECT_EQ(room.ConsructSettingsObject().dump().find("reem@example.com"), std::string::npos);
}

// Both outgoing forms are compared as exact text, so the order of the keys counts as well as the
// values. The mini form starts with gameType and has no room ID; the other starts with challengeID
// and has no gameType.
TEST_F(ConverterRoomsTest, RoomDataSentToTheServer) {
  // The last three numbers are play speed, background index and free play: they come out below as
  // 10, 4 and 0. They share a numeric form, so swapping two of them would still compile.
  RoomInfo room("ch-1", GameType::training, "Practice", "pw", 10, 4, 0);
  const BCGSData mini = JSONDataFetcher::MiniRoomInfoToJSON(room);
  EXPECT_EQ(
      mini.ToString(),
      R"({"gameType":"training","roomName":"Practice","password":"pw","playSpeed":10,"isFreePlay":0,"backgroundIndex":4})");
  EXPECT_EQ(
      JSONDataFetcher::RoomInfoToJSON(room).ToString(),
      R"({"challengeID":"ch-1","roomName":"Practice","password":"pw","playSpeed":10,"isFreePlay":0,"backgroundIndex":4})");
}

// Damage is handled at two levels. A required room field that is missing or unknown throws
// DataError, while a bad player entry is dropped and the rest of the room still loads.
TEST_F(ConverterRoomsTest, MalformedRoomsAndPlayers) {
  Json settings = LoadJson("gs_room_info.json")["roomInfo"];
  for (const char* key : {"playSpeed", "backgroundIndex", "isFreePlay", "gameType"}) {
    // A fresh copy for each round, so just one key is missing at a time and a failure can be put
    // down to the key that is printed.
    Json damaged = settings;
    damaged.erase(key);
    EXPECT_THROW(JSONDataFetcher::JSONToRoomProp(BagOf(damaged), "r"), DataError) << key;
  }
  Json unknown = settings;
  // Type names are matched with their case: a capital R makes the name unknown, and it is refused
  // instead of falling back to a default type.
  unknown["gameType"] = "RoomBased";
  EXPECT_THROW(JSONDataFetcher::JSONToRoomProp(BagOf(unknown), "r"), DataError);

  // A player without its avatar or frame, or that is no object, is left out of the room.
  Json players = settings;
  players["playersData"][0].erase("avatarIndex");
  players["playersData"][2].erase("frameIndex");
  players["playersData"].push_back("junk");
  const auto room = JSONDataFetcher::JSONToRoomProp(BagOf(players), "r");
  // Of the four original players, 0 and 2 each lost a required key, and the added string is no
  // object. That leaves 1 and 3, so the bot moves up to position 0. A position in PlayersData is
  // therefore not a seat number.
  ASSERT_EQ(room->PlayersData.size(), 2u);
  EXPECT_EQ(room->PlayersData[0]->User->ID, "bot_0031");

  // Unknown AI types read as none; a missing seat means no seat.
  const auto player = JSONDataFetcher::JSONToPlayer(BCGSData(
      R"({"playerId":"x","avatarIndex":1,"frameIndex":2,"aiType":"aiAliens","isDummy":2})"));
  EXPECT_EQ(player->User->AIType, AITypes::none);
  EXPECT_EQ(player->SeatIndex, -1);
  // The text says isDummy is 2, and that still reads as false: being non-zero is not enough.
  EXPECT_FALSE(player->IsDummy);

  // A ground card that is no card leaves the seat empty.
  std::vector<std::shared_ptr<Player>> seats{player};
  // The player was read without a seat, so one is given here; seats shares the same object and
  // sees the change. With seat 0 matching playerIndex 0, the -1 found below is due to card -4 and
  // not to a player without a seat.
  player->SeatIndex = 0;
  const BCGSData ground(R"({"g":[{"playerIndex":0,"cardIndex":-4}]})");
  EXPECT_EQ(JSONDataFetcher::CreateTableFromGround(seats, ground.GetObjectList("g").get())[0], -1);
}

// The first key that holds a string decides, even if that string is empty: row two yields no
// picture although pic is there. The number 7 in row three is passed over, and profilePictureID is
// used. The rows put profilePicUrl before pic and pic before pictureUrl, but do not settle how
// profilePictureID and pic rank.
TEST_F(ConverterRoomsTest, ProfilePictureKeys) {
  struct Case {
    const char* json;
    const char* url;  // null for none
  } cases[] = {
      {R"({"playerId":"a","profilePicUrl":"u1","pic":"u2"})", "u1"},
      {R"({"playerId":"a","profilePicUrl":"","pic":"u2"})", nullptr},
      {R"({"playerId":"a","profilePicUrl":7,"profilePictureID":"u3"})", "u3"},
      {R"({"playerId":"a","pic":"u4","pictureUrl":"u5"})", "u4"},
      {R"({"playerId":"a","pictureUrl":"u5"})", "u5"},
      {R"({"playerId":"a"})", nullptr},
  };
  for (const auto& c : cases) {
    auto photo = JSONDataFetcher::CreateProfilePic(BCGSData(c.json));
    // Rows without a picture end here, since a null url must not reach the comparison below, where
    // it would be taken as a C string.
    if (!c.url) {
      EXPECT_FALSE(photo) << c.json;
      continue;
    }
    ASSERT_TRUE(photo) << c.json;
    EXPECT_EQ(photo->Url, c.url);
    EXPECT_EQ(photo->OwnerID, "a");
  }
}

TEST_F(ConverterRoomsTest, UserLists) {
  const Json users = LoadJson("gs_users.json");
  const BCGSData bag = BagOf(users);
  const auto friends = JSONDataFetcher::JSONToFollowUsersList(bag.GetObjectList("friends").get());
  ASSERT_EQ(friends.size(), 2u) << "an element without a friend summary is skipped";
  EXPECT_EQ(friends[0]->Name, "Majed");
  EXPECT_EQ(friends[0]->Status, UserStatus::online);
  EXPECT_EQ(friends[0]->Equips->NameEffectIndex, 2);
  EXPECT_TRUE(friends[0]->SocialData->IsFollowing);
  EXPECT_TRUE(friends[0]->SocialData->FriendRequestSent);
  EXPECT_EQ(friends[1]->Name, "Noura");
  EXPECT_EQ(friends[1]->Equips->BadgeIndex, -1);

  // The same array is read again as search results, and the request flag now comes from another
  // key. So the first element, which had FriendRequestSent true above, has it false here, and the
  // second has it true.
  const auto search =
      JSONDataFetcher::JSONToMiniUsersList(bag.GetObjectList("friends").get(), true);
  ASSERT_EQ(search.size(), 2u);
  EXPECT_FALSE(search[0]->SocialData->FriendRequestSent) << "a search reads \"friendRequestSent\"";
  EXPECT_TRUE(search[1]->SocialData->FriendRequestSent);
  EXPECT_FALSE(search[1]->SocialData->IsFollowing);
  EXPECT_TRUE(JSONDataFetcher::JSONToMiniUsersList(nullptr, false).empty());

  const auto profile = JSONDataFetcher::JSONToFullGSUser(BagOf(users["profile"]), true, true);
  EXPECT_EQ(profile->ID, "5e8a2c7f9d1b3a0011c4d210");
  EXPECT_EQ(profile->Name, "Abu Fahad");
  EXPECT_EQ(profile->Email, "fahad@example.com");
  EXPECT_EQ(profile->Status, UserStatus::inGame);
  EXPECT_EQ(profile->Level, 1);
  EXPECT_EQ(profile->Equips->AvatarIndex, 12);
  EXPECT_EQ(profile->Equips->FrameIndex, 6);
  EXPECT_EQ(profile->Stats->RankPoints, 1375);
  EXPECT_EQ(profile->Stats->CurrentLeagueIndex, 4);
  EXPECT_TRUE(profile->SocialData->IsFollowing);
  EXPECT_EQ(profile->MiscData->BadgesActive, (std::vector<std::string>{"badge_03"}));
  // A pointer to this string is the optional last argument, and it wins over the playerId in the
  // profile.
  const std::string custom = "custom-id";
  EXPECT_EQ(JSONDataFetcher::JSONToFullGSUser(BagOf(users["profile"]), false, false, &custom)->ID,
            custom);

  Json list = Json::array({users["profile"], Json::object({{"playerId", "broken"}})});
  // GetObjectList finds an array by its key, so the bare list is put under "l" first. The broken
  // element costs only itself: two go in and one user comes out.
  const auto full =
      JSONDataFetcher::JSONToFullUsersList(BagOf(Json{{"l", list}}).GetObjectList("l").get());
  ASSERT_EQ(full.size(), 1u) << "a profile without status or equips is left out";
  EXPECT_TRUE(full[0]->SocialData->IsFollowing) << "from the element's \"isWatching\"";
}

TEST_F(ConverterRoomsTest, AlbumsAreOrderedByUploadDate) {
  const BCGSData album(R"({"ph3":{"photoId":"ph3","url":"u3","uploadDate":30,"likersIds":["a","b"]},
                          "ph1":{"photoId":"ph1","url":"u1","uploadDate":10},
                          "ph2":{"photoId":"ph2","url":"u2","uploadDate":20}})");
  const BCGSData pending(R"({"ph4":{"photoId":"ph4","url":"u4","uploadDate":15}})");
  // The upload date sets the order, not the place in the text or the source: ph3 (30) is written
  // first and ends last, and the pending ph4 (15) falls between ph1 (10) and ph2 (20).
  const auto mine = JSONDataFetcher::CreateAlbum("owner", album, &pending, true);
  std::vector<std::string> ids;
  for (const auto& photo : mine->Photos) ids.push_back(photo->PhotoID);
  EXPECT_EQ(ids, (std::vector<std::string>{"ph1", "ph4", "ph2", "ph3"}));
  EXPECT_TRUE(mine->IsMine);
  // The same pending photos are passed, but with the last argument false they are left out, so
  // four photos become three. The last one is ph3, which has the latest date.
  const auto theirs = JSONDataFetcher::CreateAlbum("owner", album, &pending, false);
  EXPECT_EQ(theirs->Photos.size(), 3u);
  EXPECT_FALSE(theirs->IsMine);
  EXPECT_EQ(theirs->Photos.back()->LikersIDs, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
