/*
 * Checks the headless audio system by moving the engine clock and reading back positions, active
 * one-shots and the list of playback records, so no sound device or audio file is involved. The
 * clips come from a small library built in code, with lengths short enough to step past their
 * ends. Music, effects and free-standing sources share the same clock, so each check depends on
 * the sum of the Advance calls before it. The last tests cover the library itself: how it parses
 * faulty JSON and whether the shipped clip list holds the names it must.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random.h"
#include "engine/time.h"
#include "services/audio/audio_system.h"
#include "support/engine_fixture.h"

namespace {

using services::AudioLibrary;
using services::HeadlessAudioSystem;
using services::PlaybackAction;

// The lengths are part of the tests: the times expected below are worked out from them. The three
// deal clips share a group through the third argument, and the playlist order is intro, then
// outro.
AudioLibrary TestLibrary() {
  AudioLibrary lib;
  lib.Add("TrickWin", 0.5f);
  lib.Add("YourTurn", 0.25f);
  lib.Add("deal_a", 0.2f, "CardsDistribution");
  lib.Add("deal_b", 0.2f, "CardsDistribution");
  lib.Add("deal_c", 0.2f, "CardsDistribution");
  lib.Add("theme", 10.0f);
  lib.Add("intro", 2.0f);
  lib.Add("outro", 3.0f);
  lib.SetPlaylist("MenuScene", {"intro", "outro"});
  return lib;
}

// The base class is built before the audio member and destroyed after it, so the engine exists for
// the whole life of the audio system. Each test gets its own instance.
class AudioSystemTest : public testing_support::EngineTest {
 protected:
  HeadlessAudioSystem audio{TestLibrary()};
};

TEST_F(AudioSystemTest, MusicPositionFollowsTheEngineClock) {
  audio.PlayMusic(audio.FindClip("theme"), /*loop=*/true);
  Advance(4.0);
  EXPECT_NEAR(audio.MusicTime(), 4.0, 1e-3);
  audio.PauseMusic();
  Advance(3.0);
  EXPECT_NEAR(audio.MusicTime(), 4.0, 1e-3) << "a paused track holds its position";
  EXPECT_FALSE(audio.music().isPlaying());
  audio.ResumeMusic();
  Advance(7.5);  // 11.5 s played in all: looped once
  EXPECT_NEAR(audio.MusicTime(), 1.5, 1e-3);
  EXPECT_TRUE(audio.music().isPlaying());
  EXPECT_FLOAT_EQ(audio.MusicLength(), 10.0f);
  // Audio ignores the time scale: it runs on real time.
  engine::Time::SetTimeScale(0.0f);
  Advance(1.0);
  EXPECT_NEAR(audio.MusicTime(), 2.5, 1e-3);
}

TEST_F(AudioSystemTest, ClipWithoutLoopStopsAtItsEndAndPlaysAgainFromStart) {
  audio.PlayMusic(audio.FindClip("intro"), /*loop=*/false);
  Advance(1.0);
  EXPECT_TRUE(audio.music().isPlaying());
  // This makes 2.5 s on a 2 s clip. Without looping the position stays at 2.0 instead of wrapping
  // to 0.5, and the source counts as stopped, not paused.
  Advance(1.5);
  EXPECT_FALSE(audio.music().isPlaying());
  EXPECT_FALSE(audio.music().isPaused());
  EXPECT_NEAR(audio.music().time(), 2.0, 1e-3) << "a finished clip rests at its end";
  audio.music().Play();
  Advance(0.5);
  EXPECT_NEAR(audio.music().time(), 0.5, 1e-3);
}

TEST_F(AudioSystemTest, SeekWhilePausedThenResume) {
  auto note = audio.CreateSource("note");
  // Describe gives a clip with just a name and a length, so it need not be in the library.
  note->SetClip(services::AudioClip::Describe("voice", 9.0f));
  note->Play();
  note->Pause();  // primed for seeking, as a player does before the first play
  note->SetTime(4.5f);
  note->UnPause();
  Advance(1.0);
  EXPECT_NEAR(note->time(), 5.5, 1e-3);
  // Stop rewinds to zero, whereas Pause above kept the position so that the seek to 4.5 could
  // carry on to 5.5.
  note->Stop();
  EXPECT_FLOAT_EQ(note->time(), 0.0f);
  EXPECT_FALSE(note->isPlaying());
}

