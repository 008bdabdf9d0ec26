/*
 * Drives ScheduledNotificationsManager from login to logout against a recording notification
 * service. An authentication event delivers the reminders as JSON, the manager keeps the usable
 * ones by id and raises its ready event, and ScheduleNotification then turns one of them into
 * entries on the recorded phone. Tests read those entries back through Pending(). The clock is set
 * to a known moment, so expected fire times can be written as exact values.
 */
#include "social/notifications/scheduled_notifications_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/local_user_loader.h"
#include "data/date_time.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "services/device/local_notifications.h"
#include "services/locator.h"
#include "support/engine_fixture.h"

namespace {

// Builds a complete reminder record. An hour and minute of -1 mean no fixed time of day, in which
// case the fire time is counted from the present moment.
Json Reminder(const std::string& id, int hour, int minute, int repeatMins, int maxRepeats,
              bool isUTC) {
  return {{"id", id},
          {"title", "Baloot"},
          {"body", "Come back"},
          {"hour", hour},
          {"minute", minute},
          {"repeatMins", repeatMins},
          {"maxRepeats", maxRepeats},
          {"smallIcon", "icon_small"},
          {"largeIcon", "icon_large"},
          {"channelId", "loginChannel"},
          {"channelName", "Login"},
          {"channelDescription", "Reminders"},
          {"isUTC", isUTC}};
}

// Holds the manager, the recorder standing in for the phone, and a count of ready events.
// Reminders must be delivered with Authenticate before anything can be scheduled by id.
class ScheduledNotificationsTest : public testing_support::EngineTest {
 protected:
  ScheduledNotificationsTest() {
    // 21:00 local time on 2026-03-10, three hours ahead of UTC.
    engine::Clock::SetLocalOffsetMinutes(180);
    engine::Clock::SetUtcNowMs(
        DateTime(2026, 3, 10, 18, 0, 0, 0, DateTimeKind::Utc).MillisecondsSinceEpoch());
    phone = std::make_shared<services::RecordingLocalNotifications>();
    // Registered before the manager is built, so the recorder is already in the locator whenever
    // the manager looks for the service.
    services::Locator::Set<services::LocalNotifications>(phone);
    Build([&] {
      manager = engine::GameObject::Create("Notifications")
                    ->AddComponent<ScheduledNotificationsManager>();
    });
    manager->OnScheduledNotificationsReady.AddListener([this] { ++ready; }, "t");
  }

  void Authenticate(Json reminders) {
    LocalUserLoader::OnAuthenticatedWithJson.Invoke(
        Json{{"status", 200}, {"data", {{"schedNotifsData", std::move(reminders)}}}});
  }
  // Gives milliseconds on the local time line, the same scale as fireTimeLocalMs and
  // Clock::LocalNowMs, so the values can be compared directly.
  static int64_t LocalMs(int year, int month, int day, int hour, int minute) {
    return DateTime(year, month, day, hour, minute, 0, 0, DateTimeKind::Local)
        .MillisecondsSinceEpoch();
  }

