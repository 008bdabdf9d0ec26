#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "account/account_menus.h"
#include "account/bc_config.h"
#include "account/local_user_loader.h"
#include "account/user.h"
#include "app/app.h"
#include "app/scenes/scenes.h"
#include "engine/engine.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/error_popup.h"
#include "integration/client_fixture.h"
#include "services/braincloud/client.h"
#include "services/locator.h"
#include "store/vgoods_manager.h"
#include "ui/controls.h"
#include "ui/widget.h"

namespace integration {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kEmail = "noura@example.test";
constexpr const char* kPassword = "s3cret-Pass";

// The account screens of the whole program against the local server.
class AccountsRunTest : public ClientTest {
 protected:
  void TearDown() override {
    LocalUserLoader::User.reset();
    VGoodsManager::VGoodsDefs.reset();
    ClientTest::TearDown();
  }

  void StartApp() {
    LocalUserLoader::User.reset();
    VGoodsManager::VGoodsDefs.reset();
    services::Locator::Clear();
    engine::Engine::Options options = DefaultOptions();
    options.prefs = std::make_shared<engine::SqlitePrefsStore>(_dataDir + "/prefs.db");
    RestartEngine(std::move(options));
    _http = std::make_shared<services::CurlHttpClient>(engine());
    app::InstallServices(engine(), _server->url(), _dataDir + "/client", BALOOT_TEST_SOURCE_DIR);
    app::scenes::Settings() = {};
    app::scenes::Settings().remoteConfigServerUrl = _server->url();
    app::RegisterScenesAndTemplates();
    engine::SceneManager::LoadScene("InitScene");
  }

  std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name; }
  bool ReachesScene(const std::string& scene) {
    return PumpUntil([&] { return ActiveScene() == scene; }, 60);
  }
  static void Type(const engine::Ref<ui::InputField>& field, const std::string& text) {
    field->SetValue(text);
  }
  // The error popup's term once it shows, or empty.
  bool ErrorShown(const std::string& term) {
    return PumpUntil(
        [&] {
          auto* popup = engine::FindObjectOfType<ErrorPopup>();
          return popup && popup->IsOpen && popup->l_content && popup->l_content->term == term;
        },
        20);
  }
};

TEST_F(AccountsRunTest, AGuestLinksAnEmailThenLogsInWithItAndAWrongPasswordIsRefused) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_TRUE(LocalUserLoader::User && LocalUserLoader::User->IsGuest());
  const std::string profileId = LocalUserLoader::User->ID;

  auto* signup = engine::FindObjectOfType<SignupMenu>();
  ASSERT_TRUE(signup);
  signup->Open();
  Type(signup->tf_email, kEmail);
  Type(signup->tf_pass, kPassword);
  Type(signup->tf_passConfirm, kPassword);
  Type(signup->tf_name, "  Noura  ");
  signup->OnClickSignup();
  ASSERT_TRUE(PumpUntil([] { return LocalUserLoader::User && !LocalUserLoader::User->IsGuest(); }));
  EXPECT_EQ(LocalUserLoader::User->ID, profileId);
  ASSERT_TRUE(ReachesScene("MenuScene"));
  // The password never reaches the log.
  EXPECT_FALSE(LogContains(kPassword));

  // Logged out: the login menu of the loading scene.
  LocalUserLoader::Instance()->HandlePostLogOut();
  ASSERT_TRUE(ReachesScene("LoadingScene"));
  LoginMenu* login = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    login = engine::FindObjectOfType<LoginMenu>();
    return login && login->IsOpen;
  }));
  Type(login->tf_email, kEmail);
  Type(login->tf_pass, "wrong-password");
  login->OnClickLogIn();
  EXPECT_TRUE(ErrorShown("ERR_112"));

  login = engine::FindObjectOfType<LoginMenu>();
  Type(login->tf_email, std::string(" ") + kEmail + " ");
  Type(login->tf_pass, kPassword);
  login->OnClickLogIn();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  ASSERT_TRUE(LocalUserLoader::User);
  EXPECT_EQ(LocalUserLoader::User->ID, profileId);
  EXPECT_FALSE(LogContains(kPassword));
}

TEST_F(AccountsRunTest, ANewAccountWithATakenEmailIsRefusedAndRecoverySendsOnceInFiveSeconds) {
  StartApp();
  ASSERT_TRUE(ReachesScene("MenuScene"));
  const Outcome attached = Run([&](auto ok, auto fail) {
    BrainCloud::BCConfig::AppClient()->identity().AttachEmail(kEmail, kPassword, ok, fail);
  });
  ASSERT_TRUE(attached.success) << attached.response;
  LocalUserLoader::Instance()->HandlePostLogOut();
  ASSERT_TRUE(ReachesScene("LoadingScene"));
  ASSERT_TRUE(PumpUntil([&] {
    auto* login = engine::FindObjectOfType<LoginMenu>();
    return login && login->IsOpen;
  }));

  // Registration of the same e-mail with another password: taken.
  auto* signup = engine::FindObjectOfType<SignupMenu>();
  ASSERT_TRUE(signup);
  signup->Open();
  Type(signup->tf_email, kEmail);
  Type(signup->tf_pass, "another-pass");
  Type(signup->tf_passConfirm, "another-pass");
  Type(signup->tf_name, "Sara");
  signup->OnClickSignup();
  EXPECT_TRUE(ErrorShown("ERR_007"));
  EXPECT_EQ(ActiveScene(), "LoadingScene");

  auto* recovery = engine::FindObjectOfType<ForgetPasswordMenu>();
  ASSERT_TRUE(recovery);
  recovery->Open();
  Type(recovery->tf_email, kEmail);
  recovery->OnClickSendVerifyCode();
  EXPECT_FALSE(recovery->b_sendVerifyCode->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return recovery->goStep2->activeSelf(); }));
  EXPECT_FALSE(recovery->b_sendVerifyCode->isEnabled()) << "the button rests again";
  ASSERT_TRUE(PumpUntil([&] { return recovery->b_sendVerifyCode->isEnabled(); }, 10));

  // The code from the mail sets a new password that signs in.
  const Outcome mail = Run([&](auto ok, auto fail) {
    BrainCloud::BCConfig::AppClient()->scripts().Run("root/testing/lastMail", Json{{"to", kEmail}},
                                                     ok, fail);
  });
  ASSERT_TRUE(mail.success) << mail.response;
  const std::string body = Json::parse(mail.response)["data"]["response"]["body"];
  const std::string code = body.substr(body.rfind(' ') + 1);
  ASSERT_FALSE(LogContains(code));
  Type(recovery->tf_token, " " + code + " ");
  Type(recovery->tf_newPass, "brand-new-pass");
  Type(recovery->tf_confirmNewPass, "brand-new-pass");
  recovery->OnClickConfirmNewPassword();
  LoginMenu* login = nullptr;
  ASSERT_TRUE(PumpUntil([&] {
    login = engine::FindObjectOfType<LoginMenu>();
    return login && login->IsOpen && !recovery->IsOpen;
  }));
  Type(login->tf_email, kEmail);
  Type(login->tf_pass, "brand-new-pass");
  login->OnClickLogIn();
  EXPECT_TRUE(ReachesScene("MenuScene"));
}

}  // namespace
}  // namespace integration
