// The client's program started as a person starts it, against the local server: with
// --autoplay it goes from the logo screen to the home screen, plays a whole match and comes
// back home on its own; with --play a script at the other end of its pipes reads each
// printed screen and answers with one of its numbered choices. The client's final score is
// the one the server recorded for the match.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "integration/client_fixture.h"
#include "integration/program_process.h"

namespace integration {
namespace {

// Generous: a match takes about a minute at the speed below.
// The whole road's wall-clock limit; BALOOT_TEST_TIME_SCALE stretches it for slower builds.
double RoadLimitSeconds() {
  const char* scale = std::getenv("BALOOT_TEST_TIME_SCALE");
  const double factor = scale ? std::atof(scale) : 1.0;
  return 300 * (factor >= 1 ? factor : 1.0);
}
const double kRoadLimitSeconds = RoadLimitSeconds();
// The client's frame clock at four times the wall clock, the rooms' waits for the table
// scaled down: nobody watches these tables.
constexpr const char* kClientSpeed = "4";

struct ServerResult {
  int rows = 0;
  std::string lobbyType;
  int finished = 0;
  int winnerTeam = -1;
  int team1 = -1;
  int team2 = -1;
  // The player's end-of-match rewards as the server paid them, and its coins after.
  int rewardRows = 0;
  nlohmann::json rewards;
  int64_t coins = -1;
  // The points in the player's VIP jar after the match.
  int64_t vipJarPoints = -1;
};

struct Road {
  std::vector<std::string> lines;
  int status = -1;
  std::string errors;  // the client's standard error

  bool Has(const std::string& prefix) const { return Index(prefix) >= 0; }
  // The first line starting with `prefix` at or after `from` (-1: none).
  long Index(const std::string& prefix, long from = 0) const {
    for (size_t i = size_t(std::max(0L, from)); i < lines.size(); ++i)
      if (lines[i].rfind(prefix, 0) == 0) return long(i);
    return -1;
  }
  long Count(const std::string& prefix) const {
    long n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
  std::string Text() const {
    std::string all;
    for (const auto& l : lines) all += l + "\n";
    return all + "--- stderr (tail):\n" +
           errors.substr(errors.size() > 4000 ? errors.size() - 4000 : 0);
  }
};

class PlayerRoadTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (IsSkipped()) return;
    if (ProgramProcess::ClientPath().empty()) GTEST_SKIP() << "the build has no client program";
    StartServer({"--seed", "7", "--fill-seconds", "1", "--room-time-scale", "0.05"});
  }

  // Runs the client in `mode`; `answer` is given each line it prints and may write back.
  Road RunClient(const std::string& mode,
                 const std::function<void(const std::string&, ProgramProcess&)>& answer = {},
                 bool closeInput = false) {
    Road road;
    ProgramProcess client;
    const std::string errors = _dataDir + "/client-stderr.txt";
    std::string error;
    EXPECT_TRUE(client.Start({ProgramProcess::ClientPath(), mode, "--server", _server->url(),
                              "--data-dir", _dataDir + "/client", "--speed", kClientSpeed},
                             errors, &error))
        << error;
    if (closeInput) client.CloseInput();
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(kRoadLimitSeconds);
    while (std::chrono::steady_clock::now() < deadline) {
      std::optional<std::string> line = client.ReadLine(1);
      if (!line) {
        if (client.ended()) break;
        continue;
      }
      road.lines.push_back(*line);
      if (answer) answer(*line, client);
    }
    road.status = client.Wait(10);
    std::ifstream in(errors);
    road.errors.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return road;
  }

