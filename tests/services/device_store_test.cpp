/*
 * Checks the scripted rewarded ads client and the scripted purchase store. Each test sets the
 * outcome, issues the call and runs a frame so that the queued answer reaches a callback, which
 * appends to a list kept in the fixture. The comparisons then cover both the outcomes and their
 * order, and the clients' own call logs show that failed attempts are recorded too.
 */
#include <gtest/gtest.h>

#include "services/device/in_app_purchases.h"
#include "services/device/rewarded_ads.h"
#include "support/engine_fixture.h"

namespace {

using namespace services;

class RewardedAdsTest : public testing_support::EngineTest {
 protected:
  RecordingRewardedAds ads;
  std::vector<std::string> events;

  // The initializers go by position: loaded first, then failed.
  AdLoadCallbacks LoadCallbacks() {
    return {[this](const std::string& p) { events.push_back("loaded " + p); },
            [this](const std::string& p, AdLoadError e, const std::string&) {
              events.push_back("loadFailed " + p + " " + AdLoadErrorName(e));
            }};
  }
  // The order is failed, started, clicked, completed. Started and clicked have the same signature,
  // so swapping them would compile and only show up in the event text.
  AdShowCallbacks ShowCallbacks() {
    return {[this](const std::string& p, AdShowError e, const std::string&) {
              events.push_back("showFailed " + p + " " + AdShowErrorName(e));
            },
            [this](const std::string& p) { events.push_back("started " + p); },
            [this](const std::string& p) { events.push_back("clicked " + p); },
            [this](const std::string& p, AdCompletionState s) {
              events.push_back("completed " + p + " " + AdCompletionStateName(s));
            }};
  }
  // The frame delivers the ready answer, so a Load made after Start finds the client initialized.
  void Start() {
    ads.Initialize("game-1", true, {[this] { events.push_back("ready"); }, {}});
    Frames(1);
  }
};

TEST_F(RewardedAdsTest, LoadThenShowEndsWithTheScriptedCompletionState) {
  Start();
  EXPECT_EQ(ads.gameId, "game-1");
  EXPECT_EQ(ads.testMode, true);
  for (auto state :
       {AdCompletionState::Completed, AdCompletionState::Skipped, AdCompletionState::Unknown}) {
    // Drops the ready event from Start on the first round and the previous state's events on later
    // ones.
    events.clear();
    ads.completion = state;
    ads.Load("Rewarded_Android", LoadCallbacks());
    EXPECT_TRUE(events.empty()) << "answers come on a later frame";
    Frames(1);
    ads.Show("Rewarded_Android", ShowCallbacks());
    // A single frame delivers both the started and the completed event.
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "loaded Rewarded_Android", "started Rewarded_Android",
                          "completed Rewarded_Android " + AdCompletionStateName(state)}));
    EXPECT_FALSE(ads.IsLoaded("Rewarded_Android")) << "a shown ad is used up";
  }
}

TEST_F(RewardedAdsTest, FailuresReachTheListener) {
  ads.Load("Rewarded_Android", LoadCallbacks());  // before the client is started
  // This frame must come before Start so that the load is answered while the client is still
  // uninitialized. That is also why its failure precedes ready in the list.
  Frames(1);
  Start();
  ads.Show("Rewarded_Android", ShowCallbacks());  // nothing loaded
  Frames(1);
  ads.loadError = AdLoadError::NoFill;
  ads.Load("Rewarded_Android", LoadCallbacks());
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"loadFailed Rewarded_Android NOT_INITIALIZED",
                                              "ready", "showFailed Rewarded_Android NOT_READY",
                                              "loadFailed Rewarded_Android NO_FILL"}));
  EXPECT_EQ(ads.calls,
            (std::vector<std::string>{"Load Rewarded_Android", "Initialize game-1",
                                      "Show Rewarded_Android", "Load Rewarded_Android"}));
}

TEST_F(RewardedAdsTest, ManualModeHoldsAnswersUntilReleased) {
  // In manual mode frames no longer deliver answers; only a release does.
  ads.answers.SetManual(true);
  ads.Initialize("g", false, {});
  ads.Load("Rewarded_iOS", LoadCallbacks());
  Frames(3);
  EXPECT_FALSE(ads.isInitialized());
  // The two held answers are the initialization and the load.
  EXPECT_EQ(ads.answers.held(), 2u);
  EXPECT_EQ(ads.answers.ReleaseAll(), 2);
  // The load was issued before initialization had been answered, yet it ends as loaded once both
  // are released. The empty initialization callbacks add no event.
  EXPECT_EQ(events, std::vector<std::string>{"loaded Rewarded_iOS"});
}

class PurchasesTest : public testing_support::EngineTest {
 protected:
  RecordingInAppPurchases store;
  std::vector<IapResult> results;
  void Buy(const std::string& id) {
    store.Buy(id, [this](const IapResult& r) { results.push_back(r); });
  }
};

TEST_F(PurchasesTest, SucceedsOrFailsAsScripted) {
  store.SetProducts({{"gems_100", "100 Gems", 0.99, "USD"}, {"gems_500", "500 Gems", 3.99, "SAR"}});
  // The scripted failure is used up by one purchase, so the first gems_500 is cancelled and the
  // second succeeds.
  store.FailNext("gems_500", {IapErrorKind::Cancelled, "user cancelled"});
  Buy("gems_500");
  Buy("gems_500");
  // This id is not in the product list, which gives ProductUnavailable.
  Buy("coins_x");
  Frames(1);
  // Set only after the first three purchases have been answered, so it affects gems_100 alone.
  store.error = IapError{IapErrorKind::PaymentDeclined, "declined"};
  Buy("gems_100");
  Frames(1);

  ASSERT_EQ(results.size(), 4u);
  ASSERT_TRUE(results[0].error);
  EXPECT_EQ(results[0].error->kind, IapErrorKind::Cancelled);
  ASSERT_TRUE(results[1].ok());
  EXPECT_EQ(results[1].transaction->productId, "gems_500");
  EXPECT_DOUBLE_EQ(results[1].transaction->price, 3.99);
  EXPECT_EQ(results[1].transaction->currencyCode, "SAR");
  EXPECT_FALSE(results[1].transaction->transactionId.empty());
  EXPECT_EQ(results[2].error->kind, IapErrorKind::ProductUnavailable);
  EXPECT_EQ(results[3].error->kind, IapErrorKind::PaymentDeclined);
  // Comparing the two flags for inequality means exactly one of transaction and error is set.
  for (const auto& r : results) EXPECT_NE(r.transaction.has_value(), r.error.has_value());
  // Only the successful gems_500 counts as completed, while purchases below lists all four
  // attempts.
  EXPECT_EQ(store.completed.size(), 1u);
  EXPECT_EQ(store.purchases,
            (std::vector<std::string>{"gems_500", "gems_500", "coins_x", "gems_100"}));
}

}  // namespace
