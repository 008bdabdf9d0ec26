// The client's program and the local server ended with SIGKILL at random moments (seeded)
// and started again on the same data folders, as a phone ends an app and a host loses its
// server. After every restart the client comes up, signs in as the same user and reaches
// the home screen, the server still has every account and finished match it had, and
// every SQLite store either of them keeps passes its integrity check.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "integration/client_fixture.h"
#include "integration/program_process.h"

namespace integration {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Scaled(double seconds) {
  const char* scale = std::getenv("BALOOT_TEST_TIME_SCALE");
  const double factor = scale ? std::atof(scale) : 1.0;
  return seconds * (factor >= 1 ? factor : 1.0);
}

// The client's frame clock at its fastest for the road to the home screen: nobody
// watches, and the fixed waits of its start-up pass in an eighth of the time. Matches to
// their end go at the speed of the other road tests.
constexpr const char* kClientSpeed = "8";
constexpr const char* kMatchSpeed = "4";

// Every SQLite database under `dir` (by the file's own header, whatever its name).
std::vector<std::string> SqliteFiles(const std::string& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    char header[16] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 16 && std::string(header, 16) == std::string("SQLite format 3\0", 16))
      files.push_back(it->path().string());
  }
  return files;
}

// "ok", or what the integrity check (or opening the file) reported. The file is opened for
// writing, as its program would open it, so that a write-ahead log left by a killed
// program is taken in first.
std::string IntegrityOf(const std::string& path) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    result = std::string("cannot open: ") + (db ? sqlite3_errmsg(db) : "?");
    sqlite3_close(db);
    return result;
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) != SQLITE_OK) {
    result = std::string("cannot check: ") + sqlite3_errmsg(db);
  } else {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      if (!result.empty()) result += "; ";
      result += text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc != SQLITE_DONE) result += std::string(" (") + sqlite3_errmsg(db) + ")";
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

// The rows of a one-column query (empty when the table is not there yet).
std::vector<std::string> Column(const std::string& path, const char* sql) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
      while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        rows.push_back(text ? reinterpret_cast<const char*>(text) : "");
      }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return rows;
}

class RestartAfterKillTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    if (IsSkipped()) return;
    if (ProgramProcess::ClientPath().empty()) GTEST_SKIP() << "the build has no client program";
    _clientDir = _dataDir + "/client";
    _random.seed(20261230);
    StartServer(ServerArgs());
  }

  static std::vector<std::string> ServerArgs() {
    return {"--seed", "7", "--fill-seconds", "1", "--room-time-scale", "0.05"};
  }

  std::string ServerDb() const { return _dataDir + "/devserver.sqlite3"; }
  std::string PrefsDb() const { return _clientDir + "/prefs.db"; }

  bool StartClient(ProgramProcess& client, std::vector<std::string> extra,
                   const char* speed = kClientSpeed) {
    std::vector<std::string> args = {ProgramProcess::ClientPath(),
                                     "--server",
                                     _server->url(),
                                     "--data-dir",
                                     _clientDir,
                                     "--speed",
                                     speed};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    const bool started = client.Start(args, _dataDir + "/client-stderr.txt", &error);
    EXPECT_TRUE(started) << error;
    return started;
  }

  std::string ClientErrors() const {
    std::ifstream in(_dataDir + "/client-stderr.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.substr(text.size() > 3000 ? text.size() - 3000 : 0);
  }

  // Reads the client's lines until one starts with `prefix` (true) or it ends or the time
  // passes (false).
  static bool ReadUntil(ProgramProcess& client, const std::string& prefix, double seconds,
                        std::vector<std::string>* seen = nullptr) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < deadline) {
      const auto line = client.ReadLine(0.2);
      if (!line) {
        if (client.ended()) return false;
        continue;
      }
      if (seen) seen->push_back(*line);
      if (line->rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  // The program started again comes up, signs in and reaches the home screen, where it
  // stops on its own; the stored user is the one signed in before, and every store is
  // sound.
  void ExpectComesBackToTheMenu(const std::string& when) {
    SCOPED_TRACE(when);
    ExpectStoresSound();
    ProgramProcess client;
    ASSERT_TRUE(StartClient(client, {"--until-scene", "MenuScene"}));
    const int status = client.Wait(Scaled(60));
    ASSERT_EQ(status, 0) << ClientErrors();
    EXPECT_NE(ClientErrors().find("Scene loaded: MenuScene"), std::string::npos) << ClientErrors();
    const auto profile = Column(PrefsDb(), "SELECT sval FROM prefs WHERE key = 'bc_profileId'");
    ASSERT_EQ(profile.size(), 1u) << "no user stored";
    ASSERT_FALSE(profile[0].empty());
    // Once the device has stored its user it never becomes another.
    if (_profile.empty()) _profile = profile[0];
    EXPECT_EQ(profile[0], _profile);
    ExpectServerKeepsWhatItHad();
    ExpectStoresSound();
  }

  void ExpectStoresSound() {
    std::vector<std::string> files = SqliteFiles(_dataDir);
    EXPECT_GE(files.size(), 1u);
    for (const std::string& f : files) EXPECT_EQ(IntegrityOf(f), "ok") << f;
  }

  // Every account and finished match the server had is still there.
  void ExpectServerKeepsWhatItHad() {
    const auto profiles = Column(ServerDb(), "SELECT profile_id FROM profiles");
    const std::set<std::string> now(profiles.begin(), profiles.end());
    for (const std::string& p : _accounts) EXPECT_TRUE(now.contains(p)) << "account lost: " << p;
    if (!_profile.empty()) {
      EXPECT_TRUE(now.contains(_profile)) << "the device's user is gone";
    }
    _accounts = now;
    const auto finished =
        Column(ServerDb(), "SELECT room_id FROM match_results WHERE finished = 1");
    const std::set<std::string> results(finished.begin(), finished.end());
    for (const std::string& r : _finished) EXPECT_TRUE(results.contains(r)) << "match lost: " << r;
    _finished = results;
  }

  int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(_random); }

  std::string _clientDir;
  std::mt19937 _random;
  std::string _profile;
  std::set<std::string> _accounts;
  std::set<std::string> _finished;
};