  // What the server keeps of the matches played, read once it has stopped.
  ServerResult ReadServerResult() {
    StopServer();
    ServerResult r;
    sqlite3* db = nullptr;
    const std::string path = _dataDir + "/devserver.sqlite3";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << "cannot open " << path;
      sqlite3_close(db);
      return r;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT lobby_type, finished, winner_team, team1_score, team2_score "
                           "FROM match_results ORDER BY result_id",
                           -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++r.rows;
        const unsigned char* type = sqlite3_column_text(stmt, 0);
        r.lobbyType = type ? reinterpret_cast<const char*>(type) : "";
        r.finished = sqlite3_column_int(stmt, 1);
        r.winnerTeam = sqlite3_column_int(stmt, 2);
        r.team1 = sqlite3_column_int(stmt, 3);
        r.team2 = sqlite3_column_int(stmt, 4);
      }
    } else {
      ADD_FAILURE() << "no match results: " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT r.rewards, w.data FROM match_rewards r JOIN user_sections w "
                           "ON w.profile_id = r.profile_id AND w.section = 'wallet'",
                           -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++r.rewardRows;
        auto text = [&](int column) {
          const unsigned char* t = sqlite3_column_text(stmt, column);
          return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        r.rewards = nlohmann::json::parse(text(0), nullptr, false);
        const nlohmann::json wallet = nlohmann::json::parse(text(1), nullptr, false);
        if (wallet.is_object() && wallet.contains("coins") && wallet["coins"].is_object())
          r.coins = wallet["coins"].value("balance", int64_t{-1});
      }
    } else {
      ADD_FAILURE() << "no match rewards: " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(stmt);
    stmt = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.data FROM match_rewards r JOIN user_sections m "
                           "ON m.profile_id = r.profile_id AND m.section = 'miscData'",
                           -1, &stmt, nullptr) == SQLITE_OK) {
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        const nlohmann::json misc =
            nlohmann::json::parse(t ? reinterpret_cast<const char*>(t) : "", nullptr, false);
        if (misc.is_object() && misc.contains("vipJar") && misc["vipJar"].is_object())
          r.vipJarPoints = misc["vipJar"].value("collectedPoints", int64_t{-1});
      }
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return r;
  }

  // The road went from the home screen through the match and back home, and the client's
  // final score is the server's.
  void CheckRoad(const Road& road) {
    ASSERT_EQ(road.status, 0) << road.Text();
    const long home = road.Index("[home]");
    const long table = road.Index("[screen] GameScene");
    const long end = road.Index("[end]");
    const long back = road.Index("[screen] MenuScene", end);
    ASSERT_GE(home, 0) << road.Text();
    EXPECT_GT(road.Index("[versus]", home), home) << road.Text();
    ASSERT_GT(table, home) << road.Text();
    ASSERT_GT(end, table) << road.Text();
    ASSERT_GT(back, end) << road.Text();
    EXPECT_GT(road.Index("[done] back on the home screen after the match", back), back);
    EXPECT_GT(road.Count("[trick "), 0);
    EXPECT_GT(road.Count("[round "), 0);

    const long last = road.Index("final score: ");
    ASSERT_GE(last, 0) << road.Text();
    std::smatch m;
    const std::regex score(R"(final score: team 1 (\d+), team 2 (\d+) \(you (won|lost)\))");
    ASSERT_TRUE(std::regex_match(road.lines[size_t(last)], m, score)) << road.lines[size_t(last)];
    const ServerResult server = ReadServerResult();
    ASSERT_EQ(server.rows, 1);
    EXPECT_EQ(server.lobbyType, "playNow");
    EXPECT_EQ(server.finished, 1);
    EXPECT_EQ(std::stoi(m[1].str()), server.team1);
    EXPECT_EQ(std::stoi(m[2].str()), server.team2);
    // The only member sits first, in team 1.
    EXPECT_EQ(m[3].str() == "won", server.winnerTeam == 0);

    // The member was paid once, and the coins the home screen shows after the match are the
    // server's.
    ASSERT_EQ(server.rewardRows, 1);
    ASSERT_TRUE(server.rewards.is_array());
    EXPECT_FALSE(server.rewards.empty());
    const long home_after = road.Index("[home]", back);
    ASSERT_GT(home_after, back) << road.Text();
    std::smatch c;
    ASSERT_TRUE(std::regex_search(road.lines[size_t(home_after)], c, std::regex(R"(coins (\d+))")))
        << road.lines[size_t(home_after)];
    EXPECT_EQ(std::stoll(c[1].str()), server.coins) << road.Text();
    // The finished match put a point in the player's VIP jar.
    EXPECT_EQ(server.vipJarPoints, 1);
    _paid = server.rewards;
  }

  // The rewards screen showed what the server paid, in its order.
  void CheckRewardsShown(const Road& road) {
    std::string expected = "[rewards] " + std::to_string(_paid.size()) + " shown";
    const char* sep = ": ";
    for (const auto& reward : _paid) {
      const std::string type = reward.value("type", "");
      expected += sep + reward.value(type == "money" ? "currency" : "statCategory", "") + " " +
                  std::to_string(reward.value("amount", int64_t{0}));
      sep = ", ";
    }
    const long shown = road.Index("[rewards] ");
    ASSERT_GE(shown, 0) << road.Text();
    EXPECT_EQ(road.lines[size_t(shown)], expected);
  }

  nlohmann::json _paid;
};

