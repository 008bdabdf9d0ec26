#include "account/local_user_loader.h"
#include "account/user.h"
#include "app/scenes/scenes.h"
#include "app/templates/templates.h"
#include "engine/game_object.h"
#include "foundation/arabic_helper.h"
#include "foundation/main_menu_observer.h"
#include "foundation/menus_ref_cache.h"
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
