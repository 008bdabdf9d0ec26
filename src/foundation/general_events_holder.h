#pragma once

#include "engine/event.h"
#include "foundation/singleton.h"

// App-wide events that belong to no single manager; placed in the first scene.
class GeneralEventsHolder : public Singleton<GeneralEventsHolder> {
 public:
  // Each time the loading scene starts.
  engine::Event<> OnLoadingSceneStarted;
  // Each time the menu scene has started.
  engine::Event<> OnMainMenuSceneStarted;
  // Each time the home menu opens.
  engine::Event<> OnHomeMenuOpened;
};
