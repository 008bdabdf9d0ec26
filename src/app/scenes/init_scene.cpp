#include "app/scenes/scenes.h"
#include "engine/game_object.h"

namespace app::scenes {

// The first scene: the persistent managers are placed here as later systems arrive.
void BuildInitScene() {
  engine::GameObject::Create("Managers");
}

}  // namespace app::scenes