// Twenty kills of the client on its road from the logo through sign-in and the home screen
// to the table: each after a random number of its progress lines and a random moment
// more, half of them in the start-up and sign-in.
TEST_F(RestartAfterKillTest, TheClientKilledAnywhereOnItsRoadComesBackSignedIn) {
  for (int kill = 1; kill <= 20; ++kill) {
    // Every other kill comes in the start-up and sign-in (before the third line, the home
    // screen's), the others anywhere from there to the table.
    const bool early = kill % 2 == 1;
    const int lines = early ? Uniform(0, 2) : Uniform(3, 14);
    const int extraMs = Uniform(0, early ? 600 : 400);
    std::vector<std::string> seen;
    {
      ProgramProcess client;
      ASSERT_TRUE(StartClient(client, {"--autoplay"}));
      for (int i = 0; i < lines; ++i)
        if (!ReadUntil(client, "", Scaled(30), &seen)) break;
      // The moment between two lines: a bounded wait on its output.
      const auto at = Clock::now() + std::chrono::milliseconds(extraMs);
      while (Clock::now() < at && client.ReadLine(0.01)) {
      }
      client.Kill();
    }
    std::string road;
    for (const auto& l : seen) road += l + " | ";
    // Where each kill came, for the log of the run.
    std::cout << "kill " << kill << " after " << seen.size() << " lines + " << extraMs
              << " ms: " << (seen.empty() ? std::string("(start-up)") : seen.back()) << std::endl;
    ASSERT_NO_FATAL_FAILURE(ExpectComesBackToTheMenu("kill " + std::to_string(kill) + " after " +
                                                     std::to_string(lines) + " lines + " +
                                                     std::to_string(extraMs) + " ms: " + road));
    if (HasFailure()) return;
  }
}

// Ten kills of the server while a match runs on it (the client is killed with it), each a
// random number of the client's progress lines into the table; the server starts again
// on its database. One whole match is played first, so that there is a finished match to
// keep.
TEST_F(RestartAfterKillTest, TheServerKilledDuringAMatchKeepsItsAccountsAndMatches) {
  {
    ProgramProcess client;
    ASSERT_TRUE(StartClient(client, {"--autoplay"}, kMatchSpeed));
    ASSERT_TRUE(ReadUntil(client, "[done] back on the home screen", Scaled(150))) << ClientErrors();
    ASSERT_EQ(client.Wait(Scaled(20)), 0) << ClientErrors();
  }
  ASSERT_NO_FATAL_FAILURE(ExpectComesBackToTheMenu("after a whole match"));
  ASSERT_EQ(_finished.size(), 1u);

  for (int kill = 1; kill <= 10; ++kill) {
    const int lines = Uniform(0, 30);
    {
      ProgramProcess client;
      ASSERT_TRUE(StartClient(client, {"--autoplay"}, kMatchSpeed));
      ASSERT_TRUE(ReadUntil(client, "[screen] GameScene", Scaled(60))) << ClientErrors();
      for (int i = 0; i < lines; ++i)
        if (!ReadUntil(client, "", Scaled(10))) break;
      _server->Kill();
      client.Kill();
    }
    std::cout << "server kill " << kill << " " << lines << " lines into the table" << std::endl;
    ExpectStoresSound();
    StartServer(ServerArgs());
    ASSERT_NO_FATAL_FAILURE(ExpectComesBackToTheMenu("server kill " + std::to_string(kill) +
                                                     " after " + std::to_string(lines) + " lines"));
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace integration