TEST_F(PlayerRoadTest, AutoplayPlaysAMatchFromTheHomeScreenAndComesBackHome) {
  const Road road = RunClient("--autoplay");
  ASSERT_NO_FATAL_FAILURE(CheckRoad(road));
  ASSERT_NO_FATAL_FAILURE(CheckRewardsShown(road));
  // It pressed play now, took a tier it could afford, bid and played.
  const long tap = road.Index("[tap] Play now");
  EXPECT_GT(tap, road.Index("[home]"));
  EXPECT_GT(road.Index("[tap] Tier_Beginner", tap), tap) << road.Text();
  EXPECT_GT(road.Count("[bid]"), 0);
  EXPECT_GT(road.Count("[play]"), 0);
  // The match's voice channel was joined, entered muted, and left when the player left the
  // match (the client's log is its standard error).
  const size_t muted = road.errors.find("Local Audio Mute State = True");
  EXPECT_NE(muted, std::string::npos) << road.Text();
  EXPECT_NE(road.errors.find("vivox channel session deleted: ", muted), std::string::npos);
}

// A person's choices, by what each printed screen offers: play now, the first tier, a pass
// in the bidding, the first playable card, the end screen's exit. Other screens (the
// versus screen's cancel) are left to go by.
TEST_F(PlayerRoadTest, PlayThroughAPipeTakesScriptedChoicesToTheEndOfAMatch) {
  std::string header;
  std::vector<std::string> choices;
  int answers = 0;
  const std::regex choice(R"(  (\d+)\. (.*))");
  const Road road = RunClient("--play", [&](const std::string& line, ProgramProcess& client) {
    std::smatch m;
    if (line.rfind("[choose]", 0) == 0) {
      header = line;
      choices.clear();
    } else if (std::regex_match(line, m, choice)) {
      choices.push_back(m[2].str());
    } else if (line.rfind("> choose", 0) == 0) {
      auto has = [&](const std::string& c) {
        return std::find(choices.begin(), choices.end(), c) != choices.end();
      };
      auto index = [&](const std::string& c) {
        return std::to_string(std::find(choices.begin(), choices.end(), c) - choices.begin() + 1);
      };
      std::string pick;
      if (header.find(" home") != std::string::npos && has("Play now")) {
        pick = "Play now";  // by its label
      } else if (header.find(" tiers") != std::string::npos && has("Play")) {
        pick = index("Play");
      } else if (header.find("rewards of the match") != std::string::npos && has("Continue")) {
        pick = index("Continue");
      } else if (header.find("end of the game") != std::string::npos && has("Exit")) {
        pick = index("Exit");
      } else if (header.find("GameScene") != std::string::npos) {
        for (const char* c : {"Pass", "Wala"})
          if (pick.empty() && has(c)) pick = index(c);
        for (size_t i = 0; pick.empty() && i < choices.size(); ++i)
          if (choices[i].rfind("card ", 0) == 0) pick = std::to_string(i + 1);
      }
      if (!pick.empty() && client.WriteLine(pick)) ++answers;
    }
  });
  ASSERT_NO_FATAL_FAILURE(CheckRoad(road));
  EXPECT_GT(answers, 10);
  EXPECT_GT(road.Count("[tap] card "), 0);
  EXPECT_GT(road.Count("[choose] GameScene your turn; hand:"), 0);
}

TEST_F(PlayerRoadTest, PlayQuitsCleanlyAtTheEndOfItsInput) {
  const Road road = RunClient("--play", {}, true);
  EXPECT_EQ(road.status, 3) << road.Text();
  EXPECT_TRUE(road.Has("[quit] end of input")) << road.Text();
  EXPECT_NE(road.errors.find("standard input ended before the match did"), std::string::npos);
  EXPECT_FALSE(road.Has("[screen] GameScene"));
}

}  // namespace
}  // namespace integration