  std::shared_ptr<services::RecordingLocalNotifications> phone;
  ScheduledNotificationsManager* manager = nullptr;
  int ready = 0;
};

TEST_F(ScheduledNotificationsTest, EachAuthenticationReplacesTheRemindersAndAnnouncesThem) {
  EXPECT_FALSE(manager->IsReady);
  // Two of the five entries survive. The first noLogin_1 beats its repeat, which the hour of -1
  // below confirms, and the entries with missing keys or no number in the id are dropped without
  // spoiling the rest.
  Authenticate(Json::array({Reminder("noLogin_1", -1, -1, 0, 0, false),
                            Reminder("noLogin_1", 5, 0, 0, 0, false),  // a repeated id
                            {{"id", "broken_2"}},                      // keys missing
                            Reminder("daily", -1, -1, 0, 0, false),    // no number
                            Reminder("daily_3_x", 9, 0, 0, 0, true)}));
  EXPECT_TRUE(manager->IsReady);
  EXPECT_EQ(ready, 1);
  ASSERT_EQ(manager->dict_notificationsRef.size(), 2u);
  EXPECT_EQ(manager->dict_notificationsRef.at("noLogin_1").Hour, -1);
  // The number is found between underscores, not only at the end of the id: "daily_3_x" gives 3.
  EXPECT_EQ(manager->dict_notificationsRef.at("daily_3_x").GetIdNumber(), 3);

  Authenticate(Json::array({Reminder("daily_4", 9, 0, 0, 0, true)}));
  EXPECT_EQ(ready, 2);
  // The second login leaves one entry rather than three, so the old set is cleared and not added
  // to.
  EXPECT_EQ(manager->dict_notificationsRef.size(), 1u);
}

// The clock stands at 21:00 local time. For daily_3 at 20:30 the first firing is already past and
// is left out, while its repetition 1440 minutes later falls on the next day at 20:30. A
// repetition's service id is the reminder's number followed by a two-digit count: 3 gives 301, and
// 2 gives 201 and 202.
TEST_F(ScheduledNotificationsTest, FiringTimesFollowTheTimeOfDayTheShiftAndTheRepetitions) {
  struct Case {
    const char* name;
    Json reminder;
    int shiftMins;
    std::vector<std::pair<int, int64_t>> scheduled;  // service id, local fire time
  };
  const int64_t now = engine::Clock::LocalNowMs();
  const Case cases[] = {
      {"no fixed time, two days ahead",
       Reminder("noLogin_1", -1, -1, 0, 0, false),
       2880,
       {{1, now + 2880LL * 60'000}}},
      {"today's time has passed; the repetition is tomorrow",
       Reminder("daily_3", 20, 30, 1440, 1, false),
       0,
       {{301, LocalMs(2026, 3, 11, 20, 30)}}},
      {"a time of day counted in UTC",
       Reminder("daily_5", 22, 0, 0, 0, true),
       0,
       {{5, LocalMs(2026, 3, 10, 22, 0)}}},
      {"repetitions each get their own id",
       Reminder("arena_2", 23, 0, 60, 2, false),
       0,
       {{2, LocalMs(2026, 3, 10, 23, 0)},
        {201, LocalMs(2026, 3, 11, 0, 0)},
        {202, LocalMs(2026, 3, 11, 1, 0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the recorder between cases, so Pending() holds only what the current case scheduled.
    phone->CancelAll();
    Authenticate(Json::array({c.reminder}));
    manager->ScheduleNotification(c.reminder["id"], c.shiftMins);
    std::vector<std::pair<int, int64_t>> scheduled;
    for (const auto& n : phone->Pending()) scheduled.emplace_back(n.id, n.fireTimeLocalMs);
    EXPECT_EQ(scheduled, c.scheduled);
    ASSERT_TRUE(phone->Channel("loginChannel"));
    EXPECT_EQ(phone->Channel("loginChannel")->importance, 3);
  }
}

TEST_F(ScheduledNotificationsTest, UnknownIdsScheduleNothingAndLogoutCancelsEverything) {
  Authenticate(Json::array({Reminder("noLogin_1", -1, -1, 1440, 2, false)}));
  manager->ScheduleNotification("noLogin_9", 10);
  EXPECT_TRUE(phone->Pending().empty());
  EXPECT_TRUE(LogContains("There is no notification with id noLogin_9"));

  manager->ScheduleNotification("noLogin_1", 10);
  // One base entry plus two repetitions. Cancelling by id removes only the base entry, and the
  // logout event is what clears the repetitions.
  ASSERT_EQ(phone->Pending().size(), 3u);
  manager->CancelNotification("noLogin_1");
  EXPECT_EQ(phone->Pending().size(), 2u);  // the repetitions stay
  LocalUserLoader::OnLogOut.Invoke();
  EXPECT_TRUE(phone->Pending().empty());
}

}  // namespace
