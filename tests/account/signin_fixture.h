/*
 * Sets a test down in the loading scene with a fake back end that is ready to answer. The
 * SignInTest constructor clears static state, installs the services and registers default answers
 * and scenes. A test then calls BuildManagers, changes answers where it needs to, and raises the
 * start with StartLoadingScene. What happened is read back from the fake's recorded calls, the
 * list of loaded scenes and the event log. The user and the catalogue are static and outlive a
 * test, so they are reset both before and after it.
 */
#pragma once

// The sign-in road over the in-process back end: the managers of the first scene, scene
// builders that only record which scene is up, the device's notifications, and an
// authentication answer that carries a whole user.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "account/bc_config.h"
#include "account/local_user_loader.h"
#include "account/rtt_events_listener.h"
#include "account/rtt_service_handler.h"
#include "account/user.h"
#include "account/user_model_test_support.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/scene_manager.h"
#include "foundation/general_events_holder.h"
#include "foundation/menus_ref_cache.h"
#include "foundation/popups_manager.h"
#include "foundation/ui_popup.h"
#include "foundation/ui_root.h"
#include "match/connection_manager.h"
#include "services/braincloud/client.h"
#include "services/device/local_notifications.h"
#include "services/locator.h"
#include "social/notifications/scheduled_notifications_manager.h"
#include "social/profile/profile_manager.h"
#include "store/vgoods_manager.h"
#include "support/engine_fixture.h"
#include "support/fake_braincloud.h"
#include "support/fake_content_store.h"
#include "ui/controls.h"
#include "ui/input.h"
#include "ui/widget.h"

namespace signin_testing {

using testing_support::BrainCloudAnswer;
using testing_support::BrainCloudCall;
using testing_support::FakeBrainCloud;

// Every app-wide event of the loader, by name, in the order raised.
class SignInEventLog {
 public:
  // The events are static members of the loader, so the log can listen before any loader has been
  // built.
  SignInEventLog() {
    Add(LocalUserLoader::OnAuthenticated, "authenticated");
    Add(LocalUserLoader::OnRelogin, "relogin");
    Add(LocalUserLoader::OnLogOut, "logout");
    Add(LocalUserLoader::OnUserDataReloaded, "reloaded");
    Add(LocalUserLoader::OnUserUpdated, "user");
    Add(LocalUserLoader::OnStatsUpdated, "stats");
    Add(LocalUserLoader::OnEquipsUpdated, "equips");
    Add(LocalUserLoader::OnWalletUpdated, "wallet");
    Add(LocalUserLoader::OnMiscUpdated, "misc");
    Add(LocalUserLoader::OnInventoryUpdated, "inventory");
    Add(LocalUserLoader::OnSocialDataUpdated, "social");
    // This event carries a payload and so does not fit Add, which takes events without arguments;
    // its token is kept apart for the destructor.
    _json = LocalUserLoader::OnAuthenticatedWithJson.AddListener(
        [this](const Json& j) {
          events.push_back("json");
          lastJson = j;
        },
        "SignInEventLog");
  }
  // The static events outlive the log and their callbacks hold its address, so each listener has
  // to be removed here.
  ~SignInEventLog() {
    for (auto& [event, token] : _plain) event->RemoveListener(token);
    LocalUserLoader::OnAuthenticatedWithJson.RemoveListener(_json);
  }
  // Returns the names and empties the list, so each check sees only what was raised since the last
  // one. Count looks at the same list and finds nothing from before a Take.
  std::vector<std::string> Take() { return std::exchange(events, {}); }
  int Count(const std::string& name) const {
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }

  std::vector<std::string> events;
  // Not cleared by Take, so it can still be read after the names have been taken.
  Json lastJson;

