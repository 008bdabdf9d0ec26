#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "backend/local_user_loader.h"
#include "backend/user.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/main_menu_observer.h"
#include "foundation/menus_ref_cache.h"
#include "match/connection_manager.h"
#include "ui/tweener.h"
#include "ui/widget.h"

namespace app::scenes {

namespace {

// Stands for the persistent top layer until the home screen exists: once the menu scene
// has started it says the scene is ready (which ends the logo screen) and shows who is
// signed in.
class MenuSceneReady : public engine::Component {
 public:
  engine::Ref<ui::Label> l_userName;

  void Start() override {
    if (l_userName && LocalUserLoader::User) l_userName->SetText(LocalUserLoader::User->Name);
    LocalUserLoader::OnMenuSceneLoaded.Invoke();
  }
};

}  // namespace

// The menu scene: the home screen's place once signed in.
void BuildMenuScene() {
  engine::Transform& uiRoot = AddUIRoot();
  AddSharedMenus(uiRoot);
  engine::GameObject* home = engine::GameObject::Create("HomeMenu", &uiRoot);
  home->AddComponent<ui::Panel>()->depth = 1;
  auto* ready = home->AddComponent<MenuSceneReady>();
  ready->l_userName = templates::AddPlainLabel(home->transform(), "UserName", 2);
  engine::GameObject::Create("MainMenuObserver")->AddComponent<MainMenuObserver>();
  engine::GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
}

// The disconnection scene: the connection manager sends the user here when the internet
// is gone. The network icon pulses while a check runs and turns red or green with its
// outcome; the label says that the app is trying to reconnect. The manager's messages (the
// disconnection message with its reconnect button, the reconnecting popup) come from the
// persistent popups manager.
void BuildConnectionScene() {
  engine::Transform& uiRoot = AddUIRoot();
  engine::GameObject* screen = engine::GameObject::Create("ConnectionScreen", &uiRoot);
  screen->AddComponent<ui::Panel>()->depth = 1;
  templates::AddScreenCatcher(screen->transform(), "Background", 0);
  engine::GameObject* icon = engine::GameObject::Create("NetworkIcon", &screen->transform());
  icon->SetTag(std::string(ConnectionManager::kNetworkIconTag));
  auto* sprite = icon->AddComponent<ui::Sprite>();
  sprite->depth = 2;
  sprite->spriteName = "icon_network";
  auto* pulse = icon->AddComponent<ui::TweenColor>();
  pulse->from = engine::Color::white();
  pulse->to = engine::Color(1, 1, 1, 0.3f);
  pulse->duration = 0.6f;
  pulse->style = ui::Tweener::Style::PingPong;
  pulse->SetEnabled(false);
  ui::Label* connecting = templates::AddTermLabel(screen->transform(), "ConnectingLabel", 3);
  connecting->gameObject().SetTag(std::string(ConnectionManager::kConnectingLabelTag));
  ArabicHelper::AssignKeyToLabel(connecting, "MSG_TRYING_TO_RECONNTECT");
  engine::GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
}

// The maintenance scene: the back end is closed for now; there is nothing to do but wait.
void BuildMaintenanceScene() {
  engine::Transform& uiRoot = AddUIRoot();
  engine::GameObject* screen = engine::GameObject::Create("MaintenanceScreen", &uiRoot);
  screen->AddComponent<ui::Panel>()->depth = 1;
  templates::AddScreenCatcher(screen->transform(), "Background", 0);
  ArabicHelper::AssignKeyToLabel(templates::AddTermLabel(screen->transform(), "Message", 2),
                                 "MSG_UNDER_MAINTENANCE");
  engine::GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
}

}  // namespace app::scenes
