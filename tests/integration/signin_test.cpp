#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/bc_config.h"
#include "account/inventory.h"
#include "account/local_user_loader.h"
#include "account/rtt_events_listener.h"
#include "account/rtt_service_handler.h"
#include "account/user.h"
#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "integration/client_fixture.h"
#include "integration/program_run_fixture.h"
#include "services/braincloud/client.h"
#include "services/braincloud/http_transport.h"
#include "services/locator.h"
#include "store/vgoods_manager.h"

namespace integration {
namespace {

using Json = nlohmann::ordered_json;

// The whole program in process, from its first scene, against the local server: the
// device's preferences live in a file of the test's folder, so a restart of the engine is
// the app's next start on the same phone.
class SignInRunTest : public ProgramRunTest {
 protected:
  std::shared_ptr<BrainCloud::Client> AppClient() const {
    return BrainCloud::BCConfig::AppClient();
  }

  // Signs in from a fresh start to the menu scene; the signed-in profile's id.
  std::string SignInToTheMenu() {
    StartApp();
    EXPECT_TRUE(ReachesScene("MenuScene")) << "stuck in " << ActiveScene();
    EXPECT_TRUE(LocalUserLoader::User);
    return LocalUserLoader::User ? LocalUserLoader::User->ID : std::string();
  }
};

TEST_F(SignInRunTest, AFreshInstallSignsInAnonymouslyAndTheNextStartIsTheSameUser) {
  const std::string profileId = SignInToTheMenu();
  ASSERT_FALSE(profileId.empty());
  EXPECT_EQ(AppClient()->StoredProfileId(), profileId);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("hasLoggedOut", -1), 0);
  VGoodsManager* store = VGoodsManager::Instance();
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->IsStoreFetched);
  EXPECT_TRUE(VGoodsManager::VGoodsDefs->Find("avatar_01"));
  EXPECT_FALSE(VGoodsManager::VGoodsDefs->GetIAPPurchasableItems().empty());
  // The user data was reloaded with its inventory once the catalogue was in.
  EXPECT_TRUE(PumpUntil([] {
    return LocalUserLoader::User->Inventory &&
           LocalUserLoader::User->Inventory->OwnsAny("avatar_00");
  }));

  EXPECT_EQ(SignInToTheMenu(), profileId);
  // Neither the ids that sign the device in nor the session reach the log.
  EXPECT_FALSE(LogContains(profileId));
  EXPECT_FALSE(LogContains(AppClient()->StoredAnonymousId()));
  EXPECT_FALSE(LogContains(AppClient()->SessionId()));
}

TEST_F(SignInRunTest, AnEventTheServerSendsReachesItsListenerAndIsDeleted) {
  ASSERT_FALSE(SignInToTheMenu().empty());
  ASSERT_TRUE(PumpUntil([] {
    auto* rtt = BrainCloud::RTTServiceHandler::Instance();
    return rtt && rtt->IsRTTConnected();
  }));
  std::vector<std::string> givers;
  RTTEventsListener::Instance()->OnGiftReceived.AddListener(
      [&](std::shared_ptr<User> giver) { givers.push_back(giver ? giver->ID : "?"); }, "test");

  const Json gift = {{"summaryFriendData", {{"playerId", "giver-1"}, {"avatarIndex", 2}}},
                     {"playerId", "giver-1"},
                     {"name", "Sara"}};
  const Outcome sent = Run([&](auto ok, auto fail) {
    AppClient()->scripts().Run("root/testing/sendEvent",
                               Json{{"eventType", "giftReceieved"}, {"eventData", gift}}, ok, fail);
  });
  ASSERT_TRUE(sent.success) << sent.response;
  ASSERT_TRUE(PumpUntil([&] { return !givers.empty(); }));
  EXPECT_EQ(givers, std::vector<std::string>{"giver-1"});

  // Deleted on the server once dispatched.
  bool pendingLeft = true;
  for (int attempt = 0; attempt < 50 && pendingLeft; ++attempt) {
    const Outcome pending =
        Run([&](auto ok, auto fail) { AppClient()->events().GetEvents(ok, fail); });
    ASSERT_TRUE(pending.success) << pending.response;
    pendingLeft = !Json::parse(pending.response)["data"]["incoming_events"].empty();
  }
  EXPECT_FALSE(pendingLeft);
}

TEST_F(SignInRunTest, AStaleProfileIdIsResetAndTheSignInTriedAgain) {
  const std::string profileId = SignInToTheMenu();
  ASSERT_FALSE(profileId.empty());
  // The stored profile id no longer matches the stored anonymous id.
  engine::PlayerPrefs::SetString(BrainCloud::Client::kProfileIdKey,
                                 "00000000-0000-4000-8000-000000000000");
  engine::PlayerPrefs::Save();
  EXPECT_EQ(SignInToTheMenu(), profileId);
  EXPECT_TRUE(LogContains("Retrying authenticate...."));
  EXPECT_TRUE(LogContains("40206"));
}

TEST_F(SignInRunTest, AServerUnderMaintenanceLeadsToTheMaintenanceScene) {
  StartServer({"--testing", "--maintenance", "disabled"});
  StartApp();
  EXPECT_TRUE(ReachesScene("MaintenanceScene")) << "stuck in " << ActiveScene();
  EXPECT_FALSE(LocalUserLoader::User);
}

}  // namespace
}  // namespace integration
