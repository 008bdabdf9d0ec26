/*
 * Checks the parts of GameHelper that need no table widgets: seat and team arithmetic, hands and
 * enumeration values from server data, the check for empty texts, and listening to a manager's
 * event by name. CalcsHelper and GSConstants are tested here too. Many tests run through a table
 * of cases and print the input that failed. Malformed hands and unknown names are expected to
 * throw DataError. The last test registers classes in a registry shared by the whole program,
 * which its fixture clears.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "account/user.h"
#include "data/bcgs_data.h"
#include "data/data_error.h"
#include "foundation/calcs_helper.h"
#include "foundation/game_helper.h"
#include "foundation/gs_constants.h"
#include "match/player.h"
#include "match/room_info.h"
#include "match/team.h"
#include "support/engine_fixture.h"

namespace {

// The next seat goes round from 3 to 0, and the teammate sits two seats on: seat 3 gives 0 and 1.
// Indexes outside 0 to 3 get the same answers as seat 3, so the caller receives a usable index and
// no sign of the bad input. GetOtherTeamIndex gives 1 for 0, and 0 for the other values tried.
TEST(GameHelperSeatsTest, SeatAndTeamArithmetic) {
  struct Case {
    int32_t index, next, teammate, otherTeam;
  } cases[] = {{0, 1, 2, 1}, {1, 2, 3, 0},  {2, 3, 0, 0}, {3, 0, 1, 0},
               {4, 0, 1, 0}, {-1, 0, 1, 0}, {9, 0, 1, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameHelper::GetNextPlayerIndex(c.index), c.next) << c.index;
    EXPECT_EQ(GameHelper::GetTeammateIndex(c.index), c.teammate) << c.index;
    EXPECT_EQ(GameHelper::GetOtherTeamIndex(c.index), c.otherTeam) << c.index;
  }
}

// Without a list of teams, seats 0 and 2 belong to team_1, and 1 and 3 to team_2. With a list, the
// seats stored in it decide: in swapped, seat 0 is held by team_2 at index 1. A seat that no team
// holds gives -1 as index and an empty text as id.
TEST(GameHelperSeatsTest, TeamOfASeat) {
  const std::array<Team, 2> swapped{Team("team_1", 1, 3), Team("team_2", 0, 2)};
  const std::array<Team, 2> elsewhere{Team("team_1", 4, 5), Team("team_2", 6, 7)};
  struct Case {
    int32_t seat;
    int32_t indexSwapped;
    std::string idDefault, idSwapped, idElsewhere;
  } cases[] = {{0, 1, "team_1", "team_2", ""}, {1, 0, "team_2", "team_1", ""},
               {2, 1, "team_1", "team_2", ""}, {3, 0, "team_2", "team_1", ""},
               {5, -1, "", "", "team_1"},      {-1, -1, "", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameHelper::GetTeamIndexOfPlayerIndex(c.seat, swapped), c.indexSwapped) << c.seat;
    EXPECT_EQ(GameHelper::GetTeamIdOfPlayerIndex(c.seat), c.idDefault) << c.seat;
    EXPECT_EQ(GameHelper::GetTeamIdOfPlayerIndex(c.seat, swapped), c.idSwapped) << c.seat;
    EXPECT_EQ(GameHelper::GetTeamIdOfPlayerIndex(c.seat, elsewhere), c.idElsewhere) << c.seat;
  }
  // Only the first two teams count.
  const std::vector<Team> three{Team("a", 4, 4), Team("b", 5, 5), Team("c", 0, 2)};
  // Seat 0 is held by the team at index 2, which is not looked at, so the answer is -1.
  EXPECT_EQ(GameHelper::GetTeamIndexOfPlayerIndex(0, three), -1);
}

TEST(GameHelperSeatsTest, SeatMapStartsAtTheLocalSeat) {
  const auto map = GameHelper::FillPlayersMapByServerIndexes(2);
  // Copied into a vector so that the comparison covers the order too. The map has to start at the
  // local seat and go round the table, 2, 3, 0, 1, and not be sorted by key.
  std::vector<std::pair<int32_t, PlayerPos>> entries(map.begin(), map.end());
  EXPECT_EQ(entries, (std::vector<std::pair<int32_t, PlayerPos>>{{2, PlayerPos::SOUTH},
                                                                 {3, PlayerPos::EAST},
                                                                 {0, PlayerPos::NORTH},
                                                                 {1, PlayerPos::WEST}}));
  // A local seat outside 0 to 3 gives an empty map, which callers have to expect before they look
  // up a seat.
  for (int32_t hostile : {-1, 4, 100})
    EXPECT_TRUE(GameHelper::FillPlayersMapByServerIndexes(hostile).empty());
}

std::shared_ptr<Player> At(int32_t seat, const std::string& id) {
  return std::make_shared<Player>(std::make_shared<User>(id), seat, "", false);
}

// GetFirstEmptySeat gives the highest free seat: with 2 and 0 taken, both 1 and 3 are free and the
// answer is 3. A full table gives -1. Players are named p0, p1 and so on in the order they are
// added, so bySeat also shows who ends up on a shared seat. Players on seats 7 and -1 are left out
// without an error.
TEST(GameHelperSeatsTest, PlayersBySeatAndTheLastEmptySeat) {
  struct Case {
    std::vector<int32_t> seats;
    std::vector<std::string> bySeat;  // id per seat, "" for empty
    int32_t lastEmpty;
  } cases[] = {
      {{}, {"", "", "", ""}, 3},
      {{2, 0}, {"p1", "", "p0", ""}, 3},
      {{3, 1, 0}, {"p2", "p1", "", "p0"}, 2},
      {{0, 1, 2, 3}, {"p0", "p1", "p2", "p3"}, -1},
      {{1, 1}, {"", "p1", "", ""}, 3},  // the later player on a seat replaces the earlier
      {{0, 7, -1, 2}, {"p0", "", "p3", ""}, 3},
  };
  for (const auto& c : cases) {
    RoomInfo room(GameType::roomBased);
    for (size_t i = 0; i < c.seats.size(); ++i)
      room.PlayersData.push_back(At(c.seats[i], "p" + std::to_string(i)));
    const auto seats = GameHelper::OrderPlayersDataToArray(room.PlayersData);
    for (size_t seat = 0; seat < 4; ++seat)
      EXPECT_EQ(seats[seat] ? seats[seat]->User->ID : "", c.bySeat[seat]) << seat;
    EXPECT_EQ(GameHelper::GetFirstEmptySeat(room), c.lastEmpty);
  }
}

TEST(GameHelperSeatsTest, HandsFromServerData) {
  // Cards may come as integers, as digits in a string or as whole floating-point numbers: 0, "1",
  // 2.0 and 31 become 0, 1, 2 and 31. A fifth list is accepted here, while fewer than four lists
  // are refused below.
  const BCGSData data(R"({"currentHands":[[0,"1",2.0,31],[],["12"],[8,9],[5]]})");
  const auto hands =
      GameHelper::CreatePlayerHandsFromChallenge(*data.GetObjectList("currentHands"));
  EXPECT_EQ(hands[0], (std::vector<int32_t>{0, 1, 2, 31}));
  EXPECT_TRUE(hands[1].empty());
  EXPECT_EQ(hands[2], (std::vector<int32_t>{12}));
  EXPECT_EQ(hands[3], (std::vector<int32_t>{8, 9}));

  const auto typed = GameHelper::CreatePlayerHandsFromChallenge(
      std::vector<std::vector<int32_t>>{{3}, {4, 5}, {}, {6}});
  EXPECT_EQ(typed[1], (std::vector<int32_t>{4, 5}));

  // Each entry breaks one rule. There have to be at least four hands, each hand has to be a list,
  // and each card has to be a whole number from 0 to 31. A fraction, a letter, a digit followed by
  // a space, a boolean and a number too large for int32_t are refused as well.
  for (const char* hostile :
       {R"([[1],[2],[3]])", R"([[1.5],[],[],[]])", R"([["x"],[],[],[]])", R"([["1 "],[],[],[]])",
        R"([[true],[],[],[]])", R"([[32],[],[],[]])", R"([[-1],[],[],[]])", R"([[1],[2],{},[3]])",
        R"([[1e10],[],[],[]])"}) {
    // The list is read through a named field, so the bare array is wrapped in an object under the
    // key h.
    const BCGSData bag(std::string(R"({"h":)") + hostile + "}");
    EXPECT_THROW(GameHelper::CreatePlayerHandsFromChallenge(*bag.GetObjectList("h")), DataError)
        << hostile;
  }
  // The overload for ready-made integers applies the same rules: one list is too few, and 40 is
  // out of range.
  EXPECT_THROW(GameHelper::CreatePlayerHandsFromChallenge(std::vector<std::vector<int32_t>>{{1}}),
               DataError);
  EXPECT_THROW(GameHelper::CreatePlayerHandsFromChallenge(
                   std::vector<std::vector<int32_t>>{{1}, {40}, {}, {}}),
               DataError);
}

// A number is converted as it stands even when no member has it, so code that receives such a
// value must cope with an unknown one. A name has to match exactly: another case, a trailing
// space, an empty text and digits throw. TryEnumValue gives a false result for an unknown name
// instead of throwing.
TEST(GameHelperSeatsTest, EnumerationValues) {
  EXPECT_EQ(GameHelper::EnumValue<CardColor>(2), CardColor::Diamond);
  EXPECT_EQ(int32_t(GameHelper::EnumValue<CardColor>(42)), 42) << "a value without a member stays";
  EXPECT_EQ(GameHelper::EnumValue<BiddingType>("Kahwa"), BiddingType::Kahwa);
  EXPECT_EQ(GameHelper::EnumValue<GameType>("quickPlayNow"), GameType::quickPlayNow);
  for (const char* unknown : {"kahwa", "", "Kahwa ", "5"})
    EXPECT_THROW(GameHelper::EnumValue<BiddingType>(unknown), DataError) << unknown;
  EXPECT_FALSE(GameHelper::TryEnumValue<CardColor>("Hearts"));
}

// Runs over the enumeration's own table, so a category added there is covered without a change
// here.
TEST(GameHelperSeatsTest, LegacyItemCurrencyIsNoneForEveryCategory) {
  for (const auto& entry : EnumTable<VGoodCategory>())
    EXPECT_EQ(GameHelper::GetVGoodItemCurrency(VGoodItem_LEGACY("x_01", entry.value, Rarity::none)),
              Currency_LEGACY::none);
}

// The result is true when the text has content. An empty or missing text gives false and raises
// the message with the given key, -1 for the lines and no delay.
TEST(GameHelperSeatsTest, EmptyTextsShowTheMessage) {
  std::vector<std::pair<std::string, int32_t>> shown;
  GameHelper::ShowMessagePopup.Install([&](const std::string& key, int32_t lines, float delay) {
    EXPECT_EQ(delay, 0.0f);
    shown.emplace_back(key, lines);
  });
  EXPECT_TRUE(GameHelper::CheckForEmptyText(std::string("name"), "MSG_EMPTY"));
  EXPECT_FALSE(GameHelper::CheckForEmptyText(std::string(), "MSG_EMPTY"));
  EXPECT_FALSE(GameHelper::CheckForEmptyText(std::nullopt, "MSG_NONE"));
  EXPECT_EQ(shown,
            (std::vector<std::pair<std::string, int32_t>>{{"MSG_EMPTY", -1}, {"MSG_NONE", -1}}));
  // The handler holds a reference to shown, so it has to be taken out before this test ends. The
  // check after it shows that an empty text still gives false with no handler installed.
  GameHelper::ShowMessagePopup.Reset();
  EXPECT_FALSE(GameHelper::CheckForEmptyText(std::string(), "MSG_EMPTY"));
}

// A megabyte is 1048576 bytes here, and the result is cut, not rounded: 1048575 bytes are just
// under 1 and give 0.99. One hundredth is 10485.76 bytes, so 10485 gives 0 and 10486 gives 0.01.
TEST(CalcsHelperTest, MegaBytesAreTruncatedToTwoDecimals) {
  struct Case {
    float bytes, megabytes;
  } cases[] = {{0, 0},          {1572864, 1.5f}, {1048575, 0.99f},
               {1048576, 1.0f}, {10485, 0.0f},   {10486, 0.01f}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(CalcsHelper::ConvertFloatToMegaBytes(c.bytes), c.megabytes);
}

TEST(CalcsHelperTest, RandomArrays) {
  // Repeated, because a single draw could be free of duplicates by chance.
  for (int round = 0; round < 20; ++round) {
    auto three = CalcsHelper::GenerateRandomArray(1, 5, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(std::set<int32_t>(three.begin(), three.end()).size(), 3u);
    for (int32_t n : three) EXPECT_TRUE(n >= 1 && n <= 5);
  }
  // Ten numbers are asked for, but -2 to 2 holds five. The length is cut to the size of the range,
  // so each number comes back once, and sorting removes the random order.
  auto all = CalcsHelper::GenerateRandomArray(-2, 2, 10);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<int32_t>{-2, -1, 0, 1, 2}));
  EXPECT_TRUE(CalcsHelper::GenerateRandomArray(3, 3, 0).empty());
  EXPECT_EQ(CalcsHelper::GenerateRandomArray(3, 3, 1), (std::vector<int32_t>{3}));
  // A range that runs backwards and a negative length are refused, whereas a length of 0 is valid
  // and gives an empty array.
  for (auto [from, to, length] : {std::tuple{5, 1, 2}, std::tuple{1, 5, -1}}) {
    try {
      CalcsHelper::GenerateRandomArray(from, to, length);
      ADD_FAILURE() << "accepted " << from << " " << to << " " << length;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Invalid input parameters");
    }
  }
}

// The texts are compared letter for letter, so even a small change of spelling in a constant fails
// here.
TEST(GSConstantsTest, NamesTheServerUses) {
  EXPECT_EQ(GSConstants::MSG_GAME_GENERAL_UPDATE, "GameGeneralUpdate");
  EXPECT_EQ(GSConstants::REQ_GANE_INV_REPLY, "action_GameInvitReply");
  EXPECT_EQ(GSConstants::KHAS_BALOOT, "hasBalot");
  EXPECT_EQ(GSConstants::KTABLE_BY_ORDER, "table");
  EXPECT_EQ(GSConstants::TEAM_2_ID, "team_2");
}

// ---- listening to a manager's event by name

class NamedManager : public Singleton<NamedManager> {
 public:
  engine::Event<> OnRefreshed;
  // Takes an argument, and plain is no event at all. Both have to be refused by a listener that
  // takes no arguments.
  engine::Event<int32_t> OnCounted;
  int32_t plain = 0;
};
// Has an Instance and a fitting event but no singleton base class, so it is the base class it must
// be refused for.
class PlainComponent : public engine::Component {
 public:
  static PlainComponent* Instance() { return nullptr; }
  engine::Event<> OnRefreshed;
};
// Hides the inherited Instance with one that returns nothing, which has to be treated like having
// no Instance.
struct NoInstance : public Singleton<NoInstance> {
  engine::Event<> OnRefreshed;
  static void Instance() {}
};

class ListenByNameTest : public testing_support::EngineTest {
 protected:
  // Cleared in the destructor because an ASSERT leaves the test body early, while the destructor
  // still runs.
  ~ListenByNameTest() override { GameHelper::ClearReflectedClasses(); }
};

// A refusal comes back as a message naming the cause, and an empty result means that the listener
// was added. The cases go from an unknown class to a known one whose instance does not exist yet,
// then to a missing field and to fields of the wrong kind.
TEST_F(ListenByNameTest, ChecksEveryStepAndThenListens) {
  GameHelper::Reflect<NamedManager>("NamedManager")
      .Field("OnRefreshed", &NamedManager::OnRefreshed)
      .Field("OnCounted", &NamedManager::OnCounted)
      .Field("plain", &NamedManager::plain);
  GameHelper::Reflect<PlainComponent>("PlainComponent")
      .Field("OnRefreshed", &PlainComponent::OnRefreshed);
  GameHelper::Reflect<NoInstance>("NoInstance").Field("OnRefreshed", &NoInstance::OnRefreshed);
  GameHelper helper;
  int heard = 0;
  const auto listen = [&](const char* cls, const char* field) {
    return helper.ListenToSinglton(cls, field, [&] { ++heard; });
  };
  struct Case {
    const char *cls, *field, *message;
  } refusals[] = {
      {"Missing", "OnRefreshed", "there is no class named Missing"},
      {"PlainComponent", "OnRefreshed", "PlainComponent is not a Singleton or SceneSingleton"},
      {"NoInstance", "OnRefreshed", "NoInstance has no public static Instance"},
      {"NamedManager", "OnRefreshed", "there is no instance of NamedManager"},
  };
  for (const auto& c : refusals) {
    auto message = listen(c.cls, c.field);
    ASSERT_TRUE(message) << c.cls;
    EXPECT_NE(message->find(c.message), std::string::npos) << *message;
  }
  // Made only now, because the last refusal above depends on NamedManager having no instance.
  Build([] { engine::GameObject::Create("Manager")->AddComponent<NamedManager>(); });
  ASSERT_TRUE(NamedManager::Instance());
  auto missingField = listen("NamedManager", "OnGone");
  ASSERT_TRUE(missingField);
  EXPECT_NE(missingField->find("NamedManager has no public field OnGone"), std::string::npos);
  for (const char* notArgless : {"OnCounted", "plain"}) {
    auto message = listen("NamedManager", notArgless);
    ASSERT_TRUE(message);
    EXPECT_NE(message->find(std::string("NamedManager.") + notArgless +
                            " is not an event without arguments"),
              std::string::npos);
  }
  EXPECT_FALSE(listen("NamedManager", "OnRefreshed"));
  NamedManager::Instance()->OnRefreshed.Invoke();
  EXPECT_EQ(heard, 1);
}

}  // namespace
