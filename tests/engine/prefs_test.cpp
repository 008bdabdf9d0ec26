/*
 * Checks that preferences keep their types and defaults, and that they are still there when the
 * engine is restarted on the same database file. The persistence tests write through PlayerPrefs,
 * restart and read back. Nothing asks for a save in between, so the values must be on disk by the
 * time the store is reopened.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/prefs.h"
#include "support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct PrefsTest : EngineTest {
  std::filesystem::path dir;
  PrefsTest() {
    // The process id and test name keep parallel runs apart; clearing the directory first removes
    // what an earlier run with the same id may have left.
    dir = std::filesystem::temp_directory_path() /
          ("baloot-prefs-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  ~PrefsTest() override { std::filesystem::remove_all(dir); }
  // Gives the same path each time within a test, so a restart reopens what was written before it.
  Engine::Options WithFile() {
    auto o = DefaultOptions();
    o.prefs = std::make_shared<SqlitePrefsStore>((dir / "prefs.db").string());
    return o;
  }
};

TEST_F(PrefsTest, TypedValuesWithDefaults) {
  PlayerPrefs::SetInt("hasLoggedOut", 1);
  PlayerPrefs::SetFloat("volume", 0.5f);
  PlayerPrefs::SetString("downloadedAddrssVersion", "production");
  EXPECT_EQ(PlayerPrefs::GetInt("hasLoggedOut"), 1);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("downloadedAddrssVersion"), "production");
  EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
  EXPECT_EQ(PlayerPrefs::GetString("hasLoggedOut", "d"), "d") << "another type reads as missing";
  PlayerPrefs::DeleteKey("volume");
  EXPECT_FALSE(PlayerPrefs::HasKey("volume"));
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("hasLoggedOut"));
}

TEST_F(PrefsTest, ValuesWrittenSurviveARestartWithoutSave) {
  RestartEngine(WithFile());
  PlayerPrefs::SetInt("firstOpen", 0);
  PlayerPrefs::SetString("profileId", "p-1\xD9\x85");
  PlayerPrefs::SetString("emptyValue", "");
  // A second write to a key replaces the first, so 2 is expected after the restart.
  PlayerPrefs::SetInt("firstOpen", 2);
  PlayerPrefs::SetFloat("sfx", 0.25f);
  PlayerPrefs::DeleteKey("sfx");
  RestartEngine(WithFile());  // the store is reopened from disk
  EXPECT_EQ(PlayerPrefs::GetInt("firstOpen", -1), 2);
  EXPECT_EQ(PlayerPrefs::GetString("profileId"), "p-1\xD9\x85");
  EXPECT_TRUE(PlayerPrefs::HasKey("emptyValue"));
  EXPECT_FALSE(PlayerPrefs::HasKey("sfx"));
}

TEST_F(PrefsTest, KeysAreDataNotSql) {
  RestartEngine(WithFile());
  const char* hostile = "x'); DROP TABLE prefs; --";
  // If keys were pasted into the statement text, the quote would end the literal and the rest
  // would run as SQL. Both values reading back shows that the key was stored as plain data.
  PlayerPrefs::SetString(hostile, "v");
  PlayerPrefs::SetInt("other", 3);
  RestartEngine(WithFile());
  EXPECT_EQ(PlayerPrefs::GetString(hostile), "v");
  EXPECT_EQ(PlayerPrefs::GetInt("other"), 3);
}

}  // namespace
