/*
 * Exercises the recording notification scheduler and the recording push client without a real
 * device. Notifications are placed relative to the engine's local clock and move from pending to
 * displayed as Advance passes their fire time. Push answers come through callbacks and a token
 * event on a later frame, while DeliverToken reaches the listeners directly.
 */
#include <gtest/gtest.h>

#include "engine/time.h"
#include "services/device/local_notifications.h"
#include "services/device/push_messaging.h"
#include "support/engine_fixture.h"

namespace {

using namespace services;

class LocalNotificationsTest : public testing_support::EngineTest {
 protected:
  RecordingLocalNotifications phone;
  // Builds a notification due inMs after the current engine time, so it must be called at the
  // moment the delay should count from.
  LocalNotification At(int id, int64_t inMs, std::string channel = "loginChannel") {
    LocalNotification n;
    n.id = id;
    n.title = "t" + std::to_string(id);
    n.channelId = std::move(channel);
    n.fireTimeLocalMs = engine::Clock::LocalNowMs() + inMs;
    return n;
  }
};

TEST_F(LocalNotificationsTest, PendingNotificationsFireAsTheClockPasses) {
  phone.RegisterChannel({"loginChannel", "Login", "reminders", 3});
  phone.Schedule(At(3, 60'000));
  phone.Schedule(At(301, 30'000));
  phone.Schedule(At(3, 90'000));  // the same id replaces the pending one
  ASSERT_EQ(phone.Pending().size(), 2u);
  EXPECT_EQ(phone.Pending()[0].id, 301) << "ordered by fire time";
  // The comparison is exact because the clock has not moved since the notification was scheduled.
  EXPECT_EQ(phone.PendingById(3)->fireTimeLocalMs, engine::Clock::LocalNowMs() + 90'000);

  // At 45 s the notification due at 30 s has fired, while the replacement for id 3, due at 90 s,
  // is still pending.
  Advance(45.0);
  ASSERT_EQ(phone.Displayed().size(), 1u);
  EXPECT_EQ(phone.Displayed()[0].id, 301);
  phone.Cancel(3);
  // This takes the clock to 105 s, past the 90 s fire time, so an uncancelled id 3 would show up
  // as a second displayed entry.
  Advance(60.0);
  EXPECT_TRUE(phone.Pending().empty());
  EXPECT_EQ(phone.Displayed().size(), 1u);
  phone.CancelAllDisplayed();
  EXPECT_TRUE(phone.Displayed().empty());
  EXPECT_EQ(phone.calls,
            (std::vector<std::string>{"RegisterChannel loginChannel", "Schedule 3", "Schedule 301",
                                      "Schedule 3", "Cancel 3", "CancelAllDisplayed"}));
}

TEST_F(LocalNotificationsTest, PickedIdsAvoidTakenOnesAndChannelsTakeTheirNotifications) {
  phone.Schedule(At(1, 1000));
  // An id of -1 asks the phone to pick one; Schedule returns the id it used.
  int picked = phone.Schedule(At(-1, 1000, "arenaChannel"));
  EXPECT_NE(picked, 1);
  EXPECT_NE(phone.Schedule(At(-1, 1000, "arenaChannel")), picked);
  // Deleting the channel drops both of its pending notifications and leaves id 1, which belongs to
  // loginChannel.
  phone.DeleteChannel("arenaChannel");
  ASSERT_EQ(phone.Pending().size(), 1u);
  EXPECT_EQ(phone.Pending()[0].id, 1);
  phone.CancelAll();
  EXPECT_TRUE(phone.Pending().empty());
}

class PushMessagingTest : public testing_support::EngineTest {
 protected:
  RecordingPushMessaging push;
  std::vector<std::string> tokens;
  void SetUp() override {
    push.tokenReceived.AddListener([this](std::string t) { tokens.push_back(t); });
  }
};

TEST_F(PushMessagingTest, DependencyCheckThenToken) {
  struct Case {
    PushDependencyStatus status;
    bool tokenArrives;
  };
  for (const Case& c : {Case{PushDependencyStatus::Available, true},
                        Case{PushDependencyStatus::UnavailableMissing, false}}) {
    // One push client serves both cases, so the token from the first must be dropped before the
    // second is counted.
    tokens.clear();
    push.status = c.status;
    push.token = "device-token";
    std::optional<PushDependencyStatus> got;
    push.CheckAndFixDependencies([&](PushDependencyStatus s) { got = s; });
    // The token is requested before the dependency answer has arrived. One frame settles both, and
    // a token follows only when the status is Available.
    push.RequestToken();
    EXPECT_FALSE(got);
    Frames(1);
    EXPECT_EQ(got, c.status);
    EXPECT_EQ(tokens.size(), c.tokenArrives ? 1u : 0u) << PushDependencyStatusName(c.status);
  }
  push.DeliverToken("refreshed");
  EXPECT_EQ(tokens.back(), "refreshed");
  push.LogEvent("onboarding_first_game_played", {{"won", std::string("True")}});
  // Last is dereferenced just below, so the test has to stop here if the event was not recorded.
  ASSERT_TRUE(push.analytics.Last("onboarding_first_game_played"));
  EXPECT_EQ(
      AnalyticsValueText(*push.analytics.Last("onboarding_first_game_played")->params.Find("won")),
      "True");
}

}  // namespace
