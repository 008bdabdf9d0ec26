// A profile holder opening a profile through the profile manager, on the engine's manual
// clock with a scripted back end: a failed load shows the program's error popup, whose
// confirm button asks again.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/local_user_loader.h"
#include "account/user.h"
#include "app/templates/templates.h"
#include "engine/scene_manager.h"
#include "foundation/error_popup.h"
#include "foundation/popups_manager.h"
#include "foundation/ui_root.h"
#include "services/braincloud/client.h"
#include "services/locator.h"
#include "social/profile/profile_manager.h"
#include "social/profile/ui_profile_holder.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"
#include "support/fake_content_store.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace {

using engine::GameObject;
using testing_support::BrainCloudAnswer;
using testing_support::FakeBrainCloud;

constexpr const char* kLoadScript = "root/events/profile/profile_load";

class ProfileHolderTest : public testing_support::EngineTest {
 protected:
  // Relies on `fake` being declared before `client`, since members are initialised in the order of
  // declaration and the client comes from the fake.
  ProfileHolderTest() : fake(FakeBrainCloud::Create(engine())), client(fake->Install(engine())) {}

  // Works from the bottom up: content store and templates first, then the scene with its UI root,
  // then the popups manager, whose error popup is referred to by its template key. The holder
  // comes last.
  void SetUp() override {
    store = std::make_shared<testing_support::FakeContentStore>();
    services::Locator::Set<services::IContentStore>(store);
    app::templates::RegisterAll();
    engine::SceneManager::RegisterScene(
        "MenuScene", 3, [] { GameObject::Create("UI Root")->AddComponent<UIRoot>(); });
    engine::SceneManager::LoadScene("MenuScene");
    LocalUserLoader::User = std::make_shared<User>("me", "Me", AITypes::none, 1);
    Build([&] {
      popups = GameObject::Create("PopupsManager")->AddComponent<PopupsManager>();
      PopupsManager::PopupUIData data;
      data.Type = PopupType::Error;
      data._popupAssetRef = services::AssetReference(app::templates::PopupKey(PopupType::Error));
      popups->_popupsUIData.push_back(data);
      GameObject::Create("Profiles")->AddComponent<Social::ProfileManager>();
      GameObject* g = GameObject::Create("Holder");
      g->AddComponent<ui::Sprite>();
      g->AddComponent<ui::BoxCollider>();
      g->AddComponent<ui::Button>();
      holder = g->AddComponent<UI_ProfileHolder>();
      holder->l_playerName = GameObject::Create("Name", &g->transform())->AddComponent<ui::Label>();
    });
    Frames(1);
    // The user shown, "u2", is not the local user "me", which is why `isMine` is expected to be
    // false later.
    holder->UpdateUser(std::make_shared<User>("u2", "Noura", AITypes::none, 2), true, 0);
  }
  // The local user is static and would otherwise stay set for the next test.
  void TearDown() override { LocalUserLoader::User.reset(); }

  // Gives the error popup only while it is open. It is null when the manager has no entry for the
  // type, when there is no popup of that class yet, and when the popup has been closed.
  ErrorPopup* Error() const {
    auto* data = popups->DataOf(PopupType::Error);
    auto* popup = data ? dynamic_cast<ErrorPopup*>(data->_popup.get()) : nullptr;
    return popup && popup->IsOpen ? popup : nullptr;
  }
  // Counts load requests since the start of the test, so the expected numbers grow from 1 to 3.
  // Each comparison adds 0 or 1.
  int Loads() const {
    int n = 0;
    for (const auto& call : fake->Calls()) n += call.ScriptName() == kLoadScript;
    return n;
  }

  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> client;
  std::shared_ptr<testing_support::FakeContentStore> store;
  PopupsManager* popups = nullptr;
  UI_ProfileHolder* holder = nullptr;
};

TEST_F(ProfileHolderTest, AFailedLoadShowsTheErrorWithARetryThatLoadsAgain) {
  fake->RespondScript(kLoadScript, BrainCloudAnswer::Fail(500, 40600, "internal"));
  ui::Tap(&holder->gameObject());
  Advance(1);
  // One tap makes one request; a failure is not repeated until the player asks for it.
  EXPECT_EQ(Loads(), 1);
  ErrorPopup* popup = Error();
  // Asserted because the popup is dereferenced right after.
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->l_confirmText->term, "CMN_RETRY");
  EXPECT_EQ(holder->l_playerName->text, "Noura") << "the holder stays as it was";

  // The retry asks again; this time the profile comes and the holder shows it.
  fake->RespondScript(kLoadScript,
                      R"({"userData": {
          "main": {"wasGsUser": false, "id": "u2", "name": "Noura Q", "email": "",
                   "shortCode": "NQ", "level": 3, "aiType": "none", "status": "online",
                   "lastOnlineDate": 0, "isNewUser": false, "isTester": false},
          "equips": {"avatarIndex": 2, "cardBgIndex": 1, "roomBgIndex": 1,
                     "chatBubbleBgIndex": 1, "badgeIndex": -1, "frameIndex": 1,
                     "nameEffectIndex": 0},
          "stats": {"experiencePoints": 30}}})");
  // The good answer was set up before this tap, so the second request receives the profile and the
  // popup closes.
  ui::Tap(popup->b_confirm.get());
  Advance(1);
  EXPECT_EQ(Loads(), 2);
  EXPECT_EQ(Error(), nullptr);
  ASSERT_TRUE(holder->profileUser);
  EXPECT_EQ(holder->profileUser->ID, "u2");
  // The holder was given "Noura"; the longer name can only come from the loaded profile.
  EXPECT_EQ(holder->profileUser->Name, "Noura Q");
  EXPECT_FALSE(holder->isMine);

  // Declining the retry loads nothing more.
  fake->RespondScript(kLoadScript, BrainCloudAnswer::Fail(500, 40600, "internal"));
  ui::Tap(&holder->gameObject());
  Advance(1);
  popup = Error();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->b_cancel);
  ui::Tap(popup->b_cancel.get());
  Advance(1);
  // The third request belongs to the tap on the holder. Cancelling closes the popup and adds none.
  EXPECT_EQ(Loads(), 3);
  EXPECT_EQ(Error(), nullptr);
}

}  // namespace
