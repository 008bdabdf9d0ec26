/*
 * Checks how the outcome of the version check picks the application the client is initialised
 * with, and how the developer label follows. The fixture puts an uninitialised client in the
 * locator and builds the config, the settings and a tagged label around it. A test then sets the
 * status and raises the validation event, or initialises the client directly, and gives the
 * components a frame before reading the label.
 */
#include "account/bc_config.h"

#include <gtest/gtest.h>

#include "account/game_settings.h"
#include "engine/game_object.h"
#include "services/braincloud/client.h"
#include "services/locator.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"
#include "ui/widget.h"

namespace {

using BrainCloud::BCConfig;

// A client that is not yet initialised, over the in-process back end, with the shipped
// settings' applications.
class BCConfigTest : public testing_support::EngineTest {
 protected:
  BCConfigTest() {
    fake = testing_support::FakeBrainCloud::Create(engine());
    BrainCloud::ClientSettings settings;
    settings.serverUrl = "http://fake.invalid";
    // Differs from the live application, so a refused version ending on 10001 cannot be the
    // default showing through.
    settings.defaultApp = "dev";
    settings.SetApp("live", {"10001", "live-key"});
    settings.SetApp("preview", {"10002", "preview-key"});
    settings.SetApp("dev", {"10003", "dev-key"});
    client = std::make_shared<BrainCloud::Client>(engine(), fake, settings);
    services::Locator::Set<BrainCloud::Client>(client);
    Build([&] {
      config = engine::GameObject::Create("BCConfig")->AddComponent<BCConfig>();
      gameSettings = engine::GameObject::Create("GameSettings")->AddComponent<GameSettings>();
      auto* info = engine::GameObject::Create("DevInfo");
      // The tag is the only link made here between the label and the config, which is never handed
      // a pointer to it.
      info->SetTag(BCConfig::kDevInfoTag);
      devInfo = info->AddComponent<ui::Label>();
    });
    config->OnBrainCloudInited.AddListener([this] { ++inited; }, "t");
    Frames(2);
  }

  std::shared_ptr<testing_support::FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> client;
  BCConfig* config = nullptr;
  GameSettings* gameSettings = nullptr;
  ui::Label* devInfo = nullptr;
  int inited = 0;
};

TEST_F(BCConfigTest, TheVersionCheckPicksTheApplicationAndTheDeveloperLabelFollows) {
  struct Case {
    bool valid;
    AppStatus status;
    const char* appId;
    const char* label;  // null: hidden
  };
  const Case cases[] = {
      {true, AppStatus::Dev, "10003", "Current Server: Dev"},
      {true, AppStatus::Preview, "10002", "Current Server: Preview"},
      {true, AppStatus::Live, "10001", nullptr},
      {true, AppStatus::Old, "10001", nullptr},
      // A refused version still gets a client: the live application's.
      {false, AppStatus::Preview, "10001", nullptr},
  };
  // The rows share one client, so each must replace the application left by the row before.
  // Preview appears twice, giving 10002 when valid and 10001 when refused: the refusal outranks
  // the status.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(EnumToString(c.status)) + (c.valid ? " valid" : " refused"));
    gameSettings->_appStatus = c.status;
    gameSettings->OnGameVersionValidated.Invoke(c.valid);
    Frames(1);
    EXPECT_TRUE(client->IsInitialized());
    EXPECT_EQ(client->AppId(), c.appId);
    EXPECT_EQ(devInfo->alpha(), c.label ? 1.f : 0.f);
    if (c.label) {
      EXPECT_EQ(devInfo->text, c.label);
    }
  }
  // Five validations raise the event once only, so listeners must not expect it on a later change
  // of application.
  EXPECT_EQ(inited, 1);
  EXPECT_TRUE(config->isInitialized);
  EXPECT_FALSE(LogContains("live-key"));
}

TEST_F(BCConfigTest, ADevelopmentBuildOnThePreviewApplicationSaysSo) {
  gameSettings->_appStatus = AppStatus::Dev;
  // Goes round the version check, so the build's status and the application disagree. The label
  // then names the application's server, with a different wording from the table above.
  client->Initialize("http://fake.invalid", "preview-key", "10002", "1.0.0");
  Frames(1);
  EXPECT_EQ(devInfo->alpha(), 1.f);
  EXPECT_EQ(devInfo->text, "Current Server: preview server");
}

}  // namespace
