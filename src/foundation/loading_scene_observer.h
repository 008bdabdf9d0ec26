#pragma once

#include "foundation/singleton.h"

// Placed in the loading scene: announces, once its object starts, that the scene started.
class LoadingSceneObserver : public SceneSingleton<LoadingSceneObserver> {
 public:
  void Start() override;
};
