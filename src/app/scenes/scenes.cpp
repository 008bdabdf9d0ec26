#include "app/scenes/scenes.h"

#include "engine/scene_manager.h"

namespace app::scenes {

void RegisterAll() {
  engine::SceneManager::RegisterScene("InitScene", 0, BuildInitScene);
}

}  // namespace app::scenes
