#pragma once

namespace app::scenes {

// Registers the builder of every scene the client loads, by name and build index.
void RegisterAll();

// One builder per scene.
void BuildInitScene();

}  // namespace app::scenes
