#include "app/scenes/scenes.h"
#include "engine/game_object.h"
#include "foundation/back_button_manager.h"
#include "foundation/loading_scene_observer.h"
#include "foundation/menus_ref_cache.h"

namespace app::scenes {

// The loading scene: where sign-in starts, announced by its observer, with the login
// screens; the back key asks to quit.
void BuildLoadingScene() {
  engine::Transform& uiRoot = AddUIRoot();
  AddSharedMenus(uiRoot);
  AddAccountMenus(uiRoot, false);
  BackButtonManager* back = AddBackButton({});
  back->BackButtonActions.push_back([back] { back->QuitApplication(); });
  engine::GameObject::Create("LoadingSceneObserver")->AddComponent<LoadingSceneObserver>();
  engine::GameObject::Create("MenusRefCache")->AddComponent<MenusRefCache>();
}

}  // namespace app::scenes
