#include "engine/game_object.h"
#include "app/scenes/scenes.h"

namespace app::scenes {

// The first scene: the persistent managers are placed here as later systems arrive.
void BuildInitScene() { engine::GameObject::Create("Managers"); }

}  // namespace app::scenes
