#pragma once

namespace app::scenes {

// The match flow's managers, each on its own object that survives scene loads: the
// connection manager, the real-time channel's handler, the challenge manager and the lobby
// logic. The first scene adds them once, after the app-wide events holder.
void AddMatchManagers();

}  // namespace app::scenes
