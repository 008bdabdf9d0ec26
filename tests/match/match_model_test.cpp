/*
 * Checks the plain records behind a match: the bidding and gameplay records, teams, players, rooms
 * and the challenge that ties them together. Most tests loop over a table of cases, call one
 * update method and compare the fields it leaves behind, including the fields it must not touch.
 * The challenge tests go through a fixture, since finding the local player depends on the static
 * signed-in user it installs. In those tests the status has to be set before the room is assigned,
 * because the assignment decides from the status what to derive. The last test separates copied
 * records from shared ones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "match/bidding_data.h"
#include "match/card_ref.h"
#include "match/challenge.h"
#include "match/game_data.h"
#include "match/gameplay_data.h"
#include "match/player.h"
#include "match/project.h"
#include "match/room_info.h"
#include "match/team.h"
#include "table/cards_helper.h"

namespace {

// Without a team the seat's parity decides: seat 2 gets team_1 and seat 3 gets team_2. An odd
// negative seat also lands in team_2, since -3 % 2 is -1 and not 0. Each call makes its own User,
// so a player with the id "me" holds a different object from LocalUserLoader::User.
std::shared_ptr<Player> Seated(const std::string& id, int32_t seat, std::string team = "",
                               bool dummy = false) {
  if (team.empty()) team = (seat % 2 == 0) ? "team_1" : "team_2";
  return std::make_shared<Player>(std::make_shared<User>(id), seat, team, dummy);
}

// The signed-in user is static state, so it is set anew for each test and dropped afterwards.
// Without the reset a later test would inherit "me" as its local user.
class MatchModelTest : public ::testing::Test {
 protected:
  MatchModelTest() { LocalUserLoader::User = std::make_shared<User>("me"); }
  ~MatchModelTest() override { LocalUserLoader::User.reset(); }

  // A room with the signed-in user on `mySeat` and three others.
  std::shared_ptr<RoomInfo> RoomWithMeOn(int32_t mySeat) {
    auto room = std::make_shared<RoomInfo>("room-1", GameType::roomBased);
    for (int32_t seat = 0; seat < 4; ++seat)
      room->PlayersData.push_back(Seated(seat == mySeat ? "me" : "p" + std::to_string(seat), seat));
    return room;
  }
};

TEST(BiddingStageTest, DecodesTheServersStageNumber) {
  // From 100 upwards the number splits into hundreds and remainder: 203 gives stage 2 and factor
  // 3, and 100 gives stage 1 and factor 0. Below 100 both fields take the number whole, so 99
  // stays 99 and -1 stays -1.
  struct Case {
    int32_t n, stage, nextDouble;
  } cases[] = {{2, 2, 2},   {100, 1, 0}, {99, 99, 99}, {203, 2, 3},
               {405, 4, 5}, {1, 1, 1},   {-1, -1, -1}};
  for (const auto& c : cases) {
    BiddingData data;
    data.UpdateStage(c.n);
    EXPECT_EQ(data.StageNumber, c.stage) << c.n;
    EXPECT_EQ(data.NextDoubleFactor, c.nextDouble) << c.n;
    // A second, fresh record shows that UpdateUpForBid decodes the number by itself and does not
    // lean on an earlier UpdateStage.
    BiddingData forBid;
    forBid.UpdateUpForBid(c.n, {"Sun", "Pass"});
    EXPECT_EQ(forBid.StageNumber, c.stage) << c.n;
    EXPECT_EQ(forBid.AvailableOptions, (std::vector<std::string>{"Sun", "Pass"}));
  }
}

TEST(BiddingStageTest, HukumInTheSecondRoundIsStoredAsItsColour) {
  // The colour replaces the bid only when three things hold: the decoded stage is 2, the bid is
  // Hukum and the colour names a bid. Stage 203 counts as stage 2, so Hukum with "Club" is stored
  // as Club, while in stage 1 it stays Hukum.
  struct Case {
    int32_t stage;
    BiddingType bid;
    std::string colour;
    BiddingType stored;
  } cases[] = {
      {2, BiddingType::Hukum, "Spade", BiddingType::Spade},
      {203, BiddingType::Hukum, "Club", BiddingType::Club},
      {1, BiddingType::Hukum, "Spade", BiddingType::Hukum},
      {2, BiddingType::Sun, "Spade", BiddingType::Sun},
      // A colour that names no bid keeps the bid as it came.
      {2, BiddingType::Hukum, "Purple", BiddingType::Hukum},
      {2, BiddingType::Hukum, "", BiddingType::Hukum},
  };
  for (const auto& c : cases) {
    BiddingData data;
    data.UpdateBidAct(c.stage, 3, c.bid, c.colour);
    EXPECT_EQ(data.BiddingType, c.stored) << c.stage << " " << c.colour;
    EXPECT_EQ(data.LastBidderIndex, 3);
  }
}

TEST(BiddingStageTest, InitAndClearKeepWhatTheyDoNotSet) {
  BiddingData data;
  data.UpdateBidAct(203, 1, BiddingType::Sun, "None");
  // This leaves both the stage and the double factor at 2, because 2 is below 100. That factor is
  // the one expected to survive Clear further down.
  data.UpdateUpForBid(2, {"Wala"});
  data.Init(12, 0, 1);
  EXPECT_EQ(data.BiddingCardIndex, 12);
  EXPECT_EQ(data.DealerIndex, 0);
  EXPECT_EQ(data.NextBidTakerIndex, 1);
  EXPECT_EQ(data.BiddingType, BiddingType::Sun);
  // Clear empties the options and sets the stage and last bidder to -1, but the bid, the dealer
  // and the double factor stay. A caller that needs those fresh must set them itself.
  data.Clear();
  EXPECT_TRUE(data.AvailableOptions.empty());
  EXPECT_EQ(data.StageNumber, -1);
  EXPECT_EQ(data.LastBidderIndex, -1);
  EXPECT_EQ(data.NextDoubleFactor, 2);
  EXPECT_EQ(data.BiddingType, BiddingType::Sun);
  EXPECT_EQ(data.DealerIndex, 0);
}

TEST(MatchRecordsTest, ProjectScoresAndTeamScores) {
  // The last two rows cast numbers outside the named project types, as a message could carry them.
  // They score 0 and raise no error.
  struct Case {
    ProjectType type;
    int32_t score;
  } projects[] = {{ProjectType::Sira, 20},     {ProjectType::Fifty, 50},
                  {ProjectType::Hundred, 100}, {ProjectType::Fourhundred, 200},
                  {ProjectType(7), 0},         {ProjectType(-1), 0}};
  for (const auto& c : projects) EXPECT_EQ(Project(c.type, {}).Score(), c.score);

  std::array<Team, 2> teams{Team("team_1", 0, 2), Team("team_2", 1, 3)};
  teams[0].Score = 40;
  teams[1].Score = 90;
  // The pair is ordered from the asking seat's side, own team first. Seat 3 belongs to team_2, so
  // it reads 90 before 40, while seat 2 reads the same scores the other way round.
  EXPECT_EQ(Team::GetScores(3, teams), (std::array<int32_t, 2>{90, 40}));
  EXPECT_EQ(Team::GetScores(2, teams), (std::array<int32_t, 2>{40, 90}));
  // A seat of neither team has no side.
  EXPECT_EQ(Team::GetScores(7, teams), (std::array<int32_t, 2>{0, 0}));
}

TEST(MatchRecordsTest, TeamIndexComesFromTheTeamIdsLastDigit) {
  // The index is the last digit less one, so "team_2" gives 1. An id that is empty or ends in
  // something other than a digit gives -1, which must not be used as an array index. The null user
  // shows that only the id matters.
  struct Case {
    std::string id;
    int32_t index;
  } cases[] = {{"team_1", 0}, {"team_2", 1}, {"", -1}, {"team_", -1}, {"teamX", -1}};
  for (const auto& c : cases)
    EXPECT_EQ(Player(nullptr, 0, c.id, false).TeamIndex(), c.index) << c.id;
}

TEST(MatchRecordsTest, CardSpriteNames) {
  // The indexes fit eight cards to a suit, with the same rank order in each. Index 28 is 3 * 8 +
  // 4, so it has the rank of index 4, a ten, and 13 is 8 + 5, the sixth card of the second suit.
  struct Case {
    int32_t index;
    std::string sprite;
  } cases[] = {{0, "Heart-A"}, {4, "Heart-10"}, {28, "Club-10"}, {31, "Club-K"}, {13, "Spade-J"}};
  for (const auto& c : cases)
    EXPECT_EQ(CardsHelper::CARDS_BY_INDEX[size_t(c.index)]->GetSpriteName(), c.sprite);
}

TEST(MatchRecordsTest, NewRecordsStartEmpty) {
  CounterOnPlayerData counter;
  EXPECT_EQ(counter.timeSecondsLeft, -1.0f);
  GameplayData gameplay;
  // An empty place on the table is -1 because 0 is a real card index, the ace of hearts.
  EXPECT_EQ(gameplay.TableByOrder, (std::array<int32_t, 4>{-1, -1, -1, -1}));
  EXPECT_EQ(gameplay.Trump, CardColor::None);
  EXPECT_EQ(gameplay.DoubleFactor, 1);
  EXPECT_EQ(gameplay.RoundScoreData, RoundScoreData{});
  BiddingData bidding;
  EXPECT_EQ(bidding.BiddingType, BiddingType::None);
  EXPECT_EQ(bidding.NextDoubleFactor, 1);
}

TEST(GameplayDataTest, RoundTrickAndCardUpdates) {
  GameplayData data;
  data.Init(1, 2, CardColor::Spade, 2, std::array<int32_t, 4>{5, -1, 20, -1});
  EXPECT_EQ(data.TableByOrder, (std::array<int32_t, 4>{5, -1, 20, -1}));
  EXPECT_EQ(data.Trump, CardColor::Spade);

  ProjectsList projects{Project(ProjectType::Sira, {1, 2, 3})};
  // The project list is filed under the playing seat, here 2, and replaces what that slot held. A
  // null list empties the slot, as the next call shows.
  data.UpdateCardPlay(2, 4, true, false, 3, &projects);
  EXPECT_EQ(data.Projects[2], projects);
  data.UpdateCardPlay(2, 1, false, false, 3, nullptr);
  EXPECT_TRUE(data.Projects[2].empty());
  EXPECT_EQ(data.LastPlayedHandCardIndex, 1);

  // A seat from the network that is no seat touches no project slot.
  data.UpdateCardPlay(9, 0, false, true, 4, &projects);
  EXPECT_EQ(data.LastTurnPlayerIndex, 9);
  for (const auto& slot : data.Projects) EXPECT_TRUE(slot.empty());

  data.UpdateTrickEnd(3, std::vector<int32_t>{12, 30});
  EXPECT_EQ(data.TrickWinnerIndex, 3);
  EXPECT_EQ(data.StackScores, (std::array<int32_t, 2>{12, 30}));
  EXPECT_EQ(data.TableByOrder, (std::array<int32_t, 4>{-1, -1, -1, -1}));
  // A list that is too short fills the rest with 0. The second score becomes 0 and does not keep
  // the 30 from the trick before.
  data.UpdateTrickEnd(0, std::vector<int32_t>{7});
  EXPECT_EQ(data.StackScores, (std::array<int32_t, 2>{7, 0}));

  RoundScoreData sheet;
  sheet.RoundedSums = {10, 16};
  sheet.ContractResultWon = true;
  data.UpdateRoundEnd(sheet);
  EXPECT_EQ(data.RoundScoreData, sheet);
  EXPECT_EQ(data.TricksCounter, 0);

  // Without a table argument Init clears the table to -1 in all four places. The score sheet of
  // the finished round outlives it, so it can still be read once the next round has begun.
  data.Init(0, 0, CardColor::None, 1);
  EXPECT_EQ(data.TableByOrder, (std::array<int32_t, 4>{-1, -1, -1, -1}));
  EXPECT_EQ(data.RoundScoreData, sheet);
}

TEST_F(MatchModelTest, TeamsFollowTheFirstListedPlayer) {
  // The seat listed first and the one opposite go to team_1. In the last row seat 1 comes first,
  // so team_1 gets seats 1 and 3 although that player is marked team_2; an empty room falls back
  // to 0 and 2.
  struct Case {
    std::vector<std::pair<int32_t, std::string>> players;
    std::array<int32_t, 4> seats;  // team_1 first and second, team_2 first and second
  } cases[] = {
      {{}, {0, 2, 1, 3}},
      {{{0, "team_1"}, {1, "team_2"}}, {0, 2, 1, 3}},
      {{{1, "team_2"}, {0, "team_1"}}, {1, 3, 0, 2}},
  };
  for (const auto& c : cases) {
    auto room = std::make_shared<RoomInfo>(GameType::playNow);
    for (const auto& [seat, team] : c.players)
      room->PlayersData.push_back(Seated("p" + std::to_string(seat), seat, team));
    // The challenge type and the room type differ on purpose, so that the end-of-game record can
    // be seen to keep each in its own field.
    Challenge challenge(GameType::leagues, room, ChallengeStatus::Initing);
    EXPECT_EQ(challenge.Teams[0].ID, "team_1");
    EXPECT_EQ(challenge.Teams[1].ID, "team_2");
    EXPECT_EQ((std::array<int32_t, 4>{
                  challenge.Teams[0].FirstPlayerIndex, challenge.Teams[0].SecondPlayerIndex,
                  challenge.Teams[1].FirstPlayerIndex, challenge.Teams[1].SecondPlayerIndex}),
              c.seats);
    EXPECT_EQ(challenge.Teams[0].Score, 0);
    EXPECT_EQ(challenge.Type, GameType::leagues);
    ASSERT_TRUE(challenge.EndGameData);
    EXPECT_EQ(challenge.EndGameData->ChallengeType, GameType::leagues);
    EXPECT_EQ(challenge.EndGameData->GameType, GameType::playNow);
  }
}

TEST_F(MatchModelTest, BuildingAChallengeSeatsPlayersButDrawsNoMapYet) {
  auto room = RoomWithMeOn(2);
  Challenge challenge(GameType::roomBased, room, ChallengeStatus::Playing);
  ASSERT_TRUE(challenge.LocalPlayer);
  // The local player is the room's own object, found by user id, since Seated gave it a User
  // separate from the signed-in one.
  EXPECT_EQ(challenge.LocalPlayer, room->PlayersData[2]);
  for (int32_t seat = 0; seat < 4; ++seat)
    EXPECT_EQ(challenge.Players[size_t(seat)], room->PlayersData[size_t(seat)]);
  // The room is assigned while the status is still Pending.
  EXPECT_TRUE(challenge.PlayersMap.empty());
  EXPECT_EQ(challenge.Status, ChallengeStatus::Playing);
}

TEST_F(MatchModelTest, AssigningARoomBuildsTheSeatMapFromTheLocalSeat) {
  // The position is (seat - mySeat + 4) % 4 counted through SOUTH, EAST, NORTH, WEST. With the
  // local seat 2, seat 1 gives (1 - 2 + 4) % 4 = 3, which is WEST.
  struct Case {
    int32_t mySeat;
    std::array<PlayerPos, 4> bySeat;
  } cases[] = {
      {0, {PlayerPos::SOUTH, PlayerPos::EAST, PlayerPos::NORTH, PlayerPos::WEST}},
      {1, {PlayerPos::WEST, PlayerPos::SOUTH, PlayerPos::EAST, PlayerPos::NORTH}},
      {2, {PlayerPos::NORTH, PlayerPos::WEST, PlayerPos::SOUTH, PlayerPos::EAST}},
      {3, {PlayerPos::EAST, PlayerPos::NORTH, PlayerPos::WEST, PlayerPos::SOUTH}},
  };
  for (const auto& c : cases) {
    Challenge challenge(GameType::playNow, nullptr, ChallengeStatus::Pending);
    // The status must leave Pending before SetRoomInfo, since the map is built during that call
    // and a Pending challenge gets none.
    challenge.Status = ChallengeStatus::Bidding;
    challenge.SetRoomInfo(RoomWithMeOn(c.mySeat));
    ASSERT_EQ(challenge.PlayersMap.size(), 4u);
    // The map keeps its insertion order. One sorted by seat would begin with 0 whatever the local
    // seat is.
    EXPECT_EQ(challenge.PlayersMap.begin()->first, c.mySeat) << "the local seat comes first";
    for (int32_t seat = 0; seat < 4; ++seat) {
      EXPECT_EQ(challenge.PlayersMap.at(seat), c.bySeat[size_t(seat)]);
      EXPECT_EQ(challenge.Players[size_t(seat)]->HandPos, c.bySeat[size_t(seat)]);
    }
  }
}

TEST_F(MatchModelTest, HandPositionsFollowTheMapOnlyWhileBiddingOrPlaying) {
  // Two separate conditions are covered: the map is built for every listed status but Pending,
  // while the players' own hand positions change only in Bidding and Playing.
  struct Case {
    ChallengeStatus status;
    bool map, handPositions;
  } cases[] = {{ChallengeStatus::Pending, false, false}, {ChallengeStatus::Initing, true, false},
               {ChallengeStatus::Matching, true, false}, {ChallengeStatus::Bidding, true, true},
               {ChallengeStatus::Playing, true, true},   {ChallengeStatus::Finished, true, false}};
  for (const auto& c : cases) {
    Challenge challenge;
    challenge.Status = c.status;
    auto room = RoomWithMeOn(2);
    challenge.SetRoomInfo(room);
    EXPECT_EQ(!challenge.PlayersMap.empty(), c.map) << EnumToString(c.status);
    // Seat 3 is drawn EAST of the local seat 2; untouched it stays SOUTH.
    EXPECT_EQ(room->PlayersData[3]->HandPos == PlayerPos::EAST, c.handPositions)
        << EnumToString(c.status);
  }
}

TEST_F(MatchModelTest, ARoomWithoutTheSignedInUserGivesAnUnseatedDummy) {
  auto room = std::make_shared<RoomInfo>("r", GameType::playNow);
  room->PlayersData = {Seated("a", 0), Seated("b", 1)};
  Challenge challenge;
  challenge.Status = ChallengeStatus::Playing;
  challenge.SetRoomInfo(room);
  ASSERT_TRUE(challenge.LocalPlayer);
  EXPECT_EQ(challenge.LocalPlayer->User, LocalUserLoader::User);
  EXPECT_EQ(challenge.LocalPlayer->SeatIndex, -1);
  EXPECT_TRUE(challenge.LocalPlayer->TeamID.empty());
  EXPECT_TRUE(challenge.LocalPlayer->IsDummy);
  EXPECT_TRUE(challenge.PlayersMap.empty());
  EXPECT_FALSE(challenge.Players[2]);
}

TEST_F(MatchModelTest, HostileSeatsNeverIndexTheSeats) {
  auto room = std::make_shared<RoomInfo>("r", GameType::playNow);
  // The local player is still found by id on seat 7, but no position can be worked out from such a
  // seat, so the map stays empty. Two players claim seat 1 to fix which one wins.
  room->PlayersData = {Seated("me", 7), Seated("a", -3), Seated("b", 1), Seated("c", 1)};
  Challenge challenge;
  challenge.Status = ChallengeStatus::Playing;
  challenge.SetRoomInfo(room);
  EXPECT_EQ(challenge.LocalPlayer, room->PlayersData[0]);
  EXPECT_TRUE(challenge.PlayersMap.empty());
  // A later entry for a seat replaces an earlier one.
  EXPECT_EQ(challenge.Players[1], room->PlayersData[3]);
  EXPECT_FALSE(challenge.PlayerAt(7));
  EXPECT_FALSE(challenge.PlayerAt(-1));
}

TEST_F(MatchModelTest, SnapshotsKeepTheirOwnTableAndProjects) {
  Challenge live(GameType::playNow, RoomWithMeOn(0), ChallengeStatus::Playing);
  live.GameplayData->Init(0, 1, CardColor::Heart, 1, std::array<int32_t, 4>{3, 9, -1, -1});
  ProjectsList before{Project(ProjectType::Fifty, {1, 2, 3, 4})};
  live.GameplayData->UpdateCardPlay(1, 0, false, false, 0, &before);
  live.BiddingData->UpdateStage(2);
  live.PlayersHands[0] = {1, 2, 3};

  // Both copies are taken before the live match changes, so each later comparison tells whether a
  // record was copied or is shared.
  auto snapshot = live.DeepCopy();
  auto shallow = live.ShallowCopy();
  live.GameplayData->UpdateTrickEnd(1, std::vector<int32_t>{10, 0});
  live.GameplayData->UpdateCardPlay(1, 0, false, false, 1, nullptr);
  // 405 decodes to stage 4, which the shallow copy must show while the snapshot stays at 2.
  live.BiddingData->UpdateStage(405);
  live.PlayersHands[0].push_back(4);

  EXPECT_EQ(snapshot->GameplayData->TableByOrder, (std::array<int32_t, 4>{3, 9, -1, -1}));
  EXPECT_EQ(snapshot->GameplayData->Projects[1], before);
  EXPECT_EQ(snapshot->BiddingData->StageNumber, 2);
  EXPECT_EQ(snapshot->PlayersHands[0], (std::vector<int32_t>{1, 2, 3}));
  // The room, the players and the end-of-game record are the live ones.
  EXPECT_EQ(snapshot->RoomInfo(), live.RoomInfo());
  EXPECT_EQ(snapshot->Players[0], live.Players[0]);
  EXPECT_EQ(snapshot->EndGameData, live.EndGameData);
  // A shallow copy shares the bidding and gameplay records.
  EXPECT_EQ(shallow->GameplayData, live.GameplayData);
  EXPECT_EQ(shallow->BiddingData->StageNumber, 4);
}

}  // namespace