TEST_F(AudioSystemTest, OutputRecordsWhatPlayedInOrderPerSource) {
  audio.PlayMusic(audio.FindClip("theme"));
  Advance(0.5);
  EXPECT_TRUE(audio.PlaySfx("TrickWin"));
  // Muting does not refuse a sound: the call still returns true and the record is written, only
  // marked as not audible. An unknown name returns false, is logged and leaves no record.
  audio.SetSfxMuted(true);
  EXPECT_TRUE(audio.PlaySfx("YourTurn"));
  EXPECT_FALSE(audio.PlaySfx("NoSuchClip"));
  EXPECT_TRUE(LogContains("Unknown sound effect: NoSuchClip"));
  Advance(0.5);
  audio.StopMusic();

  const auto& records = audio.output().records();
  struct Expect {
    const char* source;
    PlaybackAction action;
    // Engine seconds at the moment of the call: 0 for the start, 0.5 for both effects and 1.0 for
    // the stop.
    const char* clip;
    double at;
    bool audible;
  };
  const Expect expected[] = {
      {"music", PlaybackAction::Play, "theme", 0.0, true},
      {"effects", PlaybackAction::OneShot, "TrickWin", 0.5, true},
      {"effects", PlaybackAction::OneShot, "YourTurn", 0.5, false},
      {"music", PlaybackAction::Stop, "theme", 1.0, true},
  };
  // An assertion, because the loop indexes the expected array by the number of records and must
  // not run past it.
  ASSERT_EQ(records.size(), std::size(expected)) << audio.output().Describe();
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(records[i].source, expected[i].source);
    EXPECT_EQ(records[i].action, expected[i].action);
    EXPECT_EQ(records[i].clip, expected[i].clip);
    EXPECT_NEAR(records[i].at, expected[i].at, 1e-6);
    EXPECT_EQ(records[i].audible, expected[i].audible);
  }
  // Muted one-shots count as started too.
  EXPECT_EQ(audio.output().ClipsStarted("effects"),
            (std::vector<std::string>{"TrickWin", "YourTurn"}));
}

TEST_F(AudioSystemTest, OneShotsOverlapAndStopAllCutsThem) {
  audio.PlaySfx("TrickWin");
  Advance(0.1);
  audio.PlaySfx("YourTurn");
  EXPECT_EQ(audio.effects().ActiveOneShots().size(), 2u);
  // The clock is now at 0.4. YourTurn started at 0.1 and ended at 0.35, while TrickWin started at
  // 0 and lasts until 0.5.
  Advance(0.3);  // YourTurn (0.25 s) has ended, TrickWin (0.5 s) still sounds
  ASSERT_EQ(audio.effects().ActiveOneShots().size(), 1u);
  EXPECT_EQ(audio.effects().ActiveOneShots()[0]->name(), "TrickWin");
  audio.StopAllSfx();
  EXPECT_TRUE(audio.effects().ActiveOneShots().empty());
}

TEST_F(AudioSystemTest, RandomGroupClipIsDrawnFromTheGroupAndRepeatsWithTheSeed) {
  // Reseeds the shared random generator before drawing, so equal seeds must give equal lists of
  // names.
  auto draw = [&](uint64_t seed) {
    engine::Random::InitState(seed);
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i)
      names.push_back(audio.RandomClipOfGroup("CardsDistribution")->name());
    return names;
  };
  auto first = draw(7);
  EXPECT_EQ(draw(7), first);
  std::set<std::string> seen(first.begin(), first.end());
  for (const auto& n : seen) EXPECT_TRUE(n == "deal_a" || n == "deal_b" || n == "deal_c") << n;
  // Twelve draws from three clips should not all be the same one. The seed is fixed, so this
  // cannot pass in one run and fail in the next.
  EXPECT_GT(seen.size(), 1u);

  // With the seed set back, the group call has to pick the same clip as the first draw above,
  // which shows that both take it from the shared generator in the same way.
  engine::Random::InitState(7);
  EXPECT_TRUE(audio.PlaySfxGroup("CardsDistribution"));
  EXPECT_EQ(audio.output().records().back().clip, first[0]);
  EXPECT_EQ(audio.output().records().back().group, "CardsDistribution");
  EXPECT_FALSE(audio.PlaySfxGroup("NoGroup"));
  EXPECT_EQ(audio.RandomClipOfGroup("NoGroup"), nullptr);
}

