/*
 * Plays weekly cups from registration to payout on a clock that the tests move themselves.
 * Timetable places the registration and play windows around the server's present, Later moves both
 * the server's clock and the fixture's own count, and Match reports results directly to the back
 * end. Joins, standings, winners and wallets are then read back through BcClient as a phone would
 * see them. Offsets are minutes from the start of a test, so a window's edge can be hit exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend_fixture.h"
#include "cloud/cups.h"

namespace devtest {
namespace {

constexpr int64_t kMinute = 60000;
constexpr const char* kWeekly = "lb_highestWeeklyCupPoints";

// Time must be moved through Later and not through Advance alone: elapsed_ has to match the
// server's clock, or Timetable would place the windows around the wrong moment.
class CupsTest : public ServerTest {
 protected:
  bool WithTestingScripts() const override { return true; }

  // The weekly cup's moments, in minutes from the server's now.
  void Timetable(BcClient& c, int64_t joinStart, int64_t joinEnd, int64_t playStart,
                 int64_t playEnd) {
    // After Later(10), for example, now is kStartMs + 600000, and a joinStart of -1 means
    // registration opened at kStartMs + 540000.
    const int64_t now = kStartMs + elapsed_;
    const Json answer = c.RunScript("root/testing/cups_setTimetable",
                                    {{"tournamentCode", "weeklyCup"},
                                     {"tRegistrationStart", now + joinStart * kMinute},
                                     {"tRegistrationEnd", now + joinEnd * kMinute},
                                     {"tPlayStart", now + playStart * kMinute},
                                     {"tPlayEnd", now + playEnd * kMinute}});
    // A fatal assertion leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_EQ(answer.value("status", 0), 200) << answer.dump();
  }
  void Later(int64_t minutes) {
    elapsed_ += minutes * kMinute;
    Advance(minutes * kMinute);
  }
  // Sends a starting score of 50 on purpose, so that a test can show it is ignored.
  static Json Join(BcClient& c) {
    return c.Call(
        "tournament", "JOIN_TOURNAMENT",
        {{"leaderboardId", kWeekly}, {"tournamentCode", "weeklyCup"}, {"initialScore", 50}});
  }
  static Json Wallet(BcClient& c) {
    return c.RunScript("root/events/user/user_load")["data"]["response"]["userData"]["wallet"];
  }
  // Goes through server().Call and not through a request of the player's. As the scores below
  // show, a win is worth 3 points and a defeat 1.
  void Match(const std::string& profile, bool won) {
    server().Call([&] {
      devserver::cloud::cups::RecordMatch(server().backend(), profile, 0, won);
      return 0;
    });
  }
  static Json Config(BcClient& c) {
    return c.RunScript("/root/events/cups/cups_loadConfig")["data"]["response"];
  }

  int64_t elapsed_ = 0;
};

// Registration runs from minute 10 to 20, and joins are tried at minutes 0, 10 and 20 to probe
// both edges.
TEST_F(CupsTest, AJoinIsTakenOnlyInTheRegistrationWindowOnceAndForTheFee) {
  BcClient a = NewUser("anon-cup-a");
  ASSERT_NO_FATAL_FAILURE(Timetable(a, 10, 20, 30, 40));
  EXPECT_EQ(Join(a).value("reason_code", 0), devserver::cloud::cups::kRegistrationClosed);
  const int64_t coins = Wallet(a)["coins"]["balance"].get<int64_t>();
  // Minute 10 is the opening moment itself and already counts as open.
  Later(10);
  const Json joined = Join(a);
  ASSERT_EQ(joined.value("status", 0), 200) << joined.dump();
  EXPECT_TRUE(joined["data"]["enrolled"].get<bool>());
  // The score starts at the server's 0, whatever the phone sends.
  EXPECT_EQ(joined["data"]["leaderboardEnrollment"]["score"], 0);
  EXPECT_EQ(Wallet(a)["coins"]["balance"].get<int64_t>(), coins - 100);
  EXPECT_EQ(Join(a).value("reason_code", 0), devserver::cloud::cups::kAlreadyJoined);
  // The fee of 100 coins was taken once; the refused second join cost nothing.
  EXPECT_EQ(Wallet(a)["coins"]["balance"].get<int64_t>(), coins - 100);
  // The moments must be in order.
  EXPECT_EQ(a.RunScript("root/testing/cups_setTimetable", {{"tournamentCode", "weeklyCup"},
                                                           {"tRegistrationStart", 5},
                                                           {"tRegistrationEnd", 4},
                                                           {"tPlayStart", 6},
                                                           {"tPlayEnd", 7}})
                .value("reason_code", 0),
            40002);
  // Minute 20 is the closing moment and is already too late. A new user asks, since the first one
  // is enrolled and could be refused for that reason instead.
  Later(10);
  BcClient late = NewUser("anon-cup-late");
  EXPECT_EQ(Join(late).value("reason_code", 0), devserver::cloud::cups::kRegistrationClosed);
}

TEST_F(CupsTest, TheHighestScoreWinsWhenPlayEndsAndIsPaidOnce) {
  BcClient a = NewUser("anon-cup-1");
  BcClient b = NewUser("anon-cup-2");
  BcClient c = NewUser("anon-cup-3");
  BcClient d = NewUser("anon-cup-4");
  // Registration is open from the start and play runs from minute 20 to 40, so joining needs no
  // move of the clock.
  ASSERT_NO_FATAL_FAILURE(Timetable(a, -1, 10, 20, 40));
  for (BcClient* x : {&a, &b, &c, &d}) ASSERT_EQ(Join(*x).value("status", 0), 200);
  // Matches before play opens count nothing.
  Match(d.profile_id, true);
  Later(20);
  Match(a.profile_id, false);  // 1
  Match(b.profile_id, true);   // 3, first to reach it
  // Puts c's 3 points a minute after b's, so the tie is decided by who got there first.
  Later(1);
  Match(c.profile_id, true);   // 3
  Match(a.profile_id, false);  // 2
  const Json status = b.Call("tournament", "GET_TOURNAMENT_STATUS",
                             {{"leaderboardId", kWeekly}, {"versionId", -1}});
  EXPECT_EQ(status["data"]["leaderboardEnrollment"]["score"], 3);
  EXPECT_EQ(status["data"]["leaderboardEnrollment"]["tRank"], 1);
  const Json top = d.RunScript("/root/events/cups/cups_getTop",
                               {{"leaderboardId", kWeekly}})["data"]["response"];
  // All four joined, but d has no points and is missing from the list; the "me" entry still
  // reports d's 0.
  ASSERT_EQ(top["leaderboard"].size(), 3u);
  EXPECT_EQ(top["leaderboard"][0]["playerId"], b.profile_id);
  EXPECT_EQ(top["leaderboard"][1]["playerId"], c.profile_id);
  EXPECT_EQ(top["me"]["score"], 0);
  // At minute 21 play is still open, so there is no winner yet although b leads.
  EXPECT_TRUE(Config(a)["cupsWinners"]["players"].empty());

  const int64_t gems = Wallet(b)["gems"]["balance"].get<int64_t>();
  // Now minute 42, past the end of play at 40.
  Later(21);
  // Had this counted, c would have 6 points and would overtake b.
  Match(c.profile_id, true);  // after the window: nothing
  const Json config = Config(a);
  ASSERT_EQ(config["cupsWinners"]["players"].size(), 1u);
  const Json winner = config["cupsWinners"]["players"][0];
  EXPECT_EQ(winner["tCode"], "weeklyCup");
  EXPECT_EQ(winner["version"], 1);
  EXPECT_EQ(winner["summaryFriendData"]["playerId"], b.profile_id);
  EXPECT_EQ(Wallet(b)["gems"]["balance"].get<int64_t>(), gems + 20);
  // Asked again, and after a restart: still one winner, paid once.
  Config(b);
  Restart();
  BcClient again = Client();
  // The new client holds no session, so it signs in to the existing profile with forceCreate off.
  ASSERT_EQ(again.Anonymous("anon-cup-2", b.profile_id, false).value("status", 0), 200);
  EXPECT_EQ(Config(again)["cupsWinners"]["players"].size(), 1u);
  // A second payout would show here as gems + 40.
  EXPECT_EQ(Wallet(again)["gems"]["balance"].get<int64_t>(), gems + 20);
  // The previous version's top is the finished cycle's.
  const Json previous =
      again.RunScript("/root/events/cups/cups_getTop",
                      {{"leaderboardId", kWeekly}, {"versionId", -2}})["data"]["response"];
  EXPECT_EQ(previous["versionId"], 1);
  ASSERT_FALSE(previous["leaderboard"].empty());
  EXPECT_EQ(previous["leaderboard"][0]["playerId"], b.profile_id);
  // A week after registration opened the next cycle starts: version 2, nobody enrolled.
  Later(7 * 24 * 60);
  const Json next = Config(again)["activeCupsData"][0];
  EXPECT_EQ(next["versionId"], 2);
  EXPECT_FALSE(next["enrolled"].get<bool>());
}

// A cup's board on the leaderboards is its cycle's standings: -1 the cycle being played,
// -2 the last finished one; entrants without points are left out.
TEST_F(CupsTest, TheCupsBoardListsTheStandingsOfTheVersionAsked) {
  BcClient a = NewUser("anon-cup-board-1");
  BcClient b = NewUser("anon-cup-board-2");
  BcClient c = NewUser("anon-cup-board-3");
  ASSERT_NO_FATAL_FAILURE(Timetable(a, -1, 10, 20, 40));
  for (BcClient* x : {&a, &b, &c}) ASSERT_EQ(Join(*x).value("status", 0), 200);
  Later(20);
  Match(a.profile_id, false);
  Match(b.profile_id, true);
  // Asked by c, who joined but never scored, so the lists also show that such an entrant is left
  // out.
  auto board = [&](int64_t version) {
    return c.RunScript("root/events/leaderboards/leaderboard_load",
                       {{"leaderboardId", kWeekly}, {"version", version}});
  };
  // Keeps the order of the rows, so comparing with a vector checks the ranking as well as the
  // members.
  auto players = [](const Json& answer) {
    std::vector<std::string> ids;
    for (const Json& row : answer["data"]["response"]["players"])
      ids.push_back(row["summaryFriendData"]["playerId"].get<std::string>());
    return ids;
  };
  const Json current = board(-1);
  ASSERT_EQ(current.value("status", 0), 200) << current.dump();
  EXPECT_EQ(players(current), (std::vector<std::string>{b.profile_id, a.profile_id}));
  EXPECT_EQ(current["data"]["response"]["players"][0]["score"], 3);
  EXPECT_EQ(current["data"]["response"]["players"][1]["rank"], 2);
  // The play window closes in 20 minutes.
  EXPECT_EQ(current["data"]["response"]["timeTillReset"], 20 * kMinute);
  // No cycle has finished yet, which gives an empty list and not an error.
  EXPECT_TRUE(players(board(-2)).empty());
  // Minute 41 is past the end of play, so the cycle now answers to -2.
  Later(21);
  EXPECT_EQ(players(board(-2)), (std::vector<std::string>{b.profile_id, a.profile_id}));
  // The next cycle, its registration open: nobody on the current board, the finished one
  // still the last.
  Later(7 * 24 * 60 - 30);
  EXPECT_TRUE(players(board(-1)).empty());
  EXPECT_EQ(players(board(-2)), (std::vector<std::string>{b.profile_id, a.profile_id}));
  // Versions further back than -2 are refused, with the same code as a timetable out of order.
  EXPECT_EQ(board(-3).value("reason_code", 0), 40002);
}

}  // namespace
}  // namespace devtest
