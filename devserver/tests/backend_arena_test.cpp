// The arena of the older back end: the run's price, its record of wins and losses from the
// user's arena games, and its rewards claimed once.
#include "backend_fixture.h"
#include "cloud/crypto.h"
#include "cloud/user_data.h"
#include "lobby/arena.h"
#include "lobby/older_games.h"

namespace devtest {
namespace {

using devserver::lobby::Arena;

class ArenaTest : public ServerTest {
 protected:
  Json Gs(const Json& body, const std::string& session) {
    const std::string text = body.dump();
    Headers headers = {{"X-Signature", devserver::cloud::HmacSha256Hex(GsSecret(), text)},
                       {"X-Session", session}};
    const HttpResult r = HttpCall(port(), "POST", "/gs/request", text, headers);
    EXPECT_EQ(r.status, 200) << r.error;
    return Json::parse(r.body, nullptr, false);
  }
  Json Event(const std::string& key, const std::string& session, Json attributes = {}) {
    return Gs({{"type", "event"},
               {"eventKey", key},
               {"attributes", attributes.is_null() ? Json::object() : attributes}},
              session);
  }
  // The refusal's own code, or 0 when the event was answered.
  static int Refusal(const Json& answer) {
    if (!answer.contains("error")) return 0;
    return answer["error"].value("VANTREL_ERROR", Json::object()).value("code", -1);
  }
  std::pair<std::string, std::string> SignIn(const std::string& device) {
    const Json auth = Gs({{"type", "deviceAuthentication"}, {"deviceId", device}}, "");
    return {auth["authToken"], auth["userId"]};
  }
  int64_t Coins(const std::string& profile) {
    return server().Call([&] { return server().backend().users().Balance(profile, "coins"); });
  }
  int64_t Owned(const std::string& profile, const std::string& good) {
    return server().Call([&] {
      auto item = server().backend().users().FindItemByDef(profile, good);
      return item ? item->value("quantity", int64_t{0}) : int64_t{0};
    });
  }
  // Starts an arena game and gives it up; the answer of the start.
  Json PlayAndLeave(const std::string& token, const std::string& profile) {
    const Json game = Event("action_ArenaPlayGame", token);
    if (Refusal(game)) return game;
    const std::string id = game["scriptData"]["challengeID"];
    EXPECT_EQ(Refusal(Event("action_removePlayer", token,
                            {{"challengeID", id}, {"playerIDToRemove", profile}})),
              0);
    return game;
  }
};

TEST_F(ArenaTest, ARunIsPaidForPlayedToItsLossesAndItsRewardsClaimedOnce) {
  auto [token, profile] = SignIn("arena-1");
  const int64_t coins = Coins(profile);
  // No run yet: no game, no claim.
  EXPECT_EQ(Refusal(Event("action_ArenaPlayGame", token)), Arena::kNoRun);
  EXPECT_EQ(Refusal(Event("action_ArenaClaimReward", token)), Arena::kNoRun);

  const Json joined = Event("action_ArenaJoin", token);
  ASSERT_EQ(Refusal(joined), 0) << joined.dump();
  const Json& info = joined["scriptData"]["arenaInfo"];
  EXPECT_EQ(info["winsNumber"], 0);
  EXPECT_EQ(info["losesNumber"], 0);
  EXPECT_EQ(info["maxWins"], 3);
  EXPECT_EQ(info["maxLoses"], 2);
  ASSERT_EQ(info["rewards"].size(), 2u);
  EXPECT_EQ(info["rewards"][0]["code"], "lootBox_01");
  EXPECT_EQ(Coins(profile), coins - 200);
  // One run at a time, paid once.
  EXPECT_EQ(Refusal(Event("action_ArenaJoin", token)), Arena::kAlreadyInRun);
  EXPECT_EQ(Coins(profile), coins - 200);

  // A won game (its end as the room reports it) is a win of the run.
  const Json game = Event("action_ArenaPlayGame", token);
  ASSERT_EQ(Refusal(game), 0) << game.dump();
  const std::string id = game["scriptData"]["challengeID"];
  server().Call([&] {
    devserver::room::RoomOutcome won;
    won.room_id = id;
    won.finished = true;
    won.winner_team = 0;
    server().olderGames().MatchEnded(won);
    // Told twice, counted once.
    server().olderGames().MatchEnded(won);
    return 0;
  });
  EXPECT_EQ(Refusal(Event("action_ArenaClaimReward", token)), Arena::kRunNotOver);

  // Games given up are losses, and so is one replaced by a new game; the second loss ends
  // the run.
  ASSERT_EQ(Refusal(PlayAndLeave(token, profile)), 0);
  ASSERT_EQ(Refusal(Event("action_ArenaPlayGame", token)), 0);
  ASSERT_EQ(Refusal(Event("action_CreateTrainingGame", token)), 0);
  const Json run = server().Call(
      [&] { return server().backend().users().Section(profile, "miscData")["arenaInfo"]; });
  EXPECT_EQ(run["winsNumber"], 1);
  EXPECT_EQ(run["losesNumber"], 2);
  // The user data the client loads carries the run.
  const Json data = server().Call(
      [&] { return server().backend().users().Build(profile, "")["miscData"]["arenaInfo"]; });
  EXPECT_EQ(data, run);
  EXPECT_EQ(Refusal(Event("action_ArenaPlayGame", token)), Arena::kRunOver);

  // Another user has no run to claim.
  auto [otherToken, other] = SignIn("arena-2");
  EXPECT_EQ(Refusal(Event("action_ArenaClaimReward", otherToken)), Arena::kNoRun);
  EXPECT_EQ(Owned(other, "lootBox_01"), 0);

  // The server decides the rewards: one win of three adds a third of the range.
  const int64_t boxes = Owned(profile, "lootBox_01");
  const Json claimed = Event("action_ArenaClaimReward", token);
  ASSERT_EQ(Refusal(claimed), 0) << claimed.dump();
  const Json expected = Json::parse(R"([{"type": "vgood", "itemId": "lootBox_01", "amount": 2},
      {"type": "vgood", "itemId": "tEmojie_05", "amount": 1}])");
  EXPECT_EQ(claimed["scriptData"]["arenaRewards"], expected);
  EXPECT_EQ(Owned(profile, "lootBox_01"), boxes + 2);
  EXPECT_EQ(Owned(profile, "tEmojie_05"), 1);
  // Claimed once: the run is gone.
  EXPECT_EQ(Refusal(Event("action_ArenaClaimReward", token)), Arena::kNoRun);
  EXPECT_EQ(Owned(profile, "lootBox_01"), boxes + 2);
  EXPECT_FALSE(server().Call([&] {
    return server().backend().users().Section(profile, "miscData").contains("arenaInfo");
  }));
  // And a new run may begin.
  EXPECT_EQ(Refusal(Event("action_ArenaJoin", token)), 0);
}

TEST_F(ArenaTest, TheEntryPriceMustBeInTheWallet) {
  auto [token, profile] = SignIn("arena-poor");
  server().Call([&] {
    auto& users = server().backend().users();
    users.AddBalance(profile, "coins", -users.Balance(profile, "coins") + 199);
    return 0;
  });
  EXPECT_EQ(Refusal(Event("action_ArenaJoin", token)), Arena::kNotEnoughCurrency);
  EXPECT_EQ(Coins(profile), 199);
  EXPECT_EQ(Refusal(Event("action_ArenaPlayGame", token)), Arena::kNoRun);
}

}  // namespace
}  // namespace devtest
