/*
 * Covers the device status reader, the address filter, the station list, the installation of all
 * device services and the analytics recorders. Status tests build a small sysfs tree in a
 * temporary folder and read it back, using the engine clock to expire cached values. Install tests
 * register services and then reach them through the Locator, as callers do. The radio and
 * analytics tests compare recorded events with the exact expected order.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "services/device/device_services.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_device_services.h"

namespace {

using namespace services;
namespace fs = std::filesystem;

class DeviceStatusTest : public testing_support::EngineTest {
 protected:
  // The process id keeps test processes that run at the same time out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("baloot-sys-" + std::to_string(::getpid()));
  void SetUp() override { fs::remove_all(root); }
  void TearDown() override { fs::remove_all(root); }
  // Creates the parent folders first, since opening a file does not. The temporary stream closes
  // at the end of the statement, so the text is on disk before a reader is built.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text << "\n";
  }
};

TEST_F(DeviceStatusTest, ReadsBatteryAndNetworkFromSysfs) {
  struct Case {
    const char* status;
    const char* capacity;
    std::vector<std::pair<const char*, const char*>> nets;  // interface, operstate
    BatteryStatus battery;
    float level;
    NetworkReachability reach;
  };
  // The level is the capacity divided by 100, so "57" gives 0.57, and text that is not a number
  // gives -1. An interface counts only when its state is "up": lo with "unknown" adds nothing,
  // wlan0 means a local network and wwan0 a carrier network.
  const Case cases[] = {
      {"Discharging",
       "20",
       {{"lo", "unknown"}, {"wlan0", "up"}},
       BatteryStatus::Discharging,
       0.2f,
       NetworkReachability::ViaLocalAreaNetwork},
      {"Charging",
       "57",
       {{"wwan0", "up"}, {"eth0", "down"}},
       BatteryStatus::Charging,
       0.57f,
       NetworkReachability::ViaCarrierDataNetwork},
      {"Full",
       "100",
       {{"eth0", "down"}},
       BatteryStatus::Full,
       1.0f,
       NetworkReachability::NotReachable},
      {"Not charging",
       "abc",
       {},
       BatteryStatus::NotCharging,
       -1.0f,
       NetworkReachability::NotReachable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // Without this, wlan0 from the first case would remain up and the later cases would still
    // report a local network.
    fs::remove_all(root);
    // A mains supply sits beside the battery and has no status or capacity, so the reader has to
    // choose by type.
    Write("class/power_supply/AC/type", "Mains");
    Write("class/power_supply/BAT0/type", "Battery");
    Write("class/power_supply/BAT0/status", c.status);
    Write("class/power_supply/BAT0/capacity", c.capacity);
    for (auto [name, state] : c.nets) Write(std::string("class/net/") + name + "/operstate", state);
    SysfsDeviceStatus status(root.string());
    EXPECT_EQ(status.batteryStatus(), c.battery);
    EXPECT_FLOAT_EQ(status.batteryLevel(), c.level);
    EXPECT_EQ(status.reachability(), c.reach);
  }
}

TEST_F(DeviceStatusTest, NoBatteryRereadOncePerSecondAndListedEveryTen) {
  Write("class/net/eth0/operstate", "up");
  SysfsDeviceStatus status(root.string());
  // With no power_supply folder at all, the status is Unknown and the level is -1.
  EXPECT_EQ(status.batteryStatus(), BatteryStatus::Unknown);
  EXPECT_FLOAT_EQ(status.batteryLevel(), -1.0f);
  EXPECT_EQ(status.reachability(), NetworkReachability::ViaLocalAreaNetwork);
  Write("class/net/eth0/operstate", "down");
  Advance(0.5);
  EXPECT_EQ(status.reachability(), NetworkReachability::ViaLocalAreaNetwork) << "cached";
  // 1.1 s have now passed since the first read, so the one-second cache has expired and the new
  // state is seen.
  Advance(0.6);
  EXPECT_EQ(status.reachability(), NetworkReachability::NotReachable);
  // A modem that comes up is found when the folders are listed again, every ten seconds.
  Write("class/net/wwan0/operstate", "up");
  // At 2.2 s the states are read again, but only for the interfaces found in the first listing,
  // which has eth0 alone.
  Advance(1.1);
  EXPECT_EQ(status.reachability(), NetworkReachability::NotReachable) << "not listed yet";
  // This brings the clock to 11.2 s, past the ten-second listing interval, so wwan0 is found.
  Advance(9);
  EXPECT_EQ(status.reachability(), NetworkReachability::ViaCarrierDataNetwork);
}

TEST(UrlOpenerTest, OnlyWebAndMailAddressesAreLaunchable) {
  struct Case {
    const char* url;
    bool ok;
  };
  // The scheme is matched without regard to case, and text without a scheme is refused. A line
  // break rejects an address even when it begins with https.
  for (const Case& c :
       {Case{"https://store.example/app?id=1", true}, Case{"HTTP://a.example", true},
        Case{"mailto:support@example.com?subject=&body=", true}, Case{"file:///etc/passwd", false},
        Case{"javascript:alert(1)", false}, Case{"--help", false}, Case{"no scheme", false},
        Case{"https://a.example/\nrm -rf", false}})
    EXPECT_EQ(SystemUrlOpener::IsLaunchable(c.url), c.ok) << c.url;
}

RadioStation Station(std::string name, std::string url, std::string genre, float rating) {
  RadioStation s;
  s.name = std::move(name);
  s.url = std::move(url);
  s.genre = std::move(genre);
  s.rating = rating;
  return s;
}

RadioRecord Song(std::string title, std::string artist) {
  RadioRecord r;
  r.title = std::move(title);
  r.artist = std::move(artist);
  return r;
}

class RadioTest : public testing_support::EngineTest {
 protected:
  HeadlessRadioPlayer radio;
  std::vector<std::string> events;
  void SetUp() override {
    radio.playbackStart.AddListener(
        [this](RadioStation s) { events.push_back("start " + s.name); });
    // The end event may carry no station, which is recorded as "-".
    radio.playbackEnd.AddListener([this](std::optional<RadioStation> s) {
      events.push_back("end " + (s ? s->name : std::string("-")));
    });
    radio.recordChange.AddListener([this](RadioStation, RadioRecord r) {
      events.push_back("song " + r.title + " / " + r.artist);
    });
    // "Pop" and "pop" differ in case on purpose for the filter test, and the order here is the
    // order in which Next and Previous walk.
    radio.SetStations({Station("Coast FM", "https://r.example/coast", "Pop", 4.5f),
                       Station("Talk Radio", "https://r.example/talk", "Talk", 5.0f),
                       Station("Mix KSA", "https://r.example/mix", "pop", 3.0f)});
  }
};

TEST_F(RadioTest, FilterNarrowsTheStationsAndTheButtonsWalkThem) {
  RadioFilter f;
  // Genres match without regard to case, so this keeps Coast FM and Mix KSA.
  f.genres = "POP";
  radio.SetFilter(f);
  ASSERT_EQ(radio.FilteredStations().size(), 2u);
  // Both conditions must hold: Mix KSA drops out with its rating of 3, and Talk Radio stays out by
  // genre despite its 5.
  f.ratingMin = 4;
  radio.SetFilter(f);
  ASSERT_EQ(radio.FilteredStations().size(), 1u);
  EXPECT_EQ(radio.FilteredStations()[0].name, "Coast FM");

  // An empty filter brings back all three stations; otherwise Next would have only Coast FM to
  // walk.
  radio.SetFilter({});
  radio.Play();
  radio.Next();
  radio.Previous();
  radio.Previous();  // wraps to the last
  radio.DeliverRecord(Song("Song", "Singer"));
  radio.Stop();
  radio.DeliverRecord(Song("Late", "Nobody"));  // nothing plays: ignored
  // Each change of station raises end for the old one before start for the new one, and the song
  // event falls inside the station that was playing.
  EXPECT_EQ(events,
            (std::vector<std::string>{"start Coast FM", "end Coast FM", "start Talk Radio",
                                      "end Talk Radio", "start Coast FM", "end Coast FM",
                                      "start Mix KSA", "song Song / Singer", "end Mix KSA"}));
}

TEST_F(RadioTest, PlayTimeFollowsTheClock) {
  std::vector<float> times;
  radio.playTimeUpdate.AddListener([&](RadioStation, float t) { times.push_back(t); });
  radio.Play();
  Advance(2.0);
  // In this fixture nothing calls Update from the frame loop, so the test calls it by hand to
  // raise the event.
  radio.Update();
  EXPECT_NEAR(times.back(), 2.0f, 1e-3);
  EXPECT_NEAR(radio.stationPlayTime(), 2.0, 1e-3);
  radio.Stop();
  radio.Update();
  // The Update after Stop must raise nothing, so the single entry is the one from the 2 s mark.
  EXPECT_EQ(times.size(), 1u);
}

class InstallTest : public testing_support::EngineTest {};

TEST_F(InstallTest, ProgramInstallRegistersEveryServiceWithTheShippedSound) {
  DeviceServicesOptions options;
  options.audioContentPath = std::string(BALOOT_SOURCE_DIR) + "/data/audio/clips.json";
  // With streaming off, the PlayUrl call below needs no network.
  options.streamRadio = false;
  auto installed = InstallDeviceServices(options);
  EXPECT_TRUE(Locator::Find<AudioSystem>()->HasClip("TrickWin"));
  EXPECT_TRUE(Locator::Find<media::Mp3Encoder>());
  EXPECT_TRUE(Locator::Find<media::ImageDecoder>());
  // Find yields something false for a service that is not registered, so one missing entry fails
  // the whole chain without telling which.
  EXPECT_TRUE(Locator::Find<Vibration>() && Locator::Find<MuteSwitch>() &&
              Locator::Find<UrlOpener>() && Locator::Find<Quitter>() &&
              Locator::Find<RatingPrompt>() && Locator::Find<Permissions>() &&
              Locator::Find<LocalNotifications>() && Locator::Find<PushMessaging>() &&
              Locator::Find<EventsAnalytics>() && Locator::Find<EngineAnalytics>() &&
              Locator::Find<DeepLinkAttribution>() && Locator::Find<RewardedAds>() &&
              Locator::Find<InAppPurchases>() && Locator::Find<GalleryPicker>() &&
              Locator::Find<Microphone>() && Locator::Find<VoiceClient>() &&
              Locator::Find<RadioPlayer>() && Locator::Find<DeviceStatus>());
  // The installed permissions already grant the microphone, with no request made first.
  EXPECT_TRUE(Locator::Find<Permissions>()->HasUserAuthorizedPermission(kMicrophonePermission));

  // The radio's play time is raised from the frame loop.
  int updates = 0;
  installed.radio->playTimeUpdate.AddListener([&](RadioStation, float) { ++updates; });
  installed.radio->PlayUrl("https://r.example/x");
  Frames(3);
  // Each of the three frames raises exactly one update, with no manual Update call as in the play
  // time test.
  EXPECT_EQ(updates, 3);

  // Quitting and opening an address show up as an engine flag and a log line.
  Locator::Find<Quitter>()->Quit();
  EXPECT_TRUE(engine().quitRequested());
  Locator::Find<UrlOpener>()->OpenURL("https://store.example/app");
  EXPECT_TRUE(LogContains("Open URL: https://store.example/app"));
}

// A missing clip file does not stop the installation: a mixer is still returned, only without
// clips, and the failure is left in the log.
TEST_F(InstallTest, MissingSoundContentIsLoggedAndTheMixerStartsEmpty) {
  DeviceServicesOptions options;
  options.audioContentPath = "/nonexistent/clips.json";
  auto installed = InstallDeviceServices(options);
  EXPECT_TRUE(LogContains("Sound content not loaded"));
  EXPECT_FALSE(installed.audio->HasClip("TrickWin"));
}

TEST_F(InstallTest, FakesAreReachableThroughTheLocator) {
  // The returned handles and the Locator lead to the same objects, so calls made through the
  // Locator can be checked on the handles.
  auto fakes = testing_support::InstallFakeDeviceServices();
  Locator::Find<Vibration>()->Vibrate(VibrationPattern::Peek);
  Locator::Find<UrlOpener>()->OpenURL("mailto:a@b");
  Locator::Find<Quitter>()->Quit();
  EXPECT_EQ(fakes.vibration->played, std::vector<VibrationPattern>{VibrationPattern::Peek});
  EXPECT_EQ(fakes.urls->opened, std::vector<std::string>{"mailto:a@b"});
  EXPECT_EQ(fakes.quitter->quits, 1);
  // The fake quitter only counts calls and leaves the engine's quit flag alone.
  EXPECT_FALSE(engine().quitRequested());
}

class AnalyticsTest : public testing_support::EngineTest {};

TEST_F(AnalyticsTest, RecordsCallsWithOrderedParameters) {
  RecordingEventsAnalytics events;
  events.Initialize("00000000-0000-0000-0000-000000000000", 4);
  events.CustomEvent("Game Started", AnalyticsParams()
                                         .Add("Game Type", std::string("Pro"))
                                         .Add("Is First Game", std::string("Yes")));
  events.LevelUp(7, {{"coins", 250}, {"gems", 3}});
  events.VirtualCurrencyPayment("avatar_03", "avatar", 1, 200, "coins");
  EXPECT_EQ(events.logLevel, 4);
  // A custom event is logged under its own name, a level-up under a fixed name and a payment under
  // the id of the item bought.
  EXPECT_EQ(events.log.Names(), (std::vector<std::string>{"Game Started", "levelUp", "avatar_03"}));
  // Parameters keep the order in which they were added, so they can be checked by index.
  const auto& started = events.log.records()[0].params.items();
  ASSERT_EQ(started.size(), 2u);
  EXPECT_EQ(started[0].first, "Game Type");
  EXPECT_EQ(started[1].first, "Is First Game");
  // Integer parameters are held as int64_t; std::get with another type would throw.
  EXPECT_EQ(std::get<int64_t>(*events.log.Last("levelUp")->params.Find("coins")), 250);

  RecordingEngineAnalytics cloud;
  std::vector<std::optional<std::string>> results;
  cloud.initError = "no network";
  cloud.InitializeServices("production", [&](auto e) { results.push_back(e); });
  // The frame delivers the failure before initError is cleared for the retry.
  Frames(1);
  cloud.initError.reset();
  cloud.InitializeServices("production", [&](auto e) { results.push_back(e); });
  Frames(1);
  // An empty optional means success, so the second call shows that a failed start can be retried.
  EXPECT_EQ(results, (std::vector<std::optional<std::string>>{"no network", std::nullopt}));
  EXPECT_TRUE(cloud.initialized);
}

}  // namespace
