/*
 * Checks how a RoomInfo keeps its players: seat lookups and edits, resolving shared seats, writing
 * the room as a settings object and reading it back through Update. Update is driven with settings
 * alone, settings and members, members alone, and the id of a leaving player, because the stored
 * list may be replaced or merged depending on them. The fixture signs in one user, whose details
 * feed the local player's object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/statistics.h"
#include "account/user.h"
#include "data/bcgs_data.h"
#include "data/json_fields.h"
#include "match/player.h"
#include "match/room_info.h"
#include "services/json.h"
#include "social/photos/album_photo.h"

namespace {

std::shared_ptr<Player> At(const std::string& id, int32_t seat, bool dummy = false) {
  return std::make_shared<Player>(std::make_shared<User>(id), seat, "", dummy);
}

std::vector<std::pair<std::string, int32_t>> Seats(const RoomInfo& room) {
  std::vector<std::pair<std::string, int32_t>> seats;
  for (const auto& p : room.PlayersData) seats.emplace_back(p->User->ID, p->SeatIndex);
  return seats;
}

// seatIndex and aiType are written last and win over the same keys in extra, while its other keys
// pass through. The connection id is derived from the profile id, so member b has cx-b.
Json Member(const std::string& id, int32_t seat, const std::string& team,
            Json extra = Json::object()) {
  extra["seatIndex"] = seat;
  extra["aiType"] = "none";
  return Json{{"profileId", id}, {"name", "Name " + id}, {"pic", "https://pics/" + id + ".webp"},
              {"team", team},    {"cxId", "cx-" + id},   {"extra", extra}};
}

class RoomInfoTest : public ::testing::Test {
 protected:
  RoomInfoTest() {
    auto me = std::make_shared<User>("me-1");
    me->Name = "Sara";
    me->ShortCode = "SR7";
    me->Level = 12;
    me->Email = "sara@example.com";
    // The arguments are avatar, chat bubble, badge, frame and name effect, as PlayerObjects
    // checks. All five differ, so two swapped fields would fail that test.
    me->Equips = std::make_shared<Equips>(5, 2, 3, 6, 1);
    me->Stats->RankPoints = 340;
    me->Stats->CupWeeklyPoints = 7;
    LocalUserLoader::User = me;
  }
  ~RoomInfoTest() override { LocalUserLoader::User.reset(); }
};

TEST_F(RoomInfoTest, NewRoomDefaults) {
  const RoomInfo room(GameType::roomBased);
  EXPECT_EQ(room.PlaySpeed, 10);
  EXPECT_EQ(room.BackgroundIndex, -1);
  EXPECT_EQ(room.Name, "");
  EXPECT_EQ(room.Password, "");
  EXPECT_EQ(room.Status, ChallengeStatus::Pending);
  EXPECT_EQ(room.Scores, (std::array<int32_t, 2>{0, 0}));
  EXPECT_TRUE(room.PlayersData.empty());
  EXPECT_EQ(room.ReservedSeatIndex, 0);
  const RoomInfo scored("r", GameType::cup, "Cup", "", 15, 2, 1, "owner", {30, 12});
  EXPECT_EQ(scored.Scores, (std::array<int32_t, 2>{30, 12}));
  EXPECT_EQ(scored.OwnerID, "owner");
  EXPECT_EQ(scored.PlaySpeed, 15);
}

TEST_F(RoomInfoTest, FirstGameMarker) {
  // The marker must match in full: a change of case or one trailing space is enough for the room
  // not to count as a first game.
  for (auto [password, first] : {std::pair{"isFirstGame", true},
                                 {"isfirstgame", false},
                                 {"isFirstGame ", false},
                                 {"", false}}) {
    RoomInfo room(GameType::playNow);
    room.Password = password;
    EXPECT_EQ(room.IsFirstGame(), first) << password;
  }
}

TEST_F(RoomInfoTest, SeatQueries) {
  // The first free seat is the lowest of 0 to 3 that no player holds, whatever the list's order,
  // and -1 when the table is full. Two players on seat 0 count as one held seat, so the answer is
  // 1.
  struct Case {
    std::vector<int32_t> held;
    int32_t firstFree;
  } cases[] = {{{}, 0}, {{0, 1, 3}, 2}, {{3, 2, 1, 0}, -1}, {{1}, 0}, {{0, 0}, 1}};
  for (const auto& c : cases) {
    RoomInfo room(GameType::playNow);
    for (int32_t seat : c.held) room.PlayersData.push_back(At("p" + std::to_string(seat), seat));
    EXPECT_EQ(room.GetFirstAvailableSeat(), c.firstFree);
  }
  RoomInfo room(GameType::playNow);
  room.PlayersData = {At("a", 3), At("b", 1), At("c", 1, true)};
  EXPECT_EQ(room.GetSeatIndexOfPlayerID("b"), 1);
  // An unknown id also gives 0, which is a valid seat, so the result alone does not prove that the
  // player is in the room.
  EXPECT_EQ(room.GetSeatIndexOfPlayerID("nobody"), 0);
  // Both b and c hold seat 1; the first in the list wins, at position 1. A seat nobody holds gives
  // -1.
  EXPECT_EQ(room.GetIndexInPlayersDataSOfPlayerWithSeat(1), 1);
  EXPECT_EQ(room.GetIndexInPlayersDataSOfPlayerWithSeat(2), -1);
  // With true only a dummy is removed, so c goes and b stays, though they share the seat.
  room.RemovePlayerWithSeatIndex(1, true);
  EXPECT_EQ(Seats(room), (std::vector<std::pair<std::string, int32_t>>{{"a", 3}, {"b", 1}}));
  room.RemovePlayerWithSeatIndex(3, true);
  EXPECT_EQ(room.PlayersData.size(), 2u) << "a real player is never removed as a dummy";
  room.RemovePlayerWithSeatIndex(3, false);
  room.RemovePlayerWithID("b");
  room.RemovePlayerWithID("b");
  EXPECT_TRUE(room.PlayersData.empty());

  auto placed = At("x", 2);
  // An empty list takes the new player. Once the list has entries, a held seat is replaced, but z,
  // sent to seat 0 while just seat 2 is held, is not added. Comparing shared pointers checks that
  // the very object given is stored, not a copy.
  room.UpdatePlayersData(2, placed);
  EXPECT_EQ(room.PlayersData, (std::vector<std::shared_ptr<Player>>{placed}));
  auto replacement = At("y", 2);
  room.UpdatePlayersData(2, replacement);
  room.UpdatePlayersData(0, At("z", 0));
  EXPECT_EQ(room.PlayersData, (std::vector<std::shared_ptr<Player>>{replacement}));
}

// Seats change but the list's order does not. The first holder does not necessarily keep the seat:
// of three players on seat 0, the last keeps it and the first moves to 2. Entries with the same id
// are not treated as a clash, and when seats 0 to 3 are all taken the extra player gets -1.
TEST_F(RoomInfoTest, DuplicateSeatsAreSpreadOut) {
  struct Case {
    std::vector<std::pair<std::string, int32_t>> before, after;
  } cases[] = {
      {{{"A", 0}, {"B", 0}}, {{"A", 0}, {"B", 1}}},
      {{{"A", 0}, {"B", 0}, {"C", 0}}, {{"A", 2}, {"B", 1}, {"C", 0}}},
      {{{"A", 1}, {"A", 1}}, {{"A", 1}, {"A", 1}}},
      {{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", 3}},
       {{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}, {"E", -1}}},
  };
  for (const auto& c : cases) {
    RoomInfo room(GameType::playNow);
    for (const auto& [id, seat] : c.before) room.PlayersData.push_back(At(id, seat));
    room.CleanUpDuplicateSeats();
    EXPECT_EQ(Seats(room), c.after);
  }
}

TEST_F(RoomInfoTest, PlayerObjects) {
  // A null user stands for the signed-in one, hence me-1 below.
  const Json mine = RoomInfo::CreatePlayerObjectDict(nullptr, 3, false);
  std::vector<std::string> keys;
  for (const auto& [key, value] : mine.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{
                "playerId", "playerName", "shortCode", "avatarIndex", "frameIndex",
                "chatBubbleBgIndex", "badgeIndex", "nameEffectIndex", "level", "profilePictureID",
                "rankPoints", "cupWeeklyPoints", "cupMonthlyPoints", "cupKelvorPoints",
                "currentLeagueIndex", "aiType", "teamID", "isDummy", "seatIndex"}));
  EXPECT_EQ(mine["playerId"], "me-1");
  EXPECT_EQ(mine["avatarIndex"], 5);
  EXPECT_EQ(mine["chatBubbleBgIndex"], 2);
  EXPECT_EQ(mine["badgeIndex"], 3);
  EXPECT_EQ(mine["frameIndex"], 6);
  EXPECT_EQ(mine["nameEffectIndex"], 1);
  EXPECT_EQ(mine["rankPoints"], 340);
  EXPECT_TRUE(mine["profilePictureID"].is_null());
  EXPECT_EQ(mine["aiType"], "none");
  // No team is passed, so it follows from the seat: 3 is odd and gives team_2.
  EXPECT_EQ(mine["teamID"], "team_2");
  EXPECT_EQ(mine["isDummy"], 0);

  auto bot = std::make_shared<User>("bot-7");
  bot->AIType = AITypes::aiBots;
  bot->ProfilePic = std::make_shared<Social::Photos::AlbumPhoto>("bot-7", "https://pics/b.webp");
  const Json unseated = RoomInfo::CreatePlayerObjectDict(bot, -1, true);
  // Without a seat the key is left out, but teamID stays and is null. contains is needed because
  // reading a missing key from a const object with [] is undefined.
  EXPECT_FALSE(unseated.contains("seatIndex"));
  EXPECT_TRUE(unseated["teamID"].is_null());
  EXPECT_EQ(unseated["isDummy"], 1);
  EXPECT_EQ(unseated["aiType"], "aiBots");
  EXPECT_EQ(unseated["profilePictureID"], "https://pics/b.webp");
  EXPECT_EQ(RoomInfo::CreatePlayerObjectDict(bot, 0, false, std::string("team_2"))["teamID"],
            "team_2");
}

TEST_F(RoomInfoTest, SettingsObjectNeverCarriesAnEmail) {
  RoomInfo room("lobby-9", GameType::roomBased, "Majlis", "1234", 15, 3, 1);
  room.OwnerID = "me-1";
  room.LobbyEntityID = "entity-4";
  room.PlayersData = {std::make_shared<Player>(LocalUserLoader::User, 0, "team_1", false),
                      At("bot", 3, true), At("lost", -1)};
  const Json settings = room.ConsructSettingsObject();
  std::vector<std::string> keys;
  for (const auto& [key, value] : settings.items()) keys.push_back(key);
  // The room's own id is not among the keys, so whoever reads the settings must get it elsewhere.
  EXPECT_EQ(keys, (std::vector<std::string>{"roomName", "password", "playSpeed", "gameType",
                                            "backgroundIndex", "isFreePlay", "ownerID",
                                            "playersData", "lobbyEntityId"}));
  EXPECT_EQ(settings["gameType"], "roomBased");
  ASSERT_EQ(settings["playersData"].size(), 3u);
  EXPECT_EQ(settings["playersData"][0]["teamID"], "team_1");
  EXPECT_EQ(settings["playersData"][1]["teamID"], "team_2");
  EXPECT_TRUE(settings["playersData"][2]["teamID"].is_null());
  EXPECT_FALSE(settings["playersData"][2].contains("seatIndex"));
  // Searching the whole text covers the nested player objects too. The signed-in user has an
  // email, so there would be something to find.
  EXPECT_EQ(settings.dump().find("sara@example.com"), std::string::npos);
  EXPECT_EQ(settings.dump().find("email"), std::string::npos);
}

TEST_F(RoomInfoTest, SettingsRoundTrip) {
  RoomInfo source("lobby-9", GameType::leagues, "Majlis", "", 5, 2, 0);
  source.OwnerID = "me-1";
  source.PlayersData = {std::make_shared<Player>(LocalUserLoader::User, 2, "team_1", false),
                        At("bot", 1, true)};
  source.PlayersData[1]->User->Level = 3;
  const Json settings = source.ConsructSettingsObject();
  const BCGSData bag(jsonfields::ToText(settings));

  RoomInfo copy("lobby-9", GameType::playNow);
  copy.Update(&bag, &settings, nullptr);
  EXPECT_EQ(copy.GameType, GameType::leagues);
  EXPECT_EQ(copy.Name, "Majlis");
  EXPECT_EQ(copy.PlaySpeed, 5);
  EXPECT_EQ(copy.BackgroundIndex, 2);
  EXPECT_EQ(copy.OwnerID, "me-1");
  ASSERT_EQ(copy.PlayersData.size(), 2u);
  const auto& me = *copy.PlayersData[0];
  EXPECT_EQ(me.User->ID, "me-1");
  EXPECT_EQ(me.SeatIndex, 2);
  EXPECT_EQ(me.TeamID, "team_1");
  EXPECT_FALSE(me.IsDummy);
  EXPECT_EQ(me.User->Name, "Sara");
  EXPECT_EQ(me.User->Level, 12);
  EXPECT_EQ(me.User->Equips->AvatarIndex, 5);
  EXPECT_EQ(me.User->Equips->NameEffectIndex, 1);
  EXPECT_EQ(me.User->Stats->RankPoints, 340);
  // The email is blank though the signed-in user with the same id has one, so the player read back
  // has a User of its own.
  EXPECT_TRUE(me.User->Email.empty());
  EXPECT_TRUE(copy.PlayersData[1]->IsDummy);
  EXPECT_EQ(copy.PlayersData[1]->TeamID, "team_2");
  // This also covers fields that no single check reads, such as the bot's level of 3.
  EXPECT_EQ(copy.ConsructSettingsObject(), settings) << "what is read back writes the same object";
}

TEST_F(RoomInfoTest, MembersRebuildTheListAndGiveConnectionIds) {
  RoomInfo room("lobby", GameType::roomBased);
  room.PlayersData = {At("old", 0)};
  Json settings = {{"gameType", "roomBased"}, {"roomName", "R"}, {"playSpeed", 10}};
  const BCGSData bag(jsonfields::ToText(settings));
  Json extra = {{"avatarIndex", 4}, {"frameIndex", 2}, {"level", 9}, {"email", "leak@example.com"}};
  const Json members = Json::array(
      {Member("me-1", 0, "team_1", extra), Member("b", 0, "team_2"), Member("c", 2, "team_1")});
  // With settings and members together the list is made anew from the members, which is why "old"
  // is gone.
  room.Update(&bag, &settings, &members);
  // "b" clashes with "me-1" on seat 0 and takes the first seat free in the previous list.
  EXPECT_EQ(Seats(room),
            (std::vector<std::pair<std::string, int32_t>>{{"me-1", 0}, {"b", 1}, {"c", 2}}));
  const auto& me = *room.PlayersData[0];
  EXPECT_EQ(me.User->Name, "Name me-1");
  EXPECT_EQ(me.User->Level, 9);
  EXPECT_EQ(me.User->Equips->AvatarIndex, 4);
  EXPECT_EQ(me.TeamID, "team_1");
  EXPECT_TRUE(me.User->Email.empty());
  ASSERT_TRUE(me.User->ProfilePic);
  EXPECT_EQ(me.User->ProfilePic->Url, "https://pics/me-1.webp");
  EXPECT_EQ(room.GetConnectionIdOfPlayer("c"), "cx-c");
  EXPECT_EQ(room.GetConnectionIdOfPlayer("zz"), "");

  // Members without settings: the list is merged, the stored members stay.
  const Json later = Json::array({Member("d", 3, "team_2")});
  // No connection id is stored on this path: d arrives with cx-d but reads back blank, while b
  // still has the id from the first update.
  room.Update(nullptr, nullptr, &later);
  EXPECT_EQ(room.PlayersData.size(), 4u);
  EXPECT_EQ(room.GetConnectionIdOfPlayer("d"), "");
  EXPECT_EQ(room.GetConnectionIdOfPlayer("b"), "cx-b");
}

TEST_F(RoomInfoTest, ALeavingPlayerKeepsTheListAndIsRemoved) {
  RoomInfo room("lobby", GameType::roomBased);
  room.PlayersData = {At("a", 0), At("b", 1, true), At("leaver", 2)};
  Json settings = {{"gameType", "roomBased"}};
  const BCGSData bag(jsonfields::ToText(settings));
  const Json members =
      Json::array({Member("a", 0, "team_1"), Member("b", 1, "team_2"), Member("new", 3, "team_2")});
  // The leaver is not among the members and must be gone afterwards, while "new" is added. b was
  // stored as a dummy, and its member entry turns it into a real player with a picture.
  room.Update(&bag, &settings, &members, "leaver");
  EXPECT_EQ(Seats(room),
            (std::vector<std::pair<std::string, int32_t>>{{"a", 0}, {"b", 1}, {"new", 3}}));
  EXPECT_FALSE(room.PlayersData[1]->IsDummy);
  EXPECT_EQ(room.PlayersData[1]->User->ProfilePic->Url, "https://pics/b.webp");
  EXPECT_EQ(room.GetConnectionIdOfPlayer("new"), "cx-new");
}

TEST_F(RoomInfoTest, MalformedLobbyDataIsSkipped) {
  RoomInfo room("lobby", GameType::cup);
  room.PlayersData = {At("a", 0)};
  Json settings = {{"gameType", "noSuchGame"}, {"playersData", Json::array({7, Json::object()})}};
  const BCGSData bag(jsonfields::ToText(settings));
  // An unknown game type leaves the current one, cup, in place. The players are still read, and
  // they replace a.
  room.Update(&bag, &settings, nullptr);
  EXPECT_EQ(room.GameType, GameType::cup);
  // An empty settings entry reads as a player on seat 0 with no id; the junk entry is left out.
  ASSERT_EQ(room.PlayersData.size(), 1u);
  EXPECT_EQ(room.PlayersData[0]->User->ID, "");
  const Json notAList = Json::object({{"profileId", "x"}});
  // The members are an object where an array is expected and add no player, so the list still has
  // the single entry that the settings give.
  room.Update(&bag, &settings, &notAList);
  EXPECT_EQ(room.PlayersData.size(), 1u);
}

}  // namespace
