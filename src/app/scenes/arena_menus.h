#pragma once

namespace engine {
class Transform;
}
class HomeMenu;
namespace Arena {
class ArenaMenu;
}

namespace app::scenes {

// The arena's screen of the menu scene (subscription and run screens, the losses row's
// slots and the rewards' items) and its button on the home screen.
Arena::ArenaMenu* AddArenaMenu(engine::Transform& uiRoot, HomeMenu* home);

}  // namespace app::scenes
