#pragma once

namespace app::scenes {

// The match flow's managers, each on its own object that survives scene loads: the
// challenge manager and the lobby logic, and the arena and cup managers the game-type tables
// report to. The first scene adds them after the sign-in
// managers (which bring the connection manager and the real-time channel's handler).
void AddMatchManagers();

}  // namespace app::scenes
