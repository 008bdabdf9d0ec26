// Connection supervision: the request time-out watch, the reachability check, the
// disconnection scene and the way back, maintenance and focus.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "match/match_test_support.h"
#include "services/braincloud/client.h"
#include "services/http_client.h"
#include "services/locator.h"
#include "support/http_test_server.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace testing_support {
namespace {

// Connection tests over real HTTP to a local server, with the rest of the back end still the
// in-process fake. Two kinds of time are in play: Advance moves the seconds that the watch and the
// delayed steps count, while PumpHttp spends real time waiting for answers from the server's
// thread. A step that needs both, such as a delay followed by a web check, calls Advance first and
// PumpHttp after it.
class MatchConnectionTest : public MatchFlowTest {
 protected:
  MatchConnectionTest() {
    http = std::make_shared<services::CurlHttpClient>(engine());
    services::Locator::Set<services::IHttpClient>(http);
    connection().ReachabilityUrl = web.Url("/ping");
    connection().ReachabilityTimeoutSeconds = 5;
    // The flag is read at each request, so a test can take the internet away or bring it back
    // without registering the handler again. The body carries the WebPage item type that the check
    // looks for; a plain page without it counts as unreachable, as the blocking check's cases
    // show.
    web.Handle("/ping", [this](const TestHttpRequest&) {
      return reachable ? TestHttpResponse::Text("<html itemtype=\"http://schema.org/WebPage\">")
                       : dropped();
    });
    // Keeps the message's action, so that a test can call reconnect() in place of the user
    // pressing the button.
    MatchShell::Installed().showForcedMessage = [this](const std::string& c, const std::string&,
                                                       std::function<void()> action, bool) {
      shell.push_back("forced " + c);
      reconnect = std::move(action);
    };
  }
  // Closes the connection without any answer, which is how a missing network looks to the client,
  // as opposed to an error page.
  static TestHttpResponse dropped() {
    TestHttpResponse r;
    r.dropConnection = true;
    return r;
  }
  // Runs frames until `done`, waiting for HTTP between them (real time bounded).
  bool PumpHttp(const std::function<bool()>& done, double seconds = 10) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < limit) {
      Frames(1);
      if (done()) return true;
      http->WaitForActivity(20);
    }
    // One last look after the limit, so the condition is read at least once even when seconds is
    // 0.
    return done();
  }
  void LoseRealTime() {
    // New connections are refused before the present one is dropped; the other way round, a
    // reconnect within the two frames could succeed. The ASSERT below ends this helper and not the
    // calling test.
    fake->realTimeOpens = false;
    fake->DropRealTime();
    Frames(2);
    ASSERT_TRUE(rtt().IsRTTDisconnected());
  }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }

  HttpTestServer web;
  std::shared_ptr<services::CurlHttpClient> http;
  // Read by the web server's thread while the test sets it.
  std::atomic<bool> reachable = true;
  std::function<void()> reconnect;
};

TEST_F(MatchConnectionTest, TheWatchRestsInOfflineScenesAndRestartsWhileRealTimeIsUp) {
  connection().TIME_OUT = 0;
  engine::SceneManager::LoadScene("LoadingScene");
  Advance(5);
  EXPECT_EQ(connection().TIME_OUT, 0.0f);
  engine::SceneManager::LoadScene("MenuScene");
  // 19.9 s stays just short of the 20 s limit, so the count is still running; 0.2 s more makes
  // 20.1 and the watch starts again near 0. With real time up, that passing of the limit asks for
  // no web check.
  Advance(19.9);
  EXPECT_NEAR(connection().TIME_OUT, 19.9f, 0.05f);
  Advance(0.2);
  EXPECT_LT(connection().TIME_OUT, 0.5f);
  EXPECT_FALSE(connection().isDced);
  EXPECT_EQ(web.RequestCount("/ping"), 0u);
}