 private:
  // Keeps the event's address beside the token, since a token can only be removed from the event
  // that gave it. The callback holds this, so the log must stay where it was built.
  void Add(engine::Event<>& event, std::string name) {
    _plain.emplace_back(&event, event.AddListener([this, name] { events.push_back(name); }, "log"));
  }
  std::vector<std::pair<engine::Event<>*, engine::ListenerToken>> _plain;
  engine::ListenerToken _json;
};

class SignInTest : public testing_support::EngineTest {
 protected:
  // The same id as the user in user_data.json, so the profile that signs in and the user that is
  // loaded are one.
  static constexpr const char* kProfile = "5f1c2a9e-41b7-4c1e-9a55-0d3b7e2f8c61";

  SignInTest() {
    LocalUserLoader::User.reset();
    LocalUserLoader::AccountLoggingInFlag = false;
    VGoodsManager::VGoodsDefs.reset();
    notifications = std::make_shared<services::RecordingLocalNotifications>();
    services::Locator::Set<services::LocalNotifications>(notifications);
    fake = FakeBrainCloud::Create(engine());
    fake->SetProfile(kProfile, "session-1");
    bc = fake->Install(engine());
    userJson = user_model_testing::LoadJson("user_data.json");
    // AuthData runs at each request, so later edits to userJson show in the next authentication
    // answer. The script answer registered below is text fixed at this moment.
    fake->Respond("authentication", "AUTHENTICATE",
                  [this](const BrainCloudCall&) { return BrainCloudAnswer::Ok(AuthData()); });
    fake->RespondScript(LocalUserLoader::kUserLoadScript, userJson.dump());
    contentStore = std::make_shared<testing_support::FakeContentStore>();
    services::Locator::Set<services::IContentStore>(contentStore);
    // Must come before BuildManagers, which asks for each popup kind whether a template is
    // registered.
    app::templates::RegisterAll();
    for (const char* scene : {"LoadingScene", "MenuScene", "MaintenanceScene"}) {
      // Each scene gets a fresh UI root and menu cache after its name is recorded. buildScene is
      // looked up when the scene is built, so a test may set it at any time before that load.
      engine::SceneManager::RegisterScene(scene, 0, [this, scene] {
        loadedScenes.push_back(scene);
        engine::GameObject::Create("UI Root")->AddComponent<UIRoot>();
        engine::GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
        if (buildScene) buildScene(scene);
      });
    }
    // The tests start in the loading scene; they announce its start themselves.
    engine::SceneManager::LoadScene("LoadingScene");
    // Loading the scene above recorded its name; clearing it means that whatever is listed later
    // was loaded by the sign-in road.
    loadedScenes.clear();
  }
  ~SignInTest() override {
    LocalUserLoader::User.reset();
    VGoodsManager::VGoodsDefs.reset();
  }

  // The managers of the first scene, in the order the app places them.
  void BuildManagers(bool withStore = true) {
    Build([&] {
      using engine::GameObject;
      GameObject::Create("GeneralEventsHolder")->AddComponent<GeneralEventsHolder>();
      popups = GameObject::Create("PopupsManager")->AddComponent<PopupsManager>();
      for (const auto& entry : kPopupTypeNames) {
        // Kinds without a template get no entry, and OpenPopup allows for that by checking the
        // data it finds.
        if (!app::templates::HasPopupTemplate(entry.value)) continue;
        PopupsManager::PopupUIData data;
        data.Type = entry.value;
        data._popupAssetRef = services::AssetReference(app::templates::PopupKey(entry.value));
        popups->_popupsUIData.push_back(data);
      }
      GameObject::Create("ConnectionManager")->AddComponent<ConnectionManager>();
      GameObject::Create("BCConfig")->AddComponent<BrainCloud::BCConfig>();
      GameObject::Create("RTTServiceHandler")->AddComponent<BrainCloud::RTTServiceHandler>();
      GameObject::Create("RTTEventsListener")->AddComponent<RTTEventsListener>();
      GameObject::Create("ScheduledNotificationsManager")
          ->AddComponent<ScheduledNotificationsManager>();
      GameObject::Create("ProfileManager")->AddComponent<Social::ProfileManager>();
      // Without the store this pointer stays null, so such a test must not use it.
      if (withStore) store = GameObject::Create("VGoodsManager")->AddComponent<VGoodsManager>();
      loader = GameObject::Create("LocalUserLoader")->AddComponent<LocalUserLoader>();
      // These must match the reminder ids that AuthData writes, noLogin_1 to noLogin_3. They are
      // set inside Build, together with the component's creation.
      loader->noLoginNotificationIds = {"noLogin_1", "noLogin_2", "noLogin_3"};
    });
    // Gives the new managers a frame before the test acts on them.
    Frames(1);
  }