TEST_F(AudioSystemTest, ScenePlaylistPlaysTrackAfterTrackAndStartsOver) {
  ASSERT_TRUE(audio.PlayScenePlaylist("MenuScene"));
  struct Step {
    double advance;
    const char* clip;
    float time;
  };
  // The intro lasts 2 s and the outro 3 s. At 1.0 the intro is halfway, at 2.5 the outro is 0.5 s
  // in, and at 5.5 the list has started over at 5.0 and the intro is 0.5 s in.
  for (const Step& s :
       {Step{1.0, "intro", 1.0f}, Step{1.5, "outro", 0.5f}, Step{3.0, "intro", 0.5f}}) {
    Advance(s.advance);
    EXPECT_EQ(audio.musicClip()->name(), s.clip);
    EXPECT_NEAR(audio.MusicTime(), s.time, 1e-3);
  }
  // A scene without a playlist returns false and also silences the music of the scene before.
  EXPECT_FALSE(audio.PlayScenePlaylist("GameScene"));
  EXPECT_FALSE(audio.music().isPlaying());
}

class AudioLibraryTest : public testing_support::EngineTest {};

// One bad entry must not cost the rest of the file: it is dropped and parsing goes on. Of two
// clips with the same name the first wins, so the length is 1.5 and not 2. Only a text that is not
// JSON, or whose root is not an object, gives no library at all.
TEST_F(AudioLibraryTest, MalformedEntriesAreSkipped) {
  auto lib = AudioLibrary::Parse(R"({"clips": [
      {"name": "ok", "length": 1.5, "group": "g"},
      {"name": "ok", "length": 2},
      {"name": "noLength"},
      {"name": "negative", "length": -1},
      {"length": 3},
      7],
    "playlists": {"S": ["ok", "missing"], "T": 5}})");
  ASSERT_TRUE(lib);
  EXPECT_EQ(lib->size(), 1u);
  EXPECT_FLOAT_EQ(lib->Find("ok")->length(), 1.5f);
  EXPECT_EQ(lib->Group("g"), std::vector<std::string>{"ok"});
  // The unknown name is left out of S and logged, while T, which is not a list, comes out empty.
  ASSERT_EQ(lib->Playlist("S").size(), 1u);
  EXPECT_TRUE(lib->Playlist("T").empty());
  EXPECT_FALSE(AudioLibrary::Parse("[1,2]"));
  EXPECT_FALSE(AudioLibrary::Parse("not json"));
  EXPECT_TRUE(LogContains("playlist S names unknown clip"));
}

// Reads the real clip list, so renaming or removing one of these entries in the data fails here.
TEST_F(AudioLibraryTest, ShippedContentHasWhatTheGameAsksFor) {
  std::string error;
  auto lib = AudioLibrary::Load(std::string(BALOOT_SOURCE_DIR) + "/data/audio/clips.json", &error);
  ASSERT_TRUE(lib) << error;
  // Groups are checked for being non-empty because playing from a group that has no clips starts
  // nothing.
  for (const char* group : {"CardsPlay", "CardsShove", "CardsDistribution"})
    EXPECT_FALSE(lib->Group(group).empty()) << group;
  for (const char* clip : {"turnTimerWarning", "TrickWin", "WinRound", "LoseRound", "YourTurn",
                           "ChatPopup", "CardEnterTier_rare", "arenaMenu", "DailyBonusGem"})
    EXPECT_TRUE(lib->Find(clip)) << clip;
  EXPECT_FALSE(lib->Playlist("MenuScene").empty());
}

}  // namespace
