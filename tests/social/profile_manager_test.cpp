/*
 * Tests profile changes that wait for the server: the local user's name and equipment change only
 * after a successful answer. A scripted back end accepts or refuses the requests, and the
 * callbacks collect an optional error that is empty on success. The fixture also records name
 * change events and popup messages, so a test can tell a refusal from a request that was never
 * sent.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "account/equips.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "foundation/game_helper.h"
#include "services/braincloud/client.h"
#include "social/profile/profile_manager.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"

namespace {

using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;

class ProfileManagerTest : public testing_support::EngineTest {
 protected:
  ProfileManagerTest() : fake(FakeBrainCloud::Create(engine())), client(fake->Install(engine())) {
    auto me = std::make_shared<User>("me");
    me->Name = "Old";
    // Avatar 3 and frame 1 are worn from the start, and the equip test relies on both.
    me->Equips = std::make_shared<Equips>(3, 1);
    LocalUserLoader::User = me;
    Build([&] {
      manager = engine::GameObject::Create("Profiles")->AddComponent<Social::ProfileManager>();
    });
    manager->OnNameChanged.AddListener([this] { ++nameChanges; }, "test");
    // Popup messages are caught here as keys instead of being shown.
    GameHelper::ShowMessagePopup.Install(
        [this](const std::string& key, int32_t, float) { shown.push_back(key); });
  }
  ~ProfileManagerTest() override { LocalUserLoader::User.reset(); }

  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> client;
  Social::ProfileManager* manager = nullptr;
  int nameChanges = 0;
  std::vector<std::string> shown;
};

TEST_F(ProfileManagerTest, RenameChangesTheNameOnlyWhenTheServerTakesIt) {
  std::vector<std::optional<Error>> results;
  manager->Req_ChangeName("Noura", 1, [&](const auto& error) { results.push_back(error); });
  Frames(3);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]);
  EXPECT_EQ(LocalUserLoader::User->Name, "Noura");
  EXPECT_EQ(nameChanges, 1);
  // The second argument of the rename is not passed on to the server under a "gender" key.
  EXPECT_EQ(fake->LastCall("playerState", "UPDATE_NAME")->Data().dump().find("gender"),
            std::string::npos);

  fake->Respond("playerState", "UPDATE_NAME", BrainCloudAnswer::Fail(400, 40346, "bad name"));
  manager->Req_ChangeName("Bad", 0, [&](const auto& error) { results.push_back(error); });
  Frames(3);
  ASSERT_EQ(results.size(), 2u);
  ASSERT_TRUE(results[1]) << "a refused name is reported to the caller";
  // The server's reason code becomes part of a text key: 40346 gives "ERR_40346". Name and event
  // count stay as they were after the first rename.
  EXPECT_EQ(results[1]->Content, "ERR_40346");
  EXPECT_EQ(LocalUserLoader::User->Name, "Noura");
  EXPECT_EQ(nameChanges, 1);
}

TEST_F(ProfileManagerTest, EquipRunsTheScriptUnlessAlreadyWorn) {
  std::vector<std::optional<Error>> results;
  // Avatar 3 is already worn, so neither of these two requests runs the script or calls back. A
  // caller cannot count on its callback in this case.
  manager->Req_Equip(VGoodCategory::avatar, 3, "MSG_ALREADY_EQUIPPED",
                     [&](const auto& e) { results.push_back(e); });
  manager->Req_Equip(VGoodCategory::avatar, 3, "", [&](const auto& e) { results.push_back(e); });
  Frames(3);
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(shown, (std::vector<std::string>{"MSG_ALREADY_EQUIPPED"}));
  EXPECT_TRUE(fake->ScriptCalls(Social::ProfileManager::kEquipScript).empty());

  manager->Req_Equip(VGoodCategory::avatar, 12, "", [&](const auto& e) { results.push_back(e); });
  Frames(3);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]);
  // The accepted request replaces avatar 3 with 12 on the local user without a new profile load in
  // this test.
  EXPECT_EQ(LocalUserLoader::User->Equips->AvatarIndex, 12);
  auto calls = fake->ScriptCalls(Social::ProfileManager::kEquipScript);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ScriptData().dump(), R"({"equipCategory":"avatar","equipIndex":12})");

  fake->RespondScript(std::string(Social::ProfileManager::kEquipScript),
                      BrainCloudAnswer::Fail(400, 40001, "nope"));
  manager->Req_Equip(VGoodCategory::frame, 6, "", [&](const auto& e) { results.push_back(e); });
  Frames(3);
  ASSERT_EQ(results.size(), 2u);
  ASSERT_TRUE(results[1]);
  EXPECT_EQ(results[1]->Type, ErrorType::BrainCloud);
  // Here the server's own message is found in the error's content, unlike the rename, which
  // reports a key.
  EXPECT_NE(results[1]->Content.find("nope"), std::string::npos);
  // Frame 6 was refused, so frame 1 is still worn.
  EXPECT_EQ(LocalUserLoader::User->Equips->FrameIndex, 1);
}

}  // namespace