  // The authentication answer's data: the ids, the user and the reminders.
  std::string AuthData(const std::string& sessionId = "session-1") const {
    Json data = Json::object();
    data["profileId"] = kProfile;
    data["sessionId"] = sessionId;
    data["newUser"] = false;
    data["userData"] = userJson["userData"];
    Json reminders = Json::array();
    for (int i = 1; i <= 3; ++i) {
      // Hour and minute are both -1, and the fresh install test finds the reminders whole days
      // from now, the first 2880 minutes ahead, not at a set time of day.
      reminders.push_back({{"id", "noLogin_" + std::to_string(i)},
                           {"title", "title"},
                           {"body", "come back"},
                           {"hour", -1},
                           {"minute", -1},
                           {"repeatMins", 0},
                           {"maxRepeats", 0},
                           {"smallIcon", "icon_small"},
                           {"largeIcon", "icon_large"},
                           {"channelId", "loginChannel"},
                           {"channelName", "Login"},
                           {"channelDescription", "Reminders"},
                           {"isUTC", false}});
    }
    data["schedNotifsData"] = reminders;
    return data.dump();
  }

  // Needs BuildManagers first, as that creates the holder behind Instance().
  void StartLoadingScene() { GeneralEventsHolder::Instance()->OnLoadingSceneStarted.Invoke(); }
  int AuthCalls() const {
    return static_cast<int>(fake->CallsTo("authentication", "AUTHENTICATE").size());
  }
  std::string LastScene() const { return loadedScenes.empty() ? "" : loadedScenes.back(); }

  // The kind's popup when it is open, else null.
  template <class P = UIPopup>
  P* OpenPopup(PopupType type) {
    // Null comes back in several cases: no entry for the kind, no popup made yet, a popup that is
    // not a P, or one that is closed.
    auto* data = popups->DataOf(type);
    auto* popup = data ? dynamic_cast<P*>(data->_popup.get()) : nullptr;
    return popup && popup->IsOpen ? popup : nullptr;
  }
  // A missing label gives "?", so the comparison fails with a readable message instead of a null
  // access.
  static std::string TermOf(const engine::Ref<ui::Label>& l) { return l ? l->term : "?"; }
  // Presses the open popup's confirm button.
  void Confirm(PopupType type) {
    UIPopup* popup = OpenPopup(type);
    // A failed assertion leaves only this function, and the calling test goes on. It also needs
    // the function to return void.
    ASSERT_TRUE(popup) << "no open popup of kind " << EnumToString(type);
    // A real tap, followed by two frames, so the action behind the button has begun by the time
    // Confirm returns.
    ui::Tap(static_cast<engine::Component*>(popup->b_confirm.get()));
    Frames(2);
  }

  std::shared_ptr<FakeBrainCloud> fake;
  std::shared_ptr<BrainCloud::Client> bc;
  std::shared_ptr<services::RecordingLocalNotifications> notifications;
  Json userJson;
  // The loader, store and popups pointers are null until BuildManagers sets them, and they point
  // at components of engine objects, so the fixture does not delete them.
  LocalUserLoader* loader = nullptr;
  VGoodsManager* store = nullptr;
  std::vector<std::string> loadedScenes;
  // Adds a scene's own objects (a login menu, ...) when it is built.
  std::function<void(const std::string&)> buildScene;
  std::shared_ptr<testing_support::FakeContentStore> contentStore;
  PopupsManager* popups = nullptr;
  // Members are built before the constructor's body runs, so the log already listens while the
  // scenes and services are set up. Declared last, it is the first to be destroyed.
  SignInEventLog log;
};

}  // namespace signin_testing