TEST_F(MatchConnectionTest, RealTimeDownButTheWebReachableKeepsTheUserWhereTheyAre) {
  LoseRealTime();
  // Counted after the loss and before the watch fires, so that connects made earlier are not taken
  // for the reconnect.
  const size_t connectsBefore = fake->CallsTo("rtt", "REQUEST_CONNECTION").size();
  connection().TIME_OUT = 0;
  Advance(20.1);
  EXPECT_TRUE(connection().isDced);
  EXPECT_GT(fake->CallsTo("rtt", "REQUEST_CONNECTION").size(),
            connectsBefore);  // a reconnect asked
  ASSERT_TRUE(web.WaitForRequests(1));
  // No running routine means that the web check has finished. Looking at the scene earlier would
  // pass even if the answer went on to change it.
  ASSERT_TRUE(PumpHttp([&] { return !engine().RunningRoutineCount(); }));
  EXPECT_EQ(Scene(), "MenuScene");
}

TEST_F(MatchConnectionTest, NoInternetLeadsToTheDisconnectionSceneAndBackWhenItReturns) {
  struct Case {
    const char* from;
    // A match is not resumed from here: coming from GameScene also leads back to the menu.
    const char* backTo;
  } cases[] = {{"MenuScene", "MenuScene"}, {"GameScene", "MenuScene"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    shell.clear();
    reachable = false;
    // The second pass begins with what the first left behind, so the flag, the shell's record and
    // the reachability are put back by hand.
    connection().isDced = false;
    engine::SceneManager::LoadScene(c.from);
    int disconnected = 0, reconnected = 0;
    auto t1 = connection().OnInternetDisconnected.AddListener([&] { ++disconnected; });
    auto t2 = connection().OnNetworkReconnected.AddListener([&] { ++reconnected; });
    // Nothing opens real time again in this test, so on the second pass it is normally still down
    // and must not be dropped twice.
    if (!rtt().IsRTTDisconnected()) LoseRealTime();
    // Starts the watch close to its end: 19.9 plus 0.2 passes the 20 s limit without advancing
    // through all of it.
    connection().TIME_OUT = 19.9f;
    Advance(0.2);
    ASSERT_TRUE(PumpHttp([&] { return Scene() == "ConnectionScene"; }));
    EXPECT_EQ(disconnected, 1);
    // The scene checks again after 2 s and tells the user when it still fails.
    Advance(2.1);
    ASSERT_TRUE(PumpHttp([&] { return ShellCalled("forced MSG_DISCONNECTED_FROM_INTERNET"); }));
    // Calling an empty std::function throws, so the test stops here if no action was handed over.
    ASSERT_TRUE(reconnect);

    reachable = true;
    const int64_t before = connection().LastConnectionDate;
    reconnect();
    Advance(2.1);
    ASSERT_TRUE(PumpHttp([&] { return ShellCalled("loading MSG_TRYING_TO_RECONNTECT"); }));
    // The success message stays up for about 3 s before the scene changes, hence the further 3.1
    // s.
    Advance(3.1);
    EXPECT_EQ(Scene(), c.backTo);
    EXPECT_EQ(reconnected, 1);
    EXPECT_GT(connection().LastConnectionDate, before);
    // The listeners hold references to counters local to this pass, which would dangle if they
    // were called in the next one.
    connection().OnInternetDisconnected.RemoveListener(t1);
    connection().OnNetworkReconnected.RemoveListener(t2);
  }
}

TEST_F(MatchConnectionTest, TheDisconnectionSceneShowsEachCheckAndItsOutcome) {
  reachable = false;
  connection().RedirectToDisconnectionScene();
  ASSERT_EQ(Scene(), "ConnectionScene");
  Frames(1);
  engine::GameObject* icon = engine::GameObject::FindWithTag(ConnectionManager::kNetworkIconTag);
  engine::GameObject* label =
      engine::GameObject::FindWithTag(ConnectionManager::kConnectingLabelTag);
  ASSERT_TRUE(icon);
  ASSERT_TRUE(label);
  EXPECT_TRUE(icon->GetComponent<ui::Tweener>()->enabled());  // checking
  EXPECT_TRUE(label->activeSelf());
  Advance(2.1);
  ASSERT_TRUE(PumpHttp([&] { return ShellCalled("forced MSG_DISCONNECTED_FROM_INTERNET"); }));
  EXPECT_FALSE(icon->GetComponent<ui::Tweener>()->enabled());
  EXPECT_EQ(icon->GetComponent<ui::Widget>()->color, engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(label->activeSelf());
  reachable = true;
  reconnect();
  // The label returns at once, with no frame run, while the outcome comes only after the 2 s delay
  // and the web's answer.
  EXPECT_TRUE(label->activeSelf());
  Advance(2.1);
  ASSERT_TRUE(PumpHttp([&] { return ShellCalled("loading MSG_TRYING_TO_RECONNTECT"); }));
  EXPECT_EQ(icon->GetComponent<ui::Widget>()->color, engine::Color(0, 1, 0, 1));
  EXPECT_FALSE(label->activeSelf());
  Advance(3.1);
  EXPECT_EQ(Scene(), "MenuScene");
}

TEST_F(MatchConnectionTest, LosingTheInternetEndsTheMatchAndItsLobby) {
  auto data = std::make_shared<LobbyData>();
  data->GameType = GameType::quickPlayNow;
  lobbyLogic().Play(data);
  Frames(2);
  ASSERT_TRUE(manager().IsPlayerInsideChallenge());
  // Called directly, with no failed web check before it: the redirection itself has to clear the
  // lobby, the pending search and the challenge.
  connection().RedirectToDisconnectionScene();
  Frames(1);
  EXPECT_FALSE(lobbyLogic().LobbyInstance);
  EXPECT_FALSE(lobbyLogic().RoomCreationPending);
  EXPECT_FALSE(manager().IsPlayerInsideChallenge());
  EXPECT_TRUE(ShellCalled("vs ReadyToClose"));
}

TEST_F(MatchConnectionTest, MaintenanceAndFocus) {
  connection().RedirectToMaintenanceScene();
  EXPECT_EQ(Scene(), "MaintenanceScene");
  std::vector<bool> paused;
  connection().OnAppPaused.AddListener([&](bool p) { paused.push_back(p); });
  engine().SetApplicationFocus(false);
  engine().SetApplicationFocus(true);
  // The listener is told whether the program is paused, the opposite of focus: losing focus gives
  // true and regaining it gives false.
  EXPECT_EQ(paused, (std::vector<bool>{true, false}));
}

TEST_F(MatchConnectionTest, TheBlockingCheckRunsOffTheMainThread) {
  engine::SceneManager::LoadScene("ConnectionScene");
  struct Case {
    std::string body;
    bool reachable;
  } cases[] = {{"<div itemscope itemtype=\"http://schema.org/WebPage\">", true}, {"<html>", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    shell.clear();
    TestHttpResponse held = TestHttpResponse::Text(c.body);
    // The server holds the answer until ReleaseHeld, which this same thread calls further down. A
    // call that waited for the page would therefore be caught by the one-second bound.
    held.hold = true;
    web.Handle("/legacy", held);
    connection().ReachabilityUrl = web.Url("/legacy");
    const auto start = std::chrono::steady_clock::now();
    connection().RequestWebConnection_legacy();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    Frames(3);  // the frame loop goes on while the page is held
    EXPECT_TRUE(shell.empty());
    web.ReleaseHeld();
    ASSERT_TRUE(Pump([&] { return !shell.empty(); }));
    // The two expectations are opposites, so each body must lead to its own message and not to the
    // other one.
    EXPECT_EQ(ShellCalled("loading MSG_TRYING_TO_RECONNTECT"), c.reachable);
    EXPECT_EQ(ShellCalled("forced MSG_DISCONNECTED_FROM_INTERNET"), !c.reachable);
    // Drops whatever the outcome has scheduled, such as the move to the menu that follows a
    // success, before it can fire in the next pass.
    connection().CancelInvoke();
  }
}

}  // namespace
}  // namespace testing_support

// The environment belongs to the whole process, so the variable is cleared before the first check
// and again at the end. A page named there is used as it stands, while the server's address gets
// the /reachability path added.
TEST(ReachabilitySettingsTest, ThePageIsTheServersUnlessTheEnvironmentNamesOne) {
  ::unsetenv("BALOOT_REACHABILITY_URL");
  EXPECT_EQ(ConnectionManager::ConfiguredReachabilityUrl("http://127.0.0.1:4321"),
            "http://127.0.0.1:4321/reachability");
  ::setenv("BALOOT_REACHABILITY_URL", "https://example.org/", 1);
  EXPECT_EQ(ConnectionManager::ConfiguredReachabilityUrl("http://127.0.0.1:4321"),
            "https://example.org/");
  ::unsetenv("BALOOT_REACHABILITY_URL");
}
